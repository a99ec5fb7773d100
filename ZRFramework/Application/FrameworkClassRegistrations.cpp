/*
 * Maps skin class names and control class names to the functions that create the controls, using
 * two constant tables and two outside sources: the standard controls' table and the editors'
 * hooks. A registration row is tried by its own skin class name first, then by its control class,
 * then by the class it builds on, and a plain LControl ends the chain. Editor classes take a
 * different path, where the hook is asked and the standard table is consulted only for their base
 * class. Nothing is cached here, so each call sees the hooks and the standard table as they are at
 * that moment. Names are compared exactly, including case.
 */
#include "ZRFramework/Application/FrameworkClassRegistrations.h"

#include <cwchar>
#include <string_view>

#include "ZRFramework/Application/EditorHooks.h"
#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/Controls/StandardControlClasses.h"

namespace ZR {

namespace {

// Row order matters beyond registration: FindStandardCreatorOfClass walks the rows from the top
// and takes the first name of a class that has a standard creator. The names that occur twice,
// such as "Framework.TextDescriptorPanel", carry the same class and flag both times, so either row
// resolves to the same creator. The last column is set per row, not per class: LPanel has it on
// both "Framework.ScrollChannel" and "Framework.CenteredSliderBounds", while the editor classes
// have it on none of their rows. The spellings are lookup keys, so changing one letter or its case
// makes a different name.
constexpr SFrameworkClassRegistration kRegistrations[] = {
    {L"Framework.Button", L"LButton", true},
    {L"Framework.OverlayButton", L"LListBoxItem", false},
    {L"Framework.ListBox", L"LListBox", false},
    {L"Framework.listboxNoScroll", L"LListBox", true},
    {L"Framework.ListBoxItem", L"LListBoxItem", true},
    {L"Framework.CheckedListBox", L"LCheckedListBox", false},
    {L"Framework.ListBoxWithIcons", L"LCheckedListBox", true},
    {L"Framework.CheckedListBoxItem", L"LCheckedListBoxItem", false},
    {L"Framework.ListBoxItemWithIcons", L"LCheckedListBoxItem", true},
    {L"Framework.listbox2ColumnSortable", L"LMultiColumnListBox", true},
    {L"Framework.ScrollBar", L"LScrollbar", true},
    {L"Framework.ScrollChannel", L"LPanel", true},
    {L"Framework.ComboBox", L"LComboBox", false},
    {L"Framework.ComboTextBox", L"LComboBox", true},
    {L"Framework.ComboView", L"LComboView", true},
    {L"Framework.CheckedComboBox", L"LCheckedComboBox", false},
    {L"Framework.ComboBoxWithIcons", L"LCheckedComboBox", true},
    {L"Framework.ComboSlider", L"LComboSlider", true},
    {L"Framework.Slider", L"LSlider", true},
    {L"Framework.CenteredSlider", L"LCenteredSlider", true},
    {L"Framework.Knob", L"LKnob", true},
    {L"Framework.TabControl", L"LTabControl", true},
    {L"Framework.Label", L"LLabel", true},
    {L"Framework.TextBox", L"LTextBox", true},
    {L"Framework.NumericUpDown", L"LNumericUpDown", true},
    {L"Framework.ToolTip", L"LToolTip", true},
    {L"Framework.PopupMenu", L"LPopupMenu", true},
    {L"Framework.MenuItem", L"LMenuListBoxItem", true},
    {L"Framework.ComboMenu", L"LComboMenu", true},
    {L"Framework.MainMenu", L"LMainMenu", true},
    {L"Framework.FileDropper", L"LFileDropper", true},
    {L"Framework.StatusBar", L"LStatusBar", true},
    {L"Framework.SplitterH", L"LSplitterH", true},
    {L"Framework.SplitterV", L"LSplitterV", true},
    {L"Framework.LevelMeter", L"LLevelMeter", true},
    {L"Framework.ProgressBar", L"LProgressBar", true},
    {L"Framework.TreeView", L"LTreeView", true},
    {L"Framework.TreeViewItem", L"LTreeViewItem", true},
    {L"Framework.Dropper", L"LDropper", true},
    {L"Framework.ScrollView", L"LScrollView", true},
    {L"Framework.Dialog", L"LDialog", true},
    {L"Framework.Panel", L"LPanel", false},
    {L"Framework.ComboSlider.DropDownPanel", L"LPanel", false},
    {L"Framework.CenteredSliderBounds", L"LPanel", true},
    {L"Framework.RadioButtonPanel", L"LRadioButtonPanel", true},
    {L"Framework.Graph", L"LGraph", true},
    {L"Framework.MultiStateButton", L"LMultiStateButton", true},
    {L"Framework.Skinning.DialogAppSkinEditor", L"LAppEditDlg", false},
    {L"Framework.Skinning.ControlEditorDialog", L"LControlEditDlg", false},
    {L"Framework.ControlEditorDialog.TabControl", L"LTabControl", false},
    {L"Framework.ControlEditorDialog.TabControl.ButtonHolder", L"LScrollView", false},
    {L"Framework.ControlEditorDialog.TabControl.PageHolder", L"LScrollView", false},
    {L"Framework.ControlEditorDialog.LookListEditorPanel.TabControl", L"LTabControl", false},
    {L"Framework.ControlEditorDialog.LookListEditorPanel.TabControl.ButtonHolder", L"LScrollView", false},
    {L"Framework.ControlEditorDialog.LookListEditorPanel.TabControl.PageHolder", L"LScrollView", false},
    {L"Framework.LookEditorPanel", L"LLookEditPanel", false},
    {L"Framework.PartPanel", L"LPartEditPanel", false},
    {L"Framework.NonClientListPanel", L"LNonClientListEditPanel", false},
    {L"Framework.ControlEditorDialog.LayoutEditPanel.FontEditPanel", L"LFontSelectionPanel", false},
    {L"Framework.ControlEditorDialog.LayoutEditPanel.MinMaxSizeToControlPanel", L"LSizeOrPositionPanel", false},
    {L"Framework.ControlEditorDialog.LayoutEditPanel.PositionPanel", L"LSizeOrPositionPanel", false},
    {L"Framework.ControlEditorDialog.LayoutEditPanel.SizeToControlPanel", L"LSizeOrPositionPanel", false},
    {L"Framework.ListBox2ColumnSortableEditable", L"LMultiColumnListBox", false},
    {L"Framework.ListBox.NoScrollEditableText", L"LListBox", false},
    {L"Framework.EditableListBoxItem", L"LListBoxItem", false},
    {L"Framework.listboxNoScrollEditable", L"LListBox", false},
    {L"Framework.TextBoxEditableListBoxItem", L"LListBoxItem", false},
    {L"Framework.ControlEditorDialog.LayoutEditPanel", L"LScrollView", false},
    {L"Framework.ControlEditorDialog.LayoutEditPanel.AppearancePanel", L"LPanel", false},
    {L"Framework.ControlEditorDialog.LayoutEditPanel.OrderPanel", L"LPanel", false},
    {L"Framework.ControlEditorDialog.RelativeAbsolutePanel", L"LPanel", false},
    {L"Framework.ControlEditorDialog.LayoutEditPanel.SizeToSibTypePanel", L"LPanel", false},
    {L"Framework.ControlEditorDialog.LayoutEditPanel.SizeToControlsPanel", L"LPanel", false},
    {L"Framework.ControlEditorDialog.LayoutEditPanel.FontEditPanel.InheritsFromPanel", L"LPanel", false},
    {L"Framework.ControlEditorDialog.LookListEditorPanel", L"LScrollView", false},
    {L"Framework.ControlEditorDialog.LookEditorPanel", L"LLookEditPanel", false},
    {L"Framework.ControlEditorDialog.LookEditorPanel.PartEditorPanel", L"LPanel", false},
    {L"Framework.ControlEditorDialog.LookEditorPanel.PartEditorPanel.SizePanelEdit", L"LPanel", false},
    {L"Framework.ControlEditorDialog.LookEditorPanel.PartEditorPanel.ImageSettingsEditPanel.HeaderPanel", L"LPanel", false},
    {L"Framework.ControlEditorDialog.LookEditorPanel.PartEditorPanel.ImageSettingsEditPanel.SettingsPanel", L"LPanel", false},
    {L"Framework.ControlEditorDialog.LookEditorPanel.ClientPositionPanel", L"LPanel", false},
    {L"Framework.ControlEditorDialog.LookEditorPanel.NonClientListEditorPanel", L"LPanel", false},
    {L"Framework.ControlEditorDialog.LookEditorPanel.NonClientListEditorPanel.DockingPanel", L"LPanel", false},
    {L"Framework.ControlEditorDialog.LookEditorPanel.TextDescriptorPanel", L"LPanel", false},
    {L"Framework.ControlEditorDialog.OverrideLookEditorPanel", L"LPanel", false},
    {L"Framework.ColorizorPanel", L"LColorizerEditPanel", false},
    {L"Framework.ControlEditorDialog.ColorizorEditorPanel", L"LPanel", false},
    {L"Framework.ControlEditorDialog.ColorizorEditorPanel.XYValuesPanel", L"LPanel", false},
    {L"Framework.ControlEditorDialog.ColorizorEditorPanel.GardientEditPanel", L"LPanel", false},
    {L"Framework.ControlEditorDialog.ColorizorEditorPanel.XYValuesPanel", L"LPanel", false},
    {L"Framework.ControlEditorDialog.ColorSelectorPanel", L"LColorizerColorSelectorPanel", false},
    {L"Framework.ControlEditorDialog.ColorSelectorPanel.HexPanel", L"LPanel", false},
    {L"Framework.ControlEditorDialog.ColorSelectorPanel.RGBEditPanel", L"LPanel", false},
    {L"Framework.ControlEditorDialog.ClassEditPanel", L"LScrollView", false},
    {L"Framework.ControlEditorDialog.ChildViewPanel", L"LControlEditStringPropertyPanel", false},
    {L"Framework.ControlEditorDialog.StringEditPanel", L"LControlEditStringPropertyPanel", false},
    {L"Framework.ControlEditorDialog.CreateParamsEditPanel", L"LControlEditStringPropertyPanel", false},
    {L"Framework.Skinning.DialogAddEditStringTableEntry", L"LAddEditStringTableEntryDlg", false},
    {L"Framework.Skinning.DialogAddEditCreateParam", L"LAddEditCreateParamEntryDlg", false},
    {L"Framework.Skinning.DialogAddEditChildControl", L"LAddEditControlDlg", false},
    {L"Framework.ControlEditorDialog.ChildViewPanel.ChildViewMultiColumnListBox", L"LMultiColumnListBox", false},
    {L"Framework.ControlEditorDialog.LookListEditorPanel.AddRemoveSelectLookPanel", L"LPanel", false},
    {L"Framework.NonClientListPanel.DockedPartSelectionPanel", L"LPanel", false},
    {L"Framework.TextDescriptorPanel", L"LPanel", false},
    {L"Framework.ClientPositionPanel", L"LPanel", false},
    {L"Framework.NonClientListPanel.DockedPartSelectionPanel", L"LPanel", false},
    {L"Framework.TextDescriptorPanel", L"LPanel", false},
    {L"Framework.ColorizorPanel.HeaderPanel", L"LPanel", false},
    {L"Framework.ControlEditorDialog.ColorizorEditorPanel.FillTypePanel", L"LPanel", false},
    {L"Framework.PartPanel.HeaderPanel", L"LPanel", false},
    {L"Framework.ControlEditorDialog.LookEditorPanel.PartEditorPanel.ResizeTypePanel", L"LPanel", false},
    {L"Framework.NonClientListPanel.HeaderPanel", L"LPanel", false},
    {L"Framework.NonClientListPanel.HeaderPanel", L"LPanel", false},
    {L"Framework.TextDescriptorPanel.HeaderPanel", L"LPanel", false},
    {L"Framework.PartPanel.NameAndCollapseButtonPanel", L"LPanel", false},
    {L"Framework.NonClientListPanel.NameAndCollapseButtonPanel", L"LPanel", false},
    {L"Framework.DiaplogAppSkinEditor.SkinsPanel", L"LAppSkinsPanel", false},
    {L"Framework.AppChildrenPanel", L"LAppChildrenPanel", false},
    {L"Framework.AppChildrenPanel.MultiColumnListBox2ndColumnTextBoxEditable", L"LMultiColumnListBox", false},
    {L"Framework.Skinning.DialogAddEditSkin", L"LAddEditAppSkinDlg", false},
    {L"Framework.DialogAppSkinEditor.PanelAppName", L"LPanel", false},
    {L"Framework.ControlEditorDialog.LookEditorPanel.PartEditorPanel.AlphaMaskHeaderPanel", L"LPanel", false},
    {L"Framework.ColorizorPanel.AlphaModPanel", L"LPanel", false},
    {L"Framework.Skinning.DialogEditLookList", L"LEditLookListDlg", false},
    {L"Framework.AppChildrenPanel.MultiColumnListBox2ndColumnComboBoxEditable", L"LMultiColumnListBox", false},
    {L"Framework.ListBox.NoScrollEditableComboBox", L"LListBox", false},
    {L"Framework.ComboBoxEditableListBoxItem", L"LListBoxItem", false},
    {L"Framework.ControlEditorDialog.LookEditorPanel.ClientAreaDefinitionPanel", L"LPanel", false},
    {L"Framework.ControlEditorDialog.LookEditorPanel.ClientAreaDefinitionPanel.HeaderPanel", L"LPanel", false},
    {L"Framework.DialogAppSkinEditor.SkinAndFontPanel", L"LPanel", false},
    {L"Framework.Skinning.DialogRenameSkin", L"LRenameSkinDlg", false},
};

// Membership here decides which path a class takes, and the ending of the name decides its base,
// so a new entry must end in "Dlg" to build on LDialog; any other ending gives LPanel. LPanel
// itself must stay out of this list: it would become its own base class, and
// ResolveFrameworkCreator would call itself without end.
constexpr const wchar_t *kEditorClasses[] = {
    L"LAppEditDlg",          L"LControlEditDlg",
    L"LLookEditPanel",       L"LPartEditPanel",
    L"LNonClientListEditPanel", L"LFontSelectionPanel",
    L"LSizeOrPositionPanel", L"LColorizerEditPanel",
    L"LColorizerColorSelectorPanel", L"LControlEditStringPropertyPanel",
    L"LAddEditStringTableEntryDlg", L"LAddEditCreateParamEntryDlg",
    L"LAddEditControlDlg",   L"LAppSkinsPanel",
    L"LAppChildrenPanel",    L"LAddEditAppSkinDlg",
    L"LEditLookListDlg",     L"LRenameSkinDlg",
};

// Compares the characters, not the pointers, so equal names from different tables match. Both
// arguments must be non-null, terminated strings. Case counts: "Framework.Scrollbar" and
// "Framework.ScrollBar" are different names.
bool Same(const wchar_t *a, const wchar_t *b) { return std::wcscmp(a, b) == 0; }

// A linear search by exact skin class name; the first entry that matches and has a creator wins.
// Null means that the standard table cannot make this name, and callers go on to their next
// choice.
ControlCreateFunction FindStandardCreator(const wchar_t *skinClassName) {
  for (const SControlClass &entry : GetStandardControlClasses()) {
    // An entry without a creator is passed over rather than ending the search, so a later entry of
    // the same name can still supply one. Testing the creator first also means that the name of
    // such an entry is not compared at all.
    if (entry.create != nullptr && Same(entry.skinClassName, skinClassName)) return entry.create;
  }
  return nullptr;
}

// The standard controls' creator of a class under any of its skin class names: the one named
// after the class ("Framework.Button" for LButton) first.
ControlCreateFunction FindStandardCreatorOfClass(const wchar_t *className) {
  const std::wstring_view name(className);
  // The length test comes first because front() needs a non-empty view; it also keeps a bare "L"
  // from producing the name "Framework." with nothing after it.
  if (name.size() > 1 && name.front() == L'L') {
    // LPanel becomes "Framework.Panel". Without this step the scan below would try
    // "Framework.ScrollChannel" first, the topmost LPanel row, and a specialised name's creator
    // could stand in for the whole class.
    const std::wstring own = L"Framework." + std::wstring(name.substr(1));
    if (ControlCreateFunction create = FindStandardCreator(own.c_str())) return create;
  }
  // Covers classes whose skin names do not follow the pattern. LScrollbar gives
  // "Framework.Scrollbar" above, which does not match the row "Framework.ScrollBar", and
  // LMenuListBoxItem is listed only as "Framework.MenuItem". Rows of the class without a standard
  // creator are skipped, so one missing name does not hide the next.
  for (const SFrameworkClassRegistration &entry : kRegistrations) {
    if (!Same(entry.className, className)) continue;
    if (ControlCreateFunction create = FindStandardCreator(entry.skinClassName)) return create;
  }
  return nullptr;
}

}  // namespace

// The span views the constant table itself, so it stays valid for the life of the program and the
// caller owns nothing. Repeated names are included; dealing with them is left to whoever registers
// the rows.
std::span<const SFrameworkClassRegistration> GetFrameworkClassRegistrations() {
  return kRegistrations;
}

// An exact match against the editor list, so the base names "LDialog" and "LPanel" give false.
// ResolveFrameworkCreator relies on that to end its recursion. The name must not be null.
bool IsEditorControlClass(const wchar_t *className) {
  for (const wchar_t *editorClass : kEditorClasses) {
    if (Same(editorClass, className)) return true;
  }
  return false;
}

// Goes by the suffix alone once the class is known to be an editor class: "LAppEditDlg" gives
// "LDialog", "LPartEditPanel" gives "LPanel". The result is a string literal, so it needs no
// freeing.
const wchar_t *GetEditorBaseClass(const wchar_t *className) {
  // This null must not be passed on to the name lookups, which compare characters without a null
  // check. ResolveFrameworkCreator asks for the base only after its own membership test has
  // succeeded.
  if (!IsEditorControlClass(className)) return nullptr;
  const std::wstring_view name(className);
  return name.ends_with(L"Dlg") ? L"LDialog" : L"LPanel";
}

ControlCreateFunction ResolveFrameworkCreator(const wchar_t *className) {
  if (IsEditorControlClass(className)) {
    const SEditorHooks &hooks = GetEditorHooks();
    const auto lent = hooks.creators.find(className);
    // A hook entry holding a null creator counts as no entry, so the class falls back to its base
    // instead of handing a null creator to the caller.
    if (lent != hooks.creators.end() && lent->second != nullptr) return lent->second;
    // Goes one level deep only: the base is LDialog or LPanel, neither is in the editor list, and
    // the second call therefore takes the standard path below. For "LRenameSkinDlg" without a
    // hook, the result is whatever "LDialog" resolves to.
    return ResolveFrameworkCreator(GetEditorBaseClass(className));
  }
  if (ControlCreateFunction create = FindStandardCreatorOfClass(className)) return create;
  // A class the program does not have yet: a plain control built from its descriptor, which
  // draws its looks and holds its children.
  return &LControl::Create<LControl>;
}

// Two rows of one class can get different creators, because each row's own skin class name is
// asked before the class. "Framework.ListBox" and "Framework.listboxNoScroll" both name LListBox,
// yet each uses its own standard entry where there is one.
ControlCreateFunction ResolveRegistrationCreator(const SFrameworkClassRegistration &entry) {
  // Editor classes skip the lookup by skin class name, so the editors' hook has the first say. A
  // standard entry under the same skin class name would otherwise take precedence over it.
  if (!IsEditorControlClass(entry.className)) {
    if (ControlCreateFunction create = FindStandardCreator(entry.skinClassName)) return create;
  }
  // Reached by editor classes and by rows whose own name has no standard creator. A
  // "Framework.OverlayButton" row without one continues as LListBoxItem, trying
  // "Framework.ListBoxItem" next. The result is non-null because the chain ends in the plain
  // control.
  return ResolveFrameworkCreator(entry.className);
}

}  // namespace ZR
