// The control editor: loading a descriptor into the pages, what the editor tells about what it
// edits (the information line and the caption), the fonts the edited control inherits, going to
// the editors of the parent and the children, exporting and renaming the class.
#include <cstddef>
#include <typeinfo>

#include "ZRFramework/ControlBase/ApplicationDescriptor.h"
#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/ControlBase/SkinComponentSource.h"
#include "ZRFramework/ControlBase/SkinTreeLimits.h"
#include "ZRFramework/ControlBase/SubControlWalk.h"
#include "ZRFramework/Controls/AppEditDlg.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/ControlEditDlg.h"
#include "ZRFramework/Controls/DescriptorEditorSupport.h"
#include "ZRFramework/Controls/EditorPanelSupport.h"
#include "ZRFramework/Controls/FontSelectionPanel.h"
#include "ZRFramework/Controls/MainMenu.h"
#include "ZRFramework/Controls/SizeOrPositionPanel.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/Renderer/RendererServices.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"
#include "ZRFramework/Utilities/Storage/TextTemplate.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;
using StringArray = StringArrayT<wchar_t, char>;

constexpr const wchar_t *kNoRuntimeControlText = L"<No Runtime Control Being Edited>";
constexpr const wchar_t *kClassKind = L"Control Class";

// The text of a label inside a placement panel.
void SetPanelLabel(const RCPtr<LSizeOrPositionPanel> &panel, const wchar_t *labelName,
                   const String &text) {
  // A panel may be missing from the editor's skin, or its label from the panel's, so both lookups
  // are tested and a missing one leaves nothing to do.
  if (panel.IsNull()) return;
  const RCPtr<LControl> &label = panel->GetChild(labelName);
  if (!label.IsNull()) label->SetText(text);
}

// The label's own entry of that id as its text; a label without the entry keeps its text.
void SetPanelLabelFromOwnEntry(const RCPtr<LSizeOrPositionPanel> &panel, const wchar_t *labelName,
                               const wchar_t *entryId) {
  if (panel.IsNull()) return;
  const RCPtr<LControl> &label = panel->GetChild(labelName);
  if (label.IsNull()) return;
  String text;
  label->GetStringTableText(text, entryId);
  if (!text.IsEmpty()) label->SetText(text);
}

// The label of the item, and the labels of the items above it that are items themselves (the
// last one is the topmost item of the menu).
StringArray ItemNamePath(const RCPtr<LMenuItemDescriptor> &item) {
  StringArray names;
  // The names run from the picked item upwards. For item B inside A inside the Go To Child entry
  // the result is {B, A, Go To Child}, so a reader that wants to go down the tree walks it from
  // the back.
  names.AddItem(item->GetText());
  const LMenuDescriptor *parent = item->GetParent().Get();
  while (const auto *parentItem = dynamic_cast<const LMenuItemDescriptor *>(parent)) {
    names.AddItem(parentItem->GetText());
    parent = parentItem->GetParent().Get();
  }
  return names;
}

String NameOfSubControl(const RCPtr<LControlDescriptor> &descriptor) {
  // A null slot gives the empty text instead of being skipped, so a name list built with this
  // keeps one entry per slot and its indices match those of the sub-control list.
  return descriptor.IsNull() ? String() : descriptor->GetControlName();
}

// The sub-control of that name in the descriptor's skin; null.
RCPtr<LControlDescriptor> FindSubControlNamed(const RCPtr<LControlDescriptor> &descriptor,
                                              const String &name) {
  if (descriptor.IsNull() || descriptor->GetSkin().IsNull()) return nullptr;
  const RCPtr<LSkinDescriptor> &skin = descriptor->GetSkin();
  // The search covers the direct sub-controls of this one skin; a deeper descendant is reached by
  // calling this once per level, as OpenChildFromMenu does.
  const int32_t index = skin->FindSubControl(name);
  if (index < 0) return nullptr;
  return *skin->GetSubControls().GetConstPtrAt(static_cast<uint32_t>(index));
}

}  // namespace

// ==== Loading ====

