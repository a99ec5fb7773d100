// The XML property-list reader of the node tree, on Expat.
#include <array>
#include <climits>
#include <cstring>
#include <expat.h>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "ZRFramework/Platform/FileSystem.h"
#include "ZRFramework/Platform/StandardError.h"
#include "ZRFramework/System/XNode.h"

namespace ZR {

namespace {

bool NameIs(const XML_Char *name, std::string_view expected) {
  const size_t length = std::strlen(name);
  if (length != expected.size()) return false;
  for (size_t i = 0; i < length; ++i) {
    char c = name[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != expected[i]) return false;
  }
  return true;
}

struct ParserDeleter {
  void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

// One parse. Each depth has a current node and whether it takes character data; "dict" and
// "array" go one level deeper, with no current node there yet.
class TreeReader {
 public:
  explicit TreeReader(XML_Parser parser) : mParser(parser) {}

  XNodePtr TakeRoot() { return std::move(mRoot); }
  const char *GetStopReason() const { return mStopReason; }

  static void XMLCALL OnStart(void *self, const XML_Char *name, const XML_Char **attributes) {
    static_cast<TreeReader *>(self)->Guarded([&](TreeReader &reader) { reader.Start(name, attributes); });
  }
  static void XMLCALL OnEnd(void *self, const XML_Char *name) {
    static_cast<TreeReader *>(self)->Guarded([&](TreeReader &reader) { reader.End(name); });
  }
  static void XMLCALL OnText(void *self, const XML_Char *text, int length) {
    static_cast<TreeReader *>(self)->Guarded([&](TreeReader &reader) { reader.Text(text, length); });
  }
  // Entities declared in the document could expand far beyond its size; settings files never
  // declare any.
  static void XMLCALL OnEntityDeclaration(void *self, const XML_Char *, int, const XML_Char *, int,
                                          const XML_Char *, const XML_Char *, const XML_Char *,
                                          const XML_Char *) {
    static_cast<TreeReader *>(self)->Stop("entity declarations are not accepted");
  }

 private:
  struct Level {
    XNode *node = nullptr;
    bool acceptsText = false;
  };

  // Expat is C: nothing may be thrown through it.
  template <class F>
  void Guarded(F &&work) {
    if (mStopReason != nullptr) return;
    try {
      work(*this);
    } catch (const std::bad_alloc &) {
      Stop("out of memory");
    } catch (...) {
      Stop("internal error");
    }
  }

  void Stop(const char *reason) {
    if (mStopReason == nullptr) mStopReason = reason;
    XML_StopParser(mParser, XML_FALSE);
  }

  // Hands the text gathered for the current node to it: a typeless node takes it as its key, a
  // typed one through AppendText. Expat delivers one element's text in pieces; they are joined
  // first, so that a key or a data text is the element's whole text.
  void Flush() {
    if (mPendingNode != nullptr && !mPending.empty()) {
      if (mPendingNode->GetType() == XNode::kTypeNone) {
        mPendingNode->SetKey(mPending);
      } else {
        mPendingNode->AppendText(mPending);
      }
    }
    mPendingNode = nullptr;
    mPending.clear();
  }

  XNode *NewNode() {
    XNode *container = mDepth > 0 ? mLevels[static_cast<size_t>(mDepth - 1)].node : nullptr;
    if (container != nullptr && container->IsContainer()) {
      return container->AppendChild(std::make_unique<XNode>());
    }
    if (!mRoot) {
      mRoot = std::make_unique<XNode>();
      return mRoot.get();
    }
    // An element after the root's own, where no container can take it: read and dropped.
    mDropped.push_back(std::make_unique<XNode>());
    return mDropped.back().get();
  }

  void Start(const XML_Char *name, const XML_Char **attributes) {
    Flush();
    Level &level = mLevels[static_cast<size_t>(mDepth)];
    if (level.node == nullptr) level.node = NewNode();
    level.acceptsText = false;
    XNode &node = *level.node;
    for (const XML_Char **attribute = attributes; attribute[0] != nullptr; attribute += 2) {
      uint32_t flag = 0;
      if (std::strcmp(attribute[0], "visible") == 0) flag = XNode::kFlagVisible;
      if (std::strcmp(attribute[0], "locked") == 0) flag = XNode::kFlagLocked;
      if (flag != 0) node.SetFlag(flag, NameIs(attribute[1], "true"));
    }
    if (NameIs(name, "plist")) {
      return;
    }
    if (NameIs(name, "key")) {
      level.acceptsText = true;
    } else if (NameIs(name, "dict") || NameIs(name, "array")) {
      if (mDepth >= XNode::kMaxDepth) {
        Stop("nested deeper than 63 levels");
        return;
      }
      node.SetType(NameIs(name, "dict") ? XNode::kTypeDict : XNode::kTypeArray);
      ++mDepth;
      mLevels[static_cast<size_t>(mDepth)] = Level{};
    } else if (NameIs(name, "integer")) {
      SetTypeAcceptingText(level, XNode::kTypeInteger);
    } else if (NameIs(name, "real")) {
      SetTypeAcceptingText(level, XNode::kTypeReal);
    } else if (NameIs(name, "string")) {
      SetTypeAcceptingText(level, XNode::kTypeString);
    } else if (NameIs(name, "data")) {
      SetTypeAcceptingText(level, XNode::kTypeData);
    } else if (NameIs(name, "true")) {
      node.SetType(XNode::kTypeBool);
      node.AppendText("true");
    } else if (NameIs(name, "false")) {
      node.SetType(XNode::kTypeBool);
    }
  }

