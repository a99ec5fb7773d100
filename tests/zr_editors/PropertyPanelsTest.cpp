// The children, string-table and create-parameter pages from fixtures/propertyPanels, in a skin
// tree with the editors' skin, whose dialogs the pages open (driven by scripted steps): the page
// each panel becomes, the rows, the selection and sort kept over refills, adding, editing and
// removing with the question first, the order cells, the languages of a control's and of an
// application skin's table, and what the pages do without their dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Controls/AddEditControlDlg.h"
#include "ZRFramework/Controls/AddEditCreateParamEntryDlg.h"
#include "ZRFramework/Controls/AddEditStringTableEntryDlg.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/CheckedComboBox.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/ControlEditStringPropertyPanel.h"
#include "ZRFramework/Controls/Dialog.h"
#include "ZRFramework/Controls/MultiColumnListBox.h"
#include "ZRFramework/Controls/NumericUpDown.h"
#include "ZRFramework/ObjectBase/Holder.h"
#include "tests/support/AutoEditorHooks.h"
#include "tests/zr_editors/EditorsTestSupport.h"

namespace ZR::Testing {
namespace {

// The tests build control descriptors, string tables and create-parameter tables in memory, hand
// them to property panels and then work the panels' lists and buttons as a user would. After each
// step they usually compare the list's cells with the object behind them, because the panel edits
// that object in place. Dialog steps and message box answers are queued before the click that
// needs them, since the dialog or box runs inside that click. A skin tree has to be loaded before
// a root control is opened from it. The fixture's log starts empty for each test and counts the
// value-change notifications of its form's three panels.
const char *const kPropertyFixture = "tests/zr_editors/fixtures/propertyPanels/Application.dsc";

// The root control of "editorRoot": a dialog that opens child editors by recording their names.
class LChildEditorHostDouble : public LDialog, public IControlChildEditorHost {
 public:
  LChildEditorHostDouble(const RCPtr<LControl> &parent, const String &name) : LDialog(parent, name) {}
  // Only the name is recorded and success is reported, so a test can see which child was asked for
  // without a second editor being opened.
  ZRRESULT RequestChildEditor(const String &childName) override {
    mOpened.push_back(Narrow(childName));
    return S_OK;
  }
  // Names in the order of the requests, so a repeated request would show up as a second entry.
  std::vector<std::string> mOpened;

