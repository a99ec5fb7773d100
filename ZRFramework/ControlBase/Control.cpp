// The control's data model: creation from a descriptor, the application of descriptors (at
// creation and when the skin changes), create parameters, attaching and closing, release, and
// the child list with its orders. Every error raised under this file's name is raised here.
#include "ZRFramework/ControlBase/Control.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/ApplicationDescriptor.h"
#include "ZRFramework/ControlBase/ControlBaseServices.h"
#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/ControlBase/SkinTreeLimits.h"
#include "ZRFramework/ControlBase/WindowPainting.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/Notification/NotificationNames.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/Renderer/RendererServices.h"
#include "ZRFramework/System/DebugOutput.h"
#include "ZRFramework/Utilities/Storage/NumberText.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

// The line numbers that the child list's error texts carry: part of the texts that callers and
// logs compare.
constexpr int kGetAtIndexLine = 3444;
constexpr int kGetAtOrderLine = 3464;
constexpr int kGetConstAtIndexLine = 3472;
constexpr int kGetConstAtOrderLine = 3492;
constexpr int kPerformEditLine = 608;

constexpr float kBaseFontPoints = 9.0f;
constexpr uint32_t kSecondLanguage = kStringTableEnglish;

// The innermost creation scope open on this thread; each names the one it is part of.
thread_local LControl::CreationScope *tInnermostCreation = nullptr;

// The topmost ancestor of the control, the control itself without a parent.
const LControl *TopOf(const LControl &control) {
  const LControl *top = &control;
  while (!top->GetParent().IsNull()) top = top->GetParent().Get();
  return top;
}

// The name comparisons of the child lists' indexes on this thread.
thread_local uint64_t tChildNameComparisons = 0;

// The entries of child lists and their orders read on this thread to find children's positions.
thread_local uint64_t tChildPositionReads = 0;

// The sub-control entries that creations read on this thread, to make them.
thread_local uint64_t tCreationEntriesRead = 0;

// A create parameter's boolean: its text, lower-cased and trimmed, is "true".
bool ParamIsTrue(const String &value) { return value.Trim().ToLower() == String(L"true"); }

bool FindBoolParam(const RCPtr<LControlDescriptor> &descriptor, const wchar_t *id, bool &value) {
  if (descriptor.IsNull() || descriptor->GetCreateParams().IsNull()) return false;
  String text;
  if (!descriptor->GetCreateParams()->FindParam(id, text)) return false;
  value = ParamIsTrue(text);
  return true;
}

bool IsClippedLayout(const LControl &control) {
  return control.GetLayout().IsNull() || control.GetLayout()->clip;
}

// Adds delta to the unclipped-descendant counts of the control and its ancestors.
void AdjustUnclippedCounts(LControl *control, int32_t delta) {
  if (delta == 0) return;
  if (delta > 0) {
    for (int32_t i = 0; i < delta; ++i) control->IncrementAncestorCounter();
  } else {
    for (int32_t i = 0; i < -delta; ++i) control->DecrementAncestorCounter();
  }
}

int32_t DockedAxisCount(const LControl &control) {
  if (control.GetLayout().IsNull()) return 0;
  return (control.GetLayout()->dockedX ? 1 : 0) + (control.GetLayout()->dockedY ? 1 : 0);
}

int32_t TabStopOf(const LControl &control) {
  return control.GetLayout().IsNull() ? 0 : control.GetLayout()->tabStop;
}

int32_t ZOrderOf(const LControl &control) {
  return control.GetLayout().IsNull() ? 0 : control.GetLayout()->zOrder;
}

// The face, size and style of the skin's font: the desktop's face and style at 9 points scaled
// to the window's DPI, then what the application skin's font descriptor says.
RCPtr<LFont> SkinBaseFont(const LControl &rootControl, LRootWindow *rootWindow) {
  String face;
  float points = 0.0f;
  uint32_t style = 0;
  if (IRendererServices *services = GetRendererServices()) {
    services->GetSystemFont(face, points, style);
  }
  float size = kBaseFontPoints;
  if (rootWindow != nullptr) size *= rootWindow->GetScaleFactor();
  int32_t fontStyle = static_cast<int32_t>(style);
  const RCPtr<LControlDescriptor> &descriptor = rootControl.GetDescriptor();
  const RCPtr<LAppSkin> appSkin = descriptor.IsNull() ? nullptr : descriptor->GetSkinDescriptor();
  if (!appSkin.IsNull() && !appSkin->GetFont().IsNull()) {
    const LFontDescriptor &font = *appSkin->GetFont();
    if (!font.GetFaceName().IsEmpty()) face = font.GetFaceName();
    if (font.GetSize() >= 1.0f) size = font.IsSizeRelative() ? font.GetSize() * size : font.GetSize();
    if (font.GetStyle() != -1) fontStyle = font.GetStyle();
  }
  return LFont::GetFont(face, size, fontStyle);
}

bool SameFont(const LFont *a, const String &family, float size, int32_t style) {
  return a != nullptr && a->GetSize() == size && a->GetStyle() == style &&
         a->GetFaceName() == family;
}

bool SamePlacementName(int32_t kind, bool isSize, const String &a, const String &b) {
  if (isSize && kind == kSizeSelf) return a.Compare(b, false) == 0;
  return a == b;
}

bool SamePosition(const AnchoredPosition &a, const AnchoredPosition &b) {
  return a.anchor == b.anchor && a.placement.kind == b.placement.kind &&
         SamePlacementName(a.placement.kind, false, a.placement.name, b.placement.name) &&
         a.placement.relativeOffset == b.placement.relativeOffset &&
         a.placement.absoluteOffset == b.placement.absoluteOffset && a.docked == b.docked;
}

bool SameSize(const SizePlacement &a, const SizePlacement &b) {
  return a.kind == b.kind && SamePlacementName(a.kind, true, a.name, b.name) &&
         a.relativeOffset == b.relativeOffset && a.absoluteOffset == b.absoluteOffset;
}

