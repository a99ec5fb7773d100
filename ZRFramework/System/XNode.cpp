// The property-list node tree: values, children, key paths and dirty marks.
#include "ZRFramework/System/XNode.h"

#include <algorithm>
#include <limits>

#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Utilities/Storage/NumberText.h"

namespace ZR {

namespace {

// GetStringValue returns a reference, so it needs an empty text that outlives the call.
const std::string kEmptyText;

// Setting bit 0x20 turns 'A' (0x41) into 'a' (0x61). It also joins some pairs that are not
// letters, such as '@' and '`'. KeysMatch and HashKey must both use this fold, or equal keys could
// have different hashes and lookups would miss them.
char FoldKeyByte(char c) { return static_cast<char>(c | 0x20); }

bool KeysMatch(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldKeyByte(a[i]) != FoldKeyByte(b[i])) return false;
  }
  return true;
}

// Only the beginning counts: "TRUE" and "trueish" pass, " true" with a leading space does not.
bool BeginsWithTrue(std::string_view text) {
  static constexpr std::string_view kTrue = "true";
  if (text.size() < kTrue.size()) return false;
  for (size_t i = 0; i < kTrue.size(); ++i) {
    const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != kTrue[i]) return false;
  }
  return true;
}

// Only "." characters (empty segments) are left from pos on.
bool RestIsEmpty(std::string_view path, size_t pos) {
  return path.find_first_not_of('.', pos) == std::string_view::npos;
}

}  // namespace

XNode::XNode(XNode *parent, uint32_t type) {
  if (type > kTypeData) ZR_RAISE(Logic, "unknown node type", "ZR::XNode::XNode");
  if (parent != nullptr && !parent->IsContainer()) {
    ZR_RAISE(Logic, "the parent is not a container", "ZR::XNode::XNode");
  }
  mFlags = type;
  if (parent != nullptr) {
    // Adopt fills a slot that already exists, so an empty one is added first.
    parent->mChildren.push_back(nullptr);
    parent->Adopt(this, parent->mChildren.size() - 1);
    parent->MarkDirty(true);
  }
}

XNode::~XNode() {
  ReleaseValue();
  // Normally no container holds a node that is destroyed; one that still does loses its slots.
  while (!mParents.empty()) {
    // Each pass removes all of this parent's slots and all of its entries in mParents, so a
    // container that holds the node twice is dealt with once and the loop ends.
    XNode *parent = mParents.back();
    auto &slots = parent->mChildren;
    slots.erase(std::remove(slots.begin(), slots.end(), this), slots.end());
    mParents.erase(std::remove(mParents.begin(), mParents.end(), parent), mParents.end());
  }
}

// Keeps three records in step: the slot, the count and the parent entry. A node held twice by one
// array has a count of 2 and lists that array twice.
void XNode::Adopt(XNode *child, size_t index) {
  mChildren[index] = child;
  ++child->mRefCount;
  child->mParents.push_back(this);
}

// The slot must be gone before the call: the parent entry is erased here, so the child's
// destructor would no longer find this container and would leave a dangling pointer in it. The
// child may not be used afterwards.
void XNode::Release(XNode *child) {
  auto found = std::find(child->mParents.begin(), child->mParents.end(), this);
  if (found != child->mParents.end()) child->mParents.erase(found);
  if (--child->mRefCount <= 0) delete child;
}

void XNode::ReleaseValue() {
  // Taken out first, so that a child being freed never sees a half-emptied list.
  std::vector<XNode *> children;
  children.swap(mChildren);
  for (XNode *child : children) {
    if (child != nullptr) Release(child);
  }
  mText.clear();
  mBool = false;
  mInteger = 0;
  mReal = 0.0f;
}

// Asking for the current type keeps the value, so setting a dict to dict keeps its children. The
// dirty mark is left to the caller, which can use the result 1 to decide.
int32_t XNode::SetType(uint32_t type) {
  if (type > kTypeData) return E_INVALIDARG;
  if (GetType() == type) return 0;
  ReleaseValue();
  mFlags = (mFlags & ~kTypeMask) | type;
  return 1;
}

