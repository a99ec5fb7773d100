#pragma once
// A small tree of typed values addressed by key paths ("Skins[2].Name"), read from and written
// to the XML property-list format. The settings store keeps each open settings file as one such
// tree. Text inside the tree (keys, strings, data) is UTF-8.
//
// Ownership: a node counts the containers (dicts and arrays) that hold it and remembers them, so
// that a change can mark every container above it dirty. A node that a container holds belongs
// to it and is freed when the last container lets go of it. A node that no container holds (a
// root) belongs to whoever made it, and is kept in an XNodePtr.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ZR::Platform {
class LAtomicFileWriter;
}

namespace ZR {

class XNode;
using XNodePtr = std::unique_ptr<XNode>;

class XNode {
 public:
  // Node types (bits 0 to 3 of the flags).
  static constexpr uint32_t kTypeNone = 0;  // a node just created, or one that only has a key
  static constexpr uint32_t kTypeString = 1;
  static constexpr uint32_t kTypeBool = 2;
  static constexpr uint32_t kTypeInteger = 3;
  static constexpr uint32_t kTypeReal = 4;
  static constexpr uint32_t kTypeDict = 5;
  static constexpr uint32_t kTypeArray = 6;
  static constexpr uint32_t kTypeData = 7;
  static constexpr uint32_t kTypeMask = 0x0F;

  // Flags above the type.
  static constexpr uint32_t kFlagDirty = 0x10;     // changed since the tree was read or written
  static constexpr uint32_t kFlagVolatile = 0x20;  // not written unless asked for
  static constexpr uint32_t kFlagVisible = 0x40;
  static constexpr uint32_t kFlagLocked = 0x80;

  // FindPath options.
  static constexpr uint32_t kFindCreate = 1;          // create what is missing
  static constexpr uint32_t kFindCreateVolatile = 2;  // create, and the created end node is volatile
  static constexpr uint32_t kFindRemove = 4;          // remove the found node; the result is null

  // Write options.
  static constexpr uint16_t kWriteHeader = 1;           // the XML declaration, DOCTYPE and plist
  static constexpr uint16_t kWriteStateAttributes = 2;  // also the volatile and dirty attributes
  static constexpr uint16_t kWriteVolatileNodes = 4;    // also the volatile nodes

  // The deepest container nesting that the reader and the writer accept: containers sit at most
  // at depth kMaxDepth - 1 (the root at depth 0), so their children at depth kMaxDepth at most.
  static constexpr int kMaxDepth = 63;
  // The longest formatted piece the writer produces (one tag with its attributes, one key
  // element, one string value): a piece must fit a 16 KB buffer with its terminator.
  static constexpr size_t kMaxPieceLength = 16 * 1024 - 1;
  // LoadFile refuses larger files before reading them.
  static constexpr size_t kMaxFileSize = 8 * 1024 * 1024;

  // The sink the writer prints through.
  class Output {
   public:
    virtual ~Output() = default;
    virtual void WriteBytes(const char *data, size_t size) = 0;

    uint16_t mOptions = 0;          // the options of the Write in progress
    const XNode *mNode = nullptr;   // the node being written
    int32_t mStatus = 0;            // what Write returns: 0, or E_FAIL for a tree it cannot write
  };

  // Writes into an atomic file writer that the caller has begun and commits.
  class OutputFile : public Output {
   public:
    explicit OutputFile(Platform::LAtomicFileWriter &writer) : mWriter(writer) {}
    void WriteBytes(const char *data, size_t size) override;

   private:
    Platform::LAtomicFileWriter &mWriter;
  };

  // Collects the text in memory.
  class OutputString : public Output {
   public:
    void WriteBytes(const char *data, size_t size) override { mText.append(data, size); }
    const std::string &GetText() const { return mText; }

   private:
    std::string mText;
  };

  // A node of the type; with a parent (a dict or an array) it is appended to it and belongs to
  // it. A parent that is not a container raises a logic error.
  explicit XNode(XNode *parent = nullptr, uint32_t type = kTypeNone);
  // Frees the value, with the children that this node alone holds. A node that containers still
  // hold is taken out of them first.
  ~XNode();
  XNode(const XNode &) = delete;
  XNode &operator=(const XNode &) = delete;

  // ---- Type, key, value ----

  uint32_t GetType() const { return mFlags & kTypeMask; }
  bool IsContainer() const { return GetType() == kTypeDict || GetType() == kTypeArray; }
  // 1 when the type changed (the old value is freed first), 0 when it already was that type,
  // E_INVALIDARG for a type that does not exist.
  int32_t SetType(uint32_t type);

  uint32_t GetFlags() const { return mFlags; }
  // Sets or clears flags other than the type bits.
  void SetFlag(uint32_t flag, bool on);

  // Replaces the key; an empty text removes it.
  void SetKey(std::string_view key);
  void SetKey(const char *text, size_t length) { SetKey(std::string_view(text, length)); }
  const std::string &GetKey() const { return mKey; }
  bool HasKey() const { return !mKey.empty(); }
  uint32_t GetKeyHash() const { return mKeyHash; }
  // The hash by which keys are compared (ASCII case ignored).
  static uint32_t HashKey(std::string_view key);