// A window of a size of its own was weighed when its tree was loaded; one whose size its
// content sets is weighed at the size its layout gave it, once it has one, and refused (let go
// of as a window lets go of its root control) when it paints past the bound. It is weighed as
// its descriptors place it, at 96 DPI, where its layout would give it its size divided by the
// window's scale.
void RefuseLaidOutPaintingPastTheBound(LControl &window, const LControlDescriptor &descriptor) {
  const SWindowExtent largest = LargestWindowSize(descriptor);
  const double scale = window.GetScaleFactor() > 0.0f ? window.GetScaleFactor() : 1.0;
  const RectT<double> &rect = window.GetRect();
  const auto side = [scale](double length) {
    return RoundToInt32(std::min(length / scale, static_cast<double>(kLargestWindowSide)));
  };
  const SizeT<int32_t> size{side(rect.width), side(rect.height)};
  if (largest.exact || size.width < 1 || size.height < 1) return;
  if (!PaintsPastTheBound(descriptor, size)) return;
  window.Close();
  ZR_RAISE(Runtime, DescribePaintingPastTheBound(descriptor, size), "ZR::LControl::Create");
}

}  // namespace

// ==== Construction and creation ====

LControl::LControl(const RCPtr<LControl> &parent, const String &name)
    : mName(name), mConditionsParam(new LConditionsParam()), mChildren(*this) {
  if (!parent.IsNull()) SetParent(parent);
}

LControl::~LControl() = default;

String LControl::NameOf(const RCPtr<LControlDescriptor> &descriptor) {
  return descriptor.IsNull() ? String() : descriptor->GetControlName();
}

LControl::CreationScope::CreationScope(const RCPtr<LControlDescriptor> &descriptor,
                                       const RCPtr<LControl> &parent)
    : mOuter(tInnermostCreation),
      mTop(parent.IsNull() ? nullptr : CountedTopOf(*parent)),
      mHasParent(!parent.IsNull()) {
  if (!descriptor.IsNull()) {
    SetAside(descriptor, mTop == nullptr ? 0 : mTop->mBranchControls,
             mTop == nullptr ? 0 : mTop->mBranchWeight);
  }
  tInnermostCreation = this;
}

LControl::CreationScope::CreationScope(const RCPtr<LControlDescriptor> &descriptor,
                                       const LControl &control)
    : mOuter(tInnermostCreation), mTop(CountedTopOf(control)) {
  // The control's children go; the descriptor's come in their place, and the control itself,
  // which the descriptor counts too, is there already.
  SetAside(descriptor, mTop->mBranchControls - control.mBranchControls,
           mTop->mBranchWeight - control.mBranchWeight);
  tInnermostCreation = this;
  Made(control);
}

LControl::CreationScope::~CreationScope() { tInnermostCreation = mOuter; }

const LControl *LControl::CreationScope::CountedTopOf(const LControl &control) {
  const LControl *top = TopOf(control);
  for (const CreationScope *open = tInnermostCreation; open != nullptr; open = open->mOuter) {
    if (open->mStray == top) return open->mTop;
  }
  return top;
}

void LControl::CreationScope::SetAside(const RCPtr<LControlDescriptor> &descriptor,
                                       size_t presentControls, size_t presentWeight) {
  const LControlDescriptor::CreationCost &cost = descriptor->GetCreationCost();
  const size_t controls = std::min(kMaxControlsFromOneDescriptor + 1, cost.controls);
  const size_t weight = std::min(kMaxCreationWeight + 1, cost.weight);
  // A child that its parent's creation makes at once was counted with it: it takes what was set
  // aside for it. A child made on demand was not, also when its parent's creation or
  // re-application makes it: what was set aside there is for the others.
  size_t taken = 0;
  size_t weightTaken = 0;
  const bool madeWithItsParent =
      mTop != nullptr && mOuter != nullptr && mOuter->mTop == mTop && !IsDeferredCreate(descriptor);
  if (madeWithItsParent) {
    taken = std::min(controls, mOuter->mLeft);
    weightTaken = std::min(weight, mOuter->mWeightLeft);
  } else {
    // The fonts of a child made with its parent are among those its parent's creation asked for.
    RefuseFontsPastTheBound(*descriptor, mTop == nullptr);
  }
  if (controls > taken || weight > weightTaken) {
    // What is under the top-level control when every creation open there is done: the
    // controls in its tree, those the open creations are still to make, and those of the trees
    // they made that no list took, which go only when those creations end.
    size_t plannedControls = presentControls + controls - taken;
    size_t plannedWeight = presentWeight + weight - weightTaken;
    if (mTop != nullptr) {
      for (const CreationScope *open = mOuter; open != nullptr; open = open->mOuter) {
        if (open->mTop != mTop) continue;
        plannedControls += open->mLeft;
        plannedWeight += open->mWeightLeft;
        if (open->mStray != nullptr) {
          plannedControls += open->mStray->mBranchControls;
          plannedWeight += open->mStray->mBranchWeight;
        }
      }
    }
    const std::string named =
        "the descriptor of " + ToUtf8(descriptor->GetClassName()) + " \"" +
        ToUtf8(descriptor->GetControlName()) + "\" makes ";
    if (plannedControls > kMaxControlsFromOneDescriptor) {
      ZR_RAISE(Runtime,
               named + "more than " + std::to_string(kMaxControlsFromOneDescriptor) + " controls" +
                   (controls > kMaxControlsFromOneDescriptor
                        ? ""
                        : " with those under its top-level control"),
               "ZR::LControl::Create");
    }
    if (plannedWeight > kMaxCreationWeight) {
      ZR_RAISE(Runtime,
               named + "controls weighing more than " + std::to_string(kMaxCreationWeight) +
                   (weight > kMaxCreationWeight ? "" : " with those under its top-level control"),
               "ZR::LControl::Create");
    }
  }
  if (taken > 0) mOuter->mLeft -= taken;
  if (weightTaken > 0) mOuter->mWeightLeft -= weightTaken;
  mLeft = controls;
  mWeightLeft = weight;
  mOwnWeight = descriptor->GetOwnWeight();
}

void LControl::CreationScope::RefuseFontsPastTheBound(const LControlDescriptor &descriptor, bool topLevel) {
  static_assert(kMaxSkinTreeFonts < LControlDescriptor::kCreationFontsCap);
  std::vector<LControlDescriptor::FontRequest> fonts = descriptor.GetCreationFonts();
  if (fonts.size() <= kMaxSkinTreeFonts) return;
  if (topLevel) {
    // A top-level control's parent font is the skin's base font: a font asked for from either
    // is the same font.
    for (LControlDescriptor::FontRequest &font : fonts) font.fromSkinFont = false;
    std::sort(fonts.begin(), fonts.end());
    fonts.erase(std::unique(fonts.begin(), fonts.end()), fonts.end());
    if (fonts.size() <= kMaxSkinTreeFonts) return;
  }
  ZR_RAISE(Runtime,
           "the descriptor of " + ToUtf8(descriptor.GetClassName()) + " \"" + ToUtf8(descriptor.GetControlName()) +
               "\" makes controls asking for more than " + std::to_string(kMaxSkinTreeFonts) + " fonts",
           "ZR::LControl::Create");
}