void XNode::SetFlag(uint32_t flag, bool on) {
  // The type can change only through SetType, which frees the old value with it.
  flag &= ~kTypeMask;
  mFlags = on ? (mFlags | flag) : (mFlags & ~flag);
}

uint32_t XNode::HashKey(std::string_view key) {
  // Each byte with bit 0x20 set, taken as signed; the sum of (c(i) + 1) x (c(i-1) + 1) in
  // 32-bit arithmetic, with c(-1) = 0.
  uint32_t hash = 0;
  uint32_t previous = 1;  // c(-1) + 1
  for (char byte : key) {
    const auto c = static_cast<int32_t>(static_cast<signed char>(FoldKeyByte(byte)));
    const auto current = static_cast<uint32_t>(c + 1);
    // For "ab" the sum is 98 x 1 + 99 x 98 = 9800, and "AB" gives the same. Unsigned arithmetic
    // makes overflow wrap in a defined way.
    hash += current * previous;
    previous = current;
  }
  return hash;
}

void XNode::SetKey(std::string_view key) {
  mKey.assign(key.data(), key.size());
  mKeyHash = key.empty() ? 0 : HashKey(key);
}

void XNode::SetInteger(int32_t value) {
  // SetType must run before the comparison: a string node set to 0 has its integer zeroed already,
  // and only the result of SetType shows that it changed.
  const bool changed = SetType(kTypeInteger) != 0 || mInteger != value;
  mInteger = value;
  if (changed) MarkDirty(true);
}

void XNode::SetString(std::string_view text) {
  const bool changed = SetType(kTypeString) != 0 || mText != text;
  mText.assign(text.data(), text.size());
  if (changed) MarkDirty(true);
}

void XNode::AppendText(std::string_view text) {
  switch (GetType()) {
    case kTypeString:
      mText.append(text.data(), text.size());
      break;
    case kTypeBool:
      mBool = BeginsWithTrue(text);
      break;
    case kTypeInteger:
      mInteger = ParseInt32AutoBase(text);
      break;
    case kTypeReal:
      // Beyond the float's range the value saturates, as integers do: an infinity would be
      // written as text that no reader takes back as a number.
      mReal = std::clamp(ParseFloatNumber(text), -std::numeric_limits<float>::max(),
                         std::numeric_limits<float>::max());
      break;
    case kTypeData:
      mText.assign(text.data(), text.size());
      break;
    default:
      // Leaves before the dirty mark, since a typeless node or a container takes nothing from the
      // text. The other types are marked even when the value comes out the same.
      return;
  }
  MarkDirty(true);
}

const std::string &XNode::GetStringValue() const {
  const uint32_t type = GetType();
  return type == kTypeString || type == kTypeData ? mText : kEmptyText;
}

// Walks up through every container, since a shared node can have several. AppendChild uses it to
// refuse cycles: if A holds B, then B may not take A. A cycle would make this walk and
// MarkSubtreeClean recurse without end.
bool XNode::IsAncestorOrSelf(const XNode *node) const {
  if (node == this) return true;
  for (const XNode *parent : mParents) {
    if (parent->IsAncestorOrSelf(node)) return true;
  }
  return false;
}

XNode *XNode::AppendChild(XNodePtr child) {
  if (!child || !IsContainer() || child->mRefCount != 0) return nullptr;
  XNode *raw = child.release();
  mChildren.push_back(nullptr);
  Adopt(raw, mChildren.size() - 1);
  // A volatile child is not written by default, so adding one does not count as a change to the
  // container.
  if ((raw->mFlags & kFlagVolatile) == 0) MarkDirty(true);
  return raw;
}

int32_t XNode::AppendChild(XNode *sharedChild) {
  if (sharedChild == nullptr || !IsContainer() || sharedChild->mRefCount == 0 ||
      IsAncestorOrSelf(sharedChild)) {
    return E_INVALIDARG;
  }
  mChildren.push_back(nullptr);
  Adopt(sharedChild, mChildren.size() - 1);
  if ((sharedChild->mFlags & kFlagVolatile) == 0) MarkDirty(true);
  return static_cast<int32_t>(mChildren.size() - 1);
}

