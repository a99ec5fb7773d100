/*
 * Holds the skins of an application and walks their control descriptor trees to set names and
 * languages, gather string tables and find controls. An LApplicationDescriptor lists LAppSkin
 * objects, each with a font, a string table and top-level descriptors that are told which skin
 * they belong to. Work on the whole application goes through ForEachDistinctAppSkin and then
 * ForEachTopLevel, which hand the recursion to the descriptors. List slots may be null, and a skin
 * may be listed more than once, so the walks guard against both.
 */
#include "ZRFramework/ControlBase/ApplicationDescriptor.h"

#include <algorithm>

#include "ZRFramework/ControlBase/SkinComponentSource.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

// Only the base name decides; suffixes are not looked at.
bool IsFrameworkSkinning(const LAppSkin &appSkin) {
  return appSkin.GetName().name == String(kFrameworkSkinningSkinName);
}

// Null slots are skipped, so visitors may dereference without a check. They receive a reference
// into the list and must not add or remove descriptors meanwhile.
template <class Visit>
void ForEachTopLevel(const LAppSkin &appSkin, Visit visit) {
  const LAppSkin::Descriptors &descriptors = appSkin.GetDescriptors();
  for (int32_t i = 0; i < descriptors.GetCount(); ++i) {
    const RCPtr<LControlDescriptor> &descriptor = *descriptors.GetConstPtrAt(static_cast<uint32_t>(i));
    if (!descriptor.IsNull()) visit(descriptor);
  }
}

// Each application skin of the list once: entries that name one document share its skin, and a
// walk of its trees for every entry would cost the entries times the document.
template <class Visit>
void ForEachDistinctAppSkin(const LApplicationDescriptor::AppSkins &appSkins, Visit visit) {
  std::set<const LAppSkin *> seen;
  for (int32_t s = 0; s < appSkins.GetCount(); ++s) {
    const RCPtr<LAppSkin> &appSkin = *appSkins.GetConstPtrAt(static_cast<uint32_t>(s));
    if (!appSkin.IsNull() && seen.insert(appSkin.Get()).second) visit(appSkin);
  }
}

}  // namespace

// ---- Application skin names ----

String AppSkinName::ToString() const {
  // The first suffix follows "--" and later ones "_": the name "Main" with the suffixes "A" and
  // "B" gives "Main--A_B".
  String text = name;
  for (int32_t i = 0; i < suffixes.GetCount(); ++i) {
    text += String(i == 0 ? L"--" : L"_");
    text += *suffixes.GetConstPtrAt(static_cast<uint32_t>(i));
  }
  return text;
}

bool AppSkinName::Matches(const AppSkinName &other) const {
  // Equal counts are settled first, so that one index is valid in both lists below. The order of
  // the suffixes matters.
  if (suffixes.GetCount() != other.suffixes.GetCount()) return false;
  if (name.Compare(other.name, false) != 0) return false;
  for (int32_t i = suffixes.GetCount() - 1; i >= 0; --i) {
    const auto index = static_cast<uint32_t>(i);
    if (suffixes.GetConstPtrAt(index)->Compare(*other.suffixes.GetConstPtrAt(index), false) != 0) {
      return false;
    }
  }
  return true;
}

// ---- Application skins ----

RCPtr<LAppSkin> LAppSkin::Create(const AppSkinName &name, const RCPtr<LFontDescriptor> &font,
                                 const RCPtr<LStringTable> &stringTable,
                                 const Descriptors &descriptors) {
  // The descriptors are given the counted pointer, which exists only once the skin is constructed.
  // Code that calls the constructor directly has to do this linking itself, as Assign does for its
  // copies.
  RCPtr<LAppSkin> appSkin(new LAppSkin(name, font, stringTable, descriptors));
  ForEachTopLevel(*appSkin, [&appSkin](const RCPtr<LControlDescriptor> &descriptor) {
    descriptor->SetAppSkin(appSkin);
  });
  return appSkin;
}