void LControl::CreationScope::Made(const LControl &control) {
  if (mTop == nullptr) {
    mTop = TopOf(control);
  } else if (mHasParent && control.mParent.IsNull()) {
    mStray = &control;
  }
  if (mLeft > 0) --mLeft;
  mWeightLeft -= std::min(mWeightLeft, mOwnWeight);
}

size_t LControl::CreationScope::CountControls(const LControlDescriptor &descriptor) {
  return std::min(kMaxControlsFromOneDescriptor + 1, descriptor.GetCreationCost().controls);
}

void LControl::RunCreationSteps(const RCPtr<LControl> &control,
                                const RCPtr<LControlDescriptor> &descriptor,
                                const RCPtr<LRootWindow> &rootWindow) {
  control->mRootWindow = rootWindow;
  control->SetStringTableFromDescriptor(descriptor);
  control->ApplyDescriptor(descriptor);
  control->CreateChildren(descriptor);
  control->Initialize();
  control->PostInitialize();
  control->mCreated = true;
  if (control->mParent.IsNull()) RefuseLaidOutPaintingPastTheBound(*control, *descriptor);
}

void LControl::SetStringTableFromDescriptor(const RCPtr<LControlDescriptor> &descriptor) {
  if (descriptor.IsNull() || descriptor->GetStringTable().IsNull()) return;
  const LStringTable &source = *descriptor->GetStringTable();
  mStringTable = new LStringTable(source);
  mStringTable->SetCurrentLanguage(source.GetCurrentLanguage());
  mStringTable->SetSecondLanguage(kSecondLanguage);
}