ZRRESULT LControlEditDlg::LoadDescriptor(const RCPtr<LControlDescriptor> &descriptor) {
  // Fills all pages from the registered descriptor that belongs to the argument, not from the
  // argument itself. The reload after an apply passes the working copy, so the edits must have
  // been propagated to the registered descriptors before, or the pages would show the older state.
  // Both failures return before the working copy is replaced, which leaves the editor as it was.
  if (descriptor.IsNull()) return E_FAIL;
  const RCPtr<LControl> self(this);
  // Filling the pages sets many controls; while this scope holds, OnValueChange returns at once,
  // so values being loaded are not taken for user edits and do not start an apply cycle on
  // half-filled pages.
  const CEditorUpdateScope updating(mUpdating);
  const RCPtr<LControlDescriptor> registered = LControlDescriptor::FindSubControl(descriptor);
  if (registered.IsNull()) return E_FAIL;

  // A private copy, with copies of everything the pages change in place.
  const RCPtr<LControlDescriptor> working = registered->CreateSubControlDescriptor(String());
  // The strings and parameters pages work on these tables directly. Without the clones, typing
  // there would change the registered descriptor before any apply.
  if (!registered->GetStringTable().IsNull()) working->SetStringTable(registered->GetStringTable()->Clone());
  if (!registered->GetCreateParams().IsNull()) {
    working->SetCreateParams(registered->GetCreateParams()->Clone());
  }
  RCPtr<LLayoutDescriptor> layout;
  if (registered->GetLayout().IsNull()) {
    // The working copy is given a layout even where the registered descriptor has none, because
    // ShowLayout dereferences it without a test.
    layout = new LLayoutDescriptor();
  } else {
    registered->GetLayout()->CopyToNew(layout);
  }
  working->SetLayout(layout);
  RCPtr<LFontDescriptor> font;
  if (!registered->GetFontDescriptor().IsNull()) registered->GetFontDescriptor()->CreateCopy(font);
  working->SetFont(font);
  working->SetFontInheritsFromParent(registered->GetFontInheritsFromParent());
  // The Show and Rebuild methods below read the member, not the local, so it has to be set before
  // the first of them runs.
  mWorkingDescriptor = working;

  // An empty application skin name marks a control that stands at the top. It decides three things
  // further down: no siblings are offered, docking is switched off and font inheritance is shown
  // as off.
  const bool topLevel = descriptor->GetAppSkinName().IsEmpty();
  ShowInformation(working->GetControlName(), working->GetClassName());

  // The siblings a placement may refer to: those before the control in its owner's order.
  StringArray siblings;
  if (!topLevel) {
    // Despite its name, the call is used here for the descriptor it returns: the owner whose skin
    // lists this control. OnGotoMenu uses it the same way to reach the parent.
    const RCPtr<LControlDescriptor> owner = registered->CollectSkinNames();
    const String name = working->GetControlName();
    if (!owner.IsNull() && !owner->GetSkin().IsNull()) {
      const ControlDescriptorList &subControls = owner->GetSkin()->GetSubControls();
      for (int32_t i = 0; i < subControls.GetCount(); ++i) {
        const RCPtr<LControlDescriptor> &sub = *subControls.GetConstPtrAt(static_cast<uint32_t>(i));
        // With an owner order of A, B, C and B being edited, the list ends up as {A}. The
        // comparison by name also ends the list where the owner holds another object for the same
        // control.
        if (sub.Get() == registered.Get() || NameOfSubControl(sub) == name) break;
        siblings.AddItem(NameOfSubControl(sub));
      }
    }
  }
  // This must come before ShowLayout, which offers these names in the panels for the minimum and
  // maximum sizes.
  RebuildChildNames();
  RebuildGotoMenu();
  SetEditorSwitch(mButtonClipToParent, layout->clip);
  SetEditorSwitch(mButtonIsVisible, layout->visible);
  SetEditorSwitch(mButtonIsEnabled, layout->enabled);
  SetEditorSwitch(mButtonIsScaled, layout->dpiScaled);
  ShowLayout(topLevel, siblings);
  ShowFont(topLevel);
  if (!mTextBoxClassName.IsNull()) mTextBoxClassName->SetText(working->GetClassName());
  ShowClassTables();
  RefreshLookList();
  return S_OK;
}

void LControlEditDlg::RebuildChildNames() {
  // Run on each load and again after each apply, since the children page may have added, removed
  // or renamed a child. A descriptor without a skin leaves the list empty.
  mChildNames.RemoveAll();
  if (mWorkingDescriptor.IsNull() || mWorkingDescriptor->GetSkin().IsNull()) return;
  const ControlDescriptorList &subControls = mWorkingDescriptor->GetSkin()->GetSubControls();
  for (int32_t i = 0; i < subControls.GetCount(); ++i) {
    mChildNames.AddItem(NameOfSubControl(*subControls.GetConstPtrAt(static_cast<uint32_t>(i))));
  }
}

