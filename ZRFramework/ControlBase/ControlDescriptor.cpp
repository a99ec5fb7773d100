/*
 * Builds, copies, edits and searches trees of control descriptors, in which a descriptor reaches
 * its sub-controls through its skin and several skins may share one sub-control list. An
 * identifier files a descriptor under an owner class and skin; an empty owner class marks a
 * control that sits directly in an application skin. Structural edits take a private list first,
 * while reordering works on the shared list in place. Creation costs, the on-demand flag and font
 * requests are worked out when first asked for and cached against the count of descriptor edits,
 * so an edit has to move that count before they are read again.
 */
#include "ZRFramework/ControlBase/ControlDescriptor.h"

#include <algorithm>
#include <vector>

#include "ZRFramework/ControlBase/ApplicationDescriptor.h"
#include "ZRFramework/ControlBase/RegisteredNames.h"
#include "ZRFramework/ControlBase/SkinComponentSource.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/Renderer/RendererServices.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

// The size a control's font starts from, whatever size the desktop's font has.
constexpr float kBaseFontPoints = 9.0f;
constexpr uint32_t kDefaultDpi = 96;

// The DPI of the root window: cached there, else asked from its native window and cached, else
// 96 (not cached) when it has none or the window cannot tell.
void GetRootWindowDpi(IRootWindow &rootWindow, uint32_t &dpiX, uint32_t &dpiY) {
  // Zero in either value means that nothing usable is cached, so both have to be non-zero before
  // the cached pair is taken.
  rootWindow.GetCachedDpi(dpiX, dpiY);
  if (dpiX != 0 && dpiY != 0) return;
  IWindowOSServices *services = rootWindow.GetWindowServices();
  if (services != nullptr && services->GetDpi(dpiX, dpiY) == S_OK && dpiX != 0 && dpiY != 0) {
    rootWindow.SetCachedDpi(dpiX, dpiY);
    return;
  }
  dpiX = kDefaultDpi;
  dpiY = kDefaultDpi;
}

// The descriptors visited on this thread by the walks below, for the tests.
thread_local uint64_t tDescriptorsVisited = 0;

// Calls visit for the descriptor, then for each descriptor below it, depth first in list order,
// going below each sub-control list once (a list met again was visited already).
template <class Function>
void ForEachDescriptorOnce(LControlDescriptor &top, Function &&visit) {
  struct EachOnce : SubControlEntryVisitor {
    Function &visit;
    SubControlStep Visit(NothingLearnt &, const RCPtr<LControlDescriptor> &entry) {
      // A null entry is passed over without being counted or handed to the callback, so callbacks
      // may use their descriptor unchecked.
      if (entry.IsNull()) return SubControlStep::kPast;
      ++tDescriptorsVisited;
      visit(*entry);
      return SubControlStep::kBelow;
    }
  };
  // The walk covers what lies below the top, so the top itself is counted and visited here.
  ++tDescriptorsVisited;
  visit(top);
  EachOnce visitor{{}, visit};
  SubControlWalkT<NothingLearnt>().Below(top, visitor);
}

}  // namespace

// Null means that the descriptor has no skin, which differs from a skin whose list is empty;
// callers test for null before they ask for the count.
const ControlDescriptorList *SubControlListOf(const LControlDescriptor &descriptor) {
  return descriptor.GetSkin().IsNull() ? nullptr : &descriptor.GetSkin()->GetSubControls();
}

CHeldTrees::CHeldTrees() = default;

CHeldTrees::~CHeldTrees() = default;

void CHeldTrees::Hold(const LControlDescriptor &top) { mTrees.emplace_back(&top); }

// ---- Construction ----

LControlDescriptor::LControlDescriptor(const String &className, const String &controlName,
                                       const String &ownerClassName, const String &ownerSkinName)
    : mClassName(className) {
  // Without an owner skin name there is no identifier at all, and the name getters then answer
  // with empty strings.
  if (!ownerSkinName.IsEmpty()) {
    mIdentifier = LControlIdentifier::Create(ownerClassName, ownerSkinName, controlName);
  }
  Register();
}

LControlDescriptor::LControlDescriptor(const String &className, const String &controlName,
                                       const RCPtr<LAppSkin> &parent)
    : mClassName(className) {
  if (parent.IsNull()) {
    ZR_RAISE(Logic, "Null Pointer : Application Skin", "ZR::LControlDescriptor::LControlDescriptor");
  }
  // The empty owner class is what later tells a control of an application skin from a sub-control:
  // GetSkinDescriptor, CreateSubControlDescriptor and FindSubControl all branch on it.
  mIdentifier = LControlIdentifier::Create(String(), parent->ToString(), controlName);
  Register();
}

// Releases the font, string table, create parameters, layout, skin, class name and identifier.
LControlDescriptor::~LControlDescriptor() = default;

// Both constructors end here. It gives the descriptor a font of its own that clips in both
// directions, and enters it in the list that GetAll reads.
void LControlDescriptor::Register() {
  mFont = LFontDescriptor::Create();
  mFont->SetXOverflow(LFontDescriptor::kOverflowClip);
  mFont->SetYOverflow(LFontDescriptor::kOverflowClip);
  List::GetInstance().Append(*this);
}

void LControlDescriptor::SetFont(const RCPtr<LFontDescriptor> &font) {
  // Null is replaced by a fresh font descriptor, so this setter never leaves mFont null.
  mFont = font.IsNull() ? LFontDescriptor::Create() : font;
}

