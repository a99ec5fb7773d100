/*
 * Loads an application descriptor through one of two storage backends and answers lookups against
 * the skin selected by index. Loading tries JSON first and turns to XML on failure; the storage
 * that succeeded is remembered and later decides where image names and paths come from. The XML
 * route also builds the application skins itself and hands string tables down the descriptor tree.
 * Lookups go through CurrentAppSkin, which turns a missing descriptor or a bad index into "no
 * skin". Create functions come from a registry keyed by class name and are cached in the
 * descriptors. Load before asking for components, since loading sets the backend's folder.
 */
#include "ZRFramework/ControlBase/ControlFactory.h"

#include <map>
#include <ostream>

#include "ZRFramework/ControlBase/FrameworkStrings.h"
#include "ZRFramework/ControlBase/JsonSkinStorageBackend.h"
#include "ZRFramework/ControlBase/JsonSupport.h"
#include "ZRFramework/ControlBase/SkinUtils.h"
#include "ZRFramework/ControlBase/XMLSkinStorageBackend.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/System/DebugOutput.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

// Lookups return references, so a miss needs a null pointer that outlives the call; the
// function-local static provides it.
const RCPtr<LControlDescriptor> &NoDescriptor() {
  static const RCPtr<LControlDescriptor> none;
  return none;
}

// The table of one holder of an XML string table (a child, an application skin), in the language
// asked for. Each holder changes its table in place (an editor's string page, a sheet's import),
// so each gets an object of its own; the entries are shared until one of them changes an entry:
// a copy of the entries handed to each of many children would cost their size for each.
RCPtr<LStringTable> HolderStringTable(const LStringTable &table, uint32_t language) {
  RCPtr<LStringTable> own(new LStringTable(table));
  own->SetCurrentLanguage(language);
  own->SetSecondLanguage(kStringTableEnglish);
  return own;
}

// Gives every sub-control below the descriptor, recursively, the XML string table filed under
// (owner, its name), each a table of its own over the shared entries; the owner is the enclosing
// descriptor's class, or the application's name for a skin's root.
void CopyXmlStringTables(const LControlDescriptor &enclosing, const String &applicationName,
                         const XmlSkinStorageBackend::StringTables &tables, uint32_t language) {
  // A descriptor without a skin has no sub-controls, which is where the recursion ends.
  if (enclosing.GetSkin().IsNull()) return;
  // A descriptor without an identifier is taken for a skin's root, and its children are looked up
  // under the application name.
  const String owner = enclosing.GetIdentifier().IsNull() ? applicationName : enclosing.GetClassName();
  const ControlDescriptorList &children = enclosing.GetSkin()->GetSubControls();
  for (int32_t i = 0; i < children.GetCount(); ++i) {
    const RCPtr<LControlDescriptor> &child = *children.GetConstPtrAt(static_cast<uint32_t>(i));
    if (child.IsNull()) continue;
    // The owner alone is not enough: the entry found must also carry this child's control name and
    // hold a table. Otherwise the child keeps the table it has, and the walk still goes on below
    // it.
    const auto found = tables.find(owner);
    if (found != tables.end() && found->second.first == child->GetControlName() &&
        !found->second.second.IsNull()) {
      child->SetStringTable(HolderStringTable(*found->second.second, language));
    }
    CopyXmlStringTables(*child, applicationName, tables, language);
  }
}

}  // namespace

// Both backends exist from the start, so the loading methods never test them for null. The skin
// root folder is read once here, and a later change of that setting does not reach this factory.
LControlFactory::LControlFactory(const String &applicationName)
    : mName(applicationName),
      mXmlBackend(std::make_unique<XmlSkinStorageBackend>(applicationName)),
      mJsonBackend(std::make_unique<JsonSkinStorageBackend>()),
      mSkinRootFolder(SkinUtils::GetSkinRootFolder()) {}

// Defined here because the header only forward-declares the backends, and unique_ptr needs the
// complete types to delete them.
LControlFactory::~LControlFactory() = default;

ControlFactoryRCPtr &LControlFactory::Create(ControlFactoryRCPtr &out, const String &applicationName) {
  out = new LControlFactory(applicationName);
  return out;
}

// ---- The application descriptor ----

