// The helpers through which the descriptor editors change the live skin model: renaming one
// descriptor's class and control, equality of application descriptors (unsaved edits), renaming
// classes and skins everywhere, and carrying an edited descriptor or skin over to every live
// descriptor that shares its identity.
#include <algorithm>

#include "ZRFramework/ControlBase/ApplicationDescriptor.h"
#include "ZRFramework/ControlBase/ControlDescriptor.h"
#include "ZRFramework/ControlBase/LookDescriptor.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

// Matches by address, not by content: a descriptor that merely equals an excluded one is still
// visited.
bool IsExcluded(const ControlDescriptorExclusions &exclusions, const LControlDescriptor *descriptor) {
  return std::find(exclusions.begin(), exclusions.end(), descriptor) != exclusions.end();
}

// The walks hold every live descriptor while they run: changing one may make or drop others.
template <class Visit>
void ForEachLiveDescriptor(const ControlDescriptorExclusions &exclusions, Visit visit) {
  const RCPtrArray<LControlDescriptor, 1, 0> live = LControlDescriptor::List::GetInstance().Snapshot();
  for (int32_t i = 0; i < live.GetCount(); ++i) {
    const RCPtr<LControlDescriptor> &descriptor = *live.GetConstPtrAt(static_cast<uint32_t>(i));
    // Null entries are dropped here, so the visitors dereference the descriptor without testing
    // it.
    if (descriptor.IsNull() || IsExcluded(exclusions, descriptor.Get())) continue;
    visit(descriptor);
  }
}

// Both absent, or both present with equal content.
bool TablesEqual(const RCPtr<LStringTable> &a, const RCPtr<LStringTable> &b) {
  if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull();
  return a->Compare(b.Get()) == 0;
}

bool FontsEqual(const RCPtr<LFontDescriptor> &a, const RCPtr<LFontDescriptor> &b) {
  if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull();
  return a->IsEqual(b.Get());
}