// Takes over the class name and skin of the given skin in one of three ways: a copy with re-filed
// sub-controls, a copy under this descriptor's identifier, or the same skin object shared.
ZRRESULT LControlDescriptor::CopyFrom(const RCPtr<LSkinDescriptor> &skin) {
  if (skin.IsNull()) return E_INVALIDARG;
  // The cached cost, on-demand flag and fonts compare their mark with the edit count, so the edit
  // is counted before anything changes.
  CountDescriptorEdit();
  if (!(mClassName == skin->GetClassName())) mClassName = skin->GetClassName();
  const ControlDescriptorList &sourceSubControls = skin->GetSubControls();
  bool reown = false;
  if (!mSkinDescriptor.IsNull() && sourceSubControls.GetCount() > 0) {
    const RCPtr<LControlDescriptor> &first = *sourceSubControls.GetConstPtrAt(0);
    // The first sub-control alone decides for the whole list. A null entry or one without an
    // identifier yields an empty owner, which differs from any non-empty skin key and so leads to
    // re-filing.
    const String firstOwner = first.IsNull() || first->mIdentifier.IsNull()
                                  ? String()
                                  : first->mIdentifier->GetOwnerSkin()->ToString();
    reown = !(firstOwner == mSkinDescriptor->GetSkinIdentifier()->ToString());
  }
  if (reown) {
    // The skin's sub-controls belong to another skin than this descriptor's: this descriptor gets
    // its own copies of them, filed under its class and the copied skin.
    mSkinDescriptor = skin->CreateCopy(String(), false);
    if (!mIdentifier.IsNull()) mSkinDescriptor->SetControlIdentifier(mIdentifier);
    // The loop below puts a copy of each non-null source entry into this list, whereas
    // InsertInOrder passes true because it adds to the entries already there.
    mSkinDescriptor->MakeSubControlsPrivate(false);
    for (int32_t i = 0; i < sourceSubControls.GetCount(); ++i) {
      const RCPtr<LControlDescriptor> &sub = *sourceSubControls.GetConstPtrAt(static_cast<uint32_t>(i));
      // AddSubControl files each copy under mClassName and the name of mSkinDescriptor, so both
      // have to be set before this loop runs.
      if (!sub.IsNull()) AddSubControl(sub);
    }
    if (!mIdentifier.IsNull()) mSkinDescriptor->SetControlIdentifier(mIdentifier);
  } else if (!mIdentifier.IsNull() && !(mIdentifier == skin->GetControlIdentifier())) {
    // SetControlIdentifier writes into the skin object itself; working on a copy leaves the
    // caller's skin under its own identifier.
    mSkinDescriptor = skin->CreateCopy(String(), false);
    mSkinDescriptor->SetControlIdentifier(mIdentifier);
  } else if (!(mSkinDescriptor == skin)) {
    // Here the skin object is shared with the caller, so a later change made to it in place shows
    // in both.
    mSkinDescriptor = skin;
  }
  return S_OK;
}

// Makes a new descriptor with the same owner as this one, under a new control name if one is
// given. The skin is copied and the create parameters are cloned, but the layout and font objects
// are shared with the original, so writing to either through the copy changes both.
RCPtr<LControlDescriptor> LControlDescriptor::CreateSubControlDescriptor(
    const String &newControlName) const {
  const String name = newControlName.IsEmpty() ? GetControlName() : newControlName;
  RCPtr<LControlDescriptor> copy;
  // An empty owner class together with a skin name means a control of an application skin, which
  // the constructor taking the application skin files correctly.
  if (!mIdentifier.IsNull() && mIdentifier->GetOwnerClassName().IsEmpty() &&
      !GetSkinName().IsEmpty()) {
    const RCPtr<LAppSkin> appSkin = GetSkinDescriptor();
    // Without its application skin (no longer in the application descriptor) the copy is still
    // filed under the same slot key.
    copy = appSkin.IsNull() ? new LControlDescriptor(mClassName, name, String(), GetSkinName())
                            : new LControlDescriptor(mClassName, name, appSkin);
  } else {
    // GetAppSkinName supplies the owner class here. For a descriptor without an identifier both
    // names are empty, so the copy gets no identifier either, which is why it is tested further
    // down.
    copy = new LControlDescriptor(mClassName, name, GetAppSkinName(), GetSkinName());
  }
  if (!mSkinDescriptor.IsNull()) copy->mSkinDescriptor = mSkinDescriptor->CreateCopy(String(), false);
  if (!mIdentifier.IsNull() && !copy->mIdentifier.IsNull() && !copy->mSkinDescriptor.IsNull()) {
    // The copied skin would otherwise go on under the identifier it was copied with rather than
    // the copy's own.
    copy->mSkinDescriptor->SetControlIdentifier(copy->mIdentifier);
  }
  copy->mLayout = mLayout;
  copy->mCreateParams = mCreateParams.IsNull() ? RCPtr<LCreateParamTable>() : mCreateParams->Clone();
  // The copy gets its string table through Share, the same call with which CollectStringTables
  // joins equal tables, while the create parameters become independent.
  copy->mStringTable = mStringTable.IsNull() ? RCPtr<LStringTable>() : mStringTable->Share();
  copy->mFont = mFont;
  copy->mCreateFunction = mCreateFunction;
  copy->mFontInheritsFromParent = mFontInheritsFromParent;
  return copy;
}

