/*
 * Builds and keeps the combo menus of a menu bar. Initialize counts the combo menus the descriptor
 * brought as fixed, then inserts one more per title of the string table; the insertion methods
 * work by index or name on the added menus alone, which stand behind the fixed ones. AddComboMenu
 * makes each added menu from templateDescriptor, so a template must have been found by AddChild or
 * Initialize before it is called. ApplyDescriptor carries the added menus over to a new
 * descriptor. Item-state questions pass through the bar to the updater's control, and the control
 * focused before a menu opened is kept for edit commands.
 */
#include "ZRFramework/Controls/MainMenu.h"

#include <optional>
#include <vector>

#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/Controls/ComboMenu.h"
#include "ZRFramework/Controls/PopupMenu.h"
#include "ZRFramework/Controls/StringTableNumber.h"
#include "ZRFramework/System/DebugOutput.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

const wchar_t kTemplateMenuName[] = L"templateMenu";
const wchar_t kMenuLabelPrefix[] = L"MENU_LABEL.";

}  // namespace

LMainMenu::LMainMenu(const RCPtr<LControl> &parent, const String &name) : LControl(parent, name) {}

LMainMenu::~LMainMenu() = default;

// previousFocus is a counted reference to a control that may stand anywhere in the window, so it
// is dropped here with the others and does not outlive the bar's own release.
ZRRESULT LMainMenu::ReleaseInternalReferences() {
  menuItemUpdater = nullptr;
  templateDescriptor = nullptr;
  previousFocus = nullptr;
  return LControl::ReleaseInternalReferences();
}

// ==== The menus ====

int32_t LMainMenu::GetComboMenuCount() const {
  // Children that are no combo menus are passed over here and in GetComboMenuAt, so the two agree:
  // every index below this count gives a menu.
  int32_t count = 0;
  for (int32_t i = 0; i < GetChildCount(); ++i) {
    if (dynamic_cast<LComboMenu *>(GetChildList().GetConstAt(static_cast<uint32_t>(i),
                                                             kOrderInsertion).Get()) != nullptr) {
      ++count;
    }
  }
  return count;
}

RCPtr<LComboMenu> LMainMenu::GetComboMenuAt(int32_t index) const {
  if (index < 0) return nullptr;
  for (int32_t i = 0; i < GetChildCount(); ++i) {
    auto *menu = dynamic_cast<LComboMenu *>(
        GetChildList().GetConstAt(static_cast<uint32_t>(i), kOrderInsertion).Get());
    if (menu == nullptr) continue;
    // The index is used up by combo menus only. With the children label, File, Edit and index 1,
    // the label is skipped, File lowers the index to 0 and Edit is returned.
    if (index-- == 0) return RCPtr<LComboMenu>(menu);
  }
  return nullptr;
}

RCPtr<LMenuDescriptor> LMainMenu::GetMenuDescriptor(int32_t index) const {
  const RCPtr<LComboMenu> menu = GetComboMenuAt(index);
  return menu.IsNull() ? RCPtr<LMenuDescriptor>() : menu->GetMenuDescriptor();
}

ZRRESULT LMainMenu::SetMenuDescriptor(int32_t index, const RCPtr<LMenuDescriptor> &descriptor) {
  const RCPtr<LComboMenu> menu = GetComboMenuAt(index);
  // A bad index and a menu without a popup both end in a null popup, so one test answers for both.
  const RCPtr<LPopupMenu> popup = menu.IsNull() ? RCPtr<LPopupMenu>() : menu->GetPopupMenu();
  if (popup.IsNull()) return E_INVALIDARG;
  return popup->SetMenuDescriptor(descriptor);
}

String LMainMenu::GetMenuName(int32_t index) const {
  if (index < 0) return String();
  // The index counts from the first added menu: with two fixed menus, index 0 names the third
  // combo menu of the bar.
  const RCPtr<LComboMenu> menu = GetComboMenuAt(static_cast<int32_t>(fixedMenuCount) + index);
  return menu.IsNull() ? String() : menu->GetName();
}

// Only the bar's own slot changes. The menus were given the bar's updater in AdoptComboMenu and
// ask through QueryMenuItemState, which reads this slot at each question, so they need no new
// updater. The comparison has to come before the assignment.
bool LMainMenu::SetMenuItemUpdater(const RCPtr<LMenuItemUpdater> &updater) {
  const bool same = updater.Get() == menuItemUpdater.Get();
  menuItemUpdater = updater;
  return same;
}

