#include "ZRFramework/ControlBase/JsonSkinStorageBackend.h"

#include <algorithm>
#include <exception>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/DockedPart.h"
#include "ZRFramework/ControlBase/JsonDescriptorReader.h"
#include "ZRFramework/ControlBase/JsonDescriptorWriter.h"
#include "ZRFramework/ControlBase/JsonSkinTreeParser.h"
#include "ZRFramework/ControlBase/LookTextDescriptor.h"
#include "ZRFramework/ControlBase/SkinTreeFiles.h"
#include "ZRFramework/ControlBase/SkinUtils.h"
#include "ZRFramework/System/DebugOutput.h"
#include "ZRFramework/Utilities/Storage/FilePaths.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;
using StringArray = StringArrayT<wchar_t, char>;

// The component folders exist only below a skin root.
StringArray ListComponentFiles(const String &folder, const wchar_t *extension) {
  if (!SkinUtils::HasSkinRootFolder()) return StringArray();
  return ListFiles(folder, String(L".") + String(extension), false);
}

// Component names come from documents and file lists: a name that would leave its folder names
// no component.
bool IsComponentName(const String &name) { return IsContainedName(name) && name.Find(String(L"/")) < 0; }

// The shared part of the three loads: the cache entry while the file exists, else the result of
// reading, parsing and converting the file, cached; null without a file or when anything failed,
// and a failure is cached as null too: the file would fail again, and one past the bounds costs
// a whole parse each time it is asked for.
// A component is read on its own, not in a load of the tree: its document is parsed within the
// bounds of one load by itself, and one past them is reported.
template <class Pointer, class Record, class Read, class Convert>
Pointer LoadComponent(std::map<String, Pointer> &cache, const String &name, const String &path,
                      Read read, Convert convert) {
  if (path.IsEmpty()) return Pointer();
  const auto cached = cache.find(name);
  if (cached != cache.end()) return cached->second;
  try {
    // The bytes go once they are parsed.
    const Json document = [&] {
      const std::vector<uint8_t> bytes = ReadFile(path);
      CSkinTreeBudget budget;
      return ParseSkinTreeDocument(bytes.data(), bytes.size(), SkinTreeDocument::kComponent, budget, ToUtf8(path));
    }();
    Record record;
    read(document, record);
    record.name = name;
    Pointer result = convert(record);
    cache.emplace(name, result);
    return result;
  } catch (const CSkinTreeRefusedError &error) {
    GetDebugOutput().GetStream() << "JSON component: " << ToUtf8(name) << ": " << error.what() << std::endl;
  } catch (const std::exception &) {
  }
  cache.emplace(name, Pointer());
  return Pointer();
}

}  // namespace

void JsonSkinStorageBackend::SetFolder(const String &folder) {
  mFolder = String(folder.GetData());
}

ZRRESULT JsonSkinStorageBackend::LoadApplicationDescriptor(RCPtr<LApplicationDescriptor> &descriptor,
                                                           const String &name,
                                                           std::string *errorText) {
  ControlSkinMap controlSkins;
  const ZRRESULT result =
      JsonDescriptorReader::LoadApplicationDescriptor(descriptor, controlSkins, mFolder, name, errorText);
  mControlSkins.swap(controlSkins);
  return result;
}

ZRRESULT JsonSkinStorageBackend::SaveApplicationDescriptor(
    const RCPtr<LApplicationDescriptor> &descriptor, const String &name, std::string *errorText) {
  // The documents and the header are replaced together: a save that fails before every file is
  // written whole replaces none of them.
  LSkinTreeFiles files(ToUtf8(mFolder));
  const ZRRESULT result =
      JsonDescriptorWriter::StageApplicationDescriptor(descriptor, mFolder, name, 1, files, errorText);
  if (result < 0) return result;
  // A save reports its failures as a result, the header's folder errors included.
  const std::string header = "cannot write the string-table header into " + ToUtf8(SkinUtils::GetGeneratedCodeFolder());
  ZRRESULT staged = E_FAIL;
  try {
    staged = StageStringTablesHeader(descriptor, files);
    if (staged < 0 && errorText != nullptr) *errorText = header;
  } catch (const std::exception &error) {
    if (errorText != nullptr) *errorText = header + ": " + error.what();
  } catch (...) {
    if (errorText != nullptr) *errorText = header;
  }
  if (staged < 0) return staged;
  const ZRRESULT committed = files.Commit(errorText);
  return committed < 0 ? committed : staged;
}