// Re-files the descriptor and its skin together so that the two identifiers agree. The skin is
// written in place, so every other holder of the same skin object sees the new identifier too.
ZRRESULT LControlDescriptor::SetSkinIdentifier(const ConstRCPtr<LControlIdentifier> &identifier) {
  if (identifier.IsNull()) return E_INVALIDARG;
  CountDescriptorEdit();
  mIdentifier = identifier;
  if (!mSkinDescriptor.IsNull()) mSkinDescriptor->SetControlIdentifier(identifier);
  return S_OK;
}

void LControlDescriptor::SetAppSkin(const RCPtr<LAppSkin> &appSkin) {
  if (appSkin.IsNull()) return;
  // The control name is read from the old identifier before it is replaced; a descriptor that had
  // none gets an empty name.
  SetSkinIdentifier(LControlIdentifier::Create(String(), appSkin->ToString(), GetControlName()));
}

// Sets both languages on the string tables of this descriptor and those below it. Descriptors
// without a table are passed over, and the result is S_OK even when no table was found.
ZRRESULT LControlDescriptor::SetStateRecursive(uint32_t language, uint32_t secondLanguage) {
  ForEachDescriptorOnce(*this, [&](LControlDescriptor &descriptor) {
    if (descriptor.mStringTable.IsNull()) return;
    descriptor.mStringTable->SetCurrentLanguage(language);
    descriptor.mStringTable->SetSecondLanguage(secondLanguage);
  });
  return S_OK;
}

// ---- Sub-controls ----

bool LControlDescriptor::IsBeforeInOrder(const LControlDescriptor &a, const LControlDescriptor &b) {
  // A missing layout counts as order 0, so negative orders come before it and positive ones after.
  // Equal orders fall back on the control name, which keeps the order independent of insertion.
  const int32_t orderA = a.mLayout.IsNull() ? 0 : a.mLayout->layoutOrder;
  const int32_t orderB = b.mLayout.IsNull() ? 0 : b.mLayout->layoutOrder;
  if (orderA != orderB) return orderA < orderB;
  return a.GetControlName() < b.GetControlName();
}