void LMainMenu::AdoptComboMenu(LComboMenu &menu) {
  // The bar itself takes no focus; its titles and their menus must.
  menu.SetFocusScope(true);
  menu.SetMenuItemUpdater(GetMenuItemUpdater());
}

ZRRESULT LMainMenu::AddComboMenu(const String &name) {
  // The name must be free among all children of the bar, not just among its menus, because the
  // layouts of later menus refer to their neighbour by name.
  if (!GetChild(name).IsNull()) return E_INVALIDARG;
  if (templateDescriptor.IsNull() || templateDescriptor->GetLayout().IsNull()) return E_FAIL;
  const RCPtr<LControl> self(this);
  RCPtr<LLayoutDescriptor> layout;
  // The layout is changed below, so it is a copy: the template's own must stay as it is for the
  // next menu.
  templateDescriptor->GetLayout()->CopyToNew(layout);
  const int32_t count = GetComboMenuCount();
  // The first added menu takes the place of a template child that was taken off the bar, so it
  // keeps the template's position. Otherwise a new menu is chained to the last one. With two fixed
  // menus and a template child, the third menu stands where the template stood and the fourth to
  // the right of the third. An empty bar has no neighbour to chain to.
  if ((count != static_cast<int32_t>(fixedMenuCount) || !hasTemplateChild) && count > 0) {
    // Directly right of the last menu.
    layout->anchorX = 0.0f;
    layout->positionX.kind = kPositionSibling;
    layout->positionX.name = GetComboMenuAt(count - 1)->GetName();
    layout->positionX.relativeOffset = 1.0f;
    layout->positionX.absoluteOffset = 0.0;
  }
  const RCPtr<LControlDescriptor> descriptor = templateDescriptor->CreateSubControlDescriptor(name);
  descriptor->SetLayout(layout);
  const RCPtr<LControl> made = CreateFromDescriptor(descriptor, self);
  auto *menu = dynamic_cast<LComboMenu *>(made.Get());
  if (menu == nullptr || menu->GetParent().Get() != this) return E_FAIL;
  AdoptComboMenu(*menu);
  const RCPtr<LRootWindow> &window = GetRootWindowSlot();
  // RegisterWithRoot connects the menus that exist when it runs; a menu made later has to be
  // connected here, or its chosen items would not reach the window's queue.
  if (!window.IsNull() && !window->GetRootControl().IsNull()) {
    menu->SetNotificationTarget(RCPtr<LNotificationQueue>(window.Get()));
  }
  return S_OK;
}

void LMainMenu::RenameMenu(const RCPtr<LComboMenu> &menu, const String &name) {
  if (menu.IsNull()) return;
  GetChildList().RenameChild(RCPtr<LControl>(menu.Get()), name);
}

ZRRESULT LMainMenu::InsertMenu(int32_t index, const String &name, const String &text,
                               const RCPtr<LMenuDescriptor> &menu) {
  const int32_t added = GetComboMenuCount() - static_cast<int32_t>(fixedMenuCount);
  if (index < 0 || index > added) return E_INVALIDARG;
  // The index becomes the name of the menu now standing there; an index equal to the number of
  // added menus becomes the empty name, which means the end.
  const String place = index == added ? String() : GetMenuName(index);
  return InsertMenuBefore(place, name, text, menu);
}