StringArray JsonSkinStorageBackend::GetImageNames() const {
  StringArray names;
  if (!SkinUtils::HasSkinRootFolder()) return names;
  const String extension(SkinFolder::kImageExtension);
  std::set<String> sorted;
  for (const String &folder : {SkinUtils::GetImagesFolder(), SkinUtils::GetSharedImagesFolder()}) {
    const StringArray files = ListFiles(folder, extension, true);
    for (int32_t i = 0; i < files.GetCount(); ++i) sorted.insert(*files.GetConstPtrAt(static_cast<uint32_t>(i)));
  }
  for (const String &name : sorted) names.AddItem(name);
  return names;
}

String JsonSkinStorageBackend::ResolvePath(const String &imageName) const {
  if (!SkinUtils::HasSkinRootFolder() || !IsContainedName(imageName)) return String();
  for (const String &folder : {SkinUtils::GetImagesFolder(), SkinUtils::GetSharedImagesFolder()}) {
    const String path = JoinPath(folder, imageName);
    if (FileExists(path) || DirectoryExists(path)) return path;
  }
  return String();
}

StringArray JsonSkinStorageBackend::ListLookFiles() const {
  return ListComponentFiles(SkinUtils::GetSharedLooksFolder(), SkinFolder::kLookExtension);
}

StringArray JsonSkinStorageBackend::ListNonClientListFiles() const {
  return ListComponentFiles(SkinUtils::GetSharedNonClientListsFolder(),
                            SkinFolder::kNonClientListExtension);
}

StringArray JsonSkinStorageBackend::ListPartFiles() const {
  return ListComponentFiles(SkinUtils::GetSharedPartsFolder(), SkinFolder::kPartExtension);
}

RCPtr<LLookDescriptorBase> JsonSkinStorageBackend::LoadLook(const String &name) {
  if (!IsComponentName(name)) return nullptr;
  return LoadComponent<RCPtr<LLookDescriptorBase>, LookRecord>(
      mLookCache, name, SkinUtils::FindSharedLookFile(name),
      [](const Json &root, LookRecord &record) { ReadLook(root, record); },
      [this](const LookRecord &record) { return ConvertLook(record); });
}

ConstRCPtr<LNonClientList> JsonSkinStorageBackend::LoadNonClientList(const String &name) {
  if (!IsComponentName(name)) return nullptr;
  return LoadComponent<ConstRCPtr<LNonClientList>, NonClientListRecord>(
      mNonClientListCache, name, SkinUtils::FindSharedNonClientListFile(name),
      [](const Json &root, NonClientListRecord &record) { ReadNonClientParts(root, record); },
      [this](const NonClientListRecord &record) { return ConvertNonClientList(record); });
}

RCPtr<LVisualPartDescriptor> JsonSkinStorageBackend::LoadPart(const String &name) {
  if (!IsComponentName(name)) return nullptr;
  return LoadComponent<RCPtr<LVisualPartDescriptor>, PartRecord>(
      mPartCache, name, SkinUtils::FindSharedPartFile(name),
      [](const Json &root, PartRecord &record) { ReadPart(root, record); },
      [this](const PartRecord &record) { return ConvertPart(record); });
}

String JsonSkinStorageBackend::ResolveImageReference(const String &file) const {
  if (file.IsEmpty()) return file;
  // The reference comes from a part file of the tree: one that would leave the images folder
  // (absolute, or through "..") makes the part unreadable, as a component name would.
  if (!IsContainedName(file)) {
    throw std::runtime_error("image reference leaves the images folder: " + ToUtf8(file));
  }
  return JoinPath(JoinPath(mFolder, SkinFolder::kImages), file);
}