// Places the given object itself in a private copy of the list, so other skins that shared the
// list keep their entries. The skin and the sub-control must not be null, which both callers
// check. A sub-control without a layout goes to the end, whatever order the others have.
int32_t LControlDescriptor::InsertInOrder(const RCPtr<LControlDescriptor> &subControl) {
  ControlDescriptorList &list = mSkinDescriptor->MakeSubControlsPrivate(true);
  int32_t position = list.GetCount();
  if (!subControl->mLayout.IsNull()) {
    // The first entry that does not sort before the new one.
    int32_t low = 0;
    int32_t high = list.GetCount();
    // The search relies on a list already in order. With orders 10, 20, 30 and a new entry equal
    // to the one at 20, middle 1 sets high to 1, middle 0 sets low to 1, and the new entry lands
    // at 1, ahead of its equal.
    while (low < high) {
      const int32_t middle = (low + high) / 2;
      const RCPtr<LControlDescriptor> &entry = *list.GetConstPtrAt(static_cast<uint32_t>(middle));
      // A null entry counts as not sorting before the new one, so real entries are placed ahead of
      // nulls, as the sort in UpdateSubControlOrder also does.
      if (!entry.IsNull() && IsBeforeInOrder(*entry, *subControl)) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    position = low;
  }
  return list.InsertItem(static_cast<uint32_t>(position), subControl);
}

// Inserts a copy, so the caller's descriptor stays out of the list and keeps its identifier. The
// result is what the insertion returns, or E_FAIL without a skin or a sub-control.
int32_t LControlDescriptor::AddSubControl(const RCPtr<LControlDescriptor> &subControl) {
  if (mSkinDescriptor.IsNull() || subControl.IsNull()) return E_FAIL;
  const RCPtr<LControlDescriptor> copy = subControl->CreateSubControlDescriptor(String());
  // The copy still carries the owner of its source. Re-filing it under this descriptor's class and
  // skin also writes to the copy's skin, which is the copy's own and not the source's.
  copy->SetSkinIdentifier(LControlIdentifier::Create(mClassName, mSkinDescriptor->GetSkinName(),
                                                     subControl->GetControlName()));
  return InsertInOrder(copy);
}

// Inserts at the sorted place rather than just finding it. Unlike AddSubControl it puts in the
// object passed, with its identifier unchanged, so the caller and the list then share one
// descriptor.
int32_t LControlDescriptor::FindSubControlByOrder(const RCPtr<LControlDescriptor> &subControl) {
  if (mSkinDescriptor.IsNull() || subControl.IsNull()) return E_FAIL;
  return InsertInOrder(subControl);
}

int32_t LControlDescriptor::RemoveSubControl(int32_t index) {
  if (mSkinDescriptor.IsNull()) return E_FAIL;
  // Receives the entry taken out and drops that reference on return; the descriptor lives on if
  // someone else holds it.
  RCPtr<LControlDescriptor> removed;
  return mSkinDescriptor->MakeSubControlsPrivate(true).RemoveItem(static_cast<uint32_t>(index),
                                                                   removed);
}

// Changes the order, tab stop and z-order of one sub-control found by name, then sorts the list
// again, which the binary search in InsertInOrder depends on.
ZRRESULT LControlDescriptor::UpdateSubControlOrder(const String &controlName, int32_t layoutOrder,
                                                   int32_t tabStop, int32_t zOrder) {
  if (mSkinDescriptor.IsNull()) return E_FAIL;
  const int32_t index = mSkinDescriptor->FindSubControl(controlName);
  if (index < 0) return E_FAIL;
  CountDescriptorEdit();
  // The list is sorted where it is: every descriptor sharing it shares the changed layout too.
  ControlDescriptorList &list = *mSkinDescriptor->GetSubControlList();
  // This names a slot in the list, not a descriptor: after the sort the slot may hold another one,
  // so the layout is written first and the reference is not used afterwards.
  const RCPtr<LControlDescriptor> &entry = *list.GetConstPtrAt(static_cast<uint32_t>(index));
  if (entry->mLayout.IsNull()) return E_FAIL;
  entry->mLayout->layoutOrder = layoutOrder;
  entry->mLayout->tabStop = tabStop;
  entry->mLayout->zOrder = zOrder;
  if (list.GetCount() > 1) {
    RCPtr<LControlDescriptor> *first = list.GetPtrAt(0);
    std::sort(first, first + list.GetCount(),
              [](const RCPtr<LControlDescriptor> &a, const RCPtr<LControlDescriptor> &b) {
                // Nulls go last, and two nulls compare as equal. Without this std::sort would lack
                // the strict ordering it requires, and IsBeforeInOrder would be given a null.
                if (a.IsNull() || b.IsNull()) return !a.IsNull() && b.IsNull();
                return IsBeforeInOrder(*a, *b);
              });
  }
  return S_OK;
}

// ---- Reading ----

RCPtr<LFont> LControlDescriptor::GetFont(const RCPtr<IRootWindow> &rootWindow) const {
  String face;
  float points = 0.0f;
  uint32_t style = 0;
  // Without renderer services the face stays empty and the style 0 unless the descriptor's own
  // font fills them in.
  if (IRendererServices *services = GetRendererServices()) {
    services->GetSystemFont(face, points, style);
  }
  // The desktop font gives the face and style; the size starts at 9 points whatever it says.
  float size = kBaseFontPoints;
  int32_t fontStyle = static_cast<int32_t>(style);
  if (!rootWindow.IsNull()) {
    uint32_t dpiX = 0;
    uint32_t dpiY = 0;
    GetRootWindowDpi(*rootWindow, dpiX, dpiY);
    // 192 is twice 96, so the factor is the mean of both DPI values over 96. At 120 by 120 it is
    // 240 / 192 = 1.25, and 9 points become 11.25. Without a root window the size stays 9.
    size *= (static_cast<float>(dpiX) + static_cast<float>(dpiY)) / 192.0f;
  }
  if (!mFont.IsNull()) {
    if (!mFont->GetFaceName().IsEmpty()) face = mFont->GetFaceName();
    // An absolute size is the size asked for, at any DPI; a relative one scales the base size.
    if (mFont->GetSize() >= 1.0f) {
      // At 120 DPI a relative 1.5 gives 1.5 * 11.25 = 16.875, while an absolute 12 stays 12. Sizes
      // below 1 never get here and leave the scaled base size in place.
      size = mFont->IsSizeRelative() ? mFont->GetSize() * size : mFont->GetSize();
    }
    // -1 stands for a style that was not set; 0 is a real style and replaces the desktop's.
    if (mFont->GetStyle() != -1) fontStyle = mFont->GetStyle();
  }
  return LFont::GetFont(face, size, fontStyle);
}

// Returns the owner class from the identifier, whatever the name suggests. It is empty for a
// control of an application skin and for a descriptor without an identifier.
String LControlDescriptor::GetAppSkinName() const {
  return mIdentifier.IsNull() ? String() : mIdentifier->GetOwnerClassName();
}

String LControlDescriptor::GetSkinName() const {
  return mIdentifier.IsNull() ? String() : mIdentifier->GetOwnerSkinName();
}

String LControlDescriptor::GetControlName() const {
  return mIdentifier.IsNull() ? String() : mIdentifier->GetControlName();
}

// Looks the owning application skin up by name in the installed application descriptor on each
// call, since only the name is stored. It gives null for a sub-control, and also once the skin is
// no longer listed there.
RCPtr<LAppSkin> LControlDescriptor::GetSkinDescriptor() const {
  if (mIdentifier.IsNull() || !mIdentifier->GetOwnerClassName().IsEmpty()) return nullptr;
  const RCPtr<LApplicationDescriptor> application = GetInstalledApplicationDescriptor();
  if (application.IsNull()) return nullptr;
  const String &skinName = mIdentifier->GetOwnerSkinName();
  const LApplicationDescriptor::AppSkins &appSkins = application->GetAppSkins();
  for (int32_t i = 0; i < appSkins.GetCount(); ++i) {
    const RCPtr<LAppSkin> &appSkin = *appSkins.GetConstPtrAt(static_cast<uint32_t>(i));
    if (!appSkin.IsNull() && appSkin->ToString() == skinName) return appSkin;
  }
  return nullptr;
}

// Compares the parts from cheap to costly: keys first, then layout, parameters, texts and font,
// and the look and sub-control lists last. mClassName and mCreateFunction take no part.
bool LControlDescriptor::IsEqual(const LControlDescriptor *other) const {
  if (other == nullptr) return false;
  const auto keyOf = [](const auto &pointer) {
    return pointer.IsNull() ? String() : pointer->ToString();
  };
  // Comparing the null states as well keeps a missing identifier apart from one whose key is an
  // empty string.
  if (mIdentifier.IsNull() != other->mIdentifier.IsNull() ||
      !(keyOf(mIdentifier) == keyOf(other->mIdentifier))) {
    return false;
  }
  const LSkinDescriptor *skin = mSkinDescriptor.Get();
  const LSkinDescriptor *otherSkin = other->mSkinDescriptor.Get();
  // From here on both skins are null or both are present, so testing one is enough before using
  // the other.
  if ((skin == nullptr) != (otherSkin == nullptr)) return false;
  if (skin != nullptr &&
      !(skin->GetSkinIdentifier()->ToString() == otherSkin->GetSkinIdentifier()->ToString())) {
    return false;
  }
  if (mLayout.IsNull() != other->mLayout.IsNull()) return false;
  if (!mLayout.IsNull() && !mLayout->IsEqual(*other->mLayout)) return false;
  if (mCreateParams.IsNull() != other->mCreateParams.IsNull()) return false;
  if (!mCreateParams.IsNull() && mCreateParams->Compare(other->mCreateParams.Get()) != 0) {
    return false;
  }
  if (mStringTable.IsNull() != other->mStringTable.IsNull()) return false;
  if (!mStringTable.IsNull() && mStringTable->Compare(other->mStringTable.Get()) != 0) return false;
  if (mFont.IsNull() != other->mFont.IsNull()) return false;
  if (!mFont.IsNull() && !mFont->IsEqual(other->mFont.Get())) return false;
  if (mFontInheritsFromParent != other->mFontInheritsFromParent) return false;
  if (skin == nullptr) return true;

  const LookList *looks = skin->GetLookList().Get();
  const LookList *otherLooks = otherSkin->GetLookList().Get();
  // A missing look list counts as an empty one, so a null list and a list with no looks are equal.
  const int32_t lookCount = looks == nullptr ? 0 : looks->GetCount();
  const ControlDescriptorList &subControls = skin->GetSubControls();
  const ControlDescriptorList &otherSubControls = otherSkin->GetSubControls();
  if (lookCount != (otherLooks == nullptr ? 0 : otherLooks->GetCount()) ||
      subControls.GetCount() != otherSubControls.GetCount()) {
    return false;
  }
  for (int32_t i = 0; i < lookCount; ++i) {
    const RCPtr<LLookDescriptor> &look = *looks->GetConstPtrAt(static_cast<uint32_t>(i));
    const RCPtr<LLookDescriptor> &otherLook = *otherLooks->GetConstPtrAt(static_cast<uint32_t>(i));
    if (look.IsNull() || otherLook.IsNull()) {
      // Two nulls at the same place match; a null against a look does not.
      if (look.IsNull() != otherLook.IsNull()) return false;
    } else if (!(look->GetBase() == otherLook->GetBase())) {
      return false;
    }
  }
  for (int32_t i = 0; i < subControls.GetCount(); ++i) {
    if (!(*subControls.GetConstPtrAt(static_cast<uint32_t>(i)) ==
          *otherSubControls.GetConstPtrAt(static_cast<uint32_t>(i)))) {
      return false;
    }
  }
  return true;
}

// ---- Lookups ----

namespace {

// The test of FindByClassAndSkin: a descriptor without skin matches nothing.
LDescriptorTreeSearch::Test IsOfClassAndSkin(const String &className, const String &skinName) {
  // Both names are captured by reference, so the strings must outlive the search that holds this
  // test. The two callers keep them alive in their own scope.
  return [&className, &skinName](const LControlDescriptor &descriptor) {
    return !descriptor.GetSkin().IsNull() && descriptor.GetClassName() == className &&
           descriptor.GetSkin()->GetSkinName() == skinName;
  };
}

}  // namespace

// Tests this descriptor first and then everything below it, so the result can be this descriptor
// itself. A null identifier finds nothing.
RCPtr<LControlDescriptor> LControlDescriptor::FindByIdentifier(
    const ConstRCPtr<LControlIdentifier> &identifier) {
  if (identifier.IsNull()) return nullptr;
  LDescriptorTreeSearch search([&identifier](const LControlDescriptor &descriptor) {
    return descriptor.mIdentifier == identifier;
  });
  return search.FindIn(*this);
}

RCPtr<LControlDescriptor> LControlDescriptor::FindByClassAndSkin(const String &className,
                                                                 const String &skinName) {
  LDescriptorTreeSearch search(IsOfClassAndSkin(className, skinName));
  return search.FindIn(*this);
}

// Finds the descriptor that owns this one, whatever the name suggests: the first in the
// application's skins whose class and skin name equal the owner names in this identifier. A
// control of an application skin has no such owner and gets null.
RCPtr<LControlDescriptor> LControlDescriptor::CollectSkinNames() const {
  if (mIdentifier.IsNull() || mIdentifier->GetOwnerClassName().IsEmpty()) return nullptr;
  const RCPtr<LApplicationDescriptor> application = GetInstalledApplicationDescriptor();
  if (application.IsNull()) return nullptr;
  const String &ownerClass = mIdentifier->GetOwnerClassName();
  const String &ownerSkin = mIdentifier->GetOwnerSkinName();
  // One search for every tree: trees of the same control skins share their lists.
  LDescriptorTreeSearch search(IsOfClassAndSkin(ownerClass, ownerSkin));
  const LApplicationDescriptor::AppSkins &appSkins = application->GetAppSkins();
  for (int32_t s = 0; s < appSkins.GetCount(); ++s) {
    const RCPtr<LAppSkin> &appSkin = *appSkins.GetConstPtrAt(static_cast<uint32_t>(s));
    if (appSkin.IsNull()) continue;
    const LAppSkin::Descriptors &descriptors = appSkin->GetDescriptors();
    for (int32_t d = 0; d < descriptors.GetCount(); ++d) {
      const RCPtr<LControlDescriptor> &top = *descriptors.GetConstPtrAt(static_cast<uint32_t>(d));
      if (top.IsNull()) continue;
      RCPtr<LControlDescriptor> owner = search.FindIn(*top);
      if (!owner.IsNull()) return owner;
    }
  }
  return nullptr;
}

// Finds the entry now filed in the application under the given descriptor's owner and name, which
// may be another object than the one passed. It reads nothing from this descriptor. A sub-control
// is sought in its owner's list, any other in its application skin.
RCPtr<LControlDescriptor> LControlDescriptor::FindSubControl(
    const RCPtr<LControlDescriptor> &descriptor) {
  if (descriptor.IsNull()) return nullptr;
  const String name = descriptor->GetControlName();
  if (!descriptor->GetAppSkinName().IsEmpty()) {
    const RCPtr<LControlDescriptor> owner = descriptor->CollectSkinNames();
    if (owner.IsNull() || owner->mSkinDescriptor.IsNull()) return nullptr;
    const int32_t index = owner->mSkinDescriptor->FindSubControl(name);
    if (index < 0) return nullptr;
    return *owner->mSkinDescriptor->GetSubControls().GetConstPtrAt(static_cast<uint32_t>(index));
  }
  const RCPtr<LAppSkin> appSkin = descriptor->GetSkinDescriptor();
  if (appSkin.IsNull()) return nullptr;
  const int32_t index = appSkin->FindControlIndex(name);
  if (index < 0) return nullptr;
  return *appSkin->GetDescriptors().GetConstPtrAt(static_cast<uint32_t>(index));
}

// Gathers the class names of the descriptors in the global list, whether or not they belong to a
// skin. The array is emptied first, and descriptors with an empty class name are left out.
int32_t LControlDescriptor::GetAll(StringArrayT<wchar_t, char> &classNames) {
  classNames.RemoveAll();
  const List &list = List::GetInstance();
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    const String &className = list.GetAt(i)->mClassName;
    if (!className.IsEmpty()) InsertNameSorted(classNames, className);
  }
  return classNames.GetCount();
}