ZRRESULT LControl::ApplyDescriptor(const RCPtr<LControlDescriptor> &descriptor) {
  if (descriptor.IsNull()) return E_INVALIDARG;
  const bool reapply = mCreated;
  // A created control makes the children the descriptor names anew, in place of its own.
  std::optional<CreationScope> creation;
  if (reapply) creation.emplace(descriptor, *this);
  bool oldVisible = true;
  bool oldEnabled = true;
  if (reapply && !mLayout.IsNull()) {
    oldVisible = mLayout->visible;
    oldEnabled = mLayout->enabled;
    SetClipToParent(true);
  }

  mDescriptor = descriptor;
  const size_t ownWeight = descriptor->GetOwnWeight();
  if (ownWeight != mOwnWeight) {
    for (LControl *control = this; control != nullptr; control = control->mParent.Get()) {
      control->mBranchWeight = control->mBranchWeight - mOwnWeight + ownWeight;
    }
    mOwnWeight = ownWeight;
  }
  if (descriptor->GetLayout().IsNull()) {
    mLayout = new LLayoutDescriptor();
  } else {
    descriptor->GetLayout()->CopyToNew(mLayout);
  }
  const LLayoutDescriptor &layout = *mLayout;
  const auto outerKind = [](int32_t kind) { return kind == 0 || kind == 1; };
  mParentDependent = outerKind(layout.positionX.kind) || outerKind(layout.positionY.kind) ||
                     outerKind(layout.sizeX.kind) || outerKind(layout.sizeY.kind);
  mContentDependent = layout.minSizeX.kind != kLimitNone || layout.minSizeY.kind != kLimitNone ||
                      layout.maxSizeX.kind != kLimitNone || layout.maxSizeY.kind != kLimitNone;

  if (HasOwnRootWindow()) {
    mLayout->visible = true;
    oldVisible = true;
    if (reapply) {
      const RectT<int32_t> client = mRootWindow->GetClientScreenRect();
      RectT<int32_t> offered{client.x, client.y, RoundToInt32(mRect.width),
                             RoundToInt32(mRect.height)};
      if (GetInitialWindowRect(offered) == 1) mRootWindow->SetWindowRect(offered);
      AnchoredPosition x;
      AnchoredPosition y;
      SizePlacement width;
      SizePlacement height;
      mLayout->GetPlacement(0, x, width);
      mLayout->GetPlacement(1, y, height);
      x.placement.relativeOffset = 0.0f;
      x.placement.absoluteOffset = client.x;
      y.placement.relativeOffset = 0.0f;
      y.placement.absoluteOffset = client.y;
      width.relativeOffset = 0.0f;
      width.absoluteOffset = mRect.width;
      height.relativeOffset = 0.0f;
      height.absoluteOffset = mRect.height;
      SetPlacements(x, width, y, height);
    }
  }

  if (reapply) {
    const bool newVisible = mLayout->visible;
    if (newVisible != oldVisible) {
      mLayout->visible = oldVisible;
      SetVisible(newVisible);
    }
    const bool newEnabled = mLayout->enabled;
    if (newEnabled != oldEnabled) {
      mLayout->enabled = oldEnabled;
      SetEnabled(newEnabled);
    }
    bool notFocusable = false;
    if (!FindBoolParam(descriptor, L"NOT_FOCUSABLE", notFocusable)) {
      notFocusable = mLayout->tabStop < 0;
    }
    SetNotFocusable(notFocusable);
  }

  // Looks, built for the text overflow the descriptor's font asks for.
  const RCPtr<LFontDescriptor> &font = descriptor->GetFontDescriptor();
  for (int32_t axis = 0; axis < 2; ++axis) {
    const int32_t overflow =
        font.IsNull() ? LFontDescriptor::kOverflowClip
                      : (axis == 0 ? font->GetXOverflow() : font->GetYOverflow());
    mOverflow[axis] = overflow < 0 ? LFontDescriptor::kOverflowClip : overflow;
  }
  // The new looks take over the weights of the old ones by index, so that a control shows the
  // state it is in (a pressed button, the selected item) in the new skin at once. A control
  // draws itself and its children only through a look that is on: a tree whose weights were all
  // 0 would draw nothing and take no click until each control chose a look again.
  std::vector<float> previousWeights;
  if (reapply) previousWeights.swap(mLookWeights);
  mLooks.RemoveAll();
  mLookWeights.clear();
  const RCPtr<LSkinDescriptor> &skin = descriptor->GetSkin();
  if (!skin.IsNull() && !skin->GetLookList().IsNull()) {
    const LookList &looks = *skin->GetLookList();
    for (int32_t i = 0; i < looks.GetCount(); ++i) {
      const RCPtr<LLookDescriptor> &entry = *looks.GetConstPtrAt(static_cast<uint32_t>(i));
      AddLook(entry.IsNull() ? RCPtr<LLook>()
                             : LLook::Create(entry, mOverflow[0] == LFontDescriptor::kOverflowWrap));
    }
  }
  std::copy_n(previousWeights.begin(), std::min(previousWeights.size(), mLookWeights.size()),
              mLookWeights.begin());

  mFontInheritsFromParent = descriptor->GetFontInheritsFromParent();
  mSizeIsRelative = !font.IsNull() && font->IsSizeRelative();
  if (font.IsNull()) {
    SetFontFromDescription(String(), 0.0f, -1, false);
  } else {
    SetFontFromDescription(font->GetFaceName(), font->GetSize(), font->GetStyle(),
                           font->IsSizeRelative());
  }

  if (!reapply) {
    if (!mStringTable.IsNull()) {
      String label;
      mStringTable->GetString(L"LABEL", label);
      ApplyText(label, false);
    }
  } else {
    // Every new look must receive the text, so the stored one is made to differ first.
    const String text = mText;
    mText = mText + String(L"~");
    ApplyText(text, false);
  }

  if (!mLayout->clip && !mParent.IsNull()) mParent->IncrementAncestorCounter();

  // The children leave the list; on re-application the ones the new descriptor names come back.
  ControlArray previous(mChildren.GetChildren());
  RCPtr<LControl> focusedChild;
  if (mContainsFocus) focusedChild = GetFocusedChild();
  mChildren.RemoveAll();
  if (mContainsFocus) {
    SetFocus(true);
    // The branch that held the focus is out of the tree now; its flags must not come back with
    // a child that joins again.
    if (!focusedChild.IsNull()) focusedChild->DropBranchFocusFlags();
  }

  mRect = RectT<double>();
  UpdateLayout();

  if (!reapply) {
    SetLook(0);
    mConditionsParam->Set(mConditionsParam->GetConditions(), GetConditions(), mPressPoint);
    return S_OK;
  }
  // A skin with fewer looks may have taken the active one away: look 0 is shown instead, as
  // after the first application.
  if (GetLookCount() > 0 && GetActiveLookIndex() < 0) SetLook(0);

  const bool wasRelaying = mRelayingChildren;
  mRelayingChildren = true;
  std::vector<bool> takenBack(static_cast<size_t>(previous.GetCount()), false);
  // The children not taken back join again behind the new ones, also when making a new child
  // fails half-way (a child made on demand past the bound of controls): none is lost, and the
  // layout relays the children again.
  const auto takeBackTheRest = [&] {
    for (int32_t j = 0; j < previous.GetCount(); ++j) {
      if (takenBack[static_cast<size_t>(j)]) continue;
      takenBack[static_cast<size_t>(j)] = true;
      AddChild(*previous.GetConstPtrAt(static_cast<uint32_t>(j)), nullptr);
    }
    previous.RemoveAll();
    mRelayingChildren = wasRelaying;
  };
  try {
    if (!skin.IsNull()) {
      // The children that left, by name, each until a sub-control of its name takes it back: a
      // control may have thousands, which a search of the list for each sub-control went through
      // in time growing with the square of their number when their order had changed.
      std::map<String, int32_t, ChildControlList::NameLess> leaving;
      for (int32_t j = 0; j < previous.GetCount(); ++j) {
        leaving.emplace((*previous.GetConstPtrAt(static_cast<uint32_t>(j)))->mName, j);
      }
      const ControlDescriptorList &subControls = skin->GetSubControls();
      for (int32_t i = 0; i < subControls.GetCount(); ++i) {
        const RCPtr<LControlDescriptor> &sub = *subControls.GetConstPtrAt(static_cast<uint32_t>(i));
        RCPtr<LControl> match;
        const String name = NameOf(sub);
        const auto found = leaving.find(name);
        if (found != leaving.end()) {
          match = *previous.GetConstPtrAt(static_cast<uint32_t>(found->second));
          takenBack[static_cast<size_t>(found->second)] = true;
          leaving.erase(found);
        } else if (!mChildren.Find(name).IsNull()) {
          // A child holds the name already: the list would refuse a control made from it.
          continue;
        }
        AddChild(match, sub);
      }
    }
  } catch (...) {
    takeBackTheRest();
    throw;
  }
  takeBackTheRest();
  if (mChildren.GetCount() > 0) UpdateLayout();
  UpdateConditions();

  PostInitialize();
  mChildren.IncrementChangeCount();
  if (HasOwnRootWindow()) {
    AnchoredPosition position;
    position.placement.kind = kPositionClient;
    SizePlacement fill;
    fill.kind = kSizeClient;
    fill.relativeOffset = 1.0f;
    SetPlacements(position, fill, position, fill);
    UpdateLayout();
    Invalidate({0, 0, mRect.width, mRect.height}, mLayout->clip);
  }
  return S_OK;
}

void LControl::DropBranchFocusFlags() {
  if (!mHasFocus && !mContainsFocus) return;
  for (int32_t i = mChildren.GetCount() - 1; i >= 0; --i) {
    mChildren.GetAt(static_cast<uint32_t>(i), kOrderInsertion)->DropBranchFocusFlags();
  }
  mHasFocus = false;
  mContainsFocus = false;
  UpdateConditions();
}

ZRRESULT LControl::SetFontFromDescription(const String &family, float size, int32_t style,
                                          bool relative) {
  RCPtr<LFont> base;
  if (mFontInheritsFromParent && !mParent.IsNull()) base = mParent->mFont;
  LRootWindow *rootWindow = FindRootWindow();
  if (base.IsNull()) {
    RCPtr<LControl> root;
    GetRootControl(root);
    base = SkinBaseFont(*root, rootWindow);
  }
  const bool familyInherited = family.IsEmpty();
  const String face = familyInherited ? base->GetFaceName() : family;
  const bool sizeRelative = size <= 0.0f || relative;
  float factor = 1.0f;
  float points = size;
  if (sizeRelative) {
    factor = relative && size > 0.0f ? size : 1.0f;
    points = factor * base->GetSize();
  } else if (rootWindow != nullptr) {
    // The base font is scaled already; an absolute size is scaled here.
    points = size * rootWindow->GetScaleFactor();
  }
  const bool styleInherited = style == -1;
  const int32_t fontStyle = styleInherited ? base->GetStyle() : style;
  RCPtr<LFont> font = SameFont(mFont.Get(), face, points, fontStyle)
                          ? mFont
                          : LFont::GetFont(face, points, fontStyle);
  const ZRRESULT result = SetFont(font);
  if (result >= 0) {
    mFamilyInherited = familyInherited;
    mStyleInherited = styleInherited;
    mSizeRelative = sizeRelative;
    mSizeIsRelative = relative;
    mRelativeSizeFactor = factor;
  }
  return result;
}