void LControlEditDlg::RebuildGotoMenu() {
  if (mMainMenu.IsNull()) return;
  const RCPtr<LMenuDescriptor> menu = mMainMenu->GetMenuDescriptor(1);
  if (menu.IsNull()) return;
  // The changes are made on a clone that is set as a whole at the end, so an early return leaves
  // the shown menu untouched.
  const RCPtr<LMenuDescriptor> clone = menu->Clone();
  const RCPtr<LMenuItemDescriptor> childItem = clone->GetItem(1);
  if (childItem.IsNull()) return;
  // The entries of the previous run go first; otherwise each apply would append the children once
  // more.
  childItem->RemoveAllItems();
  // Emptying an item lets go of the menu it is in as well.
  childItem->SetParent(ConstRCPtr<LMenuDescriptor>(clone.Get()));
  AddChildMenuItems(RCPtr<LMenuDescriptor>(childItem.Get()), mWorkingDescriptor);
  mMainMenu->SetMenuDescriptor(1, clone);
}

void LControlEditDlg::ShowLayout(bool topLevel, const StringArray &siblings) {
  // A reference into the working copy's own layout, so the docking flags cleared below change the
  // descriptor as well as what the panels show.
  LLayoutDescriptor &layout = *mWorkingDescriptor->GetLayout();
  AnchoredPosition position;
  SizePlacement size;
  LimitPlacement minimum;
  LimitPlacement maximum;

  // Axis 0 is X and axis 1 is Y. The same four locals serve both, so each axis must be shown
  // completely before the next GetPlacement overwrites them.
  layout.GetPlacement(0, position, size);
  // A top-level control is placed on the screen: it has nothing to dock to.
  if (topLevel && position.docked) {
    layout.dockedX = false;
    position.docked = false;
  }
  // Position and size may refer to siblings, whereas the size limits further down refer to the
  // control's own children; that is why the two groups of panels get different name lists.
  if (!mXPosition.IsNull()) mXPosition->SetPosition(position, siblings, topLevel);
  if (!mXSizeToControl.IsNull()) mXSizeToControl->SetSizeToControl(size, siblings, topLevel);
  layout.GetSizeLimits(0, minimum, maximum);
  if (!mXMinSizeToControl.IsNull()) mXMinSizeToControl->SetSizeLimit(minimum, mChildNames);
  // The label has the same name inside each of these panels, so it is looked up within its panel
  // and given the axis and limit this panel stands for.
  SetPanelLabel(mXMaxSizeToControl, L"labelSizeToControl", String(L"X Max Size To Control"));
  if (!mXMaxSizeToControl.IsNull()) mXMaxSizeToControl->SetSizeLimit(maximum, mChildNames);

  layout.GetPlacement(1, position, size);
  SetPanelLabelFromOwnEntry(mYPosition, L"labelPositionToControl", L"LABEL_Y_POSITION");
  if (topLevel && position.docked) {
    layout.dockedY = false;
    position.docked = false;
  }
  if (!mYPosition.IsNull()) mYPosition->SetPosition(position, siblings, topLevel);
  SetPanelLabelFromOwnEntry(mYSizeToControl, L"labelSizeToControl", L"LABEL_Y_SIZE_TO_CONTROL");
  if (!mYSizeToControl.IsNull()) mYSizeToControl->SetSizeToControl(size, siblings, topLevel);
  layout.GetSizeLimits(1, minimum, maximum);
  SetPanelLabel(mYMinSizeToControl, L"labelSizeToControl", String(L"Y Min Size To Control"));
  if (!mYMinSizeToControl.IsNull()) mYMinSizeToControl->SetSizeLimit(minimum, mChildNames);
  SetPanelLabel(mYMaxSizeToControl, L"labelSizeToControl", String(L"Y Max Size To Control"));
  if (!mYMaxSizeToControl.IsNull()) mYMaxSizeToControl->SetSizeLimit(maximum, mChildNames);
}