// Records one string table per identifier and counts the descriptors that carry a separate one.
// Neither the map nor the counter is reset, so one pair can gather over several trees.
void LControlDescriptor::CollectStringTables(ControlStringTableMap &tables, int32_t &conflicts,
                                             bool merge) {
  ForEachDescriptorOnce(*this, [&](LControlDescriptor &descriptor) {
    if (descriptor.mIdentifier.IsNull() || descriptor.mStringTable.IsNull()) return;
    // On a key already present emplace keeps the earlier table, so the first one met is what later
    // ones are measured against.
    const auto [entry, inserted] = tables.emplace(descriptor.mIdentifier, descriptor.mStringTable);
    if (!inserted && !entry->second->SharesEntriesWith(*descriptor.mStringTable)) {
      // A table counts as a conflict even if merging then replaces it. Given a table, a share of
      // it and a separate but equal one, the count rises by 1, and with merge the third shares the
      // first's entries.
      ++conflicts;
      if (merge && descriptor.mStringTable->Compare(entry->second.Get()) == 0) {
        descriptor.mStringTable = entry->second->Share();
      }
    }
  });
}

// ---- What a creation makes ----

namespace {

// Counts the list entries GetCreationCost steps through on this thread, including null and
// on-demand ones that add nothing to the cost.
thread_local uint64_t tEntriesWeighed = 0;

// Sums stop at the cap, so totals carried up through deep or widely shared trees stay bounded
// instead of wrapping round.
size_t AddCost(size_t a, size_t b) {
  return std::min(LControlDescriptor::kCreationCostCap, a + b);
}

size_t MultiplyCost(size_t factor, size_t count) {
  // Dividing the cap first avoids a product that could overflow; the factor must not be 0. If the
  // cap were 1000 and the factor 4, a count of 250 would give 1000 and 251 would give the cap.
  return count > LControlDescriptor::kCreationCostCap / factor ? LControlDescriptor::kCreationCostCap
                                                                 : factor * count;
}

}  // namespace