ZRRESULT LControl::SetPlacements(const AnchoredPosition &xPosition, const SizePlacement &xSize,
                                 const AnchoredPosition &yPosition, const SizePlacement &ySize) {
  const float scale = GetScaleFactor();
  AnchoredPosition positions[2] = {xPosition, yPosition};
  SizePlacement sizes[2] = {xSize, ySize};
  if (scale != 1.0f) {
    for (int32_t axis = 0; axis < 2; ++axis) {
      positions[axis].placement.absoluteOffset /= scale;
      sizes[axis].absoluteOffset /= scale;
    }
  }
  if ((positions[0].docked != mLayout->dockedX || positions[1].docked != mLayout->dockedY) &&
      !mParent.IsNull()) {
    mParent->mChildren.IncrementChangeCount();
  }
  for (int32_t axis = 0; axis < 2; ++axis) mLayout->SetPlacement(axis, positions[axis], sizes[axis]);
  UpdateLayout();
  const AnchoredPosition asked[2] = {xPosition, yPosition};
  const SizePlacement askedSizes[2] = {xSize, ySize};
  for (int32_t axis = 0; axis < 2; ++axis) {
    AnchoredPosition position;
    SizePlacement size;
    GetPositionPlacement(axis, position, size);
    if (!SamePosition(position, asked[axis]) || !SameSize(size, askedSizes[axis])) return 1;
  }
  return S_OK;
}

ZRRESULT LControl::ApplyCreateParams() {
  const RCPtr<LCreateParamTable> params =
      mDescriptor.IsNull() ? nullptr : mDescriptor->GetCreateParams();
  const bool negativeTabStop = !mLayout.IsNull() && mLayout->tabStop < 0;
  if (params.IsNull()) {
    SetNotFocusable(negativeTabStop);
    return S_OK;
  }
  String text;
  if (params->FindParam(L"INITIAL_VALUE", text)) SetValue(ParseDoubleNumber(text));
  bool flag = false;
  SetNotFocusable(FindBoolParam(mDescriptor, L"NOT_FOCUSABLE", flag) ? flag : negativeTabStop);
  if (FindBoolParam(mDescriptor, L"USE_PARENT_TOOLTIP", flag)) mUseParentToolTip = flag;
  if (FindBoolParam(mDescriptor, L"WANTS_TAB", flag)) mWantsTab = flag;
  return S_OK;
}

ZRRESULT LControl::Initialize() {
  mApplicationCenter = GetApplicationNotificationCenter();
  mHandlerTable = new LNotificationHandler<LControl>(this);
  // Idle time asked for before the table existed.
  if (mIdleRequestCount > 0) RegisterIdleHandler();
  ApplyCreateParams();
  if (mStringTable.IsNull()) return S_OK;
  mStringTable->GetString(L"TOOLTIP", mToolTipText);
  mLocalHotKeys.LoadFromStringTable(mStringTable.Get(), L"LHK");
  if (!mParent.IsNull() && mLocalHotKeys.GetCommandCount() > 0) {
    mHandlerTable->RegisterHandler(&LControl::OnSiblingKey, NotificationDistributorRCPtr(mParent),
                                   kNidSiblingKey);
    mHandlerTable->RegisterHandlerOnReceiver(&LControl::OnSiblingKey, kNidSiblingKey);
  }
  return S_OK;
}

ZRRESULT LControl::CreateChildren(const RCPtr<LControlDescriptor> &descriptor) {
  mChildren.RemoveAll();
  const RCPtr<LSkinDescriptor> skin = descriptor.IsNull() ? nullptr : descriptor->GetSkin();
  if (!skin.IsNull()) {
    // Only the entries made at once are read: a skin may list thousands made on demand. A copy
    // of them, which an edit made while the children are made cannot change.
    const ControlDescriptorList &subControls = skin->GetSubControls();
    const RCPtr<LControl> self(this);
    const std::vector<int32_t> madeAtOnce = descriptor->GetSubControlsMadeAtOnce();
    for (const int32_t i : madeAtOnce) {
      if (i >= subControls.GetCount()) break;
      ++tCreationEntriesRead;
      const RCPtr<LControlDescriptor> &sub = *subControls.GetConstPtrAt(static_cast<uint32_t>(i));
      // A sub-control whose name a child holds would be refused by the list: it is not made.
      if (mChildren.Find(NameOf(sub)).IsNull()) CreateFromDescriptor(sub, self);
    }
  }
  UpdateLayout();
  return S_OK;
}

bool LControl::IsDeferredCreate(const RCPtr<LControlDescriptor> &descriptor) {
  return !descriptor.IsNull() && descriptor->IsMadeOnDemand();
}

uint64_t LControl::GetCreationEntriesRead() { return tCreationEntriesRead; }

const RCPtr<LControl> &LControl::GetOrCreateChild(const String &name) {
  const RCPtr<LControl> &existing = GetChild(name);
  if (!existing.IsNull()) return existing;
  const RCPtr<LSkinDescriptor> skin = mDescriptor.IsNull() ? nullptr : mDescriptor->GetSkin();
  const std::vector<int32_t> *found = skin.IsNull() ? nullptr : skin->FindSubControlsNamed(name);
  if (found != nullptr) {
    const ControlDescriptorList &subControls = skin->GetSubControls();
    const RCPtr<LControl> self(this);
    const std::vector<int32_t> named = *found;
    // The first of the name that makes a control is the child; the others are not made.
    for (const int32_t i : named) {
      if (i >= subControls.GetCount()) break;
      ++tCreationEntriesRead;
      CreateFromDescriptor(*subControls.GetConstPtrAt(static_cast<uint32_t>(i)), self);
      if (!mChildren.Find(name).IsNull()) break;
    }
  }
  return GetChild(name);
}

void LControl::GetStringTableText(String &out, const String &id) const {
  out = String();
  const RCPtr<LStringTable> &table = GetStringTable();
  if (!table.IsNull()) table->GetString(id, out);
}