// Runs the cheap tests first and leaves the deep descriptor comparison to the end. Suffixes and
// descriptors are compared position by position, so two skins holding the same descriptors in a
// different order are not equivalent. The count checks also keep an index taken from a within the
// range of b.
bool AppSkinsEquivalent(const LAppSkin &a, const LAppSkin &b) {
  const AppSkinName &nameA = a.GetName();
  const AppSkinName &nameB = b.GetName();
  if (nameA.suffixes.GetCount() != nameB.suffixes.GetCount()) return false;
  if (nameA.name.Compare(nameB.name, false) != 0) return false;
  for (int32_t i = 0; i < nameA.suffixes.GetCount(); ++i) {
    const auto index = static_cast<uint32_t>(i);
    if (nameA.suffixes.GetConstPtrAt(index)->Compare(*nameB.suffixes.GetConstPtrAt(index), false) != 0) {
      return false;
    }
  }
  if (!FontsEqual(a.GetFont(), b.GetFont())) return false;
  if (!TablesEqual(a.GetStringTable(), b.GetStringTable())) return false;
  const LAppSkin::Descriptors &descriptorsA = a.GetDescriptors();
  const LAppSkin::Descriptors &descriptorsB = b.GetDescriptors();
  if (descriptorsA.GetCount() != descriptorsB.GetCount()) return false;
  for (int32_t i = 0; i < descriptorsA.GetCount(); ++i) {
    const RCPtr<LControlDescriptor> &x = *descriptorsA.GetConstPtrAt(static_cast<uint32_t>(i));
    const RCPtr<LControlDescriptor> &y = *descriptorsB.GetConstPtrAt(static_cast<uint32_t>(i));
    // Two empty entries at one position match, an empty and a filled one do not. Past this test
    // both can be dereferenced.
    if (x.IsNull() || y.IsNull()) {
      if (x.IsNull() != y.IsNull()) return false;
    } else if (!x->IsEqual(y.Get())) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Keeps two places in step: mClassName and the owner in the skin descriptor's identifier, whose
// skin name stays as it was. The edit is counted before the tests, so a rejected or unchanged name
// counts too. mIdentifier, the slot the descriptor fills, is not touched.
ZRRESULT LControlDescriptor::SetClassName(const String &className) {
  CountDescriptorEdit();
  if (className.IsEmpty()) return E_INVALIDARG;
  if (className == mClassName) return S_FALSE;
  // Stays as passed when there is no skin descriptor; otherwise the spelling held by the
  // identifier replaces it below.
  mClassName = className;
  if (!mSkinDescriptor.IsNull()) {
    const ConstRCPtr<LSkinIdentifier> identifier =
        LSkinIdentifier::Create(className, mSkinDescriptor->GetSkinName());
    if (!identifier.IsNull()) {
      // The interned spelling: "-App-" names no class.
      mClassName = identifier->GetOwnerName();
      if (!(mSkinDescriptor->GetSkinIdentifier() == identifier)) {
        mSkinDescriptor->SetSkinIdentifier(identifier);
      }
    }
  }
  return S_OK;
}

// Builds a new slot identifier from the owner class and owner skin of the present one, so without
// a present identifier the call fails. The identifier is replaced rather than altered, because
// other holders may share it.
ZRRESULT LControlDescriptor::SetName(const String &controlName) {
  CountDescriptorEdit();
  if (controlName.IsEmpty()) return E_INVALIDARG;
  if (mIdentifier.IsNull()) return E_FAIL;
  if (controlName == mIdentifier->GetControlName()) return S_FALSE;
  const ConstRCPtr<LControlIdentifier> identifier = LControlIdentifier::Create(
      mIdentifier->GetOwnerClassName(), mIdentifier->GetOwnerSkinName(), controlName);
  if (identifier.IsNull()) return S_OK;
  if (!(mIdentifier == identifier)) mIdentifier = identifier;
  // The skin descriptor stores the slot identifier as well and has to follow, or the two would
  // name different controls.
  if (!mSkinDescriptor.IsNull() && !(mSkinDescriptor->GetControlIdentifier() == mIdentifier)) {
    mSkinDescriptor->SetControlIdentifier(mIdentifier);
  }
  return S_OK;
}

// The order of languages does not matter: 7, 9 matches 9, 7. The order of application skins does,
// since they are compared by position. Two null descriptors are equivalent, one null and one
// present are not.
bool LControlDescriptor::IsEquivalent(const RCPtr<LApplicationDescriptor> &a,
                                      const RCPtr<LApplicationDescriptor> &b) {
  if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull();
  if (!(a->GetName() == b->GetName())) return false;
  const std::vector<uint32_t> &languagesA = a->GetLanguages();
  const std::vector<uint32_t> &languagesB = b->GetLanguages();
  if (languagesA.size() != languagesB.size()) return false;
  for (const uint32_t language : languagesA) {
    if (std::find(languagesB.begin(), languagesB.end(), language) == languagesB.end()) return false;
  }
  const LApplicationDescriptor::AppSkins &skinsA = a->GetAppSkins();
  const LApplicationDescriptor::AppSkins &skinsB = b->GetAppSkins();
  if (skinsA.GetCount() != skinsB.GetCount()) return false;
  for (int32_t i = 0; i < skinsA.GetCount(); ++i) {
    const RCPtr<LAppSkin> &x = *skinsA.GetConstPtrAt(static_cast<uint32_t>(i));
    const RCPtr<LAppSkin> &y = *skinsB.GetConstPtrAt(static_cast<uint32_t>(i));
    if (x.IsNull() || y.IsNull()) {
      if (x.IsNull() != y.IsNull()) return false;
    } else if (!AppSkinsEquivalent(*x, *y)) {
      return false;
    }
  }
  return true;
}

// Handles two kinds of match: descriptors of the class itself, which are renamed and counted, and
// descriptors of other classes that fill a slot owned by the class, which get a new slot owner but
// are not counted.
int32_t LControlDescriptor::ReplaceSkinNameInDescriptors(
    const String &oldClassName, const String &newClassName,
    const ControlDescriptorExclusions &exclusions) {
  CountDescriptorEdit();
  // No new name (or the old one) renames nothing: the slots owned by the class keep their owner
  // too, rather than becoming slots of an application skin.
  const bool renames = !newClassName.IsEmpty() && !(newClassName == oldClassName);
  int32_t count = 0;
  ForEachLiveDescriptor(exclusions, [&](const RCPtr<LControlDescriptor> &descriptor) {
    if (descriptor->mClassName == oldClassName) {
      if (renames) {
        descriptor->mClassName = newClassName;
        if (!descriptor->mSkinDescriptor.IsNull()) {
          descriptor->mSkinDescriptor->SetSkinIdentifier(
              LSkinIdentifier::Create(newClassName, descriptor->mSkinDescriptor->GetSkinName()));
        }
      }
      // Counted even when nothing is renamed, so a call with an empty new name just reports how
      // many live descriptors the class has outside the exclusions.
      ++count;
      return;
    }
    if (renames && !descriptor->mIdentifier.IsNull() &&
        descriptor->mIdentifier->GetOwnerClassName() == oldClassName) {
      descriptor->SetSkinIdentifier(LControlIdentifier::Create(
          newClassName, descriptor->mIdentifier->GetOwnerSkinName(), descriptor->GetControlName()));
    }
  });
  return count;
}

// Renames a skin within its owner class. A descriptor can match twice, by the skin it uses and by
// the skin that owns its slot, so the two tests are independent. The result counts the first kind
// alone.
int32_t LControlDescriptor::ReplaceSkinIdentifierInDescriptors(
    const ConstRCPtr<LSkinIdentifier> &skin, const String &newSkinName,
    const ControlDescriptorExclusions &exclusions) {
  CountDescriptorEdit();
  if (skin.IsNull()) return 0;
  const ConstRCPtr<LSkinIdentifier> renamed = LSkinIdentifier::Create(skin->GetOwnerName(), newSkinName);
  int32_t count = 0;
  ForEachLiveDescriptor(exclusions, [&](const RCPtr<LControlDescriptor> &descriptor) {
    if (!descriptor->mSkinDescriptor.IsNull() &&
        descriptor->mSkinDescriptor->GetSkinIdentifier() == skin) {
      descriptor->mSkinDescriptor->SetSkinIdentifier(renamed);
      ++count;
    }
    if (!descriptor->mIdentifier.IsNull() && descriptor->mIdentifier->GetOwnerSkin() == skin) {
      const ConstRCPtr<LControlIdentifier> slot = LControlIdentifier::Create(
          skin->GetOwnerName(), newSkinName, descriptor->GetControlName());
      // The descriptor and its skin descriptor both store the slot, so both are switched together.
      if (!slot.IsNull()) {
        descriptor->mIdentifier = slot;
        if (!descriptor->mSkinDescriptor.IsNull()) {
          descriptor->mSkinDescriptor->SetControlIdentifier(slot);
        }
      }
    }
  });
  return count;
}

// Copies the source's parts once, then hands them to the live descriptors of the slot. A source
// that is itself live, in the slot and not excluded is visited as well; the copies are taken
// before the walk, so they do not depend on the visiting order.
int32_t LControlDescriptor::ApplyToDescriptors(const ConstRCPtr<LControlIdentifier> &identifier,
                                               const RCPtr<LControlDescriptor> &source,
                                               const ControlDescriptorExclusions &exclusions) {
  CountDescriptorEdit();
  if (identifier.IsNull() || source.IsNull()) return 0;
  // Made once from the source; each descriptor of the slot gets tables of its own over them (the
  // string table's entries shared until one changes them), since an edit changes a descriptor's
  // tables in place.
  RCPtr<LStringTable> table;
  if (!source->mStringTable.IsNull()) {
    table = new LStringTable(*source->mStringTable);
    table->SetCurrentLanguage(source->mStringTable->GetCurrentLanguage());
    table->SetSecondLanguage(kStringTableEnglish);
  }
  RCPtr<LCreateParamTable> params;
  if (!source->mCreateParams.IsNull()) {
    params = new LCreateParamTable(source->mCreateParams->GetEntries());
  }
  RCPtr<LLayoutDescriptor> layout;
  // This one copy is handed to all matching descriptors, unlike the tables, which are made anew
  // per descriptor.
  if (!source->mLayout.IsNull()) source->mLayout->CopyToNew(layout);
  RCPtr<LSkinDescriptor> skin;
  if (!source->mSkinDescriptor.IsNull()) skin = source->mSkinDescriptor->CreateCopy(String(), false);
  RCPtr<LFontDescriptor> font;
  // A source without a font gives the targets a newly created font descriptor; they do not keep
  // their old one.
  if (source->mFont.IsNull()) {
    font = LFontDescriptor::Create();
  } else {
    source->mFont->CreateCopy(font);
  }

  int32_t count = 0;
  ForEachLiveDescriptor(exclusions, [&](const RCPtr<LControlDescriptor> &descriptor) {
    if (!(descriptor->mIdentifier == identifier)) return;
    // A table the source lacks is cleared in the target, so the target ends up like the source
    // instead of keeping stale entries.
    descriptor->mStringTable = table.IsNull() ? RCPtr<LStringTable>() : table->Share();
    descriptor->mCreateParams = params.IsNull() ? RCPtr<LCreateParamTable>() : params->Clone();
    // A target whose layout already equals the copy keeps its own object. The order of the tests
    // matters: the comparison runs only once both layouts are known to exist. A source without a
    // layout clears the target's.
    if (layout.IsNull() || descriptor->mLayout.IsNull() || !descriptor->mLayout->IsEqual(*layout)) {
      descriptor->mLayout = layout;
    }
    descriptor->mFont = font;
    descriptor->mFontInheritsFromParent = source->mFontInheritsFromParent;
    // Unlike tables and layout, a missing source skin leaves the target's skin as it is.
    if (!skin.IsNull()) descriptor->CopyFrom(skin);
    ++count;
  });
  return count;
}

// Gives the skin descriptors that carry this identifier fresh copies of the source's looks, while
// overrides set on the old looks are carried over by index. Sub-controls are taken over from the
// source's list instead of being copied look by look.
int32_t LControlDescriptor::ApplySkinToDescriptors(const ConstRCPtr<LSkinIdentifier> &skin,
                                                   const RCPtr<LSkinDescriptor> &source,
                                                   const ControlDescriptorExclusions &exclusions) {
  CountDescriptorEdit();
  if (skin.IsNull() || source.IsNull()) return 0;
  // The replaced sub-control lists stay alive until the walk is over.
  std::vector<RCPtr<ControlDescriptorList>> replaced;
  int32_t count = 0;
  ForEachLiveDescriptor(exclusions, [&](const RCPtr<LControlDescriptor> &descriptor) {
    const RCPtr<LSkinDescriptor> &target = descriptor->mSkinDescriptor;
    if (target.IsNull() || !(target->GetSkinIdentifier() == skin)) return;
    const RCPtr<LookList> previous = target->GetLookList();
    const RCPtr<LookList> sourceLooks = source->GetLookList();
    const int32_t previousCount = previous.IsNull() ? 0 : previous->GetCount();
    RCPtr<LookList> looks(new LookList());
    const int32_t sourceCount = sourceLooks.IsNull() ? 0 : sourceLooks->GetCount();
    // With three source looks and two old ones, looks 0 and 1 take over the old overrides and look
    // 2 is a plain copy. With five old looks, the last three are dropped.
    for (int32_t i = 0; i < sourceCount; ++i) {
      const RCPtr<LLookDescriptor> &entry = *sourceLooks->GetConstPtrAt(static_cast<uint32_t>(i));
      RCPtr<LLookDescriptor> copy = entry.IsNull() ? RCPtr<LLookDescriptor>() : entry->CreateCopy(true);
      if (!copy.IsNull() && i < previousCount) {
        const RCPtr<LLookDescriptor> &old = *previous->GetConstPtrAt(static_cast<uint32_t>(i));
        if (!old.IsNull()) copy->CopyOverridesFrom(old.Get());
      }
      // A null source look is added as null, so that later looks keep their index and still meet
      // their old counterparts.
      looks->AddItem(copy);
    }
    target->SetLookList(looks);
    // Has to come before ShareSubControls, which replaces the list: releasing its last reference
    // in mid-walk could destroy descriptors.
    replaced.push_back(target->GetSubControlList());
    target->ShareSubControls(source->GetSubControlList());
    ++count;
  });
  return count;
}

}  // namespace ZR