uint64_t LControlDescriptor::GetEntriesWeighed() { return tEntriesWeighed; }

uint64_t LControlDescriptor::GetDescriptorsVisited() { return tDescriptorsVisited; }

bool LControlDescriptor::IsMadeOnDemand() const {
  const uint64_t edits = GetDescriptorEdits();
  // The answer is parsed once per edit count, so a change to the create parameters shows only
  // after an edit has been counted.
  if (mOnDemandAt != edits) {
    String value;
    // The value is trimmed and lowercased before the comparison, so \" True \" counts; a missing
    // parameter or another text means made at once.
    mMadeOnDemand = !mCreateParams.IsNull() && mCreateParams->FindParam(L"DEFER_CREATE", value) &&
                    value.Trim().ToLower() == String(L"true");
    mOnDemandAt = edits;
  }
  return mMadeOnDemand;
}

size_t LControlDescriptor::GetOwnWeight() const {
  // Called for its side effect: the weighing fills mOwnWeight, and returns at once if nothing was
  // edited since.
  GetCreationCost();
  return mOwnWeight;
}

// Gives positions in the sub-control list, in ascending order, without null and on-demand entries.
// They hold for the current edit count only, since the next weighing rebuilds the vector.
const std::vector<int32_t> &LControlDescriptor::GetSubControlsMadeAtOnce() const {
  GetCreationCost();
  return mMadeAtOnce;
}