// ==== Attaching, closing and release ====

ZRRESULT LControl::SetParent(const RCPtr<LControl> &parent) {
  if (parent.Get() == mParent.Get()) return S_FALSE;
  // Leaving the old parent may drop the last other reference; this one keeps the control until
  // the call ends.
  RCPtr<LControl> self;
  if (GetRefCount() > 0) self = this;
  if (!mParent.IsNull()) {
    Invalidate({0, 0, mRect.width, mRect.height}, IsClipped());
    const RCPtr<LControl> oldParent = mParent;
    oldParent->mChildren.Remove(RCPtr<LControl>(this));
  } else {
    mRootWindow = nullptr;
  }
  ZRRESULT result = S_OK;
  if (!parent.IsNull()) {
    parent->ProcessClosingQueue();
    if (!parent->GetChild(mName).IsNull()) {
      // The first child of a name stays; this one joins nothing and goes with its creator.
      GetDebugOutput().GetWideStream()
          << L"LControl::SetParent: a child named \"" << mName.GetData() << L"\" exists already"
          << std::endl;
      result = E_FAIL;
    } else {
      parent->mChildren.Add(RCPtr<LControl>(this));
    }
  }
  return result;
}

ZRRESULT LControl::SetRootWindow(const RCPtr<LRootWindow> &rootWindow) {
  if (!mParent.IsNull()) return E_FAIL;
  mRootWindow = rootWindow;
  if (!rootWindow.IsNull()) {
    const RCPtr<LControl> present = rootWindow->GetRootControl();
    if (!present.IsNull()) present->SetText(mText);
    if (IWindowOSServices *services = rootWindow->GetWindowServices()) services->SetTitle(mText);
    RegisterWithRoot();
  }
  return S_OK;
}

void LControl::GetRootControl(RCPtr<LControl> &out) const {
  const LControl *control = this;
  while (!control->mParent.IsNull()) control = control->mParent.Get();
  out = const_cast<LControl *>(control);
}

RCPtr<LRootWindow> &LControl::GetRootWindowSlot() {
  LControl *control = this;
  while (!control->mParent.IsNull()) control = control->mParent.Get();
  return control->mRootWindow;
}

const RCPtr<LRootWindow> &LControl::GetRootWindowSlot() const {
  const LControl *control = this;
  while (!control->mParent.IsNull()) control = control->mParent.Get();
  return control->mRootWindow;
}

LRootWindow *LControl::FindRootWindow() const { return GetRootWindowSlot().Get(); }

bool LControl::IsEnabled(bool inherit) const {
  for (const LControl *control = this; control != nullptr; control = control->mParent.Get()) {
    if (!control->mLayout.IsNull() && !control->mLayout->enabled) return false;
    if (!inherit) break;
  }
  return true;
}

bool LControl::IsNotFocusable(bool inherit) const {
  if (!inherit) return mNotFocusable;
  for (const LControl *control = this; control != nullptr; control = control->mParent.Get()) {
    if (control->mNotFocusable) return true;
    if (control->mFocusScope) return false;
  }
  return false;
}

void LControl::IncrementAncestorCounter() {
  for (LControl *control = this; control != nullptr; control = control->mParent.Get()) {
    ++control->mUnclippedDescendants;
  }
}

void LControl::DecrementAncestorCounter() {
  for (LControl *control = this; control != nullptr; control = control->mParent.Get()) {
    --control->mUnclippedDescendants;
  }
}

void LControl::SendNotificationTo(LNotificationReceiver *receiver, const wchar_t *name,
                                  const ConstRCPtr<LRefCountedObject> &parameter) {
  if (receiver == nullptr) return;
  const ConstNotificationRCPtr notification = LNotification::Create(name, parameter);
  if (notification.IsNull()) return;
  receiver->ReceiveNotification(NotificationDistributorRCPtr(), notification);
}

ZRRESULT LControl::RegisterIdleHandler() {
  LRootWindow *rootWindow = FindRootWindow();
  ZRRESULT result = E_FAIL;
  if (rootWindow != nullptr && !mHandlerTable.IsNull()) {
    result = mHandlerTable->RegisterHandler(&LControl::OnIdleNotification,
                                            NotificationDistributorRCPtr(rootWindow), kNidIdle);
  }
  if (Failed(result)) {
    mIdleRequestCount = 0;
    mOnWakeIdleRequestCount = 0;
  }
  return result;
}

ZRRESULT LControl::RegisterWithRoot() {
  if (mIdleRequestCount > 0) RegisterIdleHandler();
  for (int32_t i = mChildren.GetCount() - 1; i >= 0; --i) {
    mChildren.GetAt(static_cast<uint32_t>(i), kOrderInsertion)->RegisterWithRoot();
  }
  return S_OK;
}

ZRRESULT LControl::OnRootWindowDetached() {
  for (int32_t i = mChildren.GetCount() - 1; i >= 0; --i) {
    mChildren.GetAt(static_cast<uint32_t>(i), kOrderInsertion)->OnRootWindowDetached();
  }
  return S_OK;
}

ZRRESULT LControl::Close() {
  if (mParent.IsNull()) OnRootWindowDetached();
  SetVisible(false);
  SetClipToParent(true);
  if (mCapture) ReleaseCapture();
  while (mIdleRequestCount > 0) EndIdleProcessing();
  if (mParent.IsNull()) {
    mRootWindow = nullptr;
    return S_OK;
  }
  return SetParent(nullptr);
}

void LControl::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                   const ConstNotificationRCPtr &notification) {
  if (mHandlerTable.IsNull() || !mCreated) return;
  mHandlerTable->Dispatch(sender, notification);
}

ZRRESULT LControl::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                          NotificationID id) {
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return RemoveRegistration(distributor, id);
}

ZRRESULT LControl::ReleaseInternalReferences() {
  UnregisterAllClients();
  if (!mMenuItemUpdater.IsNull()) {
    // Lowered before the reference goes, so that dropping it never looks like the last outside
    // release.
    AdjustInternalRefCount(-1);
    mMenuItemUpdater->mControl = nullptr;
    mMenuItemUpdater = nullptr;
  }
  mChildren.RemoveAll();
  UnregisterAll();
  return LRefCountedObject::ReleaseInternalReferences();
}

int32_t LControl::PerformEdit(int32_t) {
  ZR_RAISE_AT_LINE(Logic, "LControl::PerformEdit must be overridden", "ZR::LControl::PerformEdit",
                   kPerformEditLine);
}