// Searches from the end, so of several controls with one name the last is found; -1 when there is
// none.
int32_t LAppSkin::FindControlIndex(const String &name) const {
  for (int32_t i = mDescriptors.GetCount() - 1; i >= 0; --i) {
    const RCPtr<LControlDescriptor> &descriptor = *mDescriptors.GetConstPtrAt(static_cast<uint32_t>(i));
    if (!descriptor.IsNull() && descriptor->GetControlName() == name) return i;
  }
  return -1;
}

// The font and the control trees are copied, while the string table is taken through Share. Each
// copied control is linked to this skin, not to the source's.
LAppSkin &LAppSkin::Assign(const LAppSkin &source) {
  if (this != &source) mName = source.mName;
  mFont = nullptr;
  if (!source.mFont.IsNull()) source.mFont->CreateCopy(mFont);
  mStringTable = source.mStringTable.IsNull() ? RCPtr<LStringTable>() : source.mStringTable->Share();
  // Built aside first: the source may be this skin.
  const RCPtr<LAppSkin> self(this);
  Descriptors copies;
  for (int32_t i = 0; i < source.mDescriptors.GetCount(); ++i) {
    const RCPtr<LControlDescriptor> &control =
        *source.mDescriptors.GetConstPtrAt(static_cast<uint32_t>(i));
    RCPtr<LControlDescriptor> copy;
    if (!control.IsNull()) {
      copy = control->CreateSubControlDescriptor(String());
      if (!copy.IsNull()) copy->SetAppSkin(self);
    }
    // A null is added as well, so every control keeps the index it has in the source.
    copies.AddItem(copy);
  }
  mDescriptors.RemoveAll();
  for (int32_t i = 0; i < copies.GetCount(); ++i) {
    mDescriptors.AddItem(*copies.GetConstPtrAt(static_cast<uint32_t>(i)));
  }
  return *this;
}

RCPtr<LAppSkin> LAppSkin::CreateCopy(const ConstRCPtr<LAppSkin> &source) {
  if (source.IsNull()) return nullptr;
  // Held by a counted pointer before Assign runs, because Assign makes another one to the same
  // object and drops it on return.
  RCPtr<LAppSkin> copy(new LAppSkin(AppSkinName(), nullptr, nullptr, Descriptors()));
  copy->Assign(*source);
  return copy;
}

// The top-level descriptors carry the skin's text in their identifiers, so a rename has to rebuild
// these; the control names stay. A descriptor for which no identifier can be made keeps its old
// one, and the result is still S_OK.
ZRRESULT LAppSkin::SetName(const AppSkinName &name) {
  if (&name != &mName) mName = name;
  const String skinText = mName.ToString();
  ForEachTopLevel(*this, [&skinText](const RCPtr<LControlDescriptor> &descriptor) {
    const ConstRCPtr<LControlIdentifier> identifier =
        LControlIdentifier::Create(String(), skinText, descriptor->GetControlName());
    if (!identifier.IsNull()) descriptor->SetSkinIdentifier(identifier);
  });
  return S_OK;
}

// Stands for the skin itself, so that its own string table can be filed in the same map as the
// tables of its controls.
ConstRCPtr<LControlIdentifier> LAppSkin::MakeRootIdentifier() const {
  return LControlIdentifier::Create(kAppSkinOwnerText, ToString(), kAppSkinRootControlName);
}

// Adds to tables and conflicts without resetting them, so that one pair can run through many
// skins. The first table filed under an identifier stays. A later one that does not share its
// entries counts as a conflict and, with merge, is replaced in this skin by a share of the first.
void LAppSkin::CollectControlDescriptors(ControlStringTableMap &tables, int32_t &conflicts,
                                         bool merge) {
  if (!mStringTable.IsNull()) {
    const auto [entry, inserted] = tables.emplace(MakeRootIdentifier(), mStringTable);
    if (!inserted && !entry->second->SharesEntriesWith(*mStringTable)) {
      ++conflicts;
      if (merge) mStringTable = entry->second->Share();
    }
  }
  ForEachTopLevel(*this, [&](const RCPtr<LControlDescriptor> &descriptor) {
    descriptor->CollectStringTables(tables, conflicts, merge);
  });
}

