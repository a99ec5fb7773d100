/*
 * Ties the framework's skin class names to the functions that create the matching controls, and
 * hands these pairs to a control factory. GetStandardControlClasses holds the one table, and
 * RegisterStandardControlClasses walks it in order and stops at the first failure. No control is
 * created here: the table stores only function addresses, which the factory receives together with
 * the names. A new standard control needs its header above and a row in the table; the
 * registration loop then picks it up unchanged.
 */
#include "ZRFramework/Controls/StandardControlClasses.h"

#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/CenteredSlider.h"
#include "ZRFramework/Controls/CheckedComboBox.h"
#include "ZRFramework/Controls/CheckedListBox.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/ComboMenu.h"
#include "ZRFramework/Controls/ComboSlider.h"
#include "ZRFramework/Controls/ComboView.h"
#include "ZRFramework/Controls/Dialog.h"
#include "ZRFramework/Controls/Dropper.h"
#include "ZRFramework/Controls/Graph.h"
#include "ZRFramework/Controls/Knob.h"
#include "ZRFramework/Controls/Label.h"
#include "ZRFramework/Controls/LevelMeter.h"
#include "ZRFramework/Controls/ListBox.h"
#include "ZRFramework/Controls/ListBoxItem.h"
#include "ZRFramework/Controls/MainMenu.h"
#include "ZRFramework/Controls/MultiColumnListBox.h"
#include "ZRFramework/Controls/MultiStateButton.h"
#include "ZRFramework/Controls/NumericUpDown.h"
#include "ZRFramework/Controls/Panel.h"
#include "ZRFramework/Controls/PopupMenu.h"
#include "ZRFramework/Controls/ProgressBar.h"
#include "ZRFramework/Controls/RadioButtonPanel.h"
#include "ZRFramework/Controls/ScrollView.h"
#include "ZRFramework/Controls/Scrollbar.h"
#include "ZRFramework/Controls/Slider.h"
#include "ZRFramework/Controls/Splitter.h"
#include "ZRFramework/Controls/StatusBar.h"
#include "ZRFramework/Controls/TabControl.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/Controls/ToolTip.h"
#include "ZRFramework/Controls/TreeView.h"