// Adds up the controls and weight of this descriptor and of what is created together with it. The
// results for the whole tree are left in the descriptors, so asking one further down costs nothing
// until the next edit.
const LControlDescriptor::CreationCost &LControlDescriptor::GetCreationCost() const {
  const uint64_t edits = GetDescriptorEdits();
  if (mWeighedAt == edits) return mCost;
  // Depth first with a stack of its own, as deep as skins nest; each descriptor met is weighed
  // once, and one met again while it is weighed (a tree that holds itself) costs the cap.
  struct Frame {
    const LControlDescriptor *descriptor;
    // Index of the next sub-control to look at, so that weighing resumes there once the one above
    // it on the stack is finished.
    int32_t next;
  };
  const auto start = [edits](const LControlDescriptor &descriptor) {
    // One for the control, plus its sub-controls, looks, non-client parts and texts. With 3
    // sub-controls and 2 looks, one of which has 4 parts, that is 1 + 3 + 2 + 4 = 10 before any
    // string table.
    size_t own = 1;
    if (!descriptor.mSkinDescriptor.IsNull()) {
      const LSkinDescriptor &skin = *descriptor.mSkinDescriptor;
      own += static_cast<size_t>(skin.GetSubControls().GetCount());
      if (!skin.GetLookList().IsNull()) {
        const LookList &looks = *skin.GetLookList();
        own += static_cast<size_t>(looks.GetCount());
        for (int32_t i = 0; i < looks.GetCount(); ++i) {
          const RCPtr<LLookDescriptor> &look = *looks.GetConstPtrAt(static_cast<uint32_t>(i));
          if (look.IsNull()) continue;
          const ConstRCPtr<LNonClientList> parts = look->GetNonClientList();
          if (!parts.IsNull()) own += static_cast<size_t>(parts->GetParts().GetCount());
        }
      }
    }
    if (!descriptor.mStringTable.IsNull()) {
      const LStringTable &table = *descriptor.mStringTable;
      own = AddCost(own, AddCost(table.GetEntries().size(), MultiplyCost(kCharacterWeight, table.GetLongestTextsLength())));
    }
    descriptor.mOwnWeight = own;
    descriptor.mCost = {1, own};
    descriptor.mMadeAtOnce.clear();
    // Marks the descriptor as being weighed, which is how a tree that holds itself is noticed when
    // the descriptor is met again.
    descriptor.mWeighingAt = edits;
  };
  std::vector<Frame> open;
  start(*this);
  open.push_back({this, 0});
  while (!open.empty()) {
    Frame &frame = open.back();
    const LControlDescriptor &descriptor = *frame.descriptor;
    const ControlDescriptorList *list = SubControlListOf(descriptor);
    if (list == nullptr || frame.next >= list->GetCount()) {
      descriptor.mWeighingAt = 0;
      descriptor.mWeighedAt = edits;
      // The frame is gone after this, but descriptor refers to the object itself and stays usable
      // for adding its finished cost to the one above.
      open.pop_back();
      if (!open.empty()) {
        CreationCost &above = open.back().descriptor->mCost;
        above.controls = AddCost(above.controls, descriptor.mCost.controls);
        above.weight = AddCost(above.weight, descriptor.mCost.weight);
      }
      continue;
    }
    // Advanced before anything is pushed: push_back may move the frames, after which the reference
    // to this one must not be used.
    const int32_t index = frame.next++;
    ++tEntriesWeighed;
    const RCPtr<LControlDescriptor> &entry = *list->GetConstPtrAt(static_cast<uint32_t>(index));
    if (entry.IsNull() || entry->IsMadeOnDemand()) continue;
    descriptor.mMadeAtOnce.push_back(index);
    CreationCost &cost = descriptor.mCost;
    // An entry shared by several lists is weighed once, yet its cost is added each time it is met,
    // as each place creates controls of its own.
    if (entry->mWeighedAt == edits) {
      cost.controls = AddCost(cost.controls, entry->mCost.controls);
      cost.weight = AddCost(cost.weight, entry->mCost.weight);
    } else if (entry->mWeighingAt == edits) {
      // If A holds B and B holds A, B meets A still open and gets the cap; adding B to A then
      // brings A to the cap as well.
      cost = {kCreationCostCap, kCreationCostCap};
    } else {
      start(*entry);
      // Nothing is added for this entry yet; its cost reaches this descriptor when its frame is
      // popped.
      open.push_back({entry.Get(), 0});
    }
  }
  return mCost;
}

// ---- The fonts a creation asks for ----