ZRRESULT LMainMenu::InsertMenuBefore(const String &place, const String &name, const String &text,
                                     const RCPtr<LMenuDescriptor> &menu) {
  int32_t n = GetComboMenuCount();
  if (!place.IsEmpty()) {
    int32_t found = -1;
    for (int32_t i = n - 1; i >= 0; --i) {
      if (GetComboMenuAt(i)->GetName() == place) {
        found = i;
        break;
      }
    }
    // This one test refuses an unknown place, for which found is still -1, as well as a fixed
    // menu, whose index lies below fixedMenuCount.
    if (found < static_cast<int32_t>(fixedMenuCount)) return E_INVALIDARG;
    n = found;
  }
  const RCPtr<LControl> self(this);
  // The new control is appended first under its final name. When that fails, for instance because
  // the name is in use, the method ends before any menu has been shifted.
  const ZRRESULT made = AddComboMenu(name);
  if (made < 0) return made;
  // The controls keep their places; names, titles and contents move one place right.
  for (int32_t b = GetComboMenuCount() - 1; b > n; --b) {
    const RCPtr<LComboMenu> to = GetComboMenuAt(b);
    const RCPtr<LComboMenu> from = GetComboMenuAt(b - 1);
    if (to.IsNull() || from.IsNull()) continue;
    const RCPtr<LPopupMenu> popup = to->GetPopupMenu();
    const RCPtr<LMenuDescriptor> content = from->GetMenuDescriptor();
    if (!popup.IsNull() && !content.IsNull()) popup->SetMenuDescriptor(content);
    to->SetText(from->GetText());
    const String oldName = from->GetName();
    // Two children must not bear one name at the same time, so the source steps aside first.
    // Inserting View before Edit in File, Edit gives File, Edit, View; then Edit becomes Edit_,
    // the last control becomes Edit, and the freed control at index 1 is renamed from Edit_ to
    // View below.
    RenameMenu(from, oldName + String(L"_"));
    RenameMenu(to, oldName);
  }
  const RCPtr<LComboMenu> target = GetComboMenuAt(n);
  if (!target.IsNull()) {
    target->SetText(text);
    const RCPtr<LPopupMenu> popup = target->GetPopupMenu();
    if (!popup.IsNull() && !menu.IsNull()) popup->SetMenuDescriptor(menu);
    RenameMenu(target, name);
  }
  return n - static_cast<int32_t>(fixedMenuCount);
}

// ==== Set-up ====

ZRRESULT LMainMenu::Initialize() {
  const ZRRESULT result = LControl::Initialize();
  const RCPtr<LControl> self(this);
  SetNotFocusable(true);
  std::vector<RCPtr<LControl>> children;
  // The children are copied first, since closing the template menu in the loop can change the
  // child list.
  for (int32_t i = 0; i < GetChildCount(); ++i) children.push_back(GetChildAt(static_cast<uint32_t>(i)));
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto *menu = dynamic_cast<LComboMenu *>(it->Get());
    if (menu == nullptr) continue;
    if (menu->GetName() == String(kTemplateMenuName)) {
      templateDescriptor = menu->GetDescriptor();
      menu->Close();
      hasTemplateChild = true;
      continue;
    }
    AdoptComboMenu(*menu);
    ++fixedMenuCount;
    // Only a fallback: a descriptor recorded by AddChild stays, while a "templateMenu" child
    // replaces it in any case.
    if (templateDescriptor.IsNull()) templateDescriptor = menu->GetDescriptor();
  }
  const RCPtr<LStringTable> &table = GetStringTable();
  if (table.IsNull()) return result;

  LStringTable::StringPairs labels;
  table->GetStringsWithPrefix(kMenuLabelPrefix, labels);
  std::vector<String> titles;
  std::vector<std::pair<int32_t, String>> numbered;
  for (int32_t i = 0; i < labels.GetCount(); ++i) {
    const Pair<String, String> &entry = *labels.GetConstPtrAt(static_cast<uint32_t>(i));
    const String rest = entry.first.MidToEnd(static_cast<uint32_t>(String(kMenuLabelPrefix).GetLength()));
    const std::optional<int32_t> number = ParseStringTableNumber(rest);
    if (!number.has_value()) {
      GetDebugOutput().GetWideStream()
          << L"LMainMenu::Initialize: \"" << entry.first.GetData()
          << L"\" is no menu number from 0 to 65535, skipped" << std::endl;
      continue;
    }
    numbered.emplace_back(*number, entry.second);
  }
  // The list grows to the highest number plus one, so a gap leaves an empty title: the labels 0, 1
  // and 3 give four titles, the third of them empty. Of two labels with the same number the later
  // one stands.
  titles.resize(numbered.size());
  for (const auto &[number, text] : numbered) {
    if (static_cast<size_t>(number) >= titles.size()) titles.resize(static_cast<size_t>(number) + 1);
    titles[static_cast<size_t>(number)] = text;
  }

  RCPtrArray<LMenuDescriptor, 1, 0> menus;
  if (BuildContextMenu(menus) < 0) return result;
  const size_t count = static_cast<size_t>(menus.GetCount());
  // Titles and contents are paired by position, so unequal counts leave the bar with its fixed
  // menus only.
  if (count == 0 || count != titles.size()) return result;
  int32_t failures = 0;
  for (size_t i = 0; i < count; ++i) {
    const RCPtr<LMenuDescriptor> &menu = *menus.GetConstPtrAt(static_cast<uint32_t>(i));
    // Each failed menu leaves the bar one shorter than i, and the index must not pass the end.
    // When the second of three fails, the third goes to index 1, not 2. A repeated title fails
    // this way, because the title also serves as the name.
    if (InsertMenu(static_cast<int32_t>(i) - failures, titles[i], titles[i], menu) < 0) ++failures;
  }
  return result;
}

