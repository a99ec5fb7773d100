#pragma once
// Menu descriptors: what a menu says, without anything about drawing. A menu is an ordered list
// of items; every item is itself a menu whose items are its submenu. The main menu and context
// menus are built from dotted string-table ids (CreateFromStrings), text boxes and panels build
// theirs item by item; popup menus show copies (Clone).
//
// An item holds a counted link to the menu that lists it, which that menu counts as one of its
// internal references: the whole tree goes away when the last reference from outside it goes.
// User-interface thread only.
#include <cstdint>
#include <map>
#include <vector>

#include "ZRFramework/ObjectBase/Pair.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/ObjectBase/TaggableObject.h"
#include "ZRFramework/Utilities/Storage/Array.h"
#include "ZRFramework/Utilities/Storage/ReuseAllocator.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class LMenuItemDescriptor;

// One item's state as menus and the controls answering for them pass it around.
struct MenuItemState {
  bool enabled = false;
  bool checked = false;
  StringT<wchar_t, char> text;
};

class LMenuDescriptor : public virtual LTaggableObject {
 public:
  using String = StringT<wchar_t, char>;
  // Counted references, as in every list of the framework; a vector, since an item is a menu
  // too and its class is not complete here.
  using Items = std::vector<RCPtr<LMenuItemDescriptor>>;
  // (name, text) pairs of one menu level, and the levels of the groups by name.
  using Entries = Array<Pair<String, String>>;
  using GroupMap = std::map<String, Entries>;

  LMenuDescriptor() = default;
  LMenuDescriptor(const LMenuDescriptor &) = delete;
  LMenuDescriptor &operator=(const LMenuDescriptor &) = delete;

  // The items in display order.
  const Items &GetItems() const { return mItems; }
  int32_t GetItemCount() const { return static_cast<int32_t>(mItems.size()); }
  // The item at the index, or null past the end.
  RCPtr<LMenuItemDescriptor> GetItem(int32_t index) const;
  // The menu that lists this one; null for a top-level menu.
  const ConstRCPtr<LMenuDescriptor> &GetParent() const { return mParent; }

  // Inserts a new item (not a separator) at the index: the array's result, negative for an index
  // past the end (and then nothing is inserted).
  int32_t InsertItem(int32_t index, const String &text, const String &notificationId, bool enabled,
                     bool checked);
  int32_t InsertSeparator(int32_t index);
  int32_t InsertItemDescriptor(int32_t index, const RCPtr<LMenuItemDescriptor> &item);
  // Replaces the parent link, moving the internal reference it stands for.
  void SetParent(const ConstRCPtr<LMenuDescriptor> &parent);
  // Unlinks and removes every item and drops this menu's own parent link. Returns 0.
  ZRRESULT RemoveAllItems();
  // The record cleared, then filled from the item: 0, or E_INVALIDARG past the last item.
  ZRRESULT GetItemState(int32_t index, MenuItemState &state) const;
  // A plain menu (also when called on an item) with deep copies of the items and no parent.
  virtual RCPtr<LMenuDescriptor> Clone() const;

  // A menu from (id, text) pairs sorted by id: "index.name" entries of the top level and
  // "group.index.name" entries of groups, each level in ascending index order without gaps (other
  // entries are dropped); a name ending in "." refers to a group, which becomes a submenu; the
  // name "-" is a separator; a text "label|help" carries a help text. Never null.
  static RCPtr<LMenuDescriptor> CreateFromStrings(const Entries &pairs);
  // Fills target (a new menu when null) from one level's entries, groups from the map. Returns 0.
  static ZRRESULT FillFromEntries(const Entries &entries, const GroupMap &groups,
                                  RCPtr<LMenuDescriptor> &target);

  // Unlinks the items as RemoveAllItems does, then the base test.
  ZRRESULT ReleaseInternalReferences() override;

 protected:
  ~LMenuDescriptor() override;

 private:
  int32_t Insert(int32_t index, const RCPtr<LMenuItemDescriptor> &item);
  // Unlinks and removes every item, the last first; the menu's own parent link stays.
  void UnlinkItems();
  static void Fill(const Entries &entries, const GroupMap &groups, LMenuDescriptor &target,
                   std::vector<String> &groupsBeingFilled);

  Items mItems;
  ConstRCPtr<LMenuDescriptor> mParent;
};

class LMenuItemDescriptor : public LMenuDescriptor {
 public:
  LMenuItemDescriptor(const String &text, const String &notificationId, bool enabled, bool checked,
                      bool separator);

  const String &GetText() const { return mText; }
  void SetText(const String &text) { mText = text; }
  const String &GetHotKeyText() const { return mHotKeyText; }
  void SetHotKeyText(const String &text) { mHotKeyText = text; }
  const String &GetHelpText() const { return mHelpText; }
  void SetHelpText(const String &text) { mHelpText = text; }
  const String &GetNotificationId() const { return mNotificationId; }
  void SetNotificationId(const String &id) { mNotificationId = id; }
  bool IsEnabled() const { return mEnabled; }
  void SetEnabled(bool enabled) { mEnabled = enabled; }
  bool IsChecked() const { return mChecked; }
  void SetChecked(bool checked) { mChecked = checked; }
  bool IsSeparator() const { return mSeparator; }
  bool IsSubmenu() const { return GetItemCount() > 0; }

  // A new item with all seven fields and deep copies of the sub-items; no parent.
  RCPtr<LMenuItemDescriptor> CloneItem() const;
  // A copy of the text.
  String ToString() const override { return mText; }

 protected:
  ~LMenuItemDescriptor() override = default;

 private:
  String mText;
  String mHotKeyText;
  String mHelpText;
  String mNotificationId;
  bool mEnabled;
  bool mChecked;
  bool mSeparator;
};

// The parameter of the notification a chosen menu item sends: the menu shown and the chosen
// item's index in it (-1 without a valid selection).
class LMenuActivationParam : public virtual LRefCountedObject,
                             public ReusePooledT<LMenuActivationParam, 4, true> {
 public:
  static RCPtr<LMenuActivationParam> Create(const ConstRCPtr<LMenuDescriptor> &menu, int32_t index);

  const ConstRCPtr<LMenuDescriptor> &GetMenu() const { return mMenu; }
  int32_t GetIndex() const { return mIndex; }

 private:
  friend class ReuseAllocator<LMenuActivationParam, 4>;
  LMenuActivationParam(const ConstRCPtr<LMenuDescriptor> &menu, int32_t index)
      : mMenu(menu), mIndex(index) {}
  ~LMenuActivationParam() override = default;

  ConstRCPtr<LMenuDescriptor> mMenu;
  int32_t mIndex;
};

}  // namespace ZR