namespace ZR {

// The table is built on the first call and shared by all later ones. C++ guarantees that this
// initialisation runs once, even if threads meet here. Callers get a const reference to the static
// object, so they neither own nor change it, and a pointer to an entry stays valid as long as the
// table does.
const std::vector<SControlClass> &GetStandardControlClasses() {
  // Several names may share one class: "Framework.Panel" and "Framework.ScrollChannel" both create
  // an LPanel, and five names create an LListBoxItem. Such rows are not duplicates to be merged,
  // since each name is registered by itself. The names are passed on exactly as spelled here,
  // including their mixed upper and lower case, so a changed letter registers a different string.
  static const std::vector<SControlClass> classes = {
      {L"Framework.ScrollView", &LControl::Create<LScrollView>},
      {L"Framework.Panel", &LControl::Create<LPanel>},
      {L"Framework.ScrollChannel", &LControl::Create<LPanel>},
      {L"Framework.ComboSlider.DropDownPanel", &LControl::Create<LPanel>},
      {L"Framework.CenteredSliderBounds", &LControl::Create<LPanel>},
      {L"Framework.Button", &LControl::Create<LButton>},
      {L"Framework.Label", &LControl::Create<LLabel>},
      {L"Framework.ToolTip", &LControl::Create<LToolTip>},
      {L"Framework.Dialog", &LControl::Create<LDialog>},
      {L"Framework.MultiStateButton", &LControl::Create<LMultiStateButton>},
      {L"Framework.ScrollBar", &LControl::Create<LScrollbar>},
      {L"Framework.TextBox", &LControl::Create<LTextBox>},
      {L"Framework.Slider", &LControl::Create<LSlider>},
      {L"Framework.ComboView", &LControl::Create<LComboView>},
      {L"Framework.ComboBox", &LControl::Create<LComboBox>},
      {L"Framework.ComboTextBox", &LControl::Create<LComboBox>},
      {L"Framework.NumericUpDown", &LControl::Create<LNumericUpDown>},
      {L"Framework.ListBoxItem", &LControl::Create<LListBoxItem>},
      {L"Framework.OverlayButton", &LControl::Create<LListBoxItem>},
      {L"Framework.EditableListBoxItem", &LControl::Create<LListBoxItem>},
      {L"Framework.TextBoxEditableListBoxItem", &LControl::Create<LListBoxItem>},
      {L"Framework.ComboBoxEditableListBoxItem", &LControl::Create<LListBoxItem>},
      {L"Framework.ListBox", &LControl::Create<LListBox>},
      {L"Framework.listboxNoScroll", &LControl::Create<LListBox>},
      {L"Framework.listboxNoScrollEditable", &LControl::Create<LListBox>},
      {L"Framework.ListBox.NoScrollEditableText", &LControl::Create<LListBox>},
      {L"Framework.ListBox.NoScrollEditableComboBox", &LControl::Create<LListBox>},
      {L"Framework.CheckedListBox", &LControl::Create<LCheckedListBox>},
      {L"Framework.ListBoxWithIcons", &LControl::Create<LCheckedListBox>},
      {L"Framework.CheckedListBoxItem", &LControl::Create<LCheckedListBoxItem>},
      {L"Framework.ListBoxItemWithIcons", &LControl::Create<LCheckedListBoxItem>},
      {L"Framework.PopupMenu", &LControl::Create<LPopupMenu>},
      {L"Framework.MenuItem", &LControl::Create<LMenuListBoxItem>},
      {L"Framework.ComboMenu", &LControl::Create<LComboMenu>},
      {L"Framework.MainMenu", &LControl::Create<LMainMenu>},
      {L"Framework.StatusBar", &LControl::Create<LStatusBar>},
      {L"Framework.Dropper", &LControl::Create<LDropper>},
      {L"Framework.FileDropper", &LControl::Create<LFileDropper>},
      {L"Framework.CenteredSlider", &LControl::Create<LCenteredSlider>},
      {L"Framework.Knob", &LControl::Create<LKnob>},
      {L"Framework.ComboSlider", &LControl::Create<LComboSlider>},
      {L"Framework.listbox2ColumnSortable", &LControl::Create<LMultiColumnListBox>},
      {L"Framework.ListBox2ColumnSortableEditable", &LControl::Create<LMultiColumnListBox>},
      {L"Framework.CheckedComboBox", &LControl::Create<LCheckedComboBox>},
      {L"Framework.ComboBoxWithIcons", &LControl::Create<LCheckedComboBox>},
      {L"Framework.TreeView", &LControl::Create<LTreeView>},
      {L"Framework.TreeViewItem", &LControl::Create<LTreeViewItem>},
      {L"Framework.TabControl", &LControl::Create<LTabControl>},
      {L"Framework.SplitterH", &LControl::Create<LSplitterH>},
      {L"Framework.SplitterV", &LControl::Create<LSplitterV>},
      {L"Framework.RadioButtonPanel", &LControl::Create<LRadioButtonPanel>},
      {L"Framework.ProgressBar", &LControl::Create<LProgressBar>},
      {L"Framework.Graph", &LControl::Create<LGraph>},
      {L"Framework.LevelMeter", &LControl::Create<LLevelMeter>},
  };
  return classes;
}

// Registers the rows in table order and returns the first negative result. Rows before the failing
// one have already been handed over and are not taken back: if "Framework.Button", the sixth row,
// fails, the five before it stay with the factory and "Framework.Label" is never tried.
ZRRESULT RegisterStandardControlClasses(LControlFactory &factory) {
  for (const SControlClass &entry : GetStandardControlClasses()) {
    const ZRRESULT result = factory.RegisterControlClass(entry.skinClassName, entry.create);
    // Only negative values count as failures, so a positive result lets the loop go on.
    if (result < 0) return result;
  }
  // Reached only when no row failed; a positive result from a single row is not passed on to the
  // caller.
  return S_OK;
}

}  // namespace ZR