  static void SetTypeAcceptingText(Level &level, uint32_t type) {
    level.node->SetType(type);
    level.acceptsText = true;
  }

  void End(const XML_Char *name) {
    Flush();
    if ((NameIs(name, "plist") || NameIs(name, "dict") || NameIs(name, "array")) && mDepth > 0) {
      --mDepth;
    }
    Level &level = mLevels[static_cast<size_t>(mDepth)];
    level.acceptsText = false;
    // A typed node is complete; a node that only has its key waits for its value element.
    if (level.node != nullptr && level.node->GetType() != XNode::kTypeNone) level.node = nullptr;
  }

  void Text(const XML_Char *text, int length) {
    const Level &level = mLevels[static_cast<size_t>(mDepth)];
    if (!level.acceptsText || level.node == nullptr || length <= 0) return;
    mPendingNode = level.node;
    mPending.append(text, static_cast<size_t>(length));
  }

  XML_Parser mParser;
  XNodePtr mRoot;
  std::vector<XNodePtr> mDropped;
  std::array<Level, XNode::kMaxDepth + 1> mLevels{};
  int mDepth = 0;
  XNode *mPendingNode = nullptr;
  std::string mPending;
  const char *mStopReason = nullptr;
};

void ReportError(const char *path, unsigned long line, const std::string &error, XNode *errorNode,
                 bool reportOnStandardError) {
  const std::string lineText = std::to_string(line);
  if (errorNode != nullptr) {
    errorNode->SetString("XML Load Error \"" + error + "\" line " + lineText);
  }
  if (reportOnStandardError) {
    Platform::WriteStandardError(std::string(path != nullptr ? path : "XML Load Error") + ":" +
                                 lineText + ": " + error + "\n");
  }
}

}  // namespace

XNodePtr XNode::Parse(std::string_view text, const char *path, XNode *errorNode,
                      bool reportOnStandardError) {
  std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(XML_ParserCreate(nullptr));
  if (!parser) {
    ReportError(path, 0, "out of memory", errorNode, reportOnStandardError);
    return nullptr;
  }
  if (text.size() > static_cast<size_t>(INT_MAX)) {
    ReportError(path, 0, "document too large", errorNode, reportOnStandardError);
    return nullptr;
  }
  TreeReader reader(parser.get());
  XML_SetUserData(parser.get(), &reader);
  XML_SetElementHandler(parser.get(), &TreeReader::OnStart, &TreeReader::OnEnd);
  XML_SetCharacterDataHandler(parser.get(), &TreeReader::OnText);
  XML_SetEntityDeclHandler(parser.get(), &TreeReader::OnEntityDeclaration);
  // No external entity handler is set, so no external entity or DTD is ever read.
  XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);

  const XML_Status status =
      XML_Parse(parser.get(), text.data(), static_cast<int>(text.size()), XML_TRUE);
  if (status != XML_STATUS_OK || reader.GetStopReason() != nullptr) {
    const char *reason = reader.GetStopReason();
    const std::string error =
        reason != nullptr ? reason : XML_ErrorString(XML_GetErrorCode(parser.get()));
    ReportError(path, XML_GetCurrentLineNumber(parser.get()), error, errorNode,
                reportOnStandardError);
    return nullptr;
  }
  XNodePtr root = reader.TakeRoot();
  if (root) root->MarkDirty(false);
  return root;
}

XNodePtr XNode::LoadFile(const std::string &path, XNode *errorNode) {
  const auto bytes = Platform::ReadWholeFile(path, kMaxFileSize);
  if (!bytes) return nullptr;
  return Parse(std::string_view(reinterpret_cast<const char *>(bytes.value.data()),
                                bytes.value.size()),
               path.c_str(), errorNode);
}

}  // namespace ZR
