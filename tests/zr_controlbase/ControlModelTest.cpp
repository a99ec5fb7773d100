// The control's data model: the order of the creation steps, string tables and create
// parameters, deferred children, attaching and closing, re-applying descriptors, release; and the
// child list with its drawing and tab orders, names, counts of unclipped descendants and bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/ControlTestSupport.h"

namespace ZR::Testing {
namespace {

// Records the creation steps and what each step finds.
class LStepControl : public LTestControl {
 public:
  LStepControl(const RCPtr<LControl> &parent, const String &name) : LTestControl(parent, name) {}
  // One list shared by the instances, so the steps of parent and child interleave as they ran. It
  // outlives a test, so it must be cleared before each use.
  static std::vector<std::string> &Steps() {
    static std::vector<std::string> steps;
    return steps;
  }
  // The step is noted before the base class runs, so the entry shows what is already in place on
  // arrival: the string table of a control that has one is set before its descriptor is applied.
  ZRRESULT ApplyDescriptor(const RCPtr<LControlDescriptor> &descriptor) override {
    Steps().push_back(Narrow(GetName()) + " apply table=" + (GetStringTable().IsNull() ? "no" : "yes"));
    return LControl::ApplyDescriptor(descriptor);
  }
  // Noted before the base class makes the children, so the children's own entries follow this one.
  ZRRESULT CreateChildren(const RCPtr<LControlDescriptor> &descriptor) override {
    Steps().push_back(Narrow(GetName()) + " children");
    return LControl::CreateChildren(descriptor);
  }
  // The count is taken on entry: 1 for the parent, whose child has by then run through its steps,
  // and 0 for the child.
  ZRRESULT Initialize() override {
    Steps().push_back(Narrow(GetName()) + " initialize children=" + std::to_string(GetChildCount()));
    // Sent to itself during creation: dropped.
    ZRRESULT result = LControl::Initialize();
    // The table takes methods of LControl, so the pointer to a derived method is cast to one of
    // the base. Calling it is valid only on an LStepControl, which holds because the control
    // registers on its own table.
    GetHandlerTable()->RegisterHandlerOnReceiver(
        static_cast<LNotificationHandler<LControl>::Method>(&LStepControl::OnPing),
        L"NID_TEST_PING");
    // The handler is registered before this line, so a missing "ping" entry shows that creation
    // held the notification back, not that nobody listened.
    SendNotificationTo(this, L"NID_TEST_PING", nullptr);
    return result;
  }
  // Runs as the last of the recorded steps and still finds IsCreated false: a control counts as
  // created only after this returns.
  ZRRESULT PostInitialize() override {
    Steps().push_back(Narrow(GetName()) + " post created=" + (IsCreated() ? "yes" : "no"));
    return 0;
  }
  NHRESULT OnPing(const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &) {
    Steps().push_back(Narrow(GetName()) + " ping");
    return 1;
  }
  // A descriptor carries its creation function as an integer. Setting this one makes the parent
  // create its child as an LStepControl, whose steps are then recorded too.
  static uintptr_t CreateFunction() {
    return reinterpret_cast<uintptr_t>(&LControl::Create<LStepControl>);
  }
};

class ControlModelTest : public ControlBaseTest {};

TEST_F(ControlModelTest, CreationRunsItsStepsInOrderAndDeliversOnlyOnceCreated) {
  DescriptorSpec child{L"child"};
  child.createFunction = LStepControl::CreateFunction();
  DescriptorSpec parent{L"parent"};
  parent.children = {MakeDescriptor(child)};
  parent.strings = {{L"LABEL", L"Hello"}};
  parent.createFunction = LStepControl::CreateFunction();
  LStepControl::Steps().clear();
  const RCPtr<LStepControl> control = CreateControl<LStepControl>(MakeDescriptor(parent));
  // The child's four steps lie between the parent's "children" and "initialize" entries. Code in a
  // parent's Initialize can therefore count on children that have been through their own
  // PostInitialize.
  EXPECT_EQ(LStepControl::Steps(),
            (std::vector<std::string>{"parent apply table=yes", "parent children",
                                      "child apply table=no", "child children",
                                      "child initialize children=0", "child post created=no",
                                      "parent initialize children=1", "parent post created=no"}));
  EXPECT_TRUE(control->IsCreated());
  EXPECT_EQ(Narrow(control->GetText()), "Hello");
  LStepControl::Steps().clear();
  // The same notification that was dropped during creation now arrives, and at the receiver alone:
  // the child, which has the same handler, records nothing.
  LControl::SendNotificationTo(control.Get(), L"NID_TEST_PING", nullptr);
  EXPECT_EQ(LStepControl::Steps(), (std::vector<std::string>{"parent ping"}));
}

TEST_F(ControlModelTest, WithoutStringTableNothingIsReadFromOne) {
  const RCPtr<LTestControl> control = CreateControl(MakeDescriptor({L"plain"}));
  EXPECT_TRUE(control->GetStringTable().IsNull());
  EXPECT_TRUE(control->GetText().IsEmpty());
  EXPECT_TRUE(control->GetToolTipText().IsEmpty());
  // Filled beforehand to show that the call writes its output even when there is no table: the
  // text is emptied, not left as it was.
  String text = L"unchanged";
  control->GetStringTableText(text, L"LABEL");
  EXPECT_TRUE(text.IsEmpty());
}

TEST_F(ControlModelTest, StringTableTextsBecomeLabelToolTipAndLocalKeys) {
  DescriptorSpec spec{L"button"};
  // A key made of "LHK." and a notification's name gives that notification a local hot key. The
  // value names the key: VKEY_RETURN becomes virtual key 0x0D.
  spec.strings = {{L"LABEL", L"OK"}, {L"TOOLTIP", L"Confirm"}, {L"LHK.NID_TEST_OK", L"VKEY_RETURN"}};
  const RCPtr<LTestControl> control = CreateControl(MakeDescriptor(spec));
  EXPECT_EQ(Narrow(control->GetText()), "OK");
  EXPECT_EQ(Narrow(control->GetToolTipText()), "Confirm");
  EXPECT_TRUE(control->HasLocalHotKey(L"NID_TEST_OK"));
  EXPECT_EQ(control->GetLocalHotKey(L"NID_TEST_OK").GetVirtualKey(), 0x0Du);
  // Asking for a hot key that was not set gives the no-key code, so callers can compare the code
  // instead of asking HasLocalHotKey first.
  EXPECT_EQ(control->GetLocalHotKey(L"NID_TEST_NONE").code, kKeyCodeNoKey);
  // The control's table is its own copy, English second.
  EXPECT_NE(control->GetStringTable().Get(), MakeDescriptor(spec)->GetStringTable().Get());
  EXPECT_EQ(control->GetStringTable()->GetSecondLanguage(), kStringTableEnglish);
}

TEST_F(ControlModelTest, CreateParametersSetFocusabilityTabAndToolTipFlags) {
  struct Case {
    const char *what;
    std::map<std::wstring, std::wstring> params;
    // Decides focusability only while NOT_FOCUSABLE is absent: -1 makes the control not focusable,
    // 0 leaves it focusable.
    int32_t tabStop;
    bool notFocusable;
    bool wantsTab;
    bool parentToolTip;
  };
  // A flag is set when the whole value, with blanks trimmed and case ignored, is "true".
  // NOT_FOCUSABLE overrides the tab stop in both directions: with "yes" it reads as false, so the
  // control is focusable in spite of its tab stop of -1.
  const Case cases[] = {
      {"no parameters, tab stop 0", {}, 0, false, false, false},
      {"no parameters, tab stop -1", {}, -1, true, false, false},
      {"TRUE with blanks around", {{L"NOT_FOCUSABLE", L" TRUE \t"}}, 0, true, false, false},
      {"yes is not true", {{L"NOT_FOCUSABLE", L"yes"}}, -1, false, false, false},
      {"1 is not true", {{L"NOT_FOCUSABLE", L"1"}}, 0, false, false, false},
      {"true and a further word", {{L"NOT_FOCUSABLE", L"true now"}}, 0, false, false, false},
      {"wants tab, parent tool tip",
       {{L"WANTS_TAB", L"True"}, {L"USE_PARENT_TOOLTIP", L"true"}}, 0, false, true, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    DescriptorSpec spec{L"control"};
    spec.layout->tabStop = c.tabStop;
    spec.createParams = c.params;
    const RCPtr<LTestControl> control = CreateControl(MakeDescriptor(spec));
    EXPECT_EQ(control->IsNotFocusable(false), c.notFocusable);
    EXPECT_EQ(control->WantsTab(), c.wantsTab);
    EXPECT_EQ(control->UsesParentToolTip(), c.parentToolTip);
  }
}

TEST_F(ControlModelTest, InitialValueIsReadByTheCRules) {
  const struct {
    const wchar_t *text;
    double value;
  } cases[] = {{L"0.25", 0.25}, {L"  0.5xyz", 0.5}, {L"abc", 0.0}, {L"7", 1.0}};
  // Leading blanks are skipped, reading stops at the first character that is not part of the
  // number, and text without a number gives 0. The result is then limited: "7" becomes 1.0. The
  // expected values are exact in binary, so comparing with == is sound.
  for (const auto &c : cases) {
    DescriptorSpec spec{L"slider"};
    spec.createParams = {{L"INITIAL_VALUE", c.text}};
    EXPECT_EQ(CreateControl(MakeDescriptor(spec))->GetValue(), c.value) << Narrow(c.text);
  }
}

TEST_F(ControlModelTest, DeferredChildIsCreatedOnDemandOnce) {
  DescriptorSpec page{L"page"};
  // This parameter makes the parent pass over the child when it creates its children.
  page.createParams = {{L"DEFER_CREATE", L"true"}};
  DescriptorSpec tabs{L"tabs"};
  tabs.children = {MakeDescriptor({L"header"}), MakeDescriptor(page)};
  const RCPtr<LTestControl> control = CreateControl(MakeDescriptor(tabs));
  // The deferred page is not in the child list yet, so counts and orders taken now do not include
  // it.
  EXPECT_EQ(ChildNames(*control), (std::vector<std::string>{"header"}));
  const RCPtr<LControl> created = control->GetOrCreateChild(L"page");
  ASSERT_FALSE(created.IsNull());
  // A second request finds the child made by the first and returns the same object.
  EXPECT_EQ(control->GetOrCreateChild(L"page").Get(), created.Get());
  EXPECT_EQ(ChildNames(*control), (std::vector<std::string>{"header", "page"}));
  // No descriptor of the parent names this child, so there is nothing to create it from and the
  // result is null.
  EXPECT_TRUE(control->GetOrCreateChild(L"missing").IsNull());
}

TEST_F(ControlModelTest, ReapplyingKeepsSameNamedChildrenAndCreatesTheOthers) {
  DescriptorSpec before{L"panel"};
  before.children = {MakeDescriptor({L"b"}), MakeDescriptor({L"d"})};
  const RCPtr<LTestControl> control = CreateControl(MakeDescriptor(before));
  const RCPtr<LControl> b = control->GetChild(L"b");
  // This reference keeps d alive after the parent lets it go, so that its cleared parent link can
  // be read at the end.
  const RCPtr<LControl> d = control->GetChild(L"d");
  // Kept in a variable because the test later asks whether b holds this very descriptor object.
  const RCPtr<LControlDescriptor> newB = MakeDescriptor({L"b"});
  DescriptorSpec after{L"panel"};
  after.children = {MakeDescriptor({L"a"}), newB, MakeDescriptor({L"c"})};
  EXPECT_EQ(control->ApplyDescriptor(MakeDescriptor(after)), S_OK);
  // The children follow the order of the new descriptor, so the new "a" comes before the kept "b",
  // and "d" is gone.
  EXPECT_EQ(ChildNames(*control), (std::vector<std::string>{"a", "b", "c"}));
  // The control is the same object as before, now with the new descriptor: references held
  // elsewhere stay valid when a descriptor is applied again.
  EXPECT_EQ(control->GetChild(L"b").Get(), b.Get());
  EXPECT_EQ(b->GetDescriptor().Get(), newB.Get());
  EXPECT_TRUE(d->GetParent().IsNull());
}

// Records the children handed to AddChild without a descriptor.
class LLeftOverControl : public LTestControl {
 public:
  LLeftOverControl(const RCPtr<LControl> &parent, const String &name) : LTestControl(parent, name) {}
  // A child without a descriptor is the mark of one left over by a re-applied descriptor. The base
  // class still gets the call and does not keep such a child, so a class that wants to keep it
  // must do so here.
  ZRRESULT AddChild(const RCPtr<LControl> &child, const RCPtr<LControlDescriptor> &descriptor) override {
    if (!child.IsNull() && descriptor.IsNull()) mLeftOver.push_back(Narrow(child->GetName()));
    return LTestControl::AddChild(child, descriptor);
  }
  // Names in the order in which the children were handed over.
  std::vector<std::string> mLeftOver;
};

// A derived class may keep the children that a re-applied descriptor no longer names: they, and
// only they, are handed to AddChild without a descriptor, in the order they had.
TEST_F(ControlModelTest, ReapplyingHandsOnlyTheChildrenNotNamedAnyMoreToAddChildAlone) {
  DescriptorSpec before{L"panel"};
  before.children = {MakeDescriptor({L"b"}), MakeDescriptor({L"e"}), MakeDescriptor({L"d"}),
                     MakeDescriptor({L"f"})};
  const RCPtr<LLeftOverControl> control = CreateControl<LLeftOverControl>(MakeDescriptor(before));
  const RCPtr<LControl> b = control->GetChild(L"b");
  const RCPtr<LControl> f = control->GetChild(L"f");
  DescriptorSpec after{L"panel"};
  // Of b, e, d and f the new descriptor names f and b, which leaves e and d. The second "b" adds
  // no further child, and the b already taken back does not become a leftover through it.
  after.children = {MakeDescriptor({L"f"}), MakeDescriptor({L"a"}), MakeDescriptor({L"b"}),
                    MakeDescriptor({L"b"})};
  // Drops whatever was recorded during creation, so that the list holds the leftovers of the next
  // call alone.
  control->mLeftOver.clear();
  EXPECT_EQ(control->ApplyDescriptor(MakeDescriptor(after)), S_OK);
  EXPECT_EQ(control->mLeftOver, (std::vector<std::string>{"e", "d"}));
  EXPECT_EQ(ChildNames(*control), (std::vector<std::string>{"f", "a", "b"}));
  EXPECT_EQ(control->GetChild(L"f").Get(), f.Get());
  EXPECT_EQ(control->GetChild(L"b").Get(), b.Get());
}

TEST_F(ControlModelTest, FontSizesFollowTheParentOrTheSkin) {
  DescriptorSpec parentSpec{L"parent"};
  parentSpec.font = LFontDescriptor::Create();
  parentSpec.font->SetFaceName(L"DejaVu Sans");
  parentSpec.font->SetSize(12.0f);
  DescriptorSpec same{L"same"};
  DescriptorSpec relative{L"relative"};
  relative.font = LFontDescriptor::Create();
  relative.font->SetSize(1.75f);
  // With this flag the size is a factor on the parent's size: 1.75 times 12 gives 21. Without it
  // the control would ask for a font of 1.75 points.
  relative.font->SetSizeRelative(true);
  parentSpec.children = {MakeDescriptor(same), MakeDescriptor(relative)};
  const RCPtr<LTestControl> parent = CreateControl(MakeDescriptor(parentSpec));
  EXPECT_EQ(parent->GetFont()->GetSize(), 12.0f);
  // A child without a font descriptor takes both size and face name from its parent.
  EXPECT_EQ(parent->GetChild(L"same")->GetFont()->GetSize(), 12.0f);
  EXPECT_EQ(Narrow(parent->GetChild(L"same")->GetFont()->GetFaceName()), "DejaVu Sans");
  EXPECT_EQ(parent->GetChild(L"relative")->GetFont()->GetSize(), 21.0f);
  // Without a size of its own a root control takes the skin's 9 points.
  EXPECT_EQ(CreateControl(MakeDescriptor({L"root"}))->GetFont()->GetSize(), 9.0f);
}

TEST_F(ControlModelTest, ReleasingTheLastReferenceFreesTheWholeTree) {
  // The counter covers the whole process, so the test compares with its value at the start instead
  // of with zero.
  const int live = LTestControl::Live();
  DescriptorSpec spec{L"root"};
  spec.children = {MakeDescriptor({L"a"}), MakeDescriptor({L"b"})};
  RCPtr<LTestControl> root = CreateControl(MakeDescriptor(spec));
  // Called for its side effect: it makes the updater, which refers back to the root and so might
  // keep it alive.
  root->GetMenuItemUpdater();
  const RCPtr<LNotificationLog> log(new LNotificationLog());
  log->Listen(root, kNidValueChange);
  // Held from outside the tree, so this child must outlive its parent.
  const RCPtr<LControl> a = root->GetChild(L"a");
  // The root and its two children.
  EXPECT_EQ(LTestControl::Live(), live + 3);
  // The parent links of the children, the updater and the registration are the tree's own
  // references: the last outside one frees the root, which lets its children go.
  root = nullptr;
  // The root and b are freed and a remains through the reference above. Its parent link must be
  // cleared, or it would point to a freed control.
  EXPECT_EQ(LTestControl::Live(), live + 1);
  EXPECT_TRUE(a->GetParent().IsNull());
  // The registration goes away with the control it listened to, although the log itself still
  // exists.
  EXPECT_EQ(log->GetRegistrationCount(), 0);
}

// ---- Attaching and closing ----

TEST_F(ControlModelTest, SetRootWindowRefusesControlsWithAParent) {
  const RCPtr<LRootWindow> window = MakeRootWindow();
  DescriptorSpec spec{L"root"};
  spec.children = {MakeDescriptor({L"child"})};
  spec.strings = {{L"LABEL", L"Title"}};
  const RCPtr<LTestControl> root = CreateControl(MakeDescriptor(spec));
  // The window belongs to the top of a tree, so a control with a parent is refused. The child gets
  // the window when its root is attached, as the last check shows.
  EXPECT_EQ(root->GetChild(L"child")->SetRootWindow(window), E_FAIL);
  EXPECT_EQ(root->SetRootWindow(window), S_OK);
  // Attaching hands the root's label to the native window as its title.
  EXPECT_EQ(Native().mTitle, L"Title");
  EXPECT_EQ(root->GetChild(L"child")->GetRootWindowSlot().Get(), window.Get());
}

TEST_F(ControlModelTest, ClosingARootControlDetachesEveryDescendantBeforeHiding) {
  DescriptorSpec inner{L"inner"};
  DescriptorSpec middle{L"middle"};
  middle.children = {MakeDescriptor(inner)};
  DescriptorSpec spec{L"root"};
  spec.children = {MakeDescriptor(middle)};
  const RCPtr<LRootWindow> window = MakeRootWindow();
  const RCPtr<LTestControl> root = InstallRoot(window, MakeDescriptor(spec));
  // Two levels below the root, so the event reaches it only if detaching goes down the whole tree
  // and not just to the direct children.
  const RCPtr<LTestControl> innerControl = Child(root->GetChild(L"middle"), L"inner");
  EXPECT_EQ(root->Close(), S_OK);
  // The event notes the state at the moment of detaching. "shown" proves that the control was
  // detached while still visible; hiding first would change the text.
  EXPECT_EQ(innerControl->mEvents, (std::vector<std::string>{"detached shown"}));
  EXPECT_TRUE(root->GetRootWindowSlot().IsNull());
  EXPECT_FALSE(root->IsShown(false));
}

TEST_F(ControlModelTest, ADuplicateNameJoinsNothingAndKeepsTheFirstChild) {
  const RCPtr<LTestControl> parent = CreateControl(MakeDescriptor({L"parent"}));
  // Created with its parent given, so it is already in the list when the second control of that
  // name comes.
  const RCPtr<LTestControl> first = CreateControl(MakeDescriptor({L"same"}), RCPtr<LControl>(parent));
  // Made directly with new and without a parent, so it has neither a descriptor nor a place in a
  // list before the refused calls.
  RCPtr<LTestControl> second(new LTestControl(nullptr, L"same"));
  // The name is checked before the link is made: after the failure the control has no parent,
  // instead of a parent that does not list it.
  EXPECT_EQ(second->SetParent(RCPtr<LControl>(parent)), E_FAIL);
  EXPECT_TRUE(second->GetParent().IsNull());
  DescriptorSpec other{L"same"};
  other.strings = {{L"LABEL", L"second"}};
  EXPECT_EQ(parent->AddChild(RCPtr<LControl>(second), MakeDescriptor(other)), E_FAIL);
  // No descriptor was applied to the control that joined nothing.
  EXPECT_TRUE(second->GetDescriptor().IsNull());
  EXPECT_EQ(parent->GetChild(L"same").Get(), first.Get());
  // A descriptor naming the same child twice creates the second one, which goes with its creator.
  DescriptorSpec twice{L"twice"};
  twice.children = {MakeDescriptor({L"x"}), MakeDescriptor({L"x"})};
  // The repeated name does not make creation of the parent fail; the list simply ends up with one
  // "x".
  EXPECT_EQ(ChildNames(*CreateControl(MakeDescriptor(twice))), (std::vector<std::string>{"x"}));
}

TEST_F(ControlModelTest, AddChildCombinations) {
  const RCPtr<LTestControl> parent = CreateControl(MakeDescriptor({L"parent"}));
  // With neither a control nor a descriptor there is nothing to add.
  EXPECT_EQ(parent->AddChild(nullptr, nullptr), E_FAIL);
  // Without a control, the child is created from the descriptor and takes its name from there.
  EXPECT_EQ(parent->AddChild(nullptr, MakeDescriptor({L"made"})), S_OK);
  const RCPtr<LControl> made = parent->GetChild(L"made");
  ASSERT_FALSE(made.IsNull());
  // S_FALSE is 1, a success code. A caller that tests for a negative result sees no failure, while
  // one that compares with S_OK would wrongly take this for an error.
  EXPECT_EQ(parent->AddChild(made, nullptr), S_FALSE);
  // Already this parent's child: 1, and the descriptor is applied all the same.
  const RCPtr<LControlDescriptor> again = MakeDescriptor({L"made"});
  EXPECT_EQ(parent->AddChild(made, again), S_FALSE);
  EXPECT_EQ(made->GetDescriptor().Get(), again.Get());
}

// ---- The child list ----

RCPtr<LControlDescriptor> OrderedChild(const wchar_t *name, bool clip, bool dockedX, bool dockedY,
                                       int32_t zOrder, int32_t tabStop) {
  DescriptorSpec spec{name};
  spec.layout->clip = clip;
  spec.layout->dockedX = dockedX;
  spec.layout->dockedY = dockedY;
  spec.layout->zOrder = zOrder;
  spec.layout->tabStop = tabStop;
  return MakeDescriptor(spec);
}

TEST_F(ControlModelTest, DrawingAndTabOrders) {
  DescriptorSpec spec{L"parent"};
  spec.children = {
      OrderedChild(L"unclipped", false, false, false, -5, 3),
      OrderedChild(L"dockedOne", true, true, false, 0, 0),
      OrderedChild(L"high", true, false, false, 2, 0),
      OrderedChild(L"first", true, false, false, 0, 2),
      OrderedChild(L"second", true, false, false, 0, -1),
      OrderedChild(L"dockedBoth", true, true, true, -9, 1),
  };
  const RCPtr<LTestControl> parent = CreateControl(MakeDescriptor(spec));
  // Clipped children without docking come first, by z-order and then by insertion: first and
  // second (both 0), then high (2). Next come the child docked on one axis and the one docked on
  // both, and the unclipped child is last. These groups outweigh the z-order: dockedBoth has -9
  // and unclipped -5, yet both are drawn late.
  EXPECT_EQ(ChildNames(*parent, kOrderDrawing),
            (std::vector<std::string>{"first", "second", "high", "dockedOne", "dockedBoth",
                                      "unclipped"}));
  // Sorted by tab stop: -1, 0, 0, 1, 2, 3. The tie at 0 goes by insertion, not by drawing order,
  // so dockedOne comes before high.
  EXPECT_EQ(ChildNames(*parent, kOrderTab),
            (std::vector<std::string>{"second", "dockedOne", "high", "dockedBoth", "first",
                                      "unclipped"}));
  // A change of a sort key through the control marks the orders stale.
  parent->GetChild(L"first")->SetNotFocusable(true);
  // Making the control not focusable turns its tab stop of 2 into -2, which is below second's -1
  // and moves it to the front.
  EXPECT_EQ(parent->GetChild(L"first")->GetLayout()->tabStop, -2);
  EXPECT_EQ(ChildNames(*parent, kOrderTab).front(), "first");
}

TEST_F(ControlModelTest, OutOfRangeReadsRaiseTheChildListErrors) {
  const RCPtr<LTestControl> empty = CreateControl(MakeDescriptor({L"empty"}));
  // Returns the text of the exception, or "nothing" when none was raised, so that a missing error
  // appears as a plain mismatch of strings.
  const auto raised = [](const std::function<void()> &action) -> std::string {
    try {
      action();
    } catch (const std::exception &e) {
      return e.what();
    }
    return "nothing";
  };
  // The texts are compared with their line numbers, which tell the two errors of GetAt apart: an
  // index past the end here, and an unknown order further down.
  EXPECT_EQ(raised([&] { empty->GetChildAt(0, kOrderDrawing); }),
            "Runtime Error : ZR::LControl::ChildControlList::GetAt : "
            "ZRFramework/ControlBase/Control.cpp : Line 3444");
  // Removing from an empty list is no failure; S_FALSE says that there was nothing to do.
  EXPECT_EQ(empty->GetChildList().RemoveAll(), S_FALSE);
  LControl::ControlArray all;
  EXPECT_EQ(empty->GetAllDescendants(all), 0);
  // Without children the bounds are not a zero rectangle but a size of 1 by 1 at a far position,
  // so callers cannot recognise the empty case by a zero size.
  EXPECT_EQ(empty->GetChildrenBounds(), (RectT<double>{2147483647, 2147483647, 1, 1}));
  // On an empty list even the unknown order 3 gives -1; with a child in the list the same order
  // raises an error, as shown below.
  EXPECT_EQ(empty->GetChildIndex(empty.Get(), 3), -1);

  DescriptorSpec spec{L"parent"};
  spec.children = {MakeDescriptor({L"only"})};
  const RCPtr<LTestControl> parent = CreateControl(MakeDescriptor(spec));
  EXPECT_EQ(raised([&] { parent->GetChildAt(0, 3); }),
            "Runtime Error : ZR::LControl::ChildControlList::GetAt : "
            "ZRFramework/ControlBase/Control.cpp : Line 3464");
  EXPECT_EQ(raised([&] { parent->GetChildIndex(parent.Get(), 3); }),
            "Runtime Error : ZR::LControl::ChildControlList::GetConstAt : "
            "ZRFramework/ControlBase/Control.cpp : Line 3492");
  // With a valid order, a control that is not a child is an ordinary answer, -1, and no error.
  EXPECT_EQ(parent->GetChildIndex(empty.Get(), kOrderTab), -1);
}

TEST_F(ControlModelTest, NamesAreExactAndRenamingFollowsLaterReferences) {
  DescriptorSpec before{L"before"};
  // Refers to a sibling that is listed after it; the other referring child is listed after its
  // target. The difference decides which reference follows the renaming.
  before.layout->positionX = {kPositionSibling, L"target", 1.0f, 0.0};
  DescriptorSpec after{L"after"};
  after.layout->positionX = {kPositionSibling, L"target", 1.0f, 0.0};
  after.layout->sizeY = {kSizeSibling, L"target", 0.0f, 0.0};
  // A limit naming the sibling, to set it apart from the position and the size.
  after.layout->minSizeX = {kLimitSet, L"target", 0.0f, 0.0};
  DescriptorSpec spec{L"parent"};
  spec.children = {MakeDescriptor(before), MakeDescriptor({L"target"}), MakeDescriptor(after),
                   MakeDescriptor({L"Target"})};
  const RCPtr<LTestControl> parent = CreateControl(MakeDescriptor(spec));
  EXPECT_EQ(parent->GetChildCount(), 4);  // names differing in case are distinct
  LControl::ChildControlList &list = parent->GetChildList();
  const RCPtr<LControl> target = parent->GetChild(L"target");
  // The own name is recognised before the check for a taken name; otherwise a control would
  // collide with itself.
  EXPECT_EQ(list.RenameChild(target, L"target"), S_FALSE);
  EXPECT_EQ(list.RenameChild(target, L"after"), E_FAIL);
  // The parent is not in its own child list, so it cannot be renamed through it.
  EXPECT_EQ(list.RenameChild(parent, L"x"), E_INVALIDARG);
  EXPECT_EQ(list.RenameChild(target, L"renamed"), S_OK);
  // This child comes before the renamed one, so its reference keeps the old name.
  EXPECT_EQ(Narrow(parent->GetChild(L"before")->GetLayout()->positionX.name), "target");
  EXPECT_EQ(Narrow(parent->GetChild(L"after")->GetLayout()->positionX.name), "renamed");
  EXPECT_EQ(Narrow(parent->GetChild(L"after")->GetLayout()->sizeY.name), "renamed");
  // Positions and sizes follow the renaming, limits do not: minSizeX still names "target".
  EXPECT_EQ(Narrow(parent->GetChild(L"after")->GetLayout()->minSizeX.name), "target");
}

// A skin may make thousands of controls of one font among many whose face names share a long
// start. The descriptor's face name is interned once, so making its controls compares no names.
TEST_F(ControlModelTest, ControlsOfOneFontCompareNoFaceNamesHoweverManyFontsThereAre) {
  // With 5000 equal characters at the start, two names differ only near their end, so each full
  // comparison would be as slow as possible.
  const std::wstring prefix(5000, L'g');
  for (int i = 0; i < 101; ++i) LFont::GetFont((prefix + std::to_wstring(i)).c_str(), 9.0f, 0);
  // The comparisons of making a parent of that many children that ask for the oldest font.
  const auto compared = [&](int children) {
    DescriptorSpec childSpec{L"child"};
    childSpec.font = LFontDescriptor::Create();
    childSpec.font->SetFaceName((prefix + L"0").c_str());
    const RCPtr<LControlDescriptor> child = MakeDescriptor(childSpec);
    DescriptorSpec spec{L"parent"};
    for (int i = 0; i < children; ++i) {
      const std::wstring name = L"c" + std::to_wstring(i);
      // The children's descriptors are derived from a single one, so SetFaceName runs once however
      // many children there are.
      spec.children.push_back(child->CreateSubControlDescriptor(name.c_str()));
    }
    const RCPtr<LControlDescriptor> descriptor = MakeDescriptor(spec);
    // The counter is a running total. It is read after the descriptors are ready, so the
    // difference covers only the making of the controls.
    const uint64_t before = LFont::GetNameComparisons();
    const RCPtr<LTestControl> parent = CreateControl(descriptor);
    const uint64_t count = LFont::GetNameComparisons() - before;
    EXPECT_EQ(parent->GetChildCount(), children);
    // The prefix of 5000 characters and the "0": the child really got the font it asked for.
    EXPECT_EQ(parent->GetChild(L"c0")->GetFont()->GetFaceName().GetLength(), 5001);
    return count;
  };
  // A first run whose result is not used, so that work done just once does not count against
  // either of the runs compared next.
  compared(1);
  // Equality is stricter than a bound: even one comparison for each child would give 300 against
  // 3.
  EXPECT_EQ(compared(300), compared(3));
}

// A skin may give a control thousands of children. Each child's name is compared with about
// log2 of its siblings' as it joins (its name must be free), as it is looked up (siblings placed
// after one another look each other up at each layout), taken back by a re-applied descriptor,
// renamed and taken out, however the names run; comparing it with every sibling made a control
// of n children cost n*n/2 comparisons of names, each as long as the prefix they share. Every
// comparison of child names is counted: with four times the children, the count grows about
// four times and a little, not sixteen.
TEST_F(ControlModelTest, SiblingsCompareALogarithmicNumberOfNames) {
  // Pads the number to five digits, so that 7 becomes "00007" and the order of the names as text
  // is their order as numbers. A number of more than five digits would make the unsigned
  // difference wrap round.
  const auto name = [](const std::wstring &prefix, int i) {
    const std::wstring number = std::to_wstring(i);
    return prefix + std::wstring(5 - number.size(), L'0') + number;
  };
  const struct {
    const char *what;
    std::wstring prefix;
    bool descending;
    bool placedAfterTheOneBefore;
  } cases[] = {
      {"ascending", L"c", false, false},
      {"descending", L"c", true, false},
      {"sharing a long prefix", std::wstring(250, L'x'), false, false},
      {"each placed after the one before", L"c", false, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // The comparisons of the steps with that many children.
    const auto compared = [&](int children) -> uint64_t {
      std::vector<std::wstring> names;
      // For 500 children the ascending names run from 0 to 499 and the descending ones from 500
      // down to 1, so an index that suffers from sorted input shows it in either direction.
      for (int i = 0; i < children; ++i) names.push_back(name(c.prefix, c.descending ? children - i : i));
      DescriptorSpec spec{L"parent"};
      for (size_t i = 0; i < names.size(); ++i) {
        DescriptorSpec child{names[i].c_str()};
        // The first child has no sibling before it to refer to.
        if (c.placedAfterTheOneBefore && i > 0) {
          child.layout->positionX = {kPositionSibling, String(names[i - 1].c_str()), 1.0f, 0.0};
        }
        spec.children.push_back(MakeDescriptor(child));
      }
      const RCPtr<LControlDescriptor> descriptor = MakeDescriptor(spec);
      // Only the order changes: both parent descriptors are made from the same child descriptors.
      // The first must be made before this line.
      std::reverse(spec.children.begin(), spec.children.end());
      const RCPtr<LControlDescriptor> reversed = MakeDescriptor(spec);
      // Read after the descriptors are built, so the count covers the work on the controls alone.
      const uint64_t before = LControl::ChildControlList::GetNameComparisons();
      const RCPtr<LTestControl> parent = CreateControl(descriptor);
      EXPECT_EQ(parent->GetChildCount(), children);
      // The descriptor with its children in the other order takes each child back by its name.
      const RCPtr<LControl> first = parent->GetChild(names.front().c_str());
      EXPECT_EQ(parent->ApplyDescriptor(reversed), S_OK);
      EXPECT_EQ(parent->GetChildCount(), children);
      // The same object as before, so the child was found by its name and taken back, not made
      // anew.
      EXPECT_EQ(parent->GetChild(names.front().c_str()).Get(), first.Get());
      // Brings the names into the order the children now have, so that names[0] belongs to the
      // child at position 0. The removal loop below relies on this.
      std::reverse(names.begin(), names.end());
      for (size_t i = 0; i < names.size(); i += 7) {
        EXPECT_EQ(Narrow(parent->GetChild(names[i].c_str())->GetName()), Narrow(names[i].c_str()));
      }
      LControl::ChildControlList &list = parent->GetChildList();
      for (size_t i = 0; i < names.size(); i += 10) {
        const RCPtr<LControl> child = parent->GetChild(names[i].c_str());
        EXPECT_EQ(list.RenameChild(child, String(L"renamed") + String(names[i].c_str())), S_OK);
        // The next name is still in use, because only indices divisible by ten are renamed. It
        // exists too: the counts used, 500 and 2000, are multiples of ten, so i + 1 stays within
        // the list.
        EXPECT_EQ(list.RenameChild(child, names[i + 1].c_str()), E_FAIL);
      }
      // Taken out from the first on: each one left is still found after the others moved up.
      for (size_t i = 0; i < names.size(); ++i) {
        // Rebuilds the name from the rule of the renaming loop; both must use the same step of
        // ten.
        const String current = i % 10 == 0 ? String(L"renamed") + String(names[i].c_str()) : String(names[i].c_str());
        const RCPtr<LControl> child = parent->GetChild(current);
        // The child is used below, so a null one must end the loop. An ASSERT macro will not do
        // here, because it returns without a value and this lambda returns a count.
        if (child.IsNull()) {
          ADD_FAILURE() << i;
          break;
        }
        // Those before it have left, so each child in turn is first in the list. This also shows
        // that renaming did not move a child.
        EXPECT_EQ(parent->GetChildIndex(child.Get(), kOrderInsertion), 0);
        EXPECT_EQ(child->SetParent(nullptr), S_OK);
        EXPECT_TRUE(parent->GetChild(current).IsNull());
      }
      return LControl::ChildControlList::GetNameComparisons() - before;
    };
    constexpr int kChildren = 2000;
    const uint64_t quarter = compared(kChildren / 4);
    const uint64_t full = compared(kChildren);
    // A dozen steps for each child, each comparing its name with up to twice log2(n) others (the
    // height of the index's tree).
    const uint64_t bound = uint64_t{32} * kChildren * static_cast<uint64_t>(std::ceil(std::log2(kChildren)));
    EXPECT_LT(full, bound) << full << " comparisons";
    // Growth by n*log2(n) from 500 to 2000 children is 4 * 10.97 / 8.97, about 4.9, and stays
    // below 6. Quadratic growth would give 16.
    EXPECT_LT(full, 6 * quarter) << full << " comparisons, " << quarter << " with a quarter";
  }
}

// Layout and the tab order ask each child's position in its parent's orders; each child keeps
// its insertion index, and the sorted orders the position of each index, so that the answer
// needs no walk through the list (it took n*n/2 steps for the n children), and stays right as
// children join, leave and change places.
TEST_F(ControlModelTest, AChildsPositionsFollowItsListWithoutWalkingIt) {
  constexpr int kChildren = 300;
  DescriptorSpec spec{L"parent"};
  for (int i = 0; i < kChildren; ++i) {
    const std::wstring name = L"c" + std::to_wstring(i);
    DescriptorSpec child{name.c_str()};
    // Scatters the tab stops over 0 to 12 and the z-orders over 0 to 10, so the sorted orders
    // differ from insertion. With 300 children many keys are equal, which tests ties as well.
    child.layout->tabStop = (i * 7) % 13;
    child.layout->zOrder = (i * 5) % 11;
    spec.children.push_back(MakeDescriptor(child));
  }
  const RCPtr<LTestControl> parent = CreateControl(MakeDescriptor(spec));
  const RCPtr<LTestControl> stranger = CreateControl(MakeDescriptor({L"stranger"}));
  // Created before the counter is read. The stranger never joins the parent and stands for a
  // control that must not be found.
  const RCPtr<LTestControl> joining = CreateControl(MakeDescriptor({L"joining"}));
  uint64_t asked = 0;
  const uint64_t before = LControl::ChildControlList::GetPositionReads();
  // Goes from position to child and back for the three orders, which must give the same position
  // again. An ASSERT that fails here leaves only this lambda, so the later steps still run.
  const auto expectPositions = [&](const char *step) {
    SCOPED_TRACE(step);
    for (const int32_t order : {kOrderInsertion, kOrderDrawing, kOrderTab}) {
      for (int32_t i = 0; i < parent->GetChildCount(); ++i) {
        const RCPtr<LControl> &child = parent->GetChildAt(static_cast<uint32_t>(i), order);
        ASSERT_EQ(parent->GetChildIndex(child.Get(), order), i) << "order " << order;
        ++asked;
      }
      EXPECT_EQ(parent->GetChildIndex(stranger.Get(), order), -1);
      ++asked;
    }
  };
  expectPositions("made");
  // Ten children leave, from the middle and the ends.
  for (const wchar_t *name : {L"c0", L"c150", L"c299", L"c7", L"c100", L"c200", L"c1", L"c2", L"c3", L"c4"}) {
    // The children are found by name because positions shift with each one that leaves. 290
    // remain.
    ASSERT_EQ(parent->GetChild(name)->SetParent(nullptr), S_OK);
  }
  expectPositions("taken out");
  ASSERT_EQ(joining->SetParent(RCPtr<LControl>(parent.Get())), S_OK);
  expectPositions("joined");
  // Tab stops and z-orders changed: the sorted orders are made again.
  for (int32_t i = 0; i < parent->GetChildCount(); i += 3) {
    const RCPtr<LControl> &child = parent->GetChildAt(static_cast<uint32_t>(i));
    // Written straight into the layout, past the control's own setters, so the list does not learn
    // of the change.
    child->GetLayout()->tabStop = 100 - i;
    child->GetLayout()->zOrder = -i;
  }
  // Tells the list that its sort keys have changed. Without it the drawing and tab orders could
  // still be the ones sorted before the loop.
  parent->GetChildList().IncrementChangeCount();
  expectPositions("reordered");
  const uint64_t reads = LControl::ChildControlList::GetPositionReads() - before;
  // Two reads for each position asked are allowed, whatever the number of children. Walking the
  // list would take 300 * 301 / 2 = 45150 reads for a single order in the first step alone.
  EXPECT_LE(reads, 2 * asked) << reads << " entries read for " << asked << " positions";
}

TEST_F(ControlModelTest, UnclippedDescendantsAreCountedUpTheTree) {
  DescriptorSpec leaf{L"leaf"};
  leaf.layout->clip = false;
  DescriptorSpec branch{L"branch"};
  branch.layout->clip = false;
  branch.children = {MakeDescriptor({L"x"}), MakeDescriptor(leaf)};
  DescriptorSpec grand{L"grand"};
  grand.children = {MakeDescriptor(branch)};
  DescriptorSpec moving{L"moving"};
  moving.layout->clip = false;
  moving.children = {MakeDescriptor(grand)};
  // moving: itself unclipped, with branch and leaf below: three unclipped descendants.
  const RCPtr<LTestControl> subtree = CreateControl(MakeDescriptor(moving));
  // A control does not count itself, only what lies below it: branch and leaf. The clipped grand
  // between them does not stop the count.
  EXPECT_EQ(subtree->GetUnclippedDescendantCount(), 2);
  DescriptorSpec inner{L"inner"};
  DescriptorSpec outer{L"outer"};
  outer.children = {MakeDescriptor(inner)};
  const RCPtr<LTestControl> top = CreateControl(MakeDescriptor(outer));
  const RCPtr<LControl> innerControl = top->GetChild(L"inner");
  EXPECT_EQ(subtree->SetParent(innerControl), S_OK);
  // Joining adds the subtree's own count and one for its unclipped root, 2 + 1 = 3, to the new
  // parent and to each ancestor above it.
  EXPECT_EQ(innerControl->GetUnclippedDescendantCount(), 3);
  EXPECT_EQ(top->GetUnclippedDescendantCount(), 3);
  EXPECT_EQ(subtree->SetParent(nullptr), S_OK);
  // Leaving must subtract the same 3 at each level; anything else would leave a wrong count behind
  // in the ancestors.
  EXPECT_EQ(innerControl->GetUnclippedDescendantCount(), 0);
  EXPECT_EQ(top->GetUnclippedDescendantCount(), 0);
}

TEST_F(ControlModelTest, DescendantsAndBounds) {
  DescriptorSpec a{L"a"};
  a.layout = FixedLayout(10, 20, 30, 40);
  a.children = {MakeDescriptor({L"a1"})};
  DescriptorSpec b{L"b"};
  b.layout = FixedLayout(-5, 50, 10, 10);
  DescriptorSpec docked{L"docked"};
  docked.layout = FixedLayout(500, 500, 10, 10);
  docked.layout->dockedY = true;
  DescriptorSpec spec{L"parent"};
  spec.layout = FixedLayout(0, 0, 200, 200);
  spec.children = {MakeDescriptor(a), MakeDescriptor(b), MakeDescriptor(docked)};
  const RCPtr<LTestControl> parent = CreateControl(MakeDescriptor(spec));
  LControl::ControlArray all;
  EXPECT_EQ(parent->GetAllDescendants(all), 4);
  std::vector<std::string> names;
  for (int32_t i = 0; i < all.GetCount(); ++i) names.push_back(Narrow((*all.GetPtrAt(i))->GetName()));
  // Depth first: each control stands before its own children, and these before its next sibling.
  EXPECT_EQ(names, (std::vector<std::string>{"a", "a1", "b", "docked"}));
  // From a and b alone: x runs from -5 to 10 + 30 = 40, a width of 45, and y from 20 to 20 + 40 =
  // 60, a height of 40. The child docked on one axis is left out; its position of 500 would
  // stretch the rectangle.
  EXPECT_EQ(parent->GetChildrenBounds(), (RectT<double>{-5, 20, 45, 40}));
}

TEST_F(ControlModelTest, RemovedChildrenCloseInTheNextIdlePass) {
  const RCPtr<LRootWindow> window = MakeRootWindow();
  DescriptorSpec spec{L"root"};
  spec.layout = FixedLayout(0, 0, 300, 200);
  spec.children = {MakeDescriptor({L"a"}), MakeDescriptor({L"b"})};
  const RCPtr<LTestControl> root = InstallRoot(window, MakeDescriptor(spec));
  const RCPtr<LControl> a = root->GetChild(L"a");
  const RCPtr<LControl> b = root->GetChild(L"b");
  // A control is not its own child, and the request is refused without queueing anything.
  EXPECT_EQ(root->RemoveChild(root), E_INVALIDARG);
  EXPECT_EQ(root->RemoveChild(a), S_OK);
  EXPECT_EQ(root->RemoveChild(b), S_OK);
  // Two removals share one idle request, so the count does not grow with the length of the closing
  // queue.
  EXPECT_EQ(root->GetIdleRequestCount(), 1);
  // Still listed and found, but hidden.
  EXPECT_EQ(root->GetChild(L"a").Get(), a.Get());
  EXPECT_FALSE(a->IsShown(false));
  // Stands in for the main loop: this call runs the idle pass in which the queued children are
  // closed.
  window->ProcessKeyQueue(true);
  EXPECT_EQ(root->GetChildCount(), 0);
  EXPECT_TRUE(a->GetParent().IsNull());
  // The request is given back once the queue is empty; otherwise the control would go on asking
  // for idle passes.
  EXPECT_EQ(root->GetIdleRequestCount(), 0);
  EXPECT_EQ(root->GetClosingQueue().GetCount(), 0);
}

TEST_F(ControlModelTest, AClosingChildMakesRoomForANewOneOfItsName) {
  DescriptorSpec spec{L"parent"};
  spec.children = {MakeDescriptor({L"popup"})};
  const RCPtr<LTestControl> parent = CreateControl(MakeDescriptor(spec));
  const RCPtr<LControl> old = parent->GetChild(L"popup");
  // No idle pass runs in this test, so the old child is still listed under its name when the new
  // one arrives.
  parent->RemoveChild(old);
  // Adding a second child of the same name fails otherwise. A child that is already closing is
  // taken out at once instead, so a popup can be reopened without waiting for the idle pass.
  EXPECT_EQ(parent->AddChild(nullptr, MakeDescriptor({L"popup"})), S_OK);
  EXPECT_NE(parent->GetChild(L"popup").Get(), old.Get());
  EXPECT_TRUE(old->GetParent().IsNull());
}

}  // namespace
}  // namespace ZR::Testing