ZRRESULT LControlFactory::LoadApplicationDescriptor(const String &folder, uint32_t language) {
  // A skin root folder, when set, wins over the argument for both the JSON attempt and the XML
  // one.
  const String used = mSkinRootFolder.IsEmpty() ? folder : mSkinRootFolder;
  mJsonBackend->SetFolder(used);
  RCPtr<LApplicationDescriptor> descriptor;
  ZRRESULT result = mJsonBackend->LoadApplicationDescriptor(
      descriptor, WithExtension(SkinFolder::kDescriptorName, SkinFolder::kDescriptorExtension));
  if (result >= 0) {
    mApplicationDescriptor = descriptor;
    ControlStringTableMap tables;
    mApplicationDescriptor->CollectControlDescriptors(tables, true);
    // The language is read back after it is set, so the factory keeps what the descriptor settled
    // on and not merely what was asked for.
    mApplicationDescriptor->SetLanguages(language, kStringTableEnglish);
    mCurrentLanguage = static_cast<int32_t>(mApplicationDescriptor->GetCurrentLanguage());
    mStorageKind = kStorageJson;
  } else {
    // The XML skins of the folder stand in for a descriptor that does not load, within the same
    // bounds: a tree refused in JSON gains nothing by shipping both.
    result = ReadApplicationDescriptor(used, language);
    mStorageKind = result >= 0 ? kStorageXml : kStorageNone;
    if (result < 0) {
      // A failed load also drops a descriptor from an earlier successful one, so lookups answer as
      // if there were no skin instead of using old data.
      mApplicationDescriptor = nullptr;
      if (!mXmlBackend->GetLastError().empty()) {
        GetDebugOutput().GetStream() << "XML skins: " << mXmlBackend->GetLastError() << std::endl;
      }
    }
  }
  // Selects the first skin after success and failure alike; after a failure CurrentAppSkin still
  // returns null, because there is no descriptor.
  mCurrentSkinIndex = 0;
  return result;
}

ZRRESULT LControlFactory::ReadApplicationDescriptor(const String &folder, uint32_t) {
  mXmlBackend->SetFolder(folder);
  // The string tables and the skins are one load, within one set of the bounds.
  mXmlBackend->StartLoad();
  // The folder name for resources switches the sources from file paths to resource names, so one
  // call below serves both cases.
  const bool resources = folder == String(SkinFolder::kResourceFolder);
  const auto source = [&](const wchar_t *resource, const wchar_t *file) {
    return resources ? String(SkinFolder::kResourceFolder) + String(resource) : JoinPath(folder, file);
  };
  // A failure here does not end the load: the tables stay empty, and the result is replaced by
  // that of LoadSkins, which alone decides.
  ZRRESULT result = mXmlBackend->LoadStringTables(source(L"APP_STRINGS", L"StringTables.xml"),
                                                  source(L"FRAMEWORK_STRINGS", L"FrameworkStrings.xml"));
  XmlSkinStorageBackend::StringTables tables;
  if (result >= 0) tables = mXmlBackend->GetStringTables();
  result = mXmlBackend->LoadSkins(source(L"APP_SKINS", L"Skins.xml"));
  if (result < 0) return result;

  // The tables start in the factory's language, which a first load has not chosen yet.
  const auto language = static_cast<uint32_t>(mCurrentLanguage);
  const String applicationName = mXmlBackend->GetApplicationName();
  LApplicationDescriptor::AppSkins appSkins;
  for (const RCPtr<LControlDescriptor> &root : mXmlBackend->GetSkinControls()) {
    if (root.IsNull() || root->GetSkin().IsNull()) continue;
    CopyXmlStringTables(*root, applicationName, tables, language);
    AppSkinName skinName;
    skinName.name = root->GetSkin()->GetSkinName();
    RCPtr<LStringTable> table;
    const auto found = tables.find(String());
    // The skin's own table has to be filed with the application's name; without such an entry the
    // skin is created with a null table.
    if (found != tables.end() && found->second.first == applicationName && !found->second.second.IsNull()) {
      table = HolderStringTable(*found->second.second, language);
    }
    LAppSkin::Descriptors descriptors;
    const ControlDescriptorList &children = root->GetSkin()->GetSubControls();
    for (int32_t i = 0; i < children.GetCount(); ++i) descriptors.AddItem(*children.GetConstPtrAt(static_cast<uint32_t>(i)));
    RCPtr<LFontDescriptor> font = root->GetFontDescriptor();
    appSkins.AddItem(LAppSkin::Create(skinName, font, table, descriptors));
  }
  // Checked before the new descriptor is stored, so a refusal leaves the held one as it was.
  // LoadApplicationDescriptor then clears it.
  if (!mXmlBackend->CheckWindowsWeight(appSkins, ToUtf8(folder))) return E_FAIL;
  mApplicationDescriptor = LApplicationDescriptor::Create(mName, appSkins);
  // The budget moves from the backend to the descriptor, so that it stays with what was loaded.
  mApplicationDescriptor->SetPixelBudget(mXmlBackend->GetPixelBudget());
  return result;
}