namespace {

using FontRequest = LControlDescriptor::FontRequest;

// The font the descriptor's control asks for, from its parent's font.
FontRequest OwnFontRequest(const LControlDescriptor &descriptor) {
  FontRequest request;
  request.fromSkinFont = !descriptor.GetFontInheritsFromParent();
  const RCPtr<LFontDescriptor> &font = descriptor.GetFontDescriptor();
  // Without a font descriptor the request keeps its initial values and differs at most in where it
  // starts from.
  if (font.IsNull()) return request;
  if (!font->GetFaceName().IsEmpty()) request.family = LFont::GetFamilyIdentity(font->GetFaceName());
  request.style = font->GetStyle();
  if (font->GetSize() > 0.0f) {
    request.relative = font->IsSizeRelative();
    request.size = request.relative ? font->GetSize() : LFont::RoundSize(font->GetSize());
  }
  return request;
}

// What a control asking for `below` gets when its parent asked for `above`.
FontRequest ComposeFontRequests(const FontRequest &below, const FontRequest &above) {
  // A control that does not inherit starts from the skin's font, so nothing its parent asked for
  // reaches it.
  if (below.fromSkinFont) return below;
  FontRequest composed = above;
  if (below.family != nullptr) composed.family = below.family;
  if (below.style != -1) composed.style = below.style;
  if (!below.relative) {
    composed.size = below.size;
    composed.relative = false;
  } else if (above.relative) {
    // Two relative sizes multiply and stay relative: 1.5 below 2 asks for 3 times whatever size
    // comes from further up.
    composed.size = below.size * above.size;
  } else {
    // A relative size under an absolute one becomes absolute, as the flag is taken from above: 1.5
    // below 12 asks for 18, rounded like other absolute sizes so that equal sizes compare equal.
    composed.size = LFont::RoundSize(below.size * above.size);
  }
  return composed;
}

// Keeps the vector sorted and free of duplicates. It must already be sorted by the same
// comparison, which holds for the single request that GetCreationFonts starts with.
void AddFontRequest(std::vector<FontRequest> &requests, const FontRequest &request) {
  const auto place = std::lower_bound(requests.begin(), requests.end(), request);
  if (place == requests.end() || *place != request) requests.insert(place, request);
}

}  // namespace

// Collects the distinct font requests of this control and those below it, each expressed relative
// to this control's parent. It recurses through the sub-controls and caches the result in each
// descriptor. Sub-controls made on demand are included, unlike in GetCreationCost.
const std::vector<LControlDescriptor::FontRequest> &LControlDescriptor::GetCreationFonts() const {
  const uint64_t edits = GetDescriptorEdits();
  if (mFontsLearntAt == edits) return mCreationFonts;
  // A tree that holds itself asks for more fonts than any bound takes.
  if (mFontsLearningAt == edits) {
    static const std::vector<FontRequest> kTooMany(kCreationFontsCap + 1);
    return kTooMany;
  }
  mFontsLearningAt = edits;
  const FontRequest own = OwnFontRequest(*this);
  std::vector<FontRequest> requests{own};
  if (const ControlDescriptorList *list = SubControlListOf(*this)) {
    // Both loops stop once the list holds one request more than the cap, so a size above the cap
    // means too many and the list is then incomplete.
    for (int32_t i = 0; i < list->GetCount() && requests.size() <= kCreationFontsCap; ++i) {
      const RCPtr<LControlDescriptor> &entry = *list->GetConstPtrAt(static_cast<uint32_t>(i));
      if (entry.IsNull()) continue;
      const std::vector<FontRequest> &below = entry->GetCreationFonts();
      for (size_t j = 0; j < below.size() && requests.size() <= kCreationFontsCap; ++j) {
        // The requests from below are relative to this control, so its own request is composed
        // into them before they are passed up.
        AddFontRequest(requests, ComposeFontRequests(below[j], own));
      }
    }
  }
  mCreationFonts = std::move(requests);
  mFontsLearningAt = 0;
  mFontsLearntAt = edits;
  return mCreationFonts;
}

// ---- Searching descriptor trees ----

RCPtr<LControlDescriptor> LDescriptorTreeSearch::FindIn(LControlDescriptor &top) {
  // The walk starts below the top, so the top is tested here. The returned pointer takes a
  // reference, so the top has to be an object managed by reference counts.
  if (mTest(top)) return RCPtr<LControlDescriptor>(&top);
  // What a list holds is the first descriptor the test accepts in it or below it; the walk stops
  // at the first, and every list still open holds it first too, as nothing before it passed.
  struct FirstAccepted {
    const Test &test;
    // Null stands for nothing found. A list still being walked has no finding yet, since the first
    // one would have ended the walk.
    static LControlDescriptor *Open() { return nullptr; }
    static LControlDescriptor *Start(LControlDescriptor *, const RCPtr<LControlDescriptor> &) {
      return nullptr;
    }
    SubControlStep Visit(LControlDescriptor *&found, const RCPtr<LControlDescriptor> &entry) const {
      if (entry.IsNull()) return SubControlStep::kPast;
      // A rejected entry sends the walk into its own sub-controls before its next sibling, so a
      // match nested in an earlier entry wins over a later sibling.
      if (!test(*entry)) return SubControlStep::kBelow;
      found = entry.Get();
      return SubControlStep::kStop;
    }
    // Hands a finding from a sub-control list to the list above it and stops there too; without
    // one the walk goes on with the next entry.
    static SubControlStep Add(LControlDescriptor *&found, LControlDescriptor *below) {
      if (below == nullptr) return SubControlStep::kPast;
      found = below;
      return SubControlStep::kStop;
    }
  };
  FirstAccepted visitor{mTest};
  // The walk object is a member, so what it learnt about lists carries over to the next FindIn, as
  // CollectSkinNames uses it across trees. If nothing matched, the result is a null pointer.
  return RCPtr<LControlDescriptor>(mWalk.Below(top, visitor));
}

}  // namespace ZR