void LControlEditDlg::ShowFont(bool topLevel) {
  if (mFontPanel.IsNull()) return;
  RCPtr<LFontDescriptor> parentFont;
  RCPtr<LFontDescriptor> baseFont;
  GetInheritedFonts(parentFont, baseFont);
  // A descriptor without a font shows a newly created one. That font is not stored in the working
  // copy here; it gets there when ReadFontBack runs.
  RCPtr<LFontDescriptor> font = mWorkingDescriptor->GetFontDescriptor();
  if (font.IsNull()) font = LFontDescriptor::Create();
  // A top-level control has no parent to inherit from.
  const bool inherits = !topLevel && mWorkingDescriptor->GetFontInheritsFromParent();
  mFontPanel->SetFont(ConstRCPtr<LFontDescriptor>(font.Get()), ConstRCPtr<LFontDescriptor>(baseFont.Get()),
                      ConstRCPtr<LFontDescriptor>(parentFont.Get()), inherits);
  // ReadFontBack starts from this copy and takes over just the values the user changed, so it must
  // be a copy that later edits of the descriptor's font cannot reach.
  font->CreateCopy(mLoadedFont);
  // The stored flag is kept, not the one shown: a top-level control shows false even if true is
  // stored. As long as the user leaves the switch alone, ReadFontBack writes the stored flag back.
  mLoadedFontInherits = mWorkingDescriptor->GetFontInheritsFromParent();
}

void LControlEditDlg::ShowClassTables() {
  // The member and the working copy share one table, and the page edits it in place. If there is
  // none, the page gets an empty table that the descriptor does not hold yet; the next apply
  // attaches it if it has entries by then and otherwise leaves the descriptor without one.
  mCreateParams = mWorkingDescriptor->GetCreateParams();
  if (mCreateParams.IsNull()) mCreateParams = LCreateParamTable::Create(LCreateParamTable::EntryMap());
  if (!mCreateParamsPanel.IsNull()) mCreateParamsPanel->SetCreateParams(mCreateParams);
  mStringTable = mWorkingDescriptor->GetStringTable();
  if (mStringTable.IsNull()) LStringTable::Create(mStringTable, LStringTable::EntryMap());
  if (!mStringsPanel.IsNull()) mStringsPanel->SetStringTable(mStringTable);
  if (!mChildrenPropertyPanel.IsNull()) mChildrenPropertyPanel->SetChildren(mWorkingDescriptor);
}

// ==== What the editor tells ====

String LControlEditDlg::DescribeClass(const String &className) const {
  String type(kNoRuntimeControlText);
  if (!mRuntimeControl.IsNull()) {
    const LControl &control = *mRuntimeControl;
    // Because typeid is applied to a reference to the object, it names the live control's actual
    // derived class, which may differ from the skin class beside it. With no live control, class
    // MyPanel reads: MyPanel  {<No Runtime Control Being Edited>}.
    type = FromUtf8(DemangledTypeName(typeid(control)));
  }
  return className + String(L"  {") + type + String(L"}");
}

void LControlEditDlg::ShowInformation(const String &controlName, const String &className) {
  if (mInfoLabel.IsNull()) return;
  String pattern;
  // The wording comes from the label's own string table entry, so a skin can change it. The values
  // are passed in a fixed order: control name first, then the class text.
  mInfoLabel->GetStringTableText(pattern, L"LABEL");
  mInfoLabel->SetText(FormatTextTemplate(pattern, {controlName, DescribeClass(className)}));
}

ZRRESULT LControlEditDlg::SetRuntimeControl(const RCPtr<LControl> &control) {
  // Null is refused and the current live control stays. Letting go of it is the job of
  // DropRuntimeControl, which first saves the path to its ancestors. The pages are not loaded
  // here, only the information line changes.
  if (control.IsNull()) return E_FAIL;
  mRuntimeControl = control;
  const RCPtr<LControlDescriptor> &descriptor = control->GetDescriptor();
  ShowInformation(descriptor.IsNull() ? control->GetName() : descriptor->GetControlName(),
                  descriptor.IsNull() ? String() : descriptor->GetClassName());
  return S_OK;
}

ZRRESULT LControlEditDlg::SetEditorName(const String &name) {
  const RCPtr<LControl> &parent = GetParent();
  // An editor without a parent is the root of its window and renames itself; inside a parent the
  // name belongs to the parent's child list, so the change has to go through that list.
  if (parent.IsNull()) return RenameRoot(name);
  return parent->GetChildList().RenameChild(RCPtr<LControl>(this), name);
}