RCPtr<LVisualPartDescriptor> JsonSkinStorageBackend::ConvertPart(const PartRecord &record) {
  RCPtr<LColorizer> colorizer;
  if (record.colorizer) colorizer = MakeColorizer(*record.colorizer);
  const auto toFileRef = [this](const std::optional<ImageReference> &reference) {
    ImageFileRef ref;
    if (!reference) return ref;
    ref.file = ResolveImageReference(reference->file);
    ref.x = reference->x;
    ref.y = reference->y;
    ref.width = reference->width;
    ref.height = reference->height;
    return ref;
  };
  const float alpha = record.alphaModulation.value_or(1.0f);
  RCPtr<LVisualPartDescriptor> part;
  if (record.image) {
    LVisualPartDescriptor::CreateNamedFromImage(part, record.name, toFileRef(record.image),
                                                record.resize, colorizer, alpha, toFileRef(record.mask));
  } else {
    LVisualPartDescriptor::CreateNamedFromColorizer(part, record.name, colorizer,
                                                    SizeT<int32_t>{record.width, record.height},
                                                    record.resize, alpha, toFileRef(record.mask));
  }
  return part;
}

RCPtr<LLookDescriptorBase> JsonSkinStorageBackend::ConvertLook(const LookRecord &record) {
  DockingInfo docking;
  docking.dockedEdges = kDockLeft | kDockTop | kDockRight | kDockBottom;
  docking.offsetLeft = record.clientPart.offsetLeft;
  docking.offsetTop = record.clientPart.offsetTop;
  docking.offsetRight = record.clientPart.offsetRight;
  docking.offsetBottom = record.clientPart.offsetBottom;
  // A client part whose visual part cannot be loaded is kept without one; the look draws nothing
  // there.
  const ConstRCPtr<LDockedPart> clientPart =
      LDockedPart::Create(LoadPart(record.clientPart.partName), docking);
  ConstRCPtr<LNonClientList> nonClientList;
  if (record.nonClientListName) {
    nonClientList = LoadNonClientList(*record.nonClientListName);
    if (nonClientList.IsNull()) return nullptr;
  }
  ConstRCPtr<LLookTextDescriptor> text;
  if (record.text) {
    const RCPtr<LVisualPartDescriptor> textPart = LoadPart(record.text->partName);
    if (textPart.IsNull()) return nullptr;
    TextPlacement placement;
    placement.x = {record.text->xRelOffset[0], record.text->xAbsOffset[0], record.text->xRelOffset[1],
                   record.text->xAbsOffset[1], record.text->xAlignment};
    placement.y = {record.text->yRelOffset[0], record.text->yAbsOffset[0], record.text->yRelOffset[1],
                   record.text->yAbsOffset[1], record.text->yAlignment};
    text = new LLookTextDescriptor(placement, textPart, nullptr);
  }
  return LLookDescriptorBase::CreateNamed(record.name, clientPart, nonClientList, text);
}

ConstRCPtr<LNonClientList> JsonSkinStorageBackend::ConvertNonClientList(
    const NonClientListRecord &record) {
  LNonClientList::DockedParts parts;
  for (const NonClientPartRecord &entry : record.parts) {
    DockingInfo docking;
    if (entry.offsetLeft) docking.dockedEdges |= kDockLeft;
    if (entry.offsetTop) docking.dockedEdges |= kDockTop;
    if (entry.offsetRight) docking.dockedEdges |= kDockRight;
    if (entry.offsetBottom) docking.dockedEdges |= kDockBottom;
    docking.offsetLeft = entry.offsetLeft.value_or(0);
    docking.offsetTop = entry.offsetTop.value_or(0);
    docking.offsetRight = entry.offsetRight.value_or(0);
    docking.offsetBottom = entry.offsetBottom.value_or(0);
    docking.width = entry.width.value_or(0);
    docking.hasWidth = docking.width > 0;
    docking.height = entry.height.value_or(0);
    docking.hasHeight = docking.height > 0;
    parts.AddItem(LDockedPart::Create(LoadPart(entry.partName), docking));
  }
  return LNonClientList::CreateNamed(record.name, parts);
}

}  // namespace ZR