 protected:
  // Protected, so outside code can neither put the double on the stack nor delete it directly; it
  // lives through its reference count.
  ~LChildEditorHostDouble() override = default;
};

// The tests fill this by position, so the field order matters: {L"Framework.Button", L"Fader1", 0,
// 1, 1} means z order 0, layout order 1 and tab stop 1. The texts are bare pointers, which suits
// the literals passed here.
struct ChildSpec {
  const wchar_t *className;
  const wchar_t *name;
  int32_t zOrder, layoutOrder, tabStop;
};

// A control descriptor "VXEL.Host" whose skin lists the children.
RCPtr<LControlDescriptor> HostWith(std::initializer_list<ChildSpec> children) {
  const RCPtr<LControlDescriptor> host(new LControlDescriptor(L"VXEL.Host", L"host", L"VXEL.Window", L"Main"));
  // The children belong to the host's skin, not to the host itself, so the skin has to be in place
  // before the loop adds any child. ChildNamed and ChildNames read it without a null check.
  host->CopyFrom(LSkinDescriptor::Create(L"HostSkin", L"VXEL.Host", String(), String(), String()));
  for (const ChildSpec &spec : children) {
    // The last two arguments repeat the host's class and skin name. They are the same two strings
    // that a child added through the panel is expected to carry.
    const RCPtr<LControlDescriptor> child(new LControlDescriptor(spec.className, spec.name, L"VXEL.Host", L"HostSkin"));
    // A layout object of its own for each child, so an order edited for one child cannot show up
    // in another.
    const RCPtr<LLayoutDescriptor> layout(new LLayoutDescriptor());
    layout->zOrder = spec.zOrder;
    layout->layoutOrder = spec.layoutOrder;
    layout->tabStop = spec.tabStop;
    child->SetLayout(layout);
    child->CopyFrom(LSkinDescriptor::Create(L"Plain", spec.className, String(), String(), String()));
    // Despite its name, this call is used here to put the child into the host's skin: the result
    // is dropped, and ChildNames lists the child afterwards.
    host->FindSubControlByOrder(child);
  }
  return host;
}

// Gives null for an unknown name, which lets a test assert that a child exists. The pointer is
// returned by value and holds its own reference, so the child outlives a later change of the
// host's list.
RCPtr<LControlDescriptor> ChildNamed(const LControlDescriptor &host, const wchar_t *name) {
  const int32_t index = host.GetSkin()->FindSubControl(name);
  return index < 0 ? nullptr : *host.GetSkin()->GetSubControls().GetConstPtrAt(static_cast<uint32_t>(index));
}

// The order is that of the host's skin, not that of the panel's list, which may be sorted
// differently on screen.
std::vector<std::string> ChildNames(const LControlDescriptor &host) {
  std::vector<std::string> names;
  const ControlDescriptorList &children = host.GetSkin()->GetSubControls();
  for (int32_t i = 0; i < children.GetCount(); ++i) names.push_back(Narrow((*children.GetConstPtrAt(i))->GetControlName()));
  return names;
}

RCPtr<LStringTable> TableOf(std::initializer_list<std::tuple<const wchar_t *, uint32_t, const wchar_t *>> texts) {
  LStringTable::EntryMap entries;
  // Texts with the same id join one entry: {GREETING, 9} and {GREETING, 7} make a single GREETING
  // with two translations. A repeated id and language would overwrite the earlier text.
  for (const auto &[id, language, text] : texts) entries[id].translations[language] = text;
  RCPtr<LStringTable> table;
  LStringTable::Create(table, entries);
  return table;
}

class PropertyPanelsTest : public EditorsTest {
 protected:
  // A fatal failure in here keeps the test body from running, so the bodies can rely on the form
  // being open.
  void SetUp() override {
    EditorsTest::SetUp();
    LoadSkinTree(kPropertyFixture);
    mForm = OpenRoot(L"form", {560, 880});
    // The lookups below dereference the form, so this has to stop SetUp when the root did not
    // open.
    ASSERT_FALSE(mForm.IsNull());
    mChildren = PanelNamed(*mForm, L"children");
    mStrings = PanelNamed(*mForm, L"strings");
    mParams = PanelNamed(*mForm, L"params");
    mLog = new LNotificationLog();
    for (const RCPtr<LControlEditStringPropertyPanel> &panel : {mChildren, mStrings, mParams}) {
      // Listening starts once the panels exist, so anything they send while being built is not
      // counted.
      mLog->Listen(RCPtr<LControl>(panel.Get()), kNidValueChange);
    }
  }
  // A missing panel is recorded as a failure but the null pointer still comes back, because a
  // fatal assertion cannot be used in a function that returns a value.
  static RCPtr<LControlEditStringPropertyPanel> PanelNamed(const LControl &form, const wchar_t *name) {
    const RCPtr<LControlEditStringPropertyPanel> panel = ChildAs<LControlEditStringPropertyPanel>(form, name);
    EXPECT_FALSE(panel.IsNull()) << Narrow(name);
    return panel;
  }
  // The list has a different name on each kind of page, so the three names are tried in turn and
  // the first one found wins. The helpers below dereference the result, so they need a panel that
  // has one of these lists.
  static RCPtr<LMultiColumnListBox> ListOf(const LControlEditStringPropertyPanel &panel) {
    for (const wchar_t *name : {L"childViewMultiColumnListBox", L"listBox2ColumnSortableStringTable",
                                L"listBox2ColumnSortableCreateParams"}) {
      if (const RCPtr<LMultiColumnListBox> list = ChildAs<LMultiColumnListBox>(panel, name); !list.IsNull()) {
        return list;
      }
    }
    return nullptr;
  }
  // Reads the cells from top to bottom as they are shown, so the result reflects the current sort.
  // Note the argument order of GetItemText: column first, then row.
  static std::vector<std::string> Column(const LControlEditStringPropertyPanel &panel, int32_t column) {
    const RCPtr<LMultiColumnListBox> list = ListOf(panel);
    std::vector<std::string> texts;
    for (int32_t row = 0; row < list->GetItemCount(); ++row) texts.push_back(Narrow(list->GetItemText(column, row)));
    return texts;
  }
  static std::string Selected(const LControlEditStringPropertyPanel &panel, int32_t column) {
    const RCPtr<LMultiColumnListBox> list = ListOf(panel);
    const int32_t row = list->GetSelectedIndex();
    // A negative index means that no row is selected; the marker text makes such a case readable
    // in a failed comparison and avoids reading row -1.
    return row < 0 ? "<none>" : Narrow(list->GetItemText(column, row));
  }
  // The row is found by its text in the given column, so a test does not depend on where the
  // current sort has put it. The text has to be in that column.
  static void Select(const LControlEditStringPropertyPanel &panel, int32_t column, const wchar_t *text) {
    const RCPtr<LMultiColumnListBox> list = ListOf(panel);
    list->SetSelection(list->FindString(text, column, true), -1, true);
  }
  // The add, edit and remove buttons' states.
  static std::vector<bool> Buttons(const LControlEditStringPropertyPanel &panel,
                                   std::initializer_list<const wchar_t *> names) {
    std::vector<bool> enabled;
    for (const wchar_t *name : names) enabled.push_back(panel.GetChild(name)->IsEnabled(false));
    return enabled;
  }
  // The log's key is the panel's name, a space and the notification's name, such as "children
  // NID_VALUE_CHANGE". The count runs from SetUp on and is not reset, so later expectations in a
  // test include the earlier changes.
  int32_t Changes(const char *panel) const { return mLog->Count(std::string(panel) + " NID_VALUE_CHANGE"); }
  // The whole history of message boxes, oldest first. Tests look at back() for the latest one, or
  // compare the size before and after a click.
  const std::vector<CApplicationServicesDouble::MessageBoxCall> &Boxes() const {
    return mServices.mApplication.GetMessageBoxes();
  }
  // An edit of a cell as the list reports it: the cell's new text, then "NID_ITEM_EDITED".
  static void EditCell(const LControlEditStringPropertyPanel &panel, int32_t column, int32_t row, const wchar_t *text) {
    const RCPtr<LListBox> cells = ListOf(panel)->GetColumn(column);
    // The notification below carries the row but not the text, so the new text has to be in the
    // cell before it is sent.
    cells->SetItemData(row, LStringableString::CreateTaggable(text));
    const RCPtr<LHolder<int>> holder = LHolder<int>::Create();
    *holder->GetValuePtr() = row;
    // Sent from the column's own list box rather than from the multi-column list; the notification
    // itself says nothing of the column.
    cells->Distribute(LNotification::Create(kNidItemEdited, ConstRCPtr<LRefCountedObject>(holder.Get())));
  }
  // The checked list of the language box.
  RCPtr<LCheckedComboBox> Languages() const { return ChildAs<LCheckedComboBox>(*mStrings, L"checkedComboBoxLanguage"); }
  // One text for each row: the language's name followed by "+" when its box is checked or "-" when
  // it is not, as in "English+" and "French-". The name and the check state come from two objects
  // that share the row index.
  std::vector<std::string> LanguageRows() const {
    std::vector<std::string> rows;
    const RCPtr<LCheckedComboBox> box = Languages();
    for (int32_t row = 0; row < box->GetListBox()->GetItemCount(); ++row) {
      rows.push_back(Narrow(box->GetItemData(row)->ToString()) +
                     (box->GetCheckedListBox()->IsItemChecked(row) ? "+" : "-"));
    }
    return rows;
  }
  // The user clicks a language's check box.
  void ToggleLanguage(const wchar_t *name) {
    const RCPtr<LCheckedComboBox> box = Languages();
    const int32_t row = box->GetListBox()->FindString(name, true);
    const RCPtr<LCheckedListBox> checks = box->GetCheckedListBox();
    const bool checked = !checks->IsItemChecked(row);
    // Setting the state and telling the listeners are separate steps. The state changes first, so
    // a listener that looks at the list sees the same value as the one in the notification, 1.0
    // for checked and 0.0 for unchecked.
    checks->SetItemChecked(row, checked);
    checks->Distribute(LNotification::Create(
        kNidItemCheckChange,
        ConstRCPtr<LRefCountedObject>(new LIndexedDataWithValueParam(nullptr, row, checked ? 1.0 : 0.0))));
  }
  // Reads from the factory of the tree loaded last. The descriptor is shared, not copied: a test
  // can change its languages through the returned pointer and the panel sees the change.
  RCPtr<LApplicationDescriptor> Application() const {
    RCPtr<LApplicationDescriptor> application;
    mFactory->GetApplicationDescriptor(application);
    return application;
  }