String LControlEditDlg::GetCaption() const {
  if (mWorkingDescriptor.IsNull()) return String();
  // ROOT stands in where the control has no application skin name or no identifier, giving for
  // example ROOT : Dialog : main.
  String caption(L"ROOT");
  const ConstRCPtr<LControlIdentifier> &identifier = mWorkingDescriptor->GetIdentifier();
  if (!mWorkingDescriptor->GetAppSkinName().IsEmpty() && !identifier.IsNull()) {
    caption = identifier->GetOwnerSkin()->ToString();
  }
  return caption + String(L" : ") + mWorkingDescriptor->GetClassName() + String(L" : ") +
         mWorkingDescriptor->GetControlName();
}

ZRRESULT LControlEditDlg::UpdateCaption(uint32_t count) {
  String caption = GetCaption();
  // The mark depends on unsaved edits, not on the count: an edit that changed no other descriptor
  // still shows (*0), and with three changed the caption starts with (*3). After ResetBaseline the
  // mark is gone.
  if (HasUnsavedEdits()) caption = String::Format(L"(*%u) ", count) + caption;
  const RCPtr<LRootWindow> &window = GetRootWindowSlot();
  if (window.IsNull()) return E_FAIL;
  // The root control's text and the window's title are set separately. Without window services the
  // text is still updated, although the call then returns E_FAIL.
  if (const RCPtr<LControl> &root = window->GetRootControl(); !root.IsNull()) root->SetText(caption);
  IWindowOSServices *services = window->GetWindowServices();
  return services == nullptr ? E_FAIL : services->SetTitle(caption);
}

// ==== Fonts ====

RCPtr<LFontDescriptor> LControlEditDlg::GetSystemFontDescriptor() {
  RCPtr<LFontDescriptor> font = LFontDescriptor::Create();
  IRendererServices *services = GetRendererServices();
  String face;
  float points = 0.0f;
  uint32_t style = 0;
  // Face, size and style are taken together or not at all. If the query fails the caller still
  // gets a font, with the values it was created with, and never null.
  if (services != nullptr && services->GetSystemFont(face, points, style) >= 0) {
    font->SetFaceName(face);
    font->SetSize(points);
    font->SetStyle(static_cast<int32_t>(style));
  }
  return font;
}

RCPtr<LFontDescriptor> LControlEditDlg::GetControlFontDescriptor(const RCPtr<LControl> &control) {
  RCPtr<LFontDescriptor> font = LFontDescriptor::Create();
  // A missing control or font yields a newly created descriptor, so callers can use the result
  // without testing for null.
  if (control.IsNull() || control->GetFont().IsNull()) return font;
  const LFont &current = *control->GetFont();
  font->SetFaceName(current.GetFaceName());
  font->SetStyle(current.GetStyle());
  font->SetSize(current.GetSize());
  return font;
}

void LControlEditDlg::ResolvePathFonts(const StringArray &path, RCPtr<LFontDescriptor> &inheritedFont,
                                       RCPtr<LFontDescriptor> &appSkinFont) {
  // The path starts with the text of the application skin, followed by control names from the
  // topmost down. Both results stay untouched if the path is empty, no application is installed or
  // no skin matches; callers test them for null and fall back to the system font.
  if (path.GetCount() < 1) return;
  const RCPtr<LApplicationDescriptor> application = GetInstalledApplicationDescriptor();
  if (application.IsNull()) return;
  const String &skinText = *path.GetConstPtrAt(0);
  const LApplicationDescriptor::AppSkins &skins = application->GetAppSkins();
  RCPtr<LAppSkin> appSkin;
  // The search runs backwards, so of two skins with the same text the later one in the list is
  // used.
  for (int32_t i = skins.GetCount() - 1; i >= 0 && appSkin.IsNull(); --i) {
    const RCPtr<LAppSkin> &candidate = *skins.GetConstPtrAt(static_cast<uint32_t>(i));
    if (!candidate.IsNull() && candidate->ToString() == skinText) appSkin = candidate;
  }
  if (appSkin.IsNull()) return;
  RCPtr<LFontDescriptor> font = GetSystemFontDescriptor();
  // An application skin without a font of its own leaves the system font.
  if (!appSkin->GetFont().IsNull()) appSkin->GetFont()->ApplyOverrides(font, ConstRCPtr<LFontDescriptor>(font.Get()));
  // Copied at this point, before the controls on the path add their fonts, so that it holds the
  // system and application skin values alone.
  font->CreateCopy(appSkinFont);
  RCPtrArray<LControlDescriptor, 1, 0> chain;
  // A path that breaks off leaves the chain as far as it was found.
  LApplicationDescriptor::FindControlDescriptorByPath(path, chain);
  for (int32_t i = 0; i < chain.GetCount(); ++i) {
    const RCPtr<LControlDescriptor> &descriptor = *chain.GetConstPtrAt(static_cast<uint32_t>(i));
    if (descriptor.IsNull() || descriptor->GetFontDescriptor().IsNull()) continue;
    // Each font is laid over the result so far. If the first control sets just a face and the
    // second just a size, the result has that face, that size and the rest from the application
    // skin.
    descriptor->GetFontDescriptor()->ApplyOverrides(font, ConstRCPtr<LFontDescriptor>(font.Get()));
  }
  inheritedFont = font;
}