ZRRESULT LControlFactory::SaveApplicationDescriptor(const RCPtr<LApplicationDescriptor> &descriptor,
                                                     std::string *errorText) {
  // Loading can fall back on the folder argument, but saving has no such argument and needs the
  // skin root folder.
  if (mSkinRootFolder.IsEmpty()) {
    if (errorText != nullptr) *errorText = "no skin root folder is set";
    return E_FAIL;
  }
  mJsonBackend->SetFolder(mSkinRootFolder);
  return mJsonBackend->SaveApplicationDescriptor(
      descriptor, WithExtension(SkinFolder::kDescriptorName, SkinFolder::kDescriptorExtension), errorText);
}

ZRRESULT LControlFactory::SetApplicationDescriptor(const RCPtr<LApplicationDescriptor> &descriptor) {
  // The skin index and the storage kind stay as they were. If the index was 3 and the new
  // descriptor holds two skins, no skin is current until another index is set.
  mApplicationDescriptor = descriptor;
  return S_OK;
}

void LControlFactory::GetApplicationDescriptor(RCPtr<LApplicationDescriptor> &out) {
  out = mApplicationDescriptor;
}

int32_t LControlFactory::GetAppSkinCount() const {
  return mApplicationDescriptor.IsNull() ? 0 : mApplicationDescriptor->GetAppSkins().GetCount();
}

ZRRESULT LControlFactory::SetCurrentSkinIndex(int32_t index) {
  mCurrentSkinIndex = index;
  return S_OK;
}

// The pointer refers to an element of the descriptor's own list, so it is good only until that
// list or the held descriptor changes. A null element counts as no skin, which lets callers
// dereference the result twice after one null test.
const RCPtr<LAppSkin> *LControlFactory::CurrentAppSkin() const {
  if (mApplicationDescriptor.IsNull()) return nullptr;
  if (mCurrentSkinIndex < 0 || mCurrentSkinIndex >= GetAppSkinCount()) return nullptr;
  const RCPtr<LAppSkin> *appSkin =
      mApplicationDescriptor->GetAppSkins().GetConstPtrAt(static_cast<uint32_t>(mCurrentSkinIndex));
  return appSkin->IsNull() ? nullptr : appSkin;
}

const RCPtr<LControlDescriptor> &LControlFactory::FindDescriptor(const String &name,
                                                                 const RCPtr<LAppSkin> &appSkin) const {
  const RCPtr<LAppSkin> *current = CurrentAppSkin();
  // A current skin is required even when appSkin is given and the search would not use the current
  // one.
  if (current == nullptr) return NoDescriptor();
  const LAppSkin &searched = appSkin.IsNull() ? **current : *appSkin;
  const LAppSkin::Descriptors &descriptors = searched.GetDescriptors();
  for (int32_t i = 0; i < descriptors.GetCount(); ++i) {
    const RCPtr<LControlDescriptor> &descriptor = *descriptors.GetConstPtrAt(static_cast<uint32_t>(i));
    // Names are compared in list order, and the first match wins if two descriptors share a name.
    if (!descriptor.IsNull() && descriptor->GetControlName() == name) return descriptor;
  }
  return NoDescriptor();
}

void LControlFactory::GetCurrentStringTable(RCPtr<LStringTable> &out) const {
  const RCPtr<LAppSkin> *current = CurrentAppSkin();
  out = current == nullptr ? RCPtr<LStringTable>() : (*current)->GetStringTable();
}

// The family and style are left untouched when the font does not set them, so callers can fill in
// defaults first. The size is written whenever there is a font: one with size 0.5, no family and
// style -1 writes 9.0 and still returns 1.
ZRRESULT LControlFactory::GetCurrentAppFont(String &family, float &size, int32_t &style) const {
  const RCPtr<LAppSkin> *current = CurrentAppSkin();
  if (current == nullptr) return E_FAIL;
  const RCPtr<LFontDescriptor> &font = (*current)->GetFont();
  if (font.IsNull()) return 1;
  const bool hasFamily = !font->GetFaceName().IsEmpty();
  if (hasFamily) family = font->GetFaceName();
  const bool hasSize = font->GetSize() >= 1.0f;
  size = hasSize ? font->GetSize() : 9.0f;
  const bool hasStyle = font->GetStyle() != -1;
  if (hasStyle) style = font->GetStyle();
  return hasFamily || hasSize || hasStyle ? S_OK : 1;
}

void LControlFactory::GetFrameworkStrings(RCPtr<LStringTable> &out) const { GetFrameworkStringTable(out); }

// ---- Control classes ----

ZRRESULT LControlFactory::RegisterControlClass(const String &className, ControlCreateFunction function) {
  mClassRegistry.emplace(className, function);
  return S_OK;
}

