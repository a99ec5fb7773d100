#pragma once
// The menu bar: combo menus standing side by side, each dropping a popup menu. The bar makes its
// menus itself when it initialises: titles from its string table's "MENU_LABEL.<n>" entries and
// contents from its "CONTEXT_MENU<group>.<...>" entries, one combo menu per title made from the
// template combo menu (the child "templateMenu", which is taken off the bar). It connects every
// popup to its root window's queue, so that a chosen item's notification reaches the window's
// clients in the next idle pass; it forwards the popups' item-state questions to the control the
// application names (SetMenuItemUpdater); and it remembers the control that had the focus before
// a menu took it, for edit commands and for the focus to go back to.
//
// The bar handles no input of its own. User-interface thread only.
#include <cstdint>

#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/ControlBase/MenuDescriptor.h"

namespace ZR {

class LComboMenu;

class LMainMenu : public LControl {
 public:
  LMainMenu(const RCPtr<LControl> &parent, const String &name);

  // The control that had the focus before the bar when it supports edit commands, else the
  // parent's edit target.
  RCPtr<LControl> GetEditTarget() override;
  // Remembers the control that lost the focus to a menu.
  void OnConditionsChanged(const RCPtr<LConditionsParam> &param) override;
  // Every popup sends its chosen items to this root window's queue.
  ZRRESULT RegisterWithRoot() override;
  // Answered by the updater's control: 1 without an updater, E_FAIL when its control is gone.
  ZRRESULT QueryMenuItemState(const RCPtr<LMenuDescriptor> &menu, int32_t index,
                              const String &command, MenuItemState &state) override;
  // A new descriptor keeps the added menus with their names, titles and contents.
  ZRRESULT ApplyDescriptor(const RCPtr<LControlDescriptor> &descriptor) override;
  // Makes the menus from the string table.
  ZRRESULT Initialize() override;
  // Records the descriptor of a "templateMenu" without making it.
  ZRRESULT AddChild(const RCPtr<LControl> &child,
                    const RCPtr<LControlDescriptor> &descriptor) override;
  ZRRESULT ReleaseInternalReferences() override;

  int32_t GetComboMenuCount() const;
  // The index-th combo menu in child order; null when there are fewer.
  RCPtr<LComboMenu> GetComboMenuAt(int32_t index) const;
  // The descriptor of the menu's popup; null beyond the last menu.
  RCPtr<LMenuDescriptor> GetMenuDescriptor(int32_t index) const;
  // The popup of the menu shows a copy: E_INVALIDARG beyond the last menu or for null.
  ZRRESULT SetMenuDescriptor(int32_t index, const RCPtr<LMenuDescriptor> &menu);
  // A new menu made from the template at the end of the bar: E_INVALIDARG when a child has the
  // name, E_FAIL without a template.
  ZRRESULT AddComboMenu(const String &name);
  // Inserts a menu before the added menu now at the index (at the end for their number):
  // E_INVALIDARG for an index beyond them.
  ZRRESULT InsertMenu(int32_t index, const String &name, const String &text,
                      const RCPtr<LMenuDescriptor> &menu);
  // Inserts a menu before the added menu of that name (at the end for an empty one): the new
  // menu's index among the added menus, or E_INVALIDARG for an unknown or fixed place or a name
  // in use.
  ZRRESULT InsertMenuBefore(const String &place, const String &name, const String &text,
                            const RCPtr<LMenuDescriptor> &menu);
  // The name of the added menu at the index; empty when there is none.
  String GetMenuName(int32_t index) const;
  // True when the same updater was set already.
  bool SetMenuItemUpdater(const RCPtr<LMenuItemUpdater> &updater);

  const RCPtr<LControl> &GetPreviousFocus() const { return previousFocus; }
  uint32_t GetFixedMenuCount() const { return fixedMenuCount; }

 protected:
  ~LMainMenu() override;

 private:
  // The combo menu's new name, through the bar's child list.
  void RenameMenu(const RCPtr<LComboMenu> &menu, const String &name);
  // The bar's own updater to the popup, and a focus of its own for the title.
  void AdoptComboMenu(LComboMenu &menu);

  RCPtr<LControl> previousFocus;
  RCPtr<LControlDescriptor> templateDescriptor;
  RCPtr<LMenuItemUpdater> menuItemUpdater;
  uint32_t fixedMenuCount = 0;
  bool hasTemplateChild = false;
};

}  // namespace ZR