void LControlEditDlg::GetInheritedFonts(RCPtr<LFontDescriptor> &parentFont,
                                        RCPtr<LFontDescriptor> &baseFont) const {
  // With a live control the parent's actual font is used, which already contains whatever it
  // inherited. Without one, the fonts have to be worked out from the descriptors along the saved
  // path.
  if (!mRuntimeControl.IsNull()) {
    baseFont = GetSystemFontDescriptor();
    const RCPtr<LControl> &parent = mRuntimeControl->GetParent();
    parentFont = parent.IsNull() ? baseFont : GetControlFontDescriptor(parent);
    return;
  }
  RCPtr<LFontDescriptor> inherited;
  RCPtr<LFontDescriptor> appSkinFont;
  ResolvePathFonts(mAncestorPath, inherited, appSkinFont);
  // A path that names no application skin inherits from the system font alone.
  if (appSkinFont.IsNull()) appSkinFont = GetSystemFontDescriptor();
  if (inherited.IsNull()) inherited = appSkinFont;
  parentFont = inherited;
  baseFont = appSkinFont;
}

RCPtr<LFontDescriptor> LControlEditDlg::GetEffectiveFont() const {
  // The live font is the one last applied. Without a live control, the working copy's font is laid
  // over the inherited one, so a font edit that was read back already counts.
  if (!mRuntimeControl.IsNull()) return GetControlFontDescriptor(mRuntimeControl);
  RCPtr<LFontDescriptor> inherited;
  RCPtr<LFontDescriptor> appSkinFont;
  ResolvePathFonts(mAncestorPath, inherited, appSkinFont);
  if (inherited.IsNull()) inherited = GetSystemFontDescriptor();
  if (mWorkingDescriptor.IsNull() || mWorkingDescriptor->GetFontDescriptor().IsNull()) return inherited;
  RCPtr<LFontDescriptor> effective;
  mWorkingDescriptor->GetFontDescriptor()->ApplyOverrides(effective,
                                                          ConstRCPtr<LFontDescriptor>(inherited.Get()));
  return effective;
}

// ==== Navigation ====