ConstRCPtr<LAppSkin> GetEditorAppSkinName() {
  const RCPtr<LApplicationDescriptor> application = GetInstalledApplicationDescriptor();
  if (application.IsNull()) return nullptr;
  AppSkinName name;
  // The name has no suffixes, and Matches compares their number, so a skin of this name with
  // suffixes is not found.
  name.name = kFrameworkSkinningSkinName;
  return ConstRCPtr<LAppSkin>(application->FindAppSkin(name).Get());
}

// ---- Application descriptors ----

RCPtr<LApplicationDescriptor> LApplicationDescriptor::Create(const String &name,
                                                             const AppSkins &appSkins) {
  return RCPtr<LApplicationDescriptor>(new LApplicationDescriptor(name, appSkins));
}

// Chooses the current language and passes it to every tree and skin table. If 0x0C07 is not
// listed, it is cut to 0x07 and looked up again; if that fails too, English is set everywhere and
// E_FAIL returned. The call therefore changes the state even when it fails.
ZRRESULT LApplicationDescriptor::SetLanguages(uint32_t language, uint32_t secondLanguage) {
  const auto isListed = [this](uint32_t id) {
    return std::find(mLanguages.begin(), mLanguages.end(), id) != mLanguages.end();
  };
  // A language that has no texts of its own (a sub-language) falls back on its primary language.
  const uint32_t wanted = isListed(language) ? language : (language & 0xFF);
  // The second language is cut down the same way, but is passed on even if the result is not
  // listed.
  const uint32_t second = isListed(secondLanguage) ? secondLanguage : (secondLanguage & 0xFF);
  const bool found = isListed(wanted);
  mCurrentLanguage = found ? wanted : kStringTableEnglish;
  ForEachDistinctAppSkin(mAppSkins, [&](const RCPtr<LAppSkin> &appSkin) {
    ForEachTopLevel(*appSkin, [&](const RCPtr<LControlDescriptor> &descriptor) {
      descriptor->SetStateRecursive(mCurrentLanguage, second);
    });
    // The skin's own table hangs on no descriptor, so the walk above does not set it.
    if (!appSkin->GetStringTable().IsNull()) {
      appSkin->GetStringTable()->SetCurrentLanguage(mCurrentLanguage);
      appSkin->GetStringTable()->SetSecondLanguage(second);
    }
  });
  return found ? S_OK : E_FAIL;
}

// The last matching skin wins. The result refers to the list's own slot, or to a shared null
// pointer, so it must not be kept across changes to the list.
const RCPtr<LAppSkin> &LApplicationDescriptor::FindAppSkin(const AppSkinName &name) const {
  for (int32_t s = mAppSkins.GetCount() - 1; s >= 0; --s) {
    const RCPtr<LAppSkin> &appSkin = *mAppSkins.GetConstPtrAt(static_cast<uint32_t>(s));
    if (!appSkin.IsNull() && appSkin->GetName().Matches(name)) return appSkin;
  }
  return NullRCPtr<LAppSkin>;
}

// Starts from an empty map and returns the number of conflicts. The framework's skinning skin is
// left out, as it is in FindControlDescriptor.
int32_t LApplicationDescriptor::CollectControlDescriptors(ControlStringTableMap &tables, bool merge) {
  tables.clear();
  int32_t conflicts = 0;
  ForEachDistinctAppSkin(mAppSkins, [&](const RCPtr<LAppSkin> &appSkin) {
    if (!IsFrameworkSkinning(*appSkin)) appSkin->CollectControlDescriptors(tables, conflicts, merge);
  });
  return conflicts;
}

void LApplicationDescriptor::CollectStringIds(std::set<String> &ids) {
  ids.clear();
  ControlStringTableMap tables;
  int32_t conflicts = 0;
  ForEachDistinctAppSkin(mAppSkins, [&](const RCPtr<LAppSkin> &appSkin) {
    // Here the framework's skinning skin is included, and merge is off so that gathering ids
    // replaces no skin's table.
    appSkin->CollectControlDescriptors(tables, conflicts, false);
  });
  for (const auto &[identifier, table] : tables) {
    for (const auto &[id, entry] : table->GetEntries()) ids.insert(id);
  }
}