  // Holds the form for the whole test; the three panels below are children found in it.
  RCPtr<LControl> mForm;
  RCPtr<LControlEditStringPropertyPanel> mChildren;
  RCPtr<LControlEditStringPropertyPanel> mStrings;
  RCPtr<LControlEditStringPropertyPanel> mParams;
  // Hears the three panels above and no others, so a test that opens another form and wants its
  // notifications needs a log of its own.
  RCPtr<LNotificationLog> mLog;
};

// The order is add, edit, remove in all three lists, and the expected vectors of Buttons follow
// it: {true, false, false} means that only adding is possible.
const std::initializer_list<const wchar_t *> kChildButtons = {L"buttonAddChild", L"buttonEditChild",
                                                               L"buttonRemoveChild"};
const std::initializer_list<const wchar_t *> kStringButtons = {
    L"buttonAddStringTableEntry", L"buttonEditStringTableEntry", L"buttonRemoveStringTableEntry"};
const std::initializer_list<const wchar_t *> kParamButtons = {L"buttonAddCreateParam", L"buttonEditCreateParam",
                                                               L"buttonRemoveCreateParam"};

TEST_F(PropertyPanelsTest, TheFixturePassesTheDescriptorLint) {
  // Each finding becomes a failure of its own with its rule and place, so one run shows them all
  // instead of stopping at the first.
  for (const DescriptorLint::Finding &finding :
       LintEditorsDocument(ReadFixtureDescriptor(EditorsFixtureFolder("propertyPanels"), "propertyPanels"), {})) {
    ADD_FAILURE() << finding.rule << " " << finding.pointer << ": " << finding.message;
  }
}

TEST_F(PropertyPanelsTest, ThePageFollowsTheChildrenNotTheClassAndRefusesTheOthersObjects) {
  const RCPtr<LControl> other = OpenRoot(L"otherClass", {560, 300});
  // This panel has the same name as the one in the main form but was made from the
  // create-parameter class. Its children are those of the string-table page, and the last case
  // expects the children to decide.
  const RCPtr<LControlEditStringPropertyPanel> stringsAsParams = PanelNamed(*other, L"strings");
  const struct {
    const char *what;
    RCPtr<LControlEditStringPropertyPanel> panel;
    LControlEditStringPropertyPanel::Page page;
    const char *leftHeader;
    const char *rightHeader;
  } cases[] = {
      {"children", mChildren, LControlEditStringPropertyPanel::Page::kChildren, "CHILD CLASS", "CHILD NAME"},
      {"strings", mStrings, LControlEditStringPropertyPanel::Page::kStringTable, "STRING ID", "VALUE"},
      {"params", mParams, LControlEditStringPropertyPanel::Page::kCreateParams, "CREATE PARAM ID", "VALUE"},
      {"a create-parameter class with string-table children", stringsAsParams,
       LControlEditStringPropertyPanel::Page::kStringTable, "STRING ID", "VALUE"},
  };
  // Empty but real objects: with them, a refusal below can only come from the kind of page, not
  // from a null argument.
  const RCPtr<LControlDescriptor> host = HostWith({});
  const RCPtr<LStringTable> table = TableOf({});
  const RCPtr<LCreateParamTable> params = LCreateParamTable::Create({});
  for (const auto &c : cases) {
    ASSERT_FALSE(c.panel.IsNull()) << c.what;
    EXPECT_EQ(c.panel->GetPage(), c.page) << c.what;
    const RCPtr<LMultiColumnListBox> list = ListOf(*c.panel);
    EXPECT_EQ(Narrow(list->GetChild(L"buttonColumnHeader1")->GetText()), c.leftHeader) << c.what;
    EXPECT_EQ(Narrow(list->GetChild(L"buttonColumnHeader2")->GetText()), c.rightHeader) << c.what;
    const bool children = c.page == LControlEditStringPropertyPanel::Page::kChildren;
    const bool strings = c.page == LControlEditStringPropertyPanel::Page::kStringTable;
    const bool createParams = c.page == LControlEditStringPropertyPanel::Page::kCreateParams;
    // Each page takes one of the three kinds and answers E_FAIL to the other two.
    EXPECT_EQ(c.panel->SetChildren(host), children ? S_OK : E_FAIL) << c.what;
    EXPECT_EQ(c.panel->SetStringTable(table), strings ? S_OK : E_FAIL) << c.what;
    EXPECT_EQ(c.panel->SetCreateParams(params), createParams ? S_OK : E_FAIL) << c.what;
    // Null is E_INVALIDARG on every page, even for a kind the page would refuse anyway. On the
    // children page SetStringTable(table) gives E_FAIL but SetStringTable(nullptr) gives
    // E_INVALIDARG, so the null check has to come before the page check.
    EXPECT_EQ(c.panel->SetChildren(nullptr), E_INVALIDARG) << c.what;
    EXPECT_EQ(c.panel->SetStringTable(nullptr), E_INVALIDARG) << c.what;
    EXPECT_EQ(c.panel->SetCreateParams(nullptr), E_INVALIDARG) << c.what;
    EXPECT_EQ(c.panel->SetAppSkinStringTable(nullptr, AppSkinName()), E_INVALIDARG) << c.what;
  }
}

TEST_F(PropertyPanelsTest, TheButtonsWaitForTheFillThenFollowTheSelection) {
  // Before the first fill there is no object to change, so even adding is off.
  EXPECT_EQ(Buttons(*mChildren, kChildButtons), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(Buttons(*mStrings, kStringButtons), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(Buttons(*mParams, kParamButtons), (std::vector<bool>{false, false, false}));
  mChildren->SetChildren(HostWith({{L"Framework.Button", L"Fader1", 0, 1, 1}}));
  // Nothing was selected by the test: the fill itself selects row 0, and that is what turns edit
  // and remove on.
  EXPECT_EQ(Buttons(*mChildren, kChildButtons), (std::vector<bool>{true, true, true}));
  ListOf(*mChildren)->GetColumn(0)->ClearSelection();
  EXPECT_EQ(Buttons(*mChildren, kChildButtons), (std::vector<bool>{true, false, false}));
  // A host without children still counts as a fill, so adding stays possible while edit and remove
  // have no row to work on.
  mChildren->SetChildren(HostWith({}));
  EXPECT_EQ(Buttons(*mChildren, kChildButtons), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Changes("children"), 0) << "filling sends nothing";
}

TEST_F(PropertyPanelsTest, ChildrenShowTheirClassNameAndOrdersAndKeepTheSortAndSelection) {
  const RCPtr<LControlDescriptor> host = HostWith({{L"Framework.Button", L"Fader1", 0, 1, 1},
                                                   {L"Framework.Label", L"Caption", 1, 2, 5},
                                                   {L"Framework.Knob", L"Knob", 2, 3, 0}});
  ASSERT_EQ(mChildren->SetChildren(host), S_OK);
  EXPECT_EQ(Column(*mChildren, 1), (std::vector<std::string>{"Fader1", "Caption", "Knob"}));
  EXPECT_EQ(Column(*mChildren, 0), (std::vector<std::string>{"Framework.Button", "Framework.Label", "Framework.Knob"}));
  // Columns 2, 3 and 4 are the z order, the layout order and the tab stop, in the order of
  // ChildSpec's fields. "Caption" was given as 1, 2, 5 and reads the same across its row.
  EXPECT_EQ(Column(*mChildren, 2), (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_EQ(Column(*mChildren, 3), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(Column(*mChildren, 4), (std::vector<std::string>{"1", "5", "0"}));
  EXPECT_EQ(Selected(*mChildren, 1), "Fader1") << "row 0 without a selection before";

  // Sorted by name, descending, with "Caption" selected: a refill keeps both.
  ListOf(*mChildren)->Sort(1, false);
  Select(*mChildren, 1, L"Caption");
  mChildren->SetChildren(host);
  // Without the kept sort the refill would show the children in the host's order again: Fader1,
  // Caption, Knob.
  EXPECT_EQ(Column(*mChildren, 1), (std::vector<std::string>{"Knob", "Fader1", "Caption"}));
  EXPECT_EQ(Selected(*mChildren, 1), "Caption");

  // The selected child gone: the same place, or the new last row.
  host->RemoveSubControl(host->GetSkin()->FindSubControl(L"Caption"));
  // "Caption" was at row 2 of three. Two rows are left, 0 and 1, so the selection moves to row 1,
  // which is "Fader1" in the descending sort.
  mChildren->SetChildren(host);
  EXPECT_EQ(Column(*mChildren, 1), (std::vector<std::string>{"Knob", "Fader1"}));
  EXPECT_EQ(Selected(*mChildren, 1), "Fader1");
  EXPECT_EQ(Changes("children"), 0);
}

TEST_F(PropertyPanelsTest, RemovingAChildAsksFirstAndNoChangesNothing) {
  const RCPtr<LControlDescriptor> host = HostWith({{L"Framework.Button", L"Fader1", 0, 1, 1},
                                                   {L"Framework.Knob", L"Knob", 2, 3, 0}});
  mChildren->SetChildren(host);
  Select(*mChildren, 1, L"Knob");
  // The cases run on the same host and in this order: "No" has to leave "Knob" in place and
  // selected so that the "Yes" case can remove it. The change counts are running totals.
  const struct {
    int32_t answer;
    std::vector<std::string> children;
    int32_t changes;
  } cases[] = {{IDNO, {"Fader1", "Knob"}, 0}, {IDYES, {"Fader1"}, 1}};
  for (const auto &c : cases) {
    // The answer has to be waiting before the click, because the panel asks and acts on the reply
    // within the click.
    mServices.mApplication.QueueMessageBoxAnswer(c.answer);
    ClickOn(*mChildren->GetChild(L"buttonRemoveChild"));
    // Guards the calls of back() below, which are undefined on an empty vector.
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Narrow(Boxes().back().text), "Are you sure you want to remove Control: Knob");
    EXPECT_EQ(Narrow(Boxes().back().caption), "Remove Control");
    EXPECT_EQ(Boxes().back().type, MB_YESNO);
    EXPECT_EQ(ChildNames(*host), c.children);
    // The host and the list are checked separately: a removal that reached only one of them would
    // pass the other check.
    EXPECT_EQ(Column(*mChildren, 1), c.children);
    EXPECT_EQ(Changes("children"), c.changes);
  }
  EXPECT_EQ(Selected(*mChildren, 1), "Fader1");
}

TEST_F(PropertyPanelsTest, ANewChildGetsItsOwnSkinOrACopyOfTheChosenOneAndTheNextOrders) {
  // Each order of the new child is one more than the highest among its siblings, and that highest
  // value is at least 0. In the second case the z orders 0, 2, 1 give 3, the layout orders 1, -3,
  // -5 give 2 and the tab stops 1, 0, 5 give 6. In the third the layout order -3 and the tab stop
  // -2 both give 1, as if there were no sibling.
  const struct {
    const char *what;
    std::vector<ChildSpec> siblings;
    const wchar_t *className;
    const wchar_t *skin;  // chosen in the dialog; null: none
    const char *skinName;
    int32_t zOrder, layoutOrder, tabStop;
  } cases[] = {
      {"the first child, no skin", {}, L"VXEL.NewClass", nullptr, "VXEL.NewClass:Meter", 1, 1, 1},
      {"beside others, no skin",
       {{L"Framework.Button", L"Fader1", 0, 1, 1}, {L"Framework.Knob", L"Knob", 2, -3, 0}, {L"Framework.Label", L"Caption", 1, -5, 5}},
       L"VXEL.NewClass", nullptr, "VXEL.NewClass:Meter", 3, 2, 6},
      {"negative layout orders count as 0", {{L"Framework.Knob", L"Knob", 0, -3, -2}}, L"VXEL.NewClass", nullptr,
       "VXEL.NewClass:Meter", 1, 1, 1},
      {"a chosen skin", {}, L"Framework.Label", L"Skinning.Label", "Skinning.Label", 1, 1, 1},
  };
  for (const auto &c : cases) {
    // A new host for each case, so the name "Meter" is free again and the siblings of the case
    // before do not affect the orders.
    RCPtr<LControlDescriptor> host = HostWith({});
    for (const ChildSpec &sibling : c.siblings) {
      // HostWith serves here as a factory for one child. The temporary host goes away at the end
      // of the pass, while the child lives on in the real host.
      const RCPtr<LControlDescriptor> withOne = HostWith({sibling});
      host->FindSubControlByOrder(ChildNamed(*withOne, sibling.name));
    }
    mChildren->SetChildren(host);
    // The log is not cleared between the cases, so the expectation at the end is relative to this
    // count.
    const int32_t changesBefore = Changes("children");
    // The step captures by reference and runs inside the click below, while this pass's variables
    // still exist.
    ScriptDialogs({[&](LControl &dialog) {
      EnterInto(*ChildAs<LComboBox>(dialog, L"comboTextBoxControlClassName")->GetTextBox(), c.className);
      // A cast to a reference throws if another kind of dialog opened, so the test fails here
      // instead of carrying on with the wrong one.
      if (c.skin != nullptr) dynamic_cast<LAddEditControlDlg &>(dialog).SelectSkinName(c.skin);
      TypeInto(*ChildAs<LTextBox>(dialog, L"textBoxControlName"), L"Meter");
      ClickOn(*dialog.GetChild(L"buttonOK"));
    }});
    ClickOn(*mChildren->GetChild(L"buttonAddChild"));
    const RCPtr<LControlDescriptor> added = ChildNamed(*host, L"Meter");
    ASSERT_FALSE(added.IsNull()) << c.what;
    EXPECT_EQ(Narrow(added->GetClassName()), Narrow(c.className)) << c.what;
    // These two names say where the child is placed, the host's class and the host's skin. They
    // differ from the name of the child's own skin, which is checked next.
    EXPECT_EQ(Narrow(added->GetAppSkinName()), "VXEL.Host") << c.what;
    EXPECT_EQ(Narrow(added->GetSkinName()), "HostSkin") << c.what;
    ASSERT_FALSE(added->GetSkin().IsNull()) << c.what;
    // Without a chosen skin the name is made from the class and the child's name, "VXEL.NewClass"
    // and "Meter" giving "VXEL.NewClass:Meter". With one, the copy keeps the chosen skin's name.
    EXPECT_EQ(Narrow(added->GetSkin()->GetSkinName()), c.skinName) << c.what;
    EXPECT_EQ(Narrow(added->GetSkin()->GetClassName()), Narrow(c.className)) << c.what;
    // A skin made for the child starts with one look. A chosen skin brings its own, so the count
    // is not checked for it.
    if (c.skin == nullptr) {
      ASSERT_FALSE(added->GetSkin()->GetLookList().IsNull());
      EXPECT_EQ(added->GetSkin()->GetLookList()->GetCount(), 1) << c.what;
    }
    EXPECT_EQ(added->GetLayout()->zOrder, c.zOrder) << c.what;
    EXPECT_EQ(added->GetLayout()->layoutOrder, c.layoutOrder) << c.what;
    EXPECT_EQ(added->GetLayout()->tabStop, c.tabStop) << c.what;
    EXPECT_NE(std::find(Column(*mChildren, 1).begin(), Column(*mChildren, 1).end(), "Meter"),
              Column(*mChildren, 1).end())
        << c.what;
    // Exactly one notification for an added child, although the list is also refilled and its
    // selection moves.
    EXPECT_EQ(Changes("children"), changesBefore + 1) << c.what;
  }
}

TEST_F(PropertyPanelsTest, AnEditMayKeepTheChildsNameAndChangesItsClassAndSkin) {
  const RCPtr<LControlDescriptor> host = HostWith({{L"Framework.Button", L"Fader1", 0, 1, 1},
                                                   {L"Framework.Knob", L"Knob", 2, 3, 0}});
  mChildren->SetChildren(host);
  Select(*mChildren, 1, L"Knob");
  // Set inside the dialog step and checked after the click, once the dialog is done.
  bool okAtStart = false;
  ScriptDialogs({[&](LControl &dialog) {
    EXPECT_EQ(Narrow(dialog.GetText()), "Edit Child Control");
    EXPECT_EQ(Narrow(ChildAs<LTextBox>(dialog, L"textBoxControlName")->GetText()), "Knob");
    // Read before anything is typed, so it shows the state for the unchanged name "Knob", which
    // the host already contains.
    okAtStart = dialog.GetChild(L"buttonOK")->IsEnabled(false);
    EnterInto(*ChildAs<LComboBox>(dialog, L"comboTextBoxControlClassName")->GetTextBox(), L"Framework.Label");
    dynamic_cast<LAddEditControlDlg &>(dialog).SelectSkinName(L"Skinning.Label");
    ClickOn(*dialog.GetChild(L"buttonOK"));
  }});
  ClickOn(*mChildren->GetChild(L"buttonEditChild"));
  EXPECT_TRUE(okAtStart) << "the child's own name is no other control's";
  const RCPtr<LControlDescriptor> knob = ChildNamed(*host, L"Knob");
  ASSERT_FALSE(knob.IsNull());
  EXPECT_EQ(Narrow(knob->GetClassName()), "Framework.Label");
  EXPECT_EQ(Narrow(knob->GetSkin()->GetSkinName()), "Skinning.Label");
  EXPECT_EQ(knob->GetLayout()->layoutOrder, 3) << "its layout stays";
  // The layout order is still 3, behind Fader1's 1, so the edited child also keeps its place in
  // the host.
  EXPECT_EQ(ChildNames(*host), (std::vector<std::string>{"Fader1", "Knob"}));
  // The row is still selected and shows the new class. The second edit below depends on this, as
  // it selects nothing itself.
  EXPECT_EQ(Selected(*mChildren, 0), "Framework.Label");

  // A new name for it.
  ScriptDialogs({[&](LControl &dialog) {
    TypeInto(*ChildAs<LTextBox>(dialog, L"textBoxControlName"), L"Dial");
    ClickOn(*dialog.GetChild(L"buttonOK"));
  }});
  ClickOn(*mChildren->GetChild(L"buttonEditChild"));
  EXPECT_EQ(ChildNames(*host), (std::vector<std::string>{"Fader1", "Dial"}));
  EXPECT_EQ(Column(*mChildren, 1), (std::vector<std::string>{"Fader1", "Dial"}));
}

TEST_F(PropertyPanelsTest, AnEditedOrderCellGoesToItsChildAndSortsTheChildren) {
  const RCPtr<LControlDescriptor> host = HostWith({{L"Framework.Button", L"Fader1", 0, 1, 1},
                                                   {L"Framework.Knob", L"Knob", 2, 3, 0}});
  mChildren->SetChildren(host);
  // Column 4 is the tab stop and row 1 is "Knob", so Knob's tab stop goes from 0 to 5. The layout
  // orders are untouched and no child moves.
  EditCell(*mChildren, 4, 1, L"5");
  EXPECT_EQ(ChildNamed(*host, L"Knob")->GetLayout()->tabStop, 5);
  EXPECT_EQ(Changes("children"), 1);
  // Column 3 is the layout order. Fader1 goes from 1 to 7, past Knob's 3, so the two children
  // change places in the host's skin.
  EditCell(*mChildren, 3, 0, L"7");
  EXPECT_EQ(ChildNamed(*host, L"Fader1")->GetLayout()->layoutOrder, 7);
  EXPECT_EQ(ChildNames(*host), (std::vector<std::string>{"Knob", "Fader1"})) << "sorted by layout order";
  EditCell(*mChildren, 2, 0, L"x");
  EXPECT_EQ(ChildNamed(*host, L"Fader1")->GetLayout()->zOrder, 0) << "no number writes 0";
  // Three cell edits, three notifications: the text that is no number counts as an edit too.
  EXPECT_EQ(Changes("children"), 3);
}

TEST_F(PropertyPanelsTest, TheOrderCellsStepOncePerClickInTheirRanges) {
  mChildren->SetChildren(HostWith({{L"Framework.Button", L"Fader1", 0, 1, 1}}));
  // The z order starts at 0, while the layout order and the tab stop may be negative. The upper
  // limit is 999 for all three.
  const struct {
    int32_t column;
    double minimum;
  } cases[] = {{2, 0.0}, {3, -999.0}, {4, -999.0}};
  for (const auto &c : cases) {
    const RCPtr<LListBox> cells = ListOf(*mChildren)->GetColumn(c.column);
    // The editor is reached through the first row's item control, so there has to be one before it
    // is asked for.
    ASSERT_GT(cells->GetItemControlCount(), 0);
    const auto *box = dynamic_cast<LNumericUpDown *>(cells->GetItemControl(0)->GetEditor().Get());
    ASSERT_NE(box, nullptr) << c.column;
    EXPECT_EQ(box->GetMinimum(), c.minimum) << c.column;
    EXPECT_EQ(box->GetMaximum(), 999.0) << c.column;
    EXPECT_FALSE(box->GetButtonUp()->IsAutoRepeat()) << c.column;
    EXPECT_FALSE(box->GetButtonDown()->IsAutoRepeat()) << c.column;
  }
}

TEST_F(PropertyPanelsTest, TheContextMenuAsksTheEditorAtTheRootToOpenTheSelectedChild) {
  SEditorHooks hooks = MakeDescriptorEditorHooks();
  // The root of "editorRoot" is created by this class name, so replacing the creator puts the
  // recording double where the editor dialog would be.
  hooks.creators[L"LControlEditDlg"] = &LControl::Create<LChildEditorHostDouble>;
  const CAutoEditorHooks withHost(hooks);
  // SetUp loaded the tree before these hooks were in place, so it is loaded again for the root to
  // be made with them.
  LoadSkinTree(kPropertyFixture);
  const RCPtr<LControl> root = OpenRoot(L"editorRoot", {560, 280});
  // A plain pointer that is valid as long as root holds the control, which is to the end of the
  // test.
  auto *host = dynamic_cast<LChildEditorHostDouble *>(root.Get());
  ASSERT_NE(host, nullptr);
  const RCPtr<LControlEditStringPropertyPanel> panel = PanelNamed(*root, L"panelViewChildren");
  const RCPtr<LMenuDescriptor> &menu = panel->GetContextMenu();
  ASSERT_FALSE(menu.IsNull());
  ASSERT_EQ(menu->GetItemCount(), 1);
  EXPECT_EQ(Narrow(menu->GetItem(0)->GetNotificationId()), "NID_MENU_GOTO_CHILD");

  panel->SetChildren(HostWith({{L"Framework.Button", L"Fader1", 0, 1, 1}, {L"Framework.Knob", L"Knob", 2, 3, 0}}));
  // A right click on a row selects it; the menu's command then goes to the panel.
  const RCPtr<LMultiColumnListBox::IndexPair> cell(new LMultiColumnListBox::IndexPair(0, 1));
  // The pair is column 0, row 1. The fill had selected row 0, "Fader1", so a selection of "Knob"
  // can only come from this click.
  ListOf(*panel)->Distribute(LNotification::Create(kNidItemRightClick, ConstRCPtr<LRefCountedObject>(cell.Get())));
  EXPECT_EQ(Selected(*panel, 1), "Knob");
  // The menu is not shown in the test: its command is sent straight to the panel, with the menu
  // and the index of its single item, 0.
  LControl::SendNotificationTo(panel.Get(), kNidMenuGotoChild,
                               ConstRCPtr<LRefCountedObject>(LMenuActivationParam::Create(
                                   ConstRCPtr<LMenuDescriptor>(menu.Get()), 0).Get()));
  // The panel passes on the child's name and not its row, and asks once for one command.
  EXPECT_EQ(host->mOpened, std::vector<std::string>{"Knob"});
}

TEST_F(PropertyPanelsTest, AControlsTableShowsTheApplicationsLanguagesFixedAndTheDefaultOne) {
  // The languages are set before the table is handed over, so that the fill finds both of them and
  // German as the default.
  ASSERT_EQ(Application()->SetLanguages(7, kStringTableEnglish), S_OK);
  const RCPtr<LStringTable> table = TableOf({{L"GREETING", 9, L"Hello"}, {L"GREETING", 7, L"Hallo"},
                                             {L"TITLE", 9, L"Title"}});
  ASSERT_EQ(mStrings->SetStringTable(table), S_OK);
  // The rows do not begin with the default language: English is row 0 although German is the one
  // shown.
  EXPECT_EQ(LanguageRows(), (std::vector<std::string>{"English+", "German+"}));
  EXPECT_EQ(Narrow(Languages()->GetText()), "German");
  // A control's table only displays the application's languages, so the check boxes must not react
  // to the user.
  EXPECT_TRUE(Languages()->IsCheckBoxPassive());
  EXPECT_TRUE(Languages()->GetCheckBox()->IsIndicatorOnly());
  EXPECT_EQ(Column(*mStrings, 0), (std::vector<std::string>{"GREETING", "TITLE"}));
  EXPECT_EQ(Column(*mStrings, 1), (std::vector<std::string>{"Hallo", "Title"})) << "German, else English";
  EXPECT_EQ(Buttons(*mStrings, kStringButtons), (std::vector<bool>{true, true, true}));
  // Row 0 is English. Changing the shown language refills the values but leaves the table alone,
  // so no change is reported.
  Languages()->SetSelectedIndex(0);
  EXPECT_EQ(Column(*mStrings, 1), (std::vector<std::string>{"Hello", "Title"}));
  EXPECT_EQ(Changes("strings"), 0);
}

TEST_F(PropertyPanelsTest, AnApplicationSkinsTableOffersEveryLanguageAndChecksEditTheApplication) {
  const RCPtr<LApplicationDescriptor> application = Application();
  ASSERT_EQ(application->SetLanguages(7, kStringTableEnglish), S_OK);
  AppSkinName skin;
  skin.name = L"Default";
  ASSERT_EQ(mStrings->SetAppSkinStringTable(application, skin), S_OK);
  const std::vector<std::string> rows = LanguageRows();
  // All the languages on offer are listed here, checked or not, unlike the two rows a control's
  // table shows for the same application.
  ASSERT_EQ(rows.size(), 15u);
  EXPECT_EQ(rows[0], "English+");
  EXPECT_EQ(rows[1], "French-");
  EXPECT_EQ(rows[3], "German+");
  EXPECT_EQ(rows[10], "Brazilian Portugese-");
  EXPECT_EQ(Narrow(Languages()->GetText()), "German");
  EXPECT_FALSE(Languages()->GetCheckedListBox()->GetItemControl(0)->GetCheckBox()->IsIndicatorOnly())
      << "the rows' check boxes stay clickable";
  // The steps build on each other, starting from {7, 9}. Checking French inserts 12 before the 9
  // of English, unchecking German drops 7 and unchecking French drops 12. The last step unchecks
  // English, and the list stays {9}: English cannot be taken out.
  const struct {
    const wchar_t *toggled;
    std::vector<uint32_t> languages;
  } steps[] = {{L"French", {7, 12, 9}}, {L"German", {12, 9}}, {L"French", {9}}, {L"English", {9}}};
  for (const auto &step : steps) {
    ToggleLanguage(step.toggled);
    EXPECT_EQ(application->GetLanguages(), step.languages) << Narrow(step.toggled);
  }
  EXPECT_EQ(Changes("strings"), 0) << "the languages are no edit of the table";

  AppSkinName missing;
  missing.name = L"NoSuchSkin";
  // An unknown skin is not an error, but it leaves the page with no table. Even the add button is
  // off then, unlike with an empty table, where adding stays possible.
  EXPECT_EQ(mStrings->SetAppSkinStringTable(application, missing), S_OK);
  EXPECT_TRUE(Column(*mStrings, 0).empty());
  EXPECT_EQ(Buttons(*mStrings, kStringButtons), (std::vector<bool>{false, false, false}));
}

TEST_F(PropertyPanelsTest, AStringAddedInFrenchKeepsTheOtherTranslations) {
  const RCPtr<LApplicationDescriptor> application = Application();
  AppSkinName skin;
  skin.name = L"Default";
  // A reference into the application's own skin list. It stays valid here because the test adds no
  // skin to that list.
  const RCPtr<LAppSkin> &appSkin = application->FindAppSkin(skin);
  ASSERT_FALSE(appSkin.IsNull());
  appSkin->SetStringTable(TableOf({{L"GREETING", 9, L"Hello"}, {L"GREETING", 7, L"Hallo"}}));
  mStrings->SetAppSkinStringTable(application, skin);
  // French is not among the languages set by this test, but an application skin's page lists it
  // anyway. The row chosen here decides which translation the dialog's value goes to.
  Languages()->SetSelectedIndex(Languages()->GetListBox()->FindString(L"French", true));
  ScriptDialogs({[&](LControl &dialog) {
    // Typed in lower case on purpose: the id is upper-cased and so meets the existing GREETING
    // instead of making a second entry.
    EnterInto(*ChildAs<LComboBox>(dialog, L"comboTextBoxStringTableEntryID")->GetTextBox(), L"greeting");
    TypeInto(*ChildAs<LTextBox>(dialog, L"textBoxStringTableEntryValue"), L"Bonjour");
    TypeInto(*ChildAs<LTextBox>(dialog, L"textBoxStringTableEntryHelp"), L"Said first");
    ClickOn(*dialog.GetChild(L"buttonOK"));
  }});
  ClickOn(*mStrings->GetChild(L"buttonAddStringTableEntry"));
  NamedMap entry;
  ASSERT_TRUE(appSkin->GetStringTable()->GetEntry(L"GREETING", entry));
  // The new text is stored under French, 12, and the texts under 9 and 7 have to survive, so the
  // entry is extended and not replaced. The help text belongs to the entry as a whole, not to a
  // language.
  EXPECT_EQ(Narrow(entry.translations[12]), "Bonjour");
  EXPECT_EQ(Narrow(entry.translations[9]), "Hello");
  EXPECT_EQ(Narrow(entry.translations[7]), "Hallo");
  EXPECT_EQ(Narrow(entry.helpText), "Said first");
  EXPECT_EQ(Changes("strings"), 1);
}

// Skins may share one set of entries (the skins of an XML skins document do, and a skin copied
// from another): a string added to one skin's table is added to its own, and the other skin's
// table stays as it was.
TEST_F(PropertyPanelsTest, AStringAddedToATableAnotherSkinSharesChangesOnlyThisSkin) {
  const RCPtr<LApplicationDescriptor> application = Application();
  AppSkinName skin;
  skin.name = L"Default";
  // A copy: the skin list grows below, which moves its entries.
  const RCPtr<LAppSkin> appSkin = application->FindAppSkin(skin);
  ASSERT_FALSE(appSkin.IsNull());
  appSkin->SetStringTable(TableOf({{L"GREETING", 9, L"Hello"}}));
  AppSkinName otherName;
  otherName.name = L"Other";
  const RCPtr<LAppSkin> other = LAppSkin::CreateCopy(ConstRCPtr<LAppSkin>(appSkin.Get()));
  other->SetName(otherName);
  application->GetAppSkins().AddItem(other);
  // The precondition of the test: both tables refer to the same entries object, compared by
  // address. If the copy had entries of its own, the checks at the end would hold without the
  // panel doing anything.
  ASSERT_EQ(&other->GetStringTable()->GetEntries(), &appSkin->GetStringTable()->GetEntries());
  mStrings->SetAppSkinStringTable(application, skin);
  ScriptDialogs({[&](LControl &dialog) {
    EnterInto(*ChildAs<LComboBox>(dialog, L"comboTextBoxStringTableEntryID")->GetTextBox(), L"ADDED");
    TypeInto(*ChildAs<LTextBox>(dialog, L"textBoxStringTableEntryValue"), L"New");
    ClickOn(*dialog.GetChild(L"buttonOK"));
  }});
  ClickOn(*mStrings->GetChild(L"buttonAddStringTableEntry"));
  NamedMap entry;
  // This skin ends up with the old string and the new one, the other skin with the old one alone.
  // So the entries have to be separated before the new string is written, and nothing may be lost
  // in doing so.
  EXPECT_TRUE(appSkin->GetStringTable()->GetEntry(L"ADDED", entry));
  EXPECT_TRUE(appSkin->GetStringTable()->GetEntry(L"GREETING", entry));
  EXPECT_FALSE(other->GetStringTable()->GetEntry(L"ADDED", entry));
  EXPECT_TRUE(other->GetStringTable()->GetEntry(L"GREETING", entry));
}

TEST_F(PropertyPanelsTest, EditingAStringUnderANewIdAddsItAndRemovingTheLastEmptiesTheList) {
  const RCPtr<LStringTable> table = TableOf({{L"OLD_ID", 9, L"Text"}});
  mStrings->SetStringTable(table);
  ScriptDialogs({[&](LControl &dialog) {
    EXPECT_EQ(Narrow(dialog.GetChild(L"comboTextBoxStringTableEntryID")->GetText()), "OLD_ID");
    EnterInto(*ChildAs<LComboBox>(dialog, L"comboTextBoxStringTableEntryID")->GetTextBox(), L"NEW_ID");
    ClickOn(*dialog.GetChild(L"buttonOK"));
  }});
  // No row was selected by hand; the fill selected the single row, and that is the one the dialog
  // opens with.
  ClickOn(*mStrings->GetChild(L"buttonEditStringTableEntry"));
  // A new id makes a new entry and the old one stays, so this is no renaming. The list is sorted
  // by id, which puts NEW_ID before OLD_ID.
  EXPECT_EQ(Column(*mStrings, 0), (std::vector<std::string>{"NEW_ID", "OLD_ID"}));
  EXPECT_EQ(Selected(*mStrings, 0), "NEW_ID");

  // The first pass removes the selected NEW_ID. The selection then falls on the row that took its
  // place, OLD_ID, which the second pass removes without selecting anything.
  for (int i = 0; i < 2; ++i) {
    mServices.mApplication.QueueMessageBoxAnswer(IDYES);
    ClickOn(*mStrings->GetChild(L"buttonRemoveStringTableEntry"));
  }
  EXPECT_EQ(Narrow(Boxes().back().text), "Are you sure you want to remove String ID: OLD_ID");
  EXPECT_EQ(Narrow(Boxes().back().caption), "Remove String Table Entry");
  EXPECT_TRUE(Column(*mStrings, 0).empty());
  EXPECT_TRUE(table->GetEntries().empty());
  EXPECT_EQ(Buttons(*mStrings, kStringButtons), (std::vector<bool>{true, false, false}));
  // One change for the edit and one for each of the two removals.
  EXPECT_EQ(Changes("strings"), 3);
}

TEST_F(PropertyPanelsTest, CreateParametersAreSortedByCharacterCodeAndEditedInPlace) {
  LCreateParamTable::EntryMap entries;
  entries[L"B_PARAM"] = {L"1", L"Integer"};
  entries[L"A_PARAM"] = {L"True", L"Boolean"};
  entries[L"a_param"] = {L"text", L"String"};
  const RCPtr<LCreateParamTable> params = LCreateParamTable::Create(entries);
  ASSERT_EQ(mParams->SetCreateParams(params), S_OK);
  // Upper-case letters have lower codes than lower-case ones (A is 65, B 66, a 97), so "a_param"
  // comes last. It also shows that ids differing only in case are separate parameters.
  EXPECT_EQ(Column(*mParams, 0), (std::vector<std::string>{"A_PARAM", "B_PARAM", "a_param"}));
  EXPECT_EQ(Column(*mParams, 1), (std::vector<std::string>{"True", "1", "text"}));

  // Editing keeps the id and the type; the value changes.
  Select(*mParams, 0, L"B_PARAM");
  ScriptDialogs({[&](LControl &dialog) {
    // The type is fixed while an existing parameter is edited; the dialog offers the input box
    // that suits it, here the one for integers.
    EXPECT_FALSE(dialog.GetChild(L"comboBoxCreateParamType")->IsEnabled(false));
    ChildAs<LNumericUpDown>(dialog, L"numericUpDownParamValueInt")->SetRealValue(42);
    ClickOn(*dialog.GetChild(L"buttonOK"));
  }});
  ClickOn(*mParams->GetChild(L"buttonEditCreateParam"));
  String value;
  ASSERT_TRUE(params->FindParam(L"B_PARAM", value));
  EXPECT_EQ(Narrow(value), "42");
  EXPECT_EQ(params->GetEntries().at(L"B_PARAM").typeName, String(L"Integer"));
  EXPECT_EQ(params->GetEntries().size(), 3u);
  EXPECT_EQ(Selected(*mParams, 0), "B_PARAM");

  // A new parameter joins at its place and is selected.
  ScriptDialogs({[&](LControl &dialog) {
    EnterInto(*ChildAs<LComboBox>(dialog, L"comboTextBoxParamID")->GetTextBox(), L"zoom");
    // Index 2 is the real-number type, whose value is entered in the box filled on the next step.
    ChildAs<LComboBox>(dialog, L"comboBoxCreateParamType")->SetSelectedIndex(2);
    ChildAs<LNumericUpDown>(dialog, L"numericUpDownParamValueReal")->SetRealValue(1.5);
    ClickOn(*dialog.GetChild(L"buttonOK"));
  }});
  ClickOn(*mParams->GetChild(L"buttonAddCreateParam"));
  // The typed "zoom" was upper-cased, and Z (90) sorts after B (66) and before a (97).
  EXPECT_EQ(Column(*mParams, 0), (std::vector<std::string>{"A_PARAM", "B_PARAM", "ZOOM", "a_param"}));
  EXPECT_EQ(Selected(*mParams, 0), "ZOOM");
  ASSERT_TRUE(params->FindParam(L"ZOOM", value));
  // Real values are stored as text with six decimals, so 1.5 becomes "1.500000".
  EXPECT_EQ(Narrow(value), "1.500000");
  EXPECT_EQ(Changes("params"), 2);

  mServices.mApplication.QueueMessageBoxAnswer(IDYES);
  ClickOn(*mParams->GetChild(L"buttonRemoveCreateParam"));
  EXPECT_EQ(Narrow(Boxes().back().text), "Are you sure you want to remove Create Param ID: ZOOM");
  EXPECT_EQ(Narrow(Boxes().back().caption), "Remove Create Param Entry");
  EXPECT_EQ(Column(*mParams, 0), (std::vector<std::string>{"A_PARAM", "B_PARAM", "a_param"}));
  EXPECT_EQ(Selected(*mParams, 0), "a_param") << "the row at the removed one's place";
  EXPECT_EQ(Changes("params"), 3);
}

TEST_F(PropertyPanelsTest, AnEditedRowKeepsItsStoredIdUnlessAnotherIsTyped) {
  // Ids stored in lower case (a hand-edited skin, say): an edit of the value alone changes that
  // row; only an id the user types is upper-cased, and then the old row stays beside the new.
  const struct {
    const wchar_t *stored;
    const wchar_t *typed;  // null: the id is left as the row gave it
    // The ids expected in the list after the edit, the same for both kinds of table. "ZOOM_2"
    // comes before "zoom" because capitals sort first.
    std::vector<std::string> ids;
  } cases[] = {
      {L"zoom", nullptr, {"zoom"}},
      {L"\u00e9t\u00e9_x", nullptr, {"\u00e9t\u00e9_x"}},
      {L"zoom", L"zoom_2", {"ZOOM_2", "zoom"}},
  };
  // Every case is played twice, on the string-table page and on the create-parameter page, so that
  // both keep to the same rule.
  for (const auto &c : cases) {
    SCOPED_TRACE(Narrow(c.stored) + (c.typed == nullptr ? "" : " typed " + Narrow(c.typed)));
    // With no typed id the box is not touched at all. That is the situation under test: the dialog
    // has to give back the id exactly as the row had it, including the accented letters of the
    // second case.
    const auto retype = [&](LControl &dialog, const wchar_t *idBox) {
      if (c.typed != nullptr) EnterInto(*ChildAs<LComboBox>(dialog, idBox)->GetTextBox(), c.typed);
    };
    const RCPtr<LStringTable> table = TableOf({{c.stored, 9, L"Old"}});
    mStrings->SetStringTable(table);
    Select(*mStrings, 0, c.stored);
    ScriptDialogs({[&](LControl &dialog) {
      TypeInto(*ChildAs<LTextBox>(dialog, L"textBoxStringTableEntryValue"), L"New");
      retype(dialog, L"comboTextBoxStringTableEntryID");
      ClickOn(*dialog.GetChild(L"buttonOK"));
    }});
    ClickOn(*mStrings->GetChild(L"buttonEditStringTableEntry"));
    EXPECT_EQ(Column(*mStrings, 0), c.ids);
    NamedMap stored;
    ASSERT_TRUE(table->GetEntry(c.stored, stored));
    // With the id left alone the stored row takes the new text. With a typed id the new text goes
    // to the new row and the stored one still says "Old".
    EXPECT_EQ(Narrow(stored.translations[9]), c.typed == nullptr ? "New" : "Old");

    LCreateParamTable::EntryMap entries;
    // Written in the six-decimal form that an edit produces, so the value of an untouched row can
    // be compared as plain text below.
    entries[c.stored] = {L"1.000000", L"Real"};
    const RCPtr<LCreateParamTable> params = LCreateParamTable::Create(entries);
    mParams->SetCreateParams(params);
    Select(*mParams, 0, c.stored);
    ScriptDialogs({[&](LControl &dialog) {
      ChildAs<LNumericUpDown>(dialog, L"numericUpDownParamValueReal")->SetRealValue(2.5);
      retype(dialog, L"comboTextBoxParamID");
      ClickOn(*dialog.GetChild(L"buttonOK"));
    }});
    ClickOn(*mParams->GetChild(L"buttonEditCreateParam"));
    EXPECT_EQ(Column(*mParams, 0), c.ids);
    String value;
    ASSERT_TRUE(params->FindParam(c.stored, value));
    EXPECT_EQ(Narrow(value), c.typed == nullptr ? "2.500000" : "1.000000");
  }
}

TEST_F(PropertyPanelsTest, ACancelledDialogChangesNothingAndSendsNothing) {
  const RCPtr<LControlDescriptor> host = HostWith({{L"Framework.Button", L"Fader1", 0, 1, 1}});
  mChildren->SetChildren(host);
  const RCPtr<LStringTable> table = TableOf({{L"ID", 9, L"Text"}});
  mStrings->SetStringTable(table);
  const RCPtr<LCreateParamTable> params = LCreateParamTable::Create({});
  mParams->SetCreateParams(params);
  const auto cancel = [&](LControl &dialog) { ClickOn(*dialog.GetChild(L"buttonCancel")); };
  // One step for each of the four clicks below, used up in order.
  ScriptDialogs({cancel, cancel, cancel, cancel});
  ClickOn(*mChildren->GetChild(L"buttonAddChild"));
  // The edit button works without selecting anything because the fill selected "Fader1".
  ClickOn(*mChildren->GetChild(L"buttonEditChild"));
  ClickOn(*mStrings->GetChild(L"buttonAddStringTableEntry"));
  ClickOn(*mParams->GetChild(L"buttonAddCreateParam"));
  // Four dialogs were really made. Without this check the test would also pass if the buttons did
  // nothing at all.
  EXPECT_EQ(mServices.mMadeForSkin.size(), 4u);
  EXPECT_EQ(ChildNames(*host), std::vector<std::string>{"Fader1"});
  EXPECT_EQ(table->GetEntries().size(), 1u);
  EXPECT_TRUE(params->GetEntries().empty());
  // The whole log is checked and not one panel's count, so a notification from any of the three
  // panels would fail the test.
  EXPECT_TRUE(mLog->mNames.empty());
}

TEST_F(PropertyPanelsTest, AButtonWhoseDialogLayoutIsMissingReportsItAndChangesNothing) {
  nlohmann::ordered_json skin = nlohmann::ordered_json::parse(ReadSourceFile(kEditorsSkinFile));
  nlohmann::ordered_json &layouts = skin["subControls"];
  for (auto it = layouts.begin(); it != layouts.end();) {
    const std::string name = (*it)["name"];
    // Erasing gives back the iterator of the element that followed, so the loop steps on only when
    // nothing was erased. Otherwise it would skip an element or go on with an invalid iterator.
    it = name == "dialogAddEditChildControl" || name == "dialogAddEditCreateParam" ? layouts.erase(it) : it + 1;
  }
  // Here the tree is built from the two documents' texts, because the changed editors' skin exists
  // only in memory.
  LoadSkinTree({ReadSourceFile(kPropertyFixture), skin.dump(1, '\t')});
  // The fixture's form and panels came from the earlier tree, which still had the dialog layouts,
  // so the test opens a form and looks up panels of its own.
  const RCPtr<LControl> form = OpenRoot(L"form", {560, 880});
  const RCPtr<LControlEditStringPropertyPanel> children = PanelNamed(*form, L"children");
  const RCPtr<LControlEditStringPropertyPanel> params = PanelNamed(*form, L"params");
  const RCPtr<LControlDescriptor> host = HostWith({{L"Framework.Button", L"Fader1", 0, 1, 1}});
  children->SetChildren(host);
  params->SetCreateParams(LCreateParamTable::Create({}));
  // The fixture's log listens to the earlier form's panels and would stay empty whatever happened
  // here.
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  log->Listen(RCPtr<LControl>(children.Get()), kNidValueChange);
  log->Listen(RCPtr<LControl>(params.Get()), kNidValueChange);
  const struct {
    RCPtr<LControlEditStringPropertyPanel> panel;
    const wchar_t *button;
    const char *layout;
  } cases[] = {{children, L"buttonAddChild", "dialogAddEditChildControl"},
               {children, L"buttonEditChild", "dialogAddEditChildControl"},
               {params, L"buttonAddCreateParam", "dialogAddEditCreateParam"}};
  for (const auto &c : cases) {
    const size_t boxes = Boxes().size();
    // The capture covers nothing but the click, so the text found belongs to this button's report.
    testing::internal::CaptureStderr();
    ClickOn(*c.panel->GetChild(c.button));
    const std::string debug = testing::internal::GetCapturedStderr();
    EXPECT_NE(debug.find(c.layout), std::string::npos) << debug;
    // One more box than before the click: the user is told once for each failed attempt. Being
    // fatal, it also guards the call of back() below.
    ASSERT_EQ(Boxes().size(), boxes + 1) << c.layout;
    EXPECT_NE(Narrow(Boxes().back().text).find(c.layout), std::string::npos);
  }
  EXPECT_EQ(ChildNames(*host), std::vector<std::string>{"Fader1"});
  EXPECT_TRUE(log->mNames.empty());
}

}  // namespace
}  // namespace ZR::Testing
