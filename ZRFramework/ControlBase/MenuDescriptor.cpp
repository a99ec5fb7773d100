/*
 * Builds, edits and copies menu trees. Insertions all go through Insert, which lists the item and
 * then makes it link back to its menu through SetParent; UnlinkItems takes both away again. The
 * back links are counted, so list and link must change together or the menu's internal count goes
 * wrong. CreateFromStrings splits dotted ids into a top level and a map of groups, and Fill turns
 * these into items, calling itself for each group reference that becomes a submenu.
 */
#include "ZRFramework/ControlBase/MenuDescriptor.h"

#include <algorithm>

#include "ZRFramework/Utilities/Storage/StringArrayT.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

// The value of the text's leading decimal digits; 0 without any. Saturates far beyond any menu.
int32_t LeadingNumber(const String &text) {
  // 64 bits, so that INT32_MAX x 10 + 9 cannot overflow before the cap applies. "12a" gives 12.
  int64_t value = 0;
  for (int32_t i = 0; i < text.GetLength(); ++i) {
    const wchar_t c = text.GetData()[i];
    if (c < L'0' || c > L'9') break;
    value = std::min<int64_t>(value * 10 + (c - L'0'), INT32_MAX);
  }
  return static_cast<int32_t>(value);
}

bool IsAsciiDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

}  // namespace

// ---- LMenuDescriptor ----

LMenuDescriptor::~LMenuDescriptor() = default;

RCPtr<LMenuItemDescriptor> LMenuDescriptor::GetItem(int32_t index) const {
  if (index < 0 || index >= GetItemCount()) return nullptr;
  return mItems[static_cast<size_t>(index)];
}

// An index equal to the count appends. Success returns the index, so 0 is a success and only a
// negative result is a failure. The item must not be null; InsertItemDescriptor checks that for
// its callers.
int32_t LMenuDescriptor::Insert(int32_t index, const RCPtr<LMenuItemDescriptor> &item) {
  if (index < 0 || index > GetItemCount()) return E_INVALIDARG;
  mItems.insert(mItems.begin() + index, item);
  item->SetParent(ConstRCPtr<LMenuDescriptor>(this));
  return index;
}