XNode *XNode::InsertArrayItem(int32_t index, XNodePtr child) {
  if (!child || GetType() != kTypeArray || child->mRefCount != 0 || index < 0 ||
      static_cast<size_t>(index) > mChildren.size()) {
    return nullptr;
  }
  XNode *raw = child.release();
  // Later items move up by one slot. Their parent entries name only the container, not an index,
  // so nothing else needs updating.
  mChildren.insert(mChildren.begin() + index, nullptr);
  Adopt(raw, static_cast<size_t>(index));
  if ((raw->mFlags & kFlagVolatile) == 0) MarkDirty(true);
  return raw;
}

bool XNode::RemoveChild(XNode *child) {
  if (child == nullptr) return false;
  const auto found = std::find(mChildren.begin(), mChildren.end(), child);
  if (found == mChildren.end()) return false;
  return RemoveChildAt(static_cast<int32_t>(found - mChildren.begin()));
}

bool XNode::RemoveChildAt(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= mChildren.size()) return false;
  XNode *child = mChildren[static_cast<size_t>(index)];
  mChildren.erase(mChildren.begin() + index);
  if (child != nullptr) {
    // Read before Release, which may free the child. Removing an empty slot or a volatile child
    // leaves the container's dirty flag alone.
    const bool isVolatile = (child->mFlags & kFlagVolatile) != 0;
    Release(child);
    if (!isVolatile) MarkDirty(true);
  }
  return true;
}

int32_t XNode::SetArraySize(int32_t count) {
  if (!IsContainer() || count < 0) return E_INVALIDARG;
  // Shrinking goes through RemoveChildAt so that each child's reference is given up. From ten
  // slots to seven, it removes indexes 9, 8 and 7.
  while (mChildren.size() > static_cast<size_t>(count)) {
    RemoveChildAt(static_cast<int32_t>(mChildren.size() - 1));
  }
  if (mChildren.size() < static_cast<size_t>(count)) {
    mChildren.resize(static_cast<size_t>(count), nullptr);
    MarkDirty(true);
  }
  return 0;
}

XNode *XNode::GetChild(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= mChildren.size()) return nullptr;
  return mChildren[static_cast<size_t>(index)];
}

// Slots holding a string, nothing and a volatile node count as 3 with all set and as 1 without.
int32_t XNode::CountChildren(bool all) const {
  if (all) return static_cast<int32_t>(mChildren.size());
  int32_t count = 0;
  for (const XNode *child : mChildren) {
    if (child != nullptr && child->GetType() != kTypeNone && (child->mFlags & kFlagVolatile) == 0) {
      ++count;
    }
  }
  return count;
}

void XNode::Clear() {
  // A container with nothing but empty slots still counts as having a value, because clearing it
  // changes its length.
  const bool hadValue = !mChildren.empty() || !mText.empty() || mBool || mInteger != 0 ||
                        mReal != 0.0f;
  ReleaseValue();
  if (hadValue) MarkDirty(true);
}

XNode *XNode::GetParent(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= mParents.size()) return nullptr;
  return mParents[static_cast<size_t>(index)];
}

XNode *XNode::FindChildByKey(std::string_view key, uint32_t hash) const {
  if (!IsContainer()) return nullptr;
  for (XNode *child : mChildren) {
    // The stored hash rules out most children cheaply; the text comparison settles collisions.
    // With duplicate keys the first slot wins.
    if (child != nullptr && child->mKeyHash == hash && KeysMatch(child->mKey, key)) return child;
  }
  return nullptr;
}

