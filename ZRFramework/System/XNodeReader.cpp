// The XML property-list reader of the node tree, on Expat.
#include <array>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "ZRFramework/Platform/FileSystem.h"
#include "ZRFramework/Platform/StandardError.h"
#include "ZRFramework/System/HardenedXmlParser.h"
#include "ZRFramework/System/XNode.h"

namespace ZR {

namespace {

// Only name is folded, so expected must be given in lower case: "DICT" matches "dict", but nothing
// matches "Dict".
bool NameIs(const char *name, std::string_view expected) {
  const size_t length = std::strlen(name);
  if (length != expected.size()) return false;
  for (size_t i = 0; i < length; ++i) {
    char c = name[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != expected[i]) return false;
  }
  return true;
}

// One parse. Each depth has a current node and whether it takes character data; "dict" and
// "array" go one level deeper, with no current node there yet.
class TreeReader final : public IXmlEventHandler {
 public:
  XNodePtr TakeRoot() { return std::move(mRoot); }
  void SetParser(CHardenedXmlParser &parser) { mParser = &parser; }

  void OnXmlStartElement(const char *name, const char **attributes) override {
    Start(name, attributes);
  }
  void OnXmlEndElement(const char *name) override { End(name); }
  void OnXmlCharacterData(const char *text, int length) override { Text(text, length); }

 private:
  // The node stays here from its key element to the end of its value element, so that both fill
  // the same node.
  struct Level {
    XNode *node = nullptr;
    bool acceptsText = false;
  };

  void Stop(const char *reason) { mParser->Stop(reason); }

  // Hands the text gathered for the current node to it: a typeless node takes it as its key, a
  // typed one through AppendText. Expat delivers one element's text in pieces; they are joined
  // first, so that a key or a data text is the element's whole text.
  void Flush() {
    // Empty text is not passed on: an empty key element leaves the node without a key, and an
    // empty integer stays 0.
    if (mPendingNode != nullptr && !mPending.empty()) {
      if (mPendingNode->GetType() == XNode::kTypeNone) {
        mPendingNode->SetKey(mPending);
      } else {
        // Numbers need the joined text because AppendText replaces them: "123" delivered as "12"
        // and "3" would end up as 3.
        mPendingNode->AppendText(mPending);
      }
    }
    mPendingNode = nullptr;
    mPending.clear();
  }

  XNode *NewNode() {
    XNode *container = mDepth > 0 ? mLevels[static_cast<size_t>(mDepth - 1)].node : nullptr;
    if (container != nullptr && container->IsContainer()) {
      // The container owns the new node, so the plain pointer kept in the level stays valid while
      // the tree stands.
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

  // For a key "A" followed by an integer 5, the key element creates the node and its end stores
  // "A". The node is still typeless, so the integer element finds it, sets its type and later
  // receives "5". Its end then clears the level, and the next element gets a new node.
  void Start(const char *name, const char **attributes) {
    Flush();
    Level &level = mLevels[static_cast<size_t>(mDepth)];
    if (level.node == nullptr) level.node = NewNode();
    level.acceptsText = false;
    XNode &node = *level.node;
    // Expat passes names and values in turn, ended by a null name. An attribute that is absent
    // leaves its flag as it was.
    for (const char **attribute = attributes; attribute[0] != nullptr; attribute += 2) {
      uint32_t flag = 0;
      if (std::strcmp(attribute[0], "visible") == 0) flag = XNode::kFlagVisible;
      if (std::strcmp(attribute[0], "locked") == 0) flag = XNode::kFlagLocked;
      if (flag != 0) node.SetFlag(flag, NameIs(attribute[1], "true"));
    }
    if (NameIs(name, "plist")) {
      // The node made for plist stays typeless, so the element inside it takes over that node and
      // becomes the root.
      return;
    }
    if (NameIs(name, "key")) {
      level.acceptsText = true;
    } else if (NameIs(name, "dict") || NameIs(name, "array")) {
      // mLevels has 64 entries, so 63 is the last valid depth and a container starting there would
      // have no level for its children.
      if (mDepth >= XNode::kMaxDepth) {
        Stop("nested deeper than 63 levels");
        return;
      }
      node.SetType(NameIs(name, "dict") ? XNode::kTypeDict : XNode::kTypeArray);
      ++mDepth;
      // Clears what an earlier container left at this depth, such as a node whose key never got a
      // value; otherwise the new container's first element would reuse it.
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

  void End(const char *name) {
    Flush();
    if ((NameIs(name, "plist") || NameIs(name, "dict") || NameIs(name, "array")) && mDepth > 0) {
      // Back at the level whose node is the container itself. It has a type, so it is cleared
      // below and the next sibling starts afresh.
      --mDepth;
    }
    Level &level = mLevels[static_cast<size_t>(mDepth)];
    level.acceptsText = false;
    // A typed node is complete; a node that only has its key waits for its value element.
    if (level.node != nullptr && level.node->GetType() != XNode::kTypeNone) level.node = nullptr;
  }

  void Text(const char *text, int length) {
    const Level &level = mLevels[static_cast<size_t>(mDepth)];
    // Drops the white space between elements, which Expat also delivers as character data.
    if (!level.acceptsText || level.node == nullptr || length <= 0) return;
    mPendingNode = level.node;
    mPending.append(text, static_cast<size_t>(length));
  }

  CHardenedXmlParser *mParser = nullptr;
  XNodePtr mRoot;
  // Kept until the reader is destroyed, since a level or mPendingNode may still point to one of
  // these nodes.
  std::vector<XNodePtr> mDropped;
  std::array<Level, XNode::kMaxDepth + 1> mLevels{};
  int mDepth = 0;
  XNode *mPendingNode = nullptr;
  std::string mPending;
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
  // Expat takes lengths as int. The line is given as 0 because nothing has been parsed.
  if (text.size() > static_cast<size_t>(INT_MAX)) {
    ReportError(path, 0, "document too large", errorNode, reportOnStandardError);
    return nullptr;
  }
  TreeReader reader;
  CHardenedXmlParser parser(reader);
  // Must come before Parse, because Stop goes through this pointer. The reader is declared first
  // so that it outlives the parser built on it.
  reader.SetParser(parser);
  if (!parser.Parse(text)) {
    ReportError(path, parser.GetLine(), parser.GetErrorText(), errorNode, reportOnStandardError);
    return nullptr;
  }
  XNodePtr root = reader.TakeRoot();
  // Building the tree marked its nodes dirty; clearing that lets the flag show only later changes.
  if (root) root->MarkDirty(false);
  return root;
}

XNodePtr XNode::LoadFile(const std::string &path, XNode *errorNode) {
  const auto bytes = Platform::ReadWholeFile(path, kMaxFileSize);
  // The error node is left untouched here, so a caller can tell an unreadable file from an XML
  // error.
  if (!bytes) return nullptr;
  return Parse(std::string_view(reinterpret_cast<const char *>(bytes.value.data()),
                                bytes.value.size()),
               path.c_str(), errorNode);
}

}  // namespace ZR