ZRRESULT LMainMenu::AddChild(const RCPtr<LControl> &child,
                             const RCPtr<LControlDescriptor> &descriptor) {
  if (child.IsNull()) {
    if (!descriptor.IsNull() && NameOf(descriptor) == String(kTemplateMenuName)) {
      templateDescriptor = descriptor;
    }
    return S_OK;
  }
  if (descriptor.IsNull()) return S_OK;
  const ZRRESULT result = LControl::AddChild(child, descriptor);
  if (templateDescriptor.IsNull() && dynamic_cast<LComboMenu *>(child.Get()) != nullptr) {
    templateDescriptor = child->GetDescriptor();
  }
  return result;
}

ZRRESULT LMainMenu::ApplyDescriptor(const RCPtr<LControlDescriptor> &descriptor) {
  // Cleared so that AddChild can take a fallback template again, which it does only while none is
  // recorded.
  templateDescriptor = nullptr;
  struct Kept {
    RCPtr<LMenuDescriptor> menu;
    String text;
    String name;
  };
  std::vector<Kept> kept;
  // The added menus begin at fixedMenuCount, which only Initialize changes. The copies hold
  // counted references, so the contents outlast the old controls.
  for (int32_t i = static_cast<int32_t>(fixedMenuCount); i < GetComboMenuCount(); ++i) {
    const RCPtr<LComboMenu> menu = GetComboMenuAt(i);
    kept.push_back({menu->GetMenuDescriptor(), menu->GetText(), menu->GetName()});
  }
  const RCPtr<LControl> self(this);
  const ZRRESULT result = LControl::ApplyDescriptor(descriptor);
  if (!kept.empty()) {
    for (const Kept &entry : kept) AddComboMenu(entry.name);
    for (size_t i = 0; i < kept.size(); ++i) {
      const int32_t index = static_cast<int32_t>(fixedMenuCount + i);
      if (!kept[i].menu.IsNull()) SetMenuDescriptor(index, kept[i].menu);
      const RCPtr<LComboMenu> menu = GetComboMenuAt(index);
      if (!menu.IsNull()) menu->SetText(kept[i].text);
    }
  }
  return result;
}

// ==== Root window, focus and item states ====

ZRRESULT LMainMenu::RegisterWithRoot() {
  const RCPtr<LRootWindow> &window = GetRootWindowSlot();
  if (!window.IsNull()) {
    for (int32_t i = GetComboMenuCount() - 1; i >= 0; --i) {
      // The first window a popup is given stays its target.
      GetComboMenuAt(i)->SetNotificationTarget(RCPtr<LNotificationQueue>(window.Get()));
    }
  }
  return LControl::RegisterWithRoot();
}

void LMainMenu::OnConditionsChanged(const RCPtr<LConditionsParam> &param) {
  // Acts only at the moment the focus enters the bar; moving on from one title to the next does
  // not turn the condition on again, so the control remembered is the one outside the menus.
  if (param.IsNull() || !param->TurnedOn(kConditionContainsFocus)) return;
  const RCPtr<LRootWindow> &window = GetRootWindowSlot();
  if (!window.IsNull()) previousFocus = window->GetLastFocusControl();
}

ZRRESULT LMainMenu::QueryMenuItemState(const RCPtr<LMenuDescriptor> &menu, int32_t index,
                                       const String &command, MenuItemState &state) {
  if (menuItemUpdater.IsNull()) return S_FALSE;
  const RCPtr<LControl> control = menuItemUpdater->GetControl();
  if (control.IsNull()) return E_FAIL;
  return control->QueryMenuItemState(menu, index, command, state);
}

RCPtr<LControl> LMainMenu::GetEditTarget() {
  // While a menu is open the focus is inside the bar, so an edit command has to go to the control
  // remembered from before.
  if (!previousFocus.IsNull() && previousFocus->SupportsEditCommands()) return previousFocus;
  return GetParent().IsNull() ? nullptr : GetParent()->GetEditTarget();
}

}  // namespace ZR