// Walks the path from left to right, with node as the place reached so far. With kFindCreate on an
// empty dict, "Skins[2].Name" adds Skins, makes it an array of three dicts, and adds Name to the
// last one. Name is returned without a type, for the caller to set. A null result can mean not
// found, not a valid index, an empty slot or removed.
XNode *XNode::FindPath(std::string_view path, uint32_t options) {
  if (path.empty()) return this;
  const bool create = (options & (kFindCreate | kFindCreateVolatile)) != 0;
  const bool makeVolatile = (options & kFindCreateVolatile) != 0;
  XNode *node = this;
  XNode *container = nullptr;
  size_t slot = 0;  // the found node's slot in container
  size_t pos = 0;
  while (pos < path.size()) {
    if (path[pos] == '.') {  // an empty segment names nothing
      ++pos;
      continue;
    }
    if (path[pos] == '[') {
      ++pos;
      const size_t digitsStart = pos;
      uint64_t index = 0;
      while (pos < path.size() && path[pos] >= '0' && path[pos] <= '9') {
        // The cap stops a long run of digits from wrapping round to a small, valid index; whatever
        // reaches it fails the range test below.
        index = std::min<uint64_t>(index * 10 + static_cast<uint64_t>(path[pos] - '0'),
                                   uint64_t{1} << 32);
        ++pos;
      }
      if (pos == digitsStart || index > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
        return nullptr;  // not an index
      }
      // The bracket and the dot are both optional here, so "Skins[2]Name" is read like
      // "Skins[2].Name".
      if (pos < path.size() && path[pos] == ']') ++pos;
      if (pos < path.size() && path[pos] == '.') ++pos;
      const auto at = static_cast<size_t>(index);
      if (!(node->IsContainer() && at < node->mChildren.size())) {
        if (!create) return nullptr;
        // A dict that has children stays a dict and is indexed by slot. A value that is not a
        // container is lost when the node becomes an array.
        if (!node->IsContainer() || (node->GetType() == kTypeDict && node->mChildren.empty())) {
          node->SetType(kTypeArray);
        }
        // Index 2 in an empty array adds slots 0, 1 and 2. In volatile mode all of these fillers
        // are volatile, unlike the keyed nodes along a path.
        while (node->mChildren.size() <= at) {
          auto filler = std::make_unique<XNode>(nullptr, kTypeDict);
          if (makeVolatile) filler->mFlags |= kFlagVolatile;
          node->AppendChild(std::move(filler));
        }
      }
      XNode *child = node->mChildren[at];
      if (child == nullptr) return nullptr;  // an empty slot
      container = node;
      slot = at;
      node = child;
      continue;
    }
    const size_t end = std::min(path.find_first_of(".[", pos), path.size());
    const std::string_view key = path.substr(pos, end - pos);
    pos = end;
    const uint32_t hash = HashKey(key);
    XNode *child = node->FindChildByKey(key, hash);
    if (child == nullptr) {
      if (!create) return nullptr;
      // Any other type, an array included, drops its value here to become a dict.
      if (node->GetType() != kTypeDict) node->SetType(kTypeDict);
      auto fresh = std::make_unique<XNode>();
      fresh->SetKey(key);
      // Creating "A.B" as volatile marks only B. A trailing dot, as in "A.B.", does not stop B
      // from being the end node.
      if (makeVolatile && RestIsEmpty(path, pos)) fresh->mFlags |= kFlagVolatile;
      child = node->AppendChild(std::move(fresh));
    }
    container = node;
    slot = static_cast<size_t>(std::find(node->mChildren.begin(), node->mChildren.end(), child) -
                               node->mChildren.begin());
    node = child;
  }
  if ((options & kFindRemove) != 0) {
    // container is still null when the path held only dots, so the starting node is not removed.
    if (container != nullptr) container->RemoveChildAt(static_cast<int32_t>(slot));
    return nullptr;
  }
  return node;
}

void XNode::MarkDirty(bool dirty) {
  if (!dirty) {
    MarkSubtreeClean();
    return;
  }
  // Stops at a node that is already dirty, taking the containers above it as marked, which keeps
  // repeated changes cheap. It also stops at a volatile node, so changes below one do not pass
  // through it.
  if ((mFlags & (kFlagDirty | kFlagVolatile)) != 0) return;
  mFlags |= kFlagDirty;
  for (XNode *parent : mParents) parent->MarkDirty(true);
}

// Goes down only: containers above keep their flags, including the other containers of a shared
// child.
void XNode::MarkSubtreeClean() {
  mFlags &= ~kFlagDirty;
  for (XNode *child : mChildren) {
    if (child != nullptr) child->MarkSubtreeClean();
  }
}

}  // namespace ZR