void LMenuDescriptor::UnlinkItems() {
  // Going from the end keeps the remaining indexes valid and leaves erase nothing to shift.
  for (size_t i = mItems.size(); i-- > 0;) {
    // Held while its link goes, so that this menu's reference stays until it is out.
    const RCPtr<LMenuItemDescriptor> item = mItems[i];
    item->SetParent(nullptr);
    mItems.erase(mItems.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

int32_t LMenuDescriptor::InsertItem(int32_t index, const String &text, const String &notificationId,
                                    bool enabled, bool checked) {
  return Insert(index, RCPtr<LMenuItemDescriptor>(
                           new LMenuItemDescriptor(text, notificationId, enabled, checked, false)));
}

int32_t LMenuDescriptor::InsertSeparator(int32_t index) {
  return Insert(index,
                RCPtr<LMenuItemDescriptor>(new LMenuItemDescriptor(String(), String(), true, false,
                                                                   true)));
}

int32_t LMenuDescriptor::InsertItemDescriptor(int32_t index,
                                              const RCPtr<LMenuItemDescriptor> &item) {
  if (item.IsNull()) return E_INVALIDARG;
  return Insert(index, item);
}

void LMenuDescriptor::SetParent(const ConstRCPtr<LMenuDescriptor> &parent) {
  // The old parent's count is lowered while mParent still holds it, and the new parent's is raised
  // once it is held. Setting the same parent again comes out even.
  if (!mParent.IsNull()) detail::CountedBase(mParent.Get())->AdjustInternalRefCount(-1);
  mParent = parent;
  if (!mParent.IsNull()) detail::CountedBase(mParent.Get())->AdjustInternalRefCount(1);
}

ZRRESULT LMenuDescriptor::RemoveAllItems() {
  UnlinkItems();
  SetParent(nullptr);
  return S_OK;
}

ZRRESULT LMenuDescriptor::ReleaseInternalReferences() {
  // The menu holds its items and each item holds the menu, a cycle that has to be broken before
  // the base looks at the counts.
  RemoveAllItems();
  return LRefCountedObject::ReleaseInternalReferences();
}

ZRRESULT LMenuDescriptor::GetItemState(int32_t index, MenuItemState &state) const {
  // Reset first, so that a bad index leaves the defaults and not the caller's earlier values.
  state = MenuItemState();
  const RCPtr<LMenuItemDescriptor> item = GetItem(index);
  if (item.IsNull()) return E_INVALIDARG;
  state.enabled = item->IsEnabled();
  state.checked = item->IsChecked();
  state.text = item->GetText();
  return S_OK;
}

RCPtr<LMenuDescriptor> LMenuDescriptor::Clone() const {
  RCPtr<LMenuDescriptor> copy(new LMenuDescriptor());
  for (const RCPtr<LMenuItemDescriptor> &item : mItems) {
    // CloneItem returns an item without a parent; Insert links it to the copy, and appending at
    // the current count keeps the order.
    copy->Insert(copy->GetItemCount(), item->CloneItem());
  }
  return copy;
}

RCPtr<LMenuDescriptor> LMenuDescriptor::CreateFromStrings(const Entries &pairs) {
  Entries topLevel;
  GroupMap groups;
  for (int32_t i = 0; i < pairs.GetCount(); ++i) {
    const Pair<String, String> &pair = *pairs.GetConstPtrAt(static_cast<uint32_t>(i));
    const String &id = pair.first;
    const StringArrayT<wchar_t, char> parts = id.SplitToArray(L".", false);
    if (parts.GetCount() < 2) continue;
    const String &part0 = *parts.GetConstPtrAt(0);
    String group;
    // Equals no level's count, so an id with an empty first part is dropped below.
    int32_t index = -1;
    if (!part0.IsEmpty()) {
      // A leading digit marks a top-level id: "1.exit" gives index 1 and name "exit", while
      // "File.2.save" gives group "File", index 2 and name "save".
      if (IsAsciiDigit(part0.GetData()[0])) {
        index = LeadingNumber(part0);
      } else {
        group = part0;
        index = LeadingNumber(*parts.GetConstPtrAt(1));
      }
    }
    const int32_t namePart = group.IsEmpty() ? 1 : 2;
    String name = namePart < parts.GetCount() ? *parts.GetConstPtrAt(static_cast<uint32_t>(namePart))
                                              : String();
    // The name part comes without the final dot, so it is put back: "0.File." yields "File.",
    // which Fill reads as a reference to the group "File".
    if (id.EndsWith(L".")) name += L".";
    Entries *level = &topLevel;
    // Creates the group's level at its first mention, even if the entry is then dropped; a
    // reference to such a group still adds an item, with an empty submenu.
    if (!group.IsEmpty()) level = &groups[group];
    // The index must be the next one of its level. After 0 and 1, a 3 or a second 1 is dropped,
    // while a later 2 is still taken.
    if (index == level->GetCount()) level->AddItem(Pair<String, String>(name, pair.second));
  }
  RCPtr<LMenuDescriptor> menu(new LMenuDescriptor());
  FillFromEntries(topLevel, groups, menu);
  return menu;
}

ZRRESULT LMenuDescriptor::FillFromEntries(const Entries &entries, const GroupMap &groups,
                                          RCPtr<LMenuDescriptor> &target) {
  if (target.IsNull()) {
    target = new LMenuDescriptor();
  } else {
    // Not RemoveAllItems, which would also cut the target's link to the menu that lists it.
    target->UnlinkItems();
  }
  std::vector<String> groupsBeingFilled;
  Fill(entries, groups, *target, groupsBeingFilled);
  return S_OK;
}

void LMenuDescriptor::Fill(const Entries &entries, const GroupMap &groups, LMenuDescriptor &target,
                           std::vector<String> &groupsBeingFilled) {
  for (int32_t i = 0; i < entries.GetCount(); ++i) {
    const Pair<String, String> &entry = *entries.GetConstPtrAt(static_cast<uint32_t>(i));
    String name = entry.first;
    String text = entry.second;
    String help;
    const int32_t bar = text.Find(L"|");
    if (bar >= 0) {
      // For "Open|Opens a file" the bar is at 4: the help text starts at 5 and the label is the
      // first 4 characters.
      help = text.MidToEnd(bar + 1);
      text = text.Mid(0, static_cast<uint32_t>(bar));
    }
    if (name.EndsWith(L".")) {
      int32_t length = name.GetLength();
      while (length > 0 && name.GetData()[length - 1] == L'.') --length;
      const String groupName = name.Mid(0, static_cast<uint32_t>(length));
      const auto found = groups.find(groupName);
      // An unknown group drops the whole entry, its label included.
      if (found == groups.end()) continue;
      // A group that refers to itself, directly or through others, would never end: a reference
      // to a group that is being filled adds nothing.
      if (std::find(groupsBeingFilled.begin(), groupsBeingFilled.end(), groupName) !=
          groupsBeingFilled.end()) {
        continue;
      }
      RCPtr<LMenuItemDescriptor> item(new LMenuItemDescriptor(text, String(), true, false, false));
      target.Insert(target.GetItemCount(), item);
      if (!help.IsEmpty()) item->SetHelpText(help);
      // Holds just the groups on the path down to this level, since the name comes off again
      // afterwards; two siblings can therefore refer to the same group. If A lists "B." and B
      // lists "A.", the inner "A." is skipped.
      groupsBeingFilled.push_back(groupName);
      Fill(found->second, groups, *item, groupsBeingFilled);
      groupsBeingFilled.pop_back();
    } else if (name == L"-") {
      target.InsertSeparator(target.GetItemCount());
    } else {
      RCPtr<LMenuItemDescriptor> item(new LMenuItemDescriptor(text, name, true, false, false));
      target.Insert(target.GetItemCount(), item);
      item->SetHelpText(help);
    }
  }
}

// ---- LMenuItemDescriptor ----

LMenuItemDescriptor::LMenuItemDescriptor(const String &text, const String &notificationId,
                                         bool enabled, bool checked, bool separator)
    : mText(text),
      mNotificationId(notificationId),
      mEnabled(enabled),
      mChecked(checked),
      mSeparator(separator) {}

RCPtr<LMenuItemDescriptor> LMenuItemDescriptor::CloneItem() const {
  RCPtr<LMenuItemDescriptor> copy(new LMenuItemDescriptor(String(), String(), false, false, false));
  for (int32_t i = 0; i < GetItemCount(); ++i) {
    // Copies each sub-item with its own submenu, so that no item is shared with the source.
    copy->InsertItemDescriptor(copy->GetItemCount(), GetItem(i)->CloneItem());
  }
  copy->mText = mText;
  copy->mNotificationId = mNotificationId;
  copy->mEnabled = mEnabled;
  copy->mChecked = mChecked;
  copy->mSeparator = mSeparator;
  copy->mHelpText = mHelpText;
  copy->mHotKeyText = mHotKeyText;
  return copy;
}

// ---- LMenuActivationParam ----

RCPtr<LMenuActivationParam> LMenuActivationParam::Create(const ConstRCPtr<LMenuDescriptor> &menu,
                                                         int32_t index) {
  // The constructor is private and open to the pool's allocator as a friend, so instances are made
  // through the pool.
  return RCPtr<LMenuActivationParam>(GetPool().New(menu, index));
}

}  // namespace ZR