void LControlEditDlg::AddChildMenuItems(const RCPtr<LMenuDescriptor> &menu,
                                        const RCPtr<LControlDescriptor> &descriptor) {
  // An item for each path below the descriptor, as its controls are made: the copies of a
  // control skin share its sub-controls, so a tree of a few skins can have more paths than
  // memory holds. The menu stops at as many items as one creation may make controls, depth
  // first; a control left out is still reached through the editor of its parent.
  if (menu.IsNull() || descriptor.IsNull()) return;
  // What a list holds is the menu its items go into: the item of the sub-control whose list it
  // is.
  struct ItemPerPath {
    // Counts down over the whole walk, not per level. Were the limit 3, the third item would still
    // be inserted and the walk would stop right after it.
    size_t left = kMaxControlsFromOneDescriptor;
    int32_t added = -1;
    static RCPtr<LMenuDescriptor> Open() { return nullptr; }
    RCPtr<LMenuDescriptor> Start(const RCPtr<LMenuDescriptor> &into,
                                 const RCPtr<LControlDescriptor> &) const {
      // The index comes from the Visit just before, which inserted the item for this sub-control.
      // Another insertion in between would make the children land under the wrong item.
      return RCPtr<LMenuDescriptor>(into->GetItem(added).Get());
    }
    SubControlStep Visit(RCPtr<LMenuDescriptor> &into, const RCPtr<LControlDescriptor> &sub) {
      if (into.IsNull()) return SubControlStep::kPast;
      // Each item carries the same notification id, so OnGotoMenu cannot tell the child from the
      // id; OpenChildFromMenu recovers it from the labels of the item and its parents.
      added = into->InsertItem(into->GetItemCount(), NameOfSubControl(sub),
                               String(kNidMenuGotoChild), true, false);
      if (added < 0) return SubControlStep::kPast;
      if (--left == 0) return SubControlStep::kStop;
      return sub.IsNull() || sub->GetSkin().IsNull() ? SubControlStep::kPast
                                                      : SubControlStep::kBelow;
    }
    static SubControlStep Add(RCPtr<LMenuDescriptor> &, const RCPtr<LMenuDescriptor> &) {
      return SubControlStep::kPast;
    }
  };
  using MenuWalk = SubControlWalkT<RCPtr<LMenuDescriptor>>;
  ItemPerPath visitor;
  MenuWalk(MenuWalk::Lists::kEachPath).Below(*descriptor, visitor, menu);
}

void LControlEditDlg::BuildControlPath(const RCPtr<LControl> &control, StringArray &path) {
  path.RemoveAll();
  // The path holds the ancestors only, not the control itself. For control C in P in the topmost R
  // the loop builds {P}, then {R, P}, and the skin text put in front makes {skin, R, P}. A topmost
  // control gives {skin}.
  if (control.IsNull()) return;
  RCPtr<LControl> topmost = control;
  while (!topmost->GetParent().IsNull()) {
    topmost = topmost->GetParent();
    path.InsertItem(0, topmost->GetName());
  }
  const RCPtr<LControlDescriptor> &descriptor = topmost->GetDescriptor();
  const RCPtr<LAppSkin> appSkin = descriptor.IsNull() ? nullptr : descriptor->GetSkinDescriptor();
  // A topmost control of no application skin still gets its place: the empty text.
  path.InsertItem(0, appSkin.IsNull() ? String() : appSkin->ToString());
}

RCPtr<LControlEditDlg> LControlEditDlg::OpenChildEditor(const String &childName) {
  // The live child is preferred, as its editor can then re-skin it. If the live control has no
  // such child, its path is saved and the child is looked up in the edited descriptor instead.
  if (!mRuntimeControl.IsNull()) {
    const RCPtr<LControl> &child = mRuntimeControl->GetChild(childName);
    if (!child.IsNull()) return OpenForControl(child);
    BuildControlPath(mRuntimeControl, mAncestorPath);
  }
  const RCPtr<LControlDescriptor> sub = FindSubControlNamed(mWorkingDescriptor, childName);
  if (sub.IsNull()) return nullptr;
  StringArray names(mAncestorPath);
  // The edited control becomes the last ancestor of its child: {skin, R, P} and control C give
  // {skin, R, P, C}.
  names.AddItem(NameOfSubControl(mWorkingDescriptor));
  return OpenForDescriptor(sub, names);
}

ZRRESULT LControlEditDlg::RequestChildEditor(const String &childName) {
  return OpenChildEditor(childName).IsNull() ? E_FAIL : S_OK;
}

RCPtr<LControlEditDlg> LControlEditDlg::OpenChildFromMenu(const RCPtr<LMenuItemDescriptor> &item) {
  if (item.IsNull()) return nullptr;
  StringArray names = ItemNamePath(item);
  // The topmost item is the Go To Child entry itself.
  names.RemoveItems(static_cast<uint32_t>(names.GetCount() - 1), 1);
  if (names.GetCount() == 0) return nullptr;
  // The names are followed through the live controls first, from the back of the list. One missing
  // level ends the attempt, and the whole way is then walked again through the descriptors.
  if (!mRuntimeControl.IsNull()) {
    RCPtr<LControl> control = mRuntimeControl;
    for (int32_t i = names.GetCount() - 1; i >= 0 && !control.IsNull(); --i) {
      control = control->GetChild(*names.GetConstPtrAt(static_cast<uint32_t>(i)));
    }
    if (!control.IsNull()) return OpenForControl(control);
    BuildControlPath(mRuntimeControl, mAncestorPath);
  }
  RCPtr<LControlDescriptor> descriptor = mWorkingDescriptor;
  StringArray path(mAncestorPath);
  path.AddItem(NameOfSubControl(descriptor));
  for (int32_t i = names.GetCount() - 1; i >= 0; --i) {
    const String &name = *names.GetConstPtrAt(static_cast<uint32_t>(i));
    descriptor = FindSubControlNamed(descriptor, name);
    // A menu can name a child that no longer exists in the descriptor; nothing opens then.
    if (descriptor.IsNull()) return nullptr;
    path.AddItem(name);
  }
  // The path ends with the descendant's parent.
  path.RemoveItems(static_cast<uint32_t>(path.GetCount() - 1), 1);
  return OpenForDescriptor(descriptor, path);
}

