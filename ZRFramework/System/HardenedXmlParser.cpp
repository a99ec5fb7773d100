#include "ZRFramework/System/HardenedXmlParser.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <exception>
#include <expat.h>
#include <new>

namespace ZR {

namespace {

// What the parser is given first.
constexpr size_t kFirstPieceSize = 1024 * 1024;

struct ParserDeleter {
  void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

}  // namespace

struct CHardenedXmlParser::Callbacks {
  template <class F>
  static void Guarded(void *self, F &&work) {
    auto &parser = *static_cast<CHardenedXmlParser *>(self);
    if (parser.mStopped) return;
    parser.NoteHandedOn();
    try {
      work(parser.mHandler);
    } catch (const std::bad_alloc &) {
      parser.Stop("out of memory");
    } catch (const std::exception &error) {
      parser.Stop(error.what());
    } catch (...) {
      parser.Stop("internal error");
    }
  }

  static void XMLCALL OnStart(void *self, const XML_Char *name, const XML_Char **attributes) {
    Guarded(self, [&](IXmlEventHandler &handler) { handler.OnXmlStartElement(name, attributes); });
  }
  static void XMLCALL OnEnd(void *self, const XML_Char *name) {
    Guarded(self, [&](IXmlEventHandler &handler) { handler.OnXmlEndElement(name); });
  }
  static void XMLCALL OnText(void *self, const XML_Char *text, int length) {
    Guarded(self, [&](IXmlEventHandler &handler) { handler.OnXmlCharacterData(text, length); });
  }
  static void XMLCALL OnEntityDeclaration(void *self, const XML_Char *, int, const XML_Char *, int,
                                          const XML_Char *, const XML_Char *, const XML_Char *,
                                          const XML_Char *) {
    static_cast<CHardenedXmlParser *>(self)->Stop("entity declarations are not accepted");
  }
  static void XMLCALL OnStartDoctype(void *self, const XML_Char *, const XML_Char *, const XML_Char *, int) {
    auto &parser = *static_cast<CHardenedXmlParser *>(self);
    parser.Stop(parser.mDoctypeReason);
  }
};

CHardenedXmlParser::CHardenedXmlParser(IXmlEventHandler &handler, const char *encoding)
    : mHandler(handler), mEncoding(encoding != nullptr ? encoding : ""),
      mHasEncoding(encoding != nullptr) {}

CHardenedXmlParser::~CHardenedXmlParser() = default;

void CHardenedXmlParser::LimitHeldBytes(size_t limit, const std::string &reason) {
  mHeldLimit = limit;
  mHeldLimitReason = reason;
}

void CHardenedXmlParser::RefuseDoctype(const std::string &reason) {
  mRefusesDoctype = true;
  mDoctypeReason = reason;
}

void CHardenedXmlParser::NoteHandedOn() {
  const auto parser = static_cast<XML_Parser>(mParser);
  const XML_Index start = XML_GetCurrentByteIndex(parser);
  // An event of an internal entity's text has no place in the document.
  if (start >= 0) mHandedOn = static_cast<size_t>(start) + static_cast<size_t>(XML_GetCurrentByteCount(parser));
}

bool CHardenedXmlParser::Parse(std::string_view text) {
  mErrorText.clear();
  std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(
      XML_ParserCreate(mHasEncoding ? mEncoding.c_str() : nullptr));
  if (!parser) {
    mErrorText = "out of memory";
    return false;
  }
  mParser = parser.get();
  XML_SetUserData(parser.get(), this);
  XML_SetElementHandler(parser.get(), &Callbacks::OnStart, &Callbacks::OnEnd);
  XML_SetCharacterDataHandler(parser.get(), &Callbacks::OnText);
  XML_SetEntityDeclHandler(parser.get(), &Callbacks::OnEntityDeclaration);
  if (mRefusesDoctype) XML_SetStartDoctypeDeclHandler(parser.get(), &Callbacks::OnStartDoctype);
  // No external entity handler is set, so no external entity or DTD is ever read.
  XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);

  // The text goes to the parser piece by piece: given the whole, Expat copies it into a buffer of
  // its own first, which doubles what a large document costs, even one that a handler refuses
  // after its first lines. Each piece is as long as all before it: Expat scans a token that is
  // not complete at a piece's end again from its start with the next piece, and pieces that grow
  // so keep that to twice the text at most, however long a token is.
  // With a limit on what Expat may hold, no piece is longer than the limit either: a token that
  // is longer than twice the limit holds more than the limit at the end of some piece.
  XML_Status status = XML_STATUS_OK;
  size_t offset = 0;
  mHandedOn = 0;
  const size_t longestPiece = std::max(mHeldLimit, kFirstPieceSize);
  do {
    const size_t piece = std::min({text.size() - offset, std::max(offset, kFirstPieceSize), longestPiece,
                                   static_cast<size_t>(INT_MAX)});
    const bool last = offset + piece == text.size();
    status = XML_Parse(parser.get(), text.data() + offset, static_cast<int>(piece), last ? XML_TRUE : XML_FALSE);
    offset += piece;
    if (status == XML_STATUS_OK && !mStopped && offset - std::min(mHandedOn, offset) > mHeldLimit) {
      Stop(mHeldLimitReason);
    }
  } while (status == XML_STATUS_OK && !mStopped && offset < text.size());
  mLine = XML_GetCurrentLineNumber(parser.get());
  const bool good = status == XML_STATUS_OK && !mStopped;
  if (!good && mErrorText.empty()) mErrorText = XML_ErrorString(XML_GetErrorCode(parser.get()));
  mParser = nullptr;
  return good;
}

void CHardenedXmlParser::Stop(const std::string &reason) {
  if (mStopped) return;
  mStopped = true;
  mErrorText = reason;
  if (mParser != nullptr) XML_StopParser(static_cast<XML_Parser>(mParser), XML_FALSE);
}

}  // namespace ZR