  // Makes the node an integer or a string node with the value; marks it dirty when it changed.
  void SetInteger(int32_t value);
  void SetString(std::string_view text);
  // Feeds text to the node by its type: a string appends it; a bool becomes true exactly when it
  // begins with "true" in any case; an integer takes its value (decimal, "0x" hexadecimal, a
  // leading 0 octal; saturated to 32 bits); a real reads it as a floating value (saturated to
  // the largest float); data replaces its text. Other types ignore it. The node is marked dirty.
  void AppendText(std::string_view text);
  void AppendText(const char *text, size_t length) { AppendText(std::string_view(text, length)); }

  bool GetBool() const { return mBool; }
  int32_t GetInteger() const { return mInteger; }
  float GetReal() const { return mReal; }
  // The text of a string or data node; the empty text for any other type.
  const std::string &GetStringValue() const;

  // ---- Children (dicts and arrays) ----

  // Appends a node that no container holds yet; the container owns it from then on. Returns the
  // node, or null (and the node is freed) when this node is not a container.
  XNode *AppendChild(XNodePtr child);
  // Appends a node that other containers hold already, so that it is shared. E_INVALIDARG when
  // this is not a container, the node has no container yet (its owner would free it), or the
  // node is this one or one of its ancestors. Returns the new index otherwise.
  int32_t AppendChild(XNode *sharedChild);
  // Inserts a new node before index (at the end when index is the count) of an array. Returns
  // the node, or null (the node freed) when this is not an array or index is outside.
  XNode *InsertArrayItem(int32_t index, XNodePtr child);
  // Removes the first slot that holds child; the child is freed when no container holds it any
  // longer. false when child is not among the children.
  bool RemoveChild(XNode *child);
  // Removes the slot at index (an empty slot too). false for an index outside.
  bool RemoveChildAt(int32_t index);
  // Makes the container exactly count slots long: new slots are empty, extra items are removed
  // from the end. E_INVALIDARG for a node that is not a container or a negative count.
  int32_t SetArraySize(int32_t count);
  // The child in the slot, or null for an empty slot or an index outside.
  XNode *GetChild(int32_t index) const;
  // All slots, or only the children that are written by default (present, typed, not volatile).
  int32_t CountChildren(bool all) const;
  // Frees the value and keeps the type: a container is emptied, a text cleared, a number zero.
  void Clear();

  // The containers that hold this node.
  int32_t GetRefCount() const { return mRefCount; }
  int32_t GetParentCount() const { return static_cast<int32_t>(mParents.size()); }
  XNode *GetParent(int32_t index) const;

  // Finds the node named by the path (key segments separated by ".", indexes in "[n]"), creating
  // what is missing or removing the found node as the options say. An empty path gives this node.
  XNode *FindPath(std::string_view path, uint32_t options = 0);

  // true: marks the node and every container above it dirty (a volatile node stays clean);
  // false: clears the dirty flag on the node and its whole subtree.
  void MarkDirty(bool dirty);

  // ---- XML property-list form ----

  // Writes the tree below this node; returns the output's status: 0, or E_FAIL when a container
  // is nested deeper than kMaxDepth allows, a piece is longer than kMaxPieceLength, or a text
  // holds bytes that XML cannot carry (then the output holds an incomplete text). A real is
  // written with six decimals when they read back as the same float, else in the shortest text
  // that does, so every value written reads back equal.
  int32_t Write(Output &output, uint16_t options);
  // Replaces the file with the tree written with the header (option 1 added), atomically: the
  // old file stays as it was on any failure. 0, the writer's E_FAIL, or the errno of the file
  // write.
  int32_t WriteToFile(const std::string &path, uint16_t options);

  // Reads a property-list text. On an XML error: the error node (when given) becomes the string
  // "XML Load Error \"<error>\" line <n>", a line "<path>:<n>: <error>" goes to standard error
  // (when asked), and the result is null. On success the tree is clean (not dirty).
  // Entity declarations are refused, external entities are never loaded, and containers nested
  // deeper than kMaxDepth are refused, each through the same error path.
  static XNodePtr Parse(std::string_view text, const char *path, XNode *errorNode,
                        bool reportOnStandardError = true);
  // Reads the whole file (at most kMaxFileSize bytes) and parses it; null when it cannot be read.
  static XNodePtr LoadFile(const std::string &path, XNode *errorNode);

 private:
  // Drops the value: children are released, texts cleared, numbers zeroed.
  void ReleaseValue();
  // Takes one reference on child for a new slot at index.
  void Adopt(XNode *child, size_t index);
  // Gives up one reference on child, whose slot is already gone; frees it when it was the last.
  void Release(XNode *child);
  bool IsAncestorOrSelf(const XNode *node) const;
  XNode *FindChildByKey(std::string_view key, uint32_t hash) const;
  void MarkSubtreeClean();

  int32_t mRefCount = 0;           // containers that hold the node (one per slot)
  std::vector<XNode *> mParents;   // those containers, one entry per slot
  uint32_t mFlags = kTypeNone;     // type and flags
  std::string mKey;                // empty: no key
  uint32_t mKeyHash = 0;
  // The value, by type.
  bool mBool = false;
  int32_t mInteger = 0;
  float mReal = 0.0f;
  std::string mText;               // string and data
  std::vector<XNode *> mChildren;  // dict and array; a slot may be empty (null)
};

}  // namespace ZR