NHRESULT LControlEditDlg::OnGotoMenu(const NotificationDistributorRCPtr &,
                                     const ConstNotificationRCPtr &notification) {
  const auto *activation = dynamic_cast<const LMenuActivationParam *>(notification->GetPayload().Get());
  if (activation == nullptr || activation->GetMenu().IsNull()) return 1;
  const RCPtr<LMenuItemDescriptor> item = activation->GetMenu()->GetItem(activation->GetIndex());
  if (item.IsNull()) return 1;
  const RCPtr<LControl> self(this);
  const String &command = item->GetNotificationId();
  if (command == String(kNidMenuGotoChild)) {
    OpenChildFromMenu(item);
  } else if (command == String(kNidMenuGotoParent)) {
    // The parent is looked for in three steps: the live parent, then the owner of the descriptor,
    // and for a control of no application skin the application editor, which stands above the
    // topmost controls.
    if (!mRuntimeControl.IsNull() && !mRuntimeControl->GetParent().IsNull()) {
      OpenForControl(mRuntimeControl->GetParent());
    } else if (!mWorkingDescriptor.IsNull() && !mWorkingDescriptor->GetAppSkinName().IsEmpty()) {
      // Without a path there is no parent to name (a live control dropped before its path
      // was known): nothing opens.
      if (mAncestorPath.GetCount() == 0) return 1;
      StringArray path(mAncestorPath);
      // In {skin, R, P} the last entry is the parent itself. Its editor needs the parent's own
      // ancestors, {skin, R}.
      path.RemoveItems(static_cast<uint32_t>(path.GetCount() - 1), 1);
      const RCPtr<LControlDescriptor> owner = mWorkingDescriptor->CollectSkinNames();
      if (!owner.IsNull()) OpenForDescriptor(owner, path);
    } else {
      LAppEditDlg::Open();
    }
  }
  return 1;
}

NHRESULT LControlEditDlg::OnExportMenu(const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &) {
  // The result can be ignored here because ExportEdits or the application editor tells the user
  // about a failure.
  ExportEdits();
  return 1;
}

// ==== Renaming the class ====

void LControlEditDlg::RenameClass() {
  if (mWorkingDescriptor.IsNull() || mTextBoxClassName.IsNull()) return;
  // Kept by value, as it is needed after the dialog both to detect a change made meanwhile and to
  // name the class to replace.
  const String oldName = mTextBoxClassName->GetText();
  StringArray classNames;
  LControlDescriptor::GetAll(classNames);
  String newName;
  if (!AskNewComponentName(String(kClassKind), oldName, classNames, newName)) return;
  // The dialog's loop runs the other editors: the class may have been renamed there meanwhile.
  if (mWorkingDescriptor.IsNull() || !(mWorkingDescriptor->GetClassName() == oldName)) {
    ReportChangedMeanwhile(
        String(L"The class \"") + oldName + String(L"\" changed in another editor while the dialog was open."),
        L"Rename Class");
    return;
  }
  // Every descriptor of the class takes the new name, this editor's copies too.
  LControlDescriptor::ReplaceSkinNameInDescriptors(oldName, newName, ControlDescriptorExclusions());
  mTextBoxClassName->SetText(newName);
  // The reload fetches the renamed descriptor and refreshes the pages before the export. The
  // export's result is not used, so the new name stays in the descriptors even if writing fails.
  LoadDescriptor(mWorkingDescriptor);
  ExportEdits();
}

}  // namespace ZR
