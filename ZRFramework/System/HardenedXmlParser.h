#pragma once
// One Expat parse of a whole document, set up so that a document cannot make the parser read
// anything else or grow without bound: entity declarations stop the parse (declared entities
// could expand far beyond the document's size), parameter entities and external DTDs are never
// read, and no external entity handler exists. Every reader of XML files goes through it.
//
// The handler's callbacks run inside the parse. Expat is C, so nothing may be thrown through
// it: an exception from a callback stops the parse and its text becomes the parse's error.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ZR {

class IXmlEventHandler {
 public:
  // name and the attribute pairs (name, value, ..., null) are UTF-8 texts owned by the parser.
  virtual void OnXmlStartElement(const char *name, const char **attributes) = 0;
  virtual void OnXmlEndElement(const char *name) = 0;
  // One piece of an element's text; an element's text may come in several pieces.
  virtual void OnXmlCharacterData(const char *text, int length) = 0;

 protected:
  ~IXmlEventHandler() = default;
};

class CHardenedXmlParser {
 public:
  // encoding: the document's own encoding when null (its declaration, else UTF-8).
  explicit CHardenedXmlParser(IXmlEventHandler &handler, const char *encoding = nullptr);
  ~CHardenedXmlParser();
  CHardenedXmlParser(const CHardenedXmlParser &) = delete;
  CHardenedXmlParser &operator=(const CHardenedXmlParser &) = delete;

  // Parses the text as the whole document. True when it is well formed and nothing stopped
  // the parse. A parser parses once.
  bool Parse(std::string_view text);
  // Ends the parse from inside a callback; the first reason given is kept.
  void Stop(const std::string &reason);
  // Expat gathers a tag with all its attributes, a comment or a processing instruction whole
  // before it hands any of it on. With a limit, the document goes to Expat in pieces no longer
  // than the limit (or a megabyte), and the parse stops with the reason when, after a piece,
  // Expat holds more than limit bytes that no event has handed on: a token longer than twice the
  // limit always stops it, and a document of one token of hundreds of megabytes costs no more
  // than about twice the limit. Set before Parse; no limit by default.
  void LimitHeldBytes(size_t limit, const std::string &reason);
  // Stops the parse with the reason at a document type declaration, before any of it is read:
  // for documents that need none, where the attribute defaults it may declare cost time to
  // apply to each element and no handler counts them. Set before Parse.
  void RefuseDoctype(const std::string &reason);

  // Why the parse failed: the reason it was stopped for, else the parser's own error text;
  // empty after a good parse.
  const std::string &GetErrorText() const { return mErrorText; }
  // The line the parser had reached when the parse ended.
  unsigned long GetLine() const { return mLine; }

 private:
  struct Callbacks;

  // Notes where the event that the parser hands on now ends in the document.
  void NoteHandedOn();

  IXmlEventHandler &mHandler;
  std::string mEncoding;
  bool mHasEncoding;
  void *mParser = nullptr;  // the Expat parser while Parse runs
  bool mStopped = false;
  std::string mErrorText;
  unsigned long mLine = 0;
  size_t mHeldLimit = SIZE_MAX;
  std::string mHeldLimitReason;
  bool mRefusesDoctype = false;
  std::string mDoctypeReason;
  // The bytes of the document that the events so far have handed on.
  size_t mHandedOn = 0;
};

}  // namespace ZR