// ==== Children ====

ZRRESULT LControl::AddChild(const RCPtr<LControl> &child,
                            const RCPtr<LControlDescriptor> &descriptor) {
  if (!child.IsNull()) {
    if (descriptor.IsNull()) return S_FALSE;
    const ZRRESULT result = child->SetParent(RCPtr<LControl>(this));
    // A control refused by this list (a sibling has its name) joined nothing: it gets no
    // descriptor.
    if (result >= 0) child->ApplyDescriptor(descriptor);
    return result;
  }
  if (descriptor.IsNull()) return E_FAIL;
  CreateFromDescriptor(descriptor, RCPtr<LControl>(this));
  return S_OK;
}

ZRRESULT LControl::RemoveChild(const RCPtr<LControl> &child) {
  if (child.IsNull() || child->mParent.Get() != this) return E_INVALIDARG;
  if (child->mCapture) child->ReleaseCapture();
  child->SetVisible(false);
  const int32_t result = mClosingQueue.AddItem(child);
  if (result < 0) return E_INVALIDARG;
  if (result == 0) BeginIdleProcessing();
  return S_OK;
}

const RCPtr<LControl> &LControl::GetChild(const String &name) const { return mChildren.Find(name); }

int32_t LControl::GetChildIndex(const LControl *child, int32_t order) const {
  return mChildren.IndexOf(child, order);
}

int32_t LControl::GetAllDescendants(ControlArray &out) const {
  out.RemoveAll();
  const auto collect = [&out](const LControl &control, const auto &self) -> void {
    const ControlArray &children = control.mChildren.GetChildren();
    for (int32_t i = 0; i < children.GetCount(); ++i) {
      const RCPtr<LControl> &child = *children.GetConstPtrAt(static_cast<uint32_t>(i));
      out.AddItem(child);
      self(*child, self);
    }
  };
  collect(*this, collect);
  return out.GetCount();
}

RectT<double> LControl::GetChildrenBounds() const {
  int32_t minX = INT32_MAX;
  int32_t minY = INT32_MAX;
  int32_t maxRight = INT32_MIN;
  int32_t maxBottom = INT32_MIN;
  const ControlArray &children = mChildren.GetChildren();
  for (int32_t i = 0; i < children.GetCount(); ++i) {
    const LControl &child = **children.GetConstPtrAt(static_cast<uint32_t>(i));
    if (DockedAxisCount(child) > 0) continue;
    const RectT<int32_t> rect = child.mRect.ToLongRect();
    minX = std::min(minX, rect.x);
    minY = std::min(minY, rect.y);
    // The edges are summed in unsigned 32-bit arithmetic, so that they wrap as the integers of
    // the result do rather than overflow.
    maxRight = std::max(maxRight, static_cast<int32_t>(static_cast<uint32_t>(rect.x) +
                                                       static_cast<uint32_t>(rect.width)));
    maxBottom = std::max(maxBottom, static_cast<int32_t>(static_cast<uint32_t>(rect.y) +
                                                         static_cast<uint32_t>(rect.height)));
  }
  const int32_t width =
      static_cast<int32_t>(static_cast<uint32_t>(maxRight) - static_cast<uint32_t>(minX));
  const int32_t height =
      static_cast<int32_t>(static_cast<uint32_t>(maxBottom) - static_cast<uint32_t>(minY));
  return {static_cast<double>(minX), static_cast<double>(minY), static_cast<double>(width),
          static_cast<double>(height)};
}

// ==== The child list ====

bool LControl::ChildControlList::NameLess::operator()(const String &a, const String &b) const {
  ++tChildNameComparisons;
  return a < b;
}

bool LControl::ChildControlList::SameName(const String &a, const String &b) {
  ++tChildNameComparisons;
  return a == b;
}

uint64_t LControl::ChildControlList::GetNameComparisons() { return tChildNameComparisons; }

uint64_t LControl::ChildControlList::GetPositionReads() { return tChildPositionReads; }

int32_t LControl::ChildControlList::IndexOf(const LControl *child, int32_t order) const {
  if (mChildren.GetCount() == 0) return -1;
  if (order != kOrderInsertion && order != kOrderDrawing && order != kOrderTab) {
    ZR_RAISE_AT_LINE(Runtime, nullptr, "ZR::LControl::ChildControlList::GetConstAt",
                     kGetConstAtOrderLine);
  }
  if (child == nullptr || child->mParent.Get() != &mOwner) return -1;
  ++tChildPositionReads;
  if (order == kOrderInsertion) return child->mIndexInParent;
  if (mSortedAt != mChangeCount) UpdateSortOrders();
  const std::vector<int32_t> &positions = order == kOrderDrawing ? mDrawingPosition : mTabPosition;
  return positions[static_cast<size_t>(child->mIndexInParent)];
}

ZRRESULT LControl::ChildControlList::Add(const RCPtr<LControl> &child) {
  if (child.IsNull()) return E_INVALIDARG;
  if (!mByName.emplace(child->mName, child.Get()).second) return E_FAIL;
  AdjustUnclippedCounts(&mOwner, child->mUnclippedDescendants + (IsClippedLayout(*child) ? 0 : 1));
  for (LControl *above = &mOwner; above != nullptr; above = above->mParent.Get()) {
    above->mBranchControls += child->mBranchControls;
    above->mBranchWeight += child->mBranchWeight;
  }
  child->mParent = &mOwner;
  child->mIndexInParent = mChildren.GetCount();
  mOwner.AdjustInternalRefCount(+1);
  mChildren.AddItem(child);
  ++mChangeCount;
  return S_OK;
}

void LControl::ChildControlList::RemoveAt(int32_t index) {
  RCPtr<LControl> child = *mChildren.GetConstPtrAt(static_cast<uint32_t>(index));
  AdjustUnclippedCounts(&mOwner,
                        -(child->mUnclippedDescendants + (IsClippedLayout(*child) ? 0 : 1)));
  for (LControl *above = &mOwner; above != nullptr; above = above->mParent.Get()) {
    above->mBranchControls -= child->mBranchControls;
    above->mBranchWeight -= child->mBranchWeight;
  }
  mOwner.AdjustInternalRefCount(-1);
  child->mParent = nullptr;
  child->mIndexInParent = -1;
  mByName.erase(child->mName);
  RCPtr<LControl> removed;
  mChildren.RemoveItem(static_cast<uint32_t>(index), removed);
  for (int32_t i = index; i < mChildren.GetCount(); ++i) {
    (*mChildren.GetConstPtrAt(static_cast<uint32_t>(i)))->mIndexInParent = i;
  }
  ++mChangeCount;
  mOwner.OnChildRemoved(child, index);
}