ZRRESULT LControlFactory::GetControlCreateFunction(const String &className,
                                                   ControlCreateFunction &function) const {
  const auto found = mClassRegistry.find(className);
  if (found == mClassRegistry.end()) {
    // The raise has to leave the function, because the iterator is at the end here and is
    // dereferenced next.
    ZR_RAISE_AT_LINE(Runtime, nullptr, "ZR::LControlFactory::GetControlCreateFunction", 54);
  }
  function = found->second;
  return S_OK;
}

ControlCreateFunction LControlFactory::ResolveCreateFunction(const RCPtr<LControlDescriptor> &descriptor) const {
  // Zero means not resolved yet. A function stored earlier, here or by
  // DeriveDescriptorWithCreateFunction, bypasses the registry, so registering a class later does
  // not affect this descriptor.
  if (descriptor->GetCreateFunction() != 0) {
    return reinterpret_cast<ControlCreateFunction>(descriptor->GetCreateFunction());
  }
  ControlCreateFunction function = nullptr;
  GetControlCreateFunction(descriptor->GetClassName(), function);
  descriptor->SetCreateFunction(reinterpret_cast<uintptr_t>(function));
  return function;
}

RCPtr<LControlDescriptor> &LControlFactory::DeriveDescriptor(RCPtr<LControlDescriptor> &out,
                                                             const RCPtr<LControlDescriptor> &base,
                                                             const RCPtr<LLayoutDescriptor> &layout,
                                                             const String &name) const {
  out = base->CreateSubControlDescriptor(name);
  const RCPtr<LLayoutDescriptor> &present = out->GetLayout();
  // A null layout is passed on to the new descriptor here, replacing the one it got from the base;
  // DeriveDescriptorWithCreateFunction keeps that one instead. An equal layout is not set again.
  if (present.IsNull() || layout.IsNull() || !present->IsEqual(*layout)) out->SetLayout(layout);
  return out;
}

RCPtr<LControlDescriptor> &LControlFactory::DeriveDescriptorWithCreateFunction(
    RCPtr<LControlDescriptor> &out, const RCPtr<LControlDescriptor> &base,
    const RCPtr<LLayoutDescriptor> &layout, const String &name, ControlCreateFunction function) const {
  out = base->CreateSubControlDescriptor(name);
  if (!layout.IsNull()) {
    const RCPtr<LLayoutDescriptor> &present = out->GetLayout();
    if (present.IsNull() || !present->IsEqual(*layout)) out->SetLayout(layout);
  }
  // A null function is stored as zero, which ResolveCreateFunction reads as unresolved, so it then
  // looks the class up by name.
  out->SetCreateFunction(reinterpret_cast<uintptr_t>(function));
  return out;
}

// ---- Images and skin components ----

void LControlFactory::GetImageNames(StringArray &names) const {
  // Cleared first, so that without a loaded descriptor the caller gets an empty list and not its
  // old contents.
  names.RemoveAll();
  if (mStorageKind == kStorageXml) names = mXmlBackend->GetImageNames();
  if (mStorageKind == kStorageJson) names = mJsonBackend->GetImageNames();
}

void LControlFactory::ResolvePath(String &path, const String &imageName) const {
  path = String();
  if (mStorageKind == kStorageXml) path = mXmlBackend->ResolvePath(imageName);
  if (mStorageKind == kStorageJson) path = mJsonBackend->ResolvePath(imageName);
}

namespace {
// Adds to what the caller's list already holds. The three listing methods below therefore do not
// clear it, unlike GetImageNames.
void AppendNames(const StringArrayT<wchar_t, char> &from, StringArrayT<wchar_t, char> &names) {
  for (int32_t i = 0; i < from.GetCount(); ++i) names.AddItem(*from.GetConstPtrAt(static_cast<uint32_t>(i)));
}
}  // namespace

void LControlFactory::ListLookFiles(StringArray &names) { AppendNames(mJsonBackend->ListLookFiles(), names); }

void LControlFactory::ListNonClientListFiles(StringArray &names) {
  AppendNames(mJsonBackend->ListNonClientListFiles(), names);
}

void LControlFactory::ListPartFiles(StringArray &names) { AppendNames(mJsonBackend->ListPartFiles(), names); }

// Works after an XML load as well, because LoadApplicationDescriptor sets the JSON backend's
// folder before it tries either storage.
void LControlFactory::LoadLook(RCPtr<LLookDescriptorBase> &out, const String &name) {
  out = mJsonBackend->LoadLook(name);
}

void LControlFactory::LoadNonClientList(ConstRCPtr<LNonClientList> &out, const String &name) {
  out = mJsonBackend->LoadNonClientList(name);
}

void LControlFactory::LoadPart(RCPtr<LVisualPartDescriptor> &out, const String &name) {
  out = mJsonBackend->LoadPart(name);
}

}  // namespace ZR