// Yields the string table filed under the identifier, not the descriptor. Skins are tried in list
// order, and a match without a table does not end the search: the next skin may have one.
const RCPtr<LStringTable> &LApplicationDescriptor::FindControlDescriptor(
    const ConstRCPtr<LControlIdentifier> &identifier) {
  if (identifier.IsNull()) return NullRCPtr<LStringTable>;
  // One search for every tree: trees of the same control skins share their lists.
  LDescriptorTreeSearch search([&identifier](const LControlDescriptor &descriptor) {
    return descriptor.GetIdentifier() == identifier;
  });
  for (int32_t s = 0; s < mAppSkins.GetCount(); ++s) {
    const RCPtr<LAppSkin> &appSkin = *mAppSkins.GetConstPtrAt(static_cast<uint32_t>(s));
    if (appSkin.IsNull() || IsFrameworkSkinning(*appSkin)) continue;
    // The identifier may name a skin as a whole; its trees are then not searched.
    if (appSkin->MakeRootIdentifier() == identifier) {
      if (!appSkin->GetStringTable().IsNull()) return appSkin->GetStringTable();
      continue;
    }
    const LAppSkin::Descriptors &descriptors = appSkin->GetDescriptors();
    for (int32_t d = 0; d < descriptors.GetCount(); ++d) {
      const RCPtr<LControlDescriptor> &top = *descriptors.GetConstPtrAt(static_cast<uint32_t>(d));
      if (top.IsNull()) continue;
      const RCPtr<LControlDescriptor> found = search.FindIn(*top);
      if (found.IsNull()) continue;
      if (!found->GetStringTable().IsNull()) return found->GetStringTable();
      // The first match settles this skin, so its remaining trees are passed over.
      break;
    }
  }
  return NullRCPtr<LStringTable>;
}

// Searches the installed application. The path holds the skin's full text, a top-level control and
// then sub-controls: "Main--A", "Frame", "Title" puts Frame and then Title into chain. With fewer
// than two parts chain comes back empty. If a deeper part is not found, the result is E_FAIL and
// chain keeps the descriptors reached so far.
ZRRESULT LApplicationDescriptor::FindControlDescriptorByPath(
    const StringArrayT<wchar_t, char> &path, RCPtrArray<LControlDescriptor, 1, 0> &chain) {
  chain.RemoveAll();
  if (path.GetCount() < 2) return E_INVALIDARG;
  const RCPtr<LApplicationDescriptor> application = GetInstalledApplicationDescriptor();
  if (application.IsNull()) return E_FAIL;
  const String &skinName = *path.GetConstPtrAt(0);
  RCPtr<LAppSkin> appSkin;
  // Runs from the end and stops at the first hit, so the last skin with this text is taken, as in
  // FindAppSkin.
  for (int32_t s = application->mAppSkins.GetCount() - 1; s >= 0 && appSkin.IsNull(); --s) {
    const RCPtr<LAppSkin> &candidate = *application->mAppSkins.GetConstPtrAt(static_cast<uint32_t>(s));
    if (!candidate.IsNull() && candidate->ToString() == skinName) appSkin = candidate;
  }
  if (appSkin.IsNull()) return E_FAIL;
  const int32_t top = appSkin->FindControlIndex(*path.GetConstPtrAt(1));
  if (top < 0) return E_FAIL;
  RCPtr<LControlDescriptor> current = *appSkin->GetDescriptors().GetConstPtrAt(static_cast<uint32_t>(top));
  chain.AddItem(current);
  for (int32_t i = 2; i < path.GetCount(); ++i) {
    const RCPtr<LSkinDescriptor> &skin = current->GetSkin();
    // A control without a skin has no sub-controls, so it is treated like a name that was not
    // found.
    const int32_t index = skin.IsNull() ? -1 : skin->FindSubControl(*path.GetConstPtrAt(static_cast<uint32_t>(i)));
    if (index < 0) return E_FAIL;
    current = *skin->GetSubControls().GetConstPtrAt(static_cast<uint32_t>(index));
    chain.AddItem(current);
  }
  return S_OK;
}

}  // namespace ZR