int32_t LControl::ChildControlList::Remove(const RCPtr<LControl> &child) {
  if (child.IsNull() || child->mParent.Get() != &mOwner) return -1;
  const int32_t index = child->mIndexInParent;
  RemoveAt(index);
  return index;
}

const RCPtr<LControl> &LControl::ChildControlList::Find(const String &name) const {
  const auto found = mByName.find(name);
  if (found == mByName.end()) return NullRCPtr<LControl>;
  return *mChildren.GetConstPtrAt(static_cast<uint32_t>(found->second->mIndexInParent));
}

ZRRESULT LControl::ChildControlList::RemoveAll() {
  if (mChildren.GetCount() == 0) return S_FALSE;
  for (int32_t i = mChildren.GetCount() - 1; i >= 0; --i) RemoveAt(i);
  return S_OK;
}

RCPtr<LControl> &LControl::ChildControlList::GetAt(uint32_t index, int32_t order) {
  if (index >= static_cast<uint32_t>(mChildren.GetCount())) {
    ZR_RAISE_AT_LINE(Runtime, nullptr, "ZR::LControl::ChildControlList::GetAt", kGetAtIndexLine);
  }
  if (order == kOrderInsertion) return *mChildren.GetPtrAt(index);
  if (order != kOrderDrawing && order != kOrderTab) {
    ZR_RAISE_AT_LINE(Runtime, nullptr, "ZR::LControl::ChildControlList::GetAt", kGetAtOrderLine);
  }
  if (mSortedAt != mChangeCount) UpdateSortOrders();
  const Array<uint32_t> &indexes = order == kOrderDrawing ? mDrawingOrder : mTabOrder;
  return *mChildren.GetPtrAt(*indexes.GetConstPtrAt(index));
}

const RCPtr<LControl> &LControl::ChildControlList::GetConstAt(uint32_t index, int32_t order) const {
  if (index >= static_cast<uint32_t>(mChildren.GetCount())) {
    ZR_RAISE_AT_LINE(Runtime, nullptr, "ZR::LControl::ChildControlList::GetConstAt",
                     kGetConstAtIndexLine);
  }
  if (order == kOrderInsertion) return *mChildren.GetConstPtrAt(index);
  if (order != kOrderDrawing && order != kOrderTab) {
    ZR_RAISE_AT_LINE(Runtime, nullptr, "ZR::LControl::ChildControlList::GetConstAt",
                     kGetConstAtOrderLine);
  }
  if (mSortedAt != mChangeCount) UpdateSortOrders();
  const Array<uint32_t> &indexes = order == kOrderDrawing ? mDrawingOrder : mTabOrder;
  return *mChildren.GetConstPtrAt(*indexes.GetConstPtrAt(index));
}

ZRRESULT LControl::ChildControlList::UpdateSortOrders() const {
  const int32_t count = mChildren.GetCount();
  const auto childAt = [this](uint32_t i) -> const LControl & {
    return **mChildren.GetConstPtrAt(i);
  };
  const auto fill = [count](Array<uint32_t> &indexes) {
    indexes.SetCount(count);
    for (int32_t i = 0; i < count; ++i) *indexes.GetPtrAt(static_cast<uint32_t>(i)) = static_cast<uint32_t>(i);
  };
  fill(mTabOrder);
  if (count >= 2) {
    std::sort(mTabOrder.GetData(), mTabOrder.GetData() + count, [&](uint32_t a, uint32_t b) {
      const int32_t tabA = TabStopOf(childAt(a));
      const int32_t tabB = TabStopOf(childAt(b));
      return tabA != tabB ? tabA < tabB : a < b;
    });
  }
  fill(mDrawingOrder);
  if (count >= 2) {
    std::sort(mDrawingOrder.GetData(), mDrawingOrder.GetData() + count,
              [&](uint32_t a, uint32_t b) {
                const LControl &first = childAt(a);
                const LControl &second = childAt(b);
                const bool clipA = IsClippedLayout(first);
                const bool clipB = IsClippedLayout(second);
                if (clipA != clipB) return clipA;
                const int32_t dockedA = DockedAxisCount(first);
                const int32_t dockedB = DockedAxisCount(second);
                if (dockedA != dockedB) return dockedA < dockedB;
                const int32_t zA = ZOrderOf(first);
                const int32_t zB = ZOrderOf(second);
                if (zA != zB) return zA < zB;
                return a < b;
              });
  }
  const auto place = [count](const Array<uint32_t> &indexes, std::vector<int32_t> &positions) {
    positions.assign(static_cast<size_t>(count), 0);
    for (int32_t i = 0; i < count; ++i) {
      positions[*indexes.GetConstPtrAt(static_cast<uint32_t>(i))] = i;
    }
  };
  place(mTabOrder, mTabPosition);
  place(mDrawingOrder, mDrawingPosition);
  mSortedAt = mChangeCount;
  return S_OK;
}

ZRRESULT LControl::RenameRoot(const String &name) {
  if (!mParent.IsNull()) return E_FAIL;
  if (mName == name) return S_FALSE;
  mName = name;
  return S_OK;
}

ZRRESULT LControl::ChildControlList::RenameChild(const RCPtr<LControl> &child, const String &name) {
  if (child.IsNull()) return E_INVALIDARG;
  if (SameName(child->mName, name)) return S_FALSE;
  if (mByName.find(name) != mByName.end()) return E_FAIL;
  if (child->mParent.Get() != &mOwner) return E_INVALIDARG;
  const int32_t position = child->mIndexInParent;
  const String oldName = child->mName;
  mByName.erase(oldName);
  child->mName = name;
  mByName.emplace(name, child.Get());
  for (int32_t i = position + 1; i < mChildren.GetCount(); ++i) {
    const RCPtr<LLayoutDescriptor> &layout =
        (*mChildren.GetConstPtrAt(static_cast<uint32_t>(i)))->mLayout;
    if (layout.IsNull()) continue;
    for (String *reference : {&layout->positionX.name, &layout->positionY.name,
                              &layout->sizeX.name, &layout->sizeY.name}) {
      if (*reference == oldName) *reference = name;
    }
  }
  return S_OK;
}

}  // namespace ZR
