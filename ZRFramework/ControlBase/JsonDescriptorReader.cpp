/*
 * Turns the JSON documents of an application, an application skin or a control skin into the
 * descriptor objects of the framework. A reader works on one document: it fills maps of the shared
 * components by name, then builds the application, skin or control out of them, reading further
 * documents through the same static load methods. One ControlDocumentCache goes through all
 * documents of a load and carries the budget, the documents already read, those being read and the
 * depth of each skin. Inside a load failures travel as exceptions; the load methods turn them into
 * E_FAIL, except that a CSkinTreeRefusedError leaves a nested control document as an exception and
 * is stopped by the document above it.
 */
#include "ZRFramework/ControlBase/JsonDescriptorReader.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "ZRFramework/ControlBase/DockedPart.h"
#include "ZRFramework/ControlBase/JsonComponentReaders.h"
#include "ZRFramework/ControlBase/JsonSkinTreeParser.h"
#include "ZRFramework/ControlBase/LayoutDescriptor.h"
#include "ZRFramework/ControlBase/LookTextDescriptor.h"
#include "ZRFramework/ControlBase/SkinTreeImages.h"
#include "ZRFramework/ControlBase/SkinTreeLimits.h"
#include "ZRFramework/ControlBase/SkinUtils.h"
#include "ZRFramework/System/AssetLoader.h"
#include "ZRFramework/System/DebugOutput.h"
#include "ZRFramework/Utilities/Storage/FilePaths.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;
using StringArray = StringArrayT<wchar_t, char>;

// The debug line carries the document's name, while errorText receives the bare reason, so a
// caller that shows errorText has to add the name itself. A null errorText is allowed and only
// drops the copy.
void ReportProblem(const std::string &what, const std::string &text, std::string *errorText) {
  GetDebugOutput().GetStream() << "JSON descriptor: " << what << ": " << text << std::endl;
  if (errorText != nullptr) *errorText = text;
}

// Runs a load's reading, turning every failure into E_FAIL and its reason into debug output.
template <class F>
ZRRESULT Guarded(const String &name, std::string *errorText, F &&work) {
  try {
    work();
    return S_OK;
  } catch (const std::exception &error) {
    ReportProblem(ToUtf8(name), error.what(), errorText);
  } catch (...) {
    ReportProblem(ToUtf8(name), "unknown exception", errorText);
  }
  return E_FAIL;
}

// A control document read inside a load, guarded as Guarded does, except that a cycle or a tree
// past its bounds is passed on: the document that reads it cannot fall back on a skin of its own,
// and fails as a whole (the application document ends the load; an application skin document is
// left out).
template <class F>
ZRRESULT GuardedInLoad(const String &name, std::string *errorText, F &&work) {
  // Guarded swallows whatever the work throws, so the inner try notes a refusal's text on its way
  // out and a new refusal with that text is thrown once Guarded has reported it. The text serves
  // as the flag too: a refusal passed on from here needs a reason that is not empty.
  std::string endingText;
  const ZRRESULT result = Guarded(name, errorText, [&] {
    try {
      work();
    } catch (const CSkinTreeRefusedError &error) {
      endingText = error.what();
      throw;
    }
  });
  if (!endingText.empty()) throw CSkinTreeRefusedError(endingText);
  return result;
}

// A leading '*' marks a component that must not be registered under its name: its reader skips the
// CreateNamed call. The name still becomes the key in this reader's map, so other components of
// the same document can refer to it as to any other. An empty name does not count as anonymous.
bool IsAnonymousName(const String &name) { return !name.IsEmpty() && name.GetData()[0] == L'*'; }

bool IsResourceFolder(const String &folder) { return folder == String(SkinFolder::kResourceFolder); }

// The first existing file of the candidate folders; empty when none.
String FindInFolders(const String &folder, const String &name, const std::vector<String> &subFolders) {
  // The order of subFolders is the order of precedence, and an empty entry means the folder
  // itself. With folder "a", name "b.png" and the entries "" and "img", "a/b.png" is tried first
  // and "a/img/b.png" second. The check of the name comes before any path is built, so that a name
  // taken from a document cannot lead out of the folder.
  if (folder.IsEmpty() || !IsContainedName(name)) return String();
  for (const String &subFolder : subFolders) {
    const String path = JoinPath(subFolder.IsEmpty() ? folder : JoinPath(folder, subFolder), name);
    if (FileExists(path)) return path;
  }
  return String();
}

// A document's bytes from the resources (where the program keeps them) or a file; false when
// there is none, and then, for a file there that cannot be read (a named pipe or a device is
// refused at once), why in whyNot.
bool LoadDocumentBytes(const String &resolvedName, SAssetBytes &bytes, std::string *whyNot = nullptr) {
  // The name lookups answer an empty path when they find nothing. Here that gives false with
  // whyNot left untouched, which is how the callers tell a document that is absent from one that
  // is there but cannot be read.
  if (resolvedName.IsEmpty()) return false;
  return LoadAssetInPlace(resolvedName, String(SkinFolder::kJsonResourceType), bytes, whyNot) >= 0;
}

// The file a document's path names, as the documents of one load are known by: the path without
// its "." and empty components. The names a document gives hold no "..", so that every path that
// spells a file differently this way names the same file.
String DocumentFileKey(const String &path) {
  // For example "/x/./a//b.json" becomes "/x/a/b.json". The leading slash is put back by hand
  // because the empty component before it is skipped like the others; without it "/a" and "a"
  // would share one key. Only the spelling is compared: the file system is not asked, and a ".."
  // would stay in the key as it is.
  const StringArray components = path.SplitToArray(String(L"/"), true);
  String key = !path.IsEmpty() && path.GetData()[0] == L'/' ? String(L"/") : String();
  bool first = true;
  for (int32_t i = 0; i < components.GetCount(); ++i) {
    const String &component = *components.GetConstPtrAt(static_cast<uint32_t>(i));
    if (component.IsEmpty() || component == String(L".")) continue;
    if (!first) key += String(L"/");
    key += component;
    first = false;
  }
  return key;
}

// A file larger than the text the load may still parse is refused before any of it is read.
void RefuseFilePastTheText(const String &path, CSkinTreeBudget &budget, const std::string &documentName) {
  // When the size cannot be had, nothing is refused here and the later reading reports the
  // failure. A file of exactly the remaining size passes. For a larger one, one byte more than is
  // left is counted, so that the budget raises its own refusal: with 100 bytes left and a file of
  // 5000, 101 are counted.
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(std::filesystem::path(ToUtf8(path)), error);
  if (!error && size > budget.GetTextBytesLeft()) {
    budget.CountTextBytes(budget.GetTextBytesLeft() + 1, documentName);
  }
}

// The file name without folder (either separator) and without its last extension.
String DocumentStem(const String &name) {
  const String fileName = GetFileNameFromPath(name);
  return RemoveFileExtension(fileName);
}

DockingInfo MakeDocking(const std::optional<int32_t> &left, const std::optional<int32_t> &top,
                        const std::optional<int32_t> &right, const std::optional<int32_t> &bottom,
                        const std::optional<int32_t> &width, const std::optional<int32_t> &height) {
  // An edge is docked because its offset is present, whatever its value: an offset of 0 docks, a
  // missing one does not and is stored as 0. Sizes count only when positive. Left, top and right
  // given as 0 and a height of 20 make a part docked to three edges, with hasHeight set and
  // hasWidth false.
  DockingInfo docking;
  if (left) docking.dockedEdges |= kDockLeft;
  if (top) docking.dockedEdges |= kDockTop;
  if (right) docking.dockedEdges |= kDockRight;
  if (bottom) docking.dockedEdges |= kDockBottom;
  docking.offsetLeft = left.value_or(0);
  docking.offsetTop = top.value_or(0);
  docking.offsetRight = right.value_or(0);
  docking.offsetBottom = bottom.value_or(0);
  docking.width = width.value_or(0);
  docking.hasWidth = docking.width > 0;
  docking.height = height.value_or(0);
  docking.hasHeight = docking.height > 0;
  return docking;
}

// ReadSubControl compares the result with 0 to choose the external way, and takes 1 when the
// member is missing. As in the readers of enumerations below, nothing follows RaiseJsonTypeError:
// it has to throw, since there is no value to return for an unknown word.
int32_t ReadComponentStorage(const Json &value) {
  const std::string text = ToUtf8(ToStringT(value));
  if (text == JsonWord::kInternal) return 1;
  if (text == JsonWord::kExternal) return 0;
  RaiseJsonTypeError(1000, "unexpected component storage type: " + text, value);
}

int32_t ReadTextOverflow(const Json &value) {
  const std::string text = ToUtf8(ToStringT(value));
  if (text == JsonWord::kClipOverflow) return LFontDescriptor::kOverflowClip;
  if (text == JsonWord::kExpandOverflow) return LFontDescriptor::kOverflowExpand;
  if (text == JsonWord::kWrapOverflow) return LFontDescriptor::kOverflowWrap;
  RaiseJsonTypeError(1000, "unexpected text overflow type value", value);
}

int32_t ReadCreateParamType(const Json &value) {
  const std::string text = ToUtf8(ToStringT(value));
  if (text == JsonWord::kBool) return LCreateParamTable::kTypeBoolean;
  if (text == JsonWord::kInteger) return LCreateParamTable::kTypeInteger;
  if (text == JsonWord::kReal) return LCreateParamTable::kTypeReal;
  if (text == JsonWord::kString) return LCreateParamTable::kTypeString;
  RaiseJsonTypeError(1000, "unexpected create param type value", value);
}

// The type error has the number and wording that the JSON library uses for a failed conversion to
// an array, and is given the member itself as context, so that it can point to the place in the
// document.
const Json &RequiredTypedArray(const Json &value, const char *key) {
  const Json &member = RequiredMember(value, key);
  if (!member.is_array()) {
    throw Json::type_error::create(302, std::string("type must be array, but is ") + member.type_name(),
                                   &member);
  }
  return member;
}

// All five keys are required, the docked flag included, so a placement never keeps a default by
// omission. The reference text is parsed before the offsets are stored, which makes the offsets of
// the document the ones that stay.
void ReadPosition(const Json &value, float &anchor, bool &docked, PositionPlacement &placement) {
  LLayoutDescriptor::ParsePositionReference(ToStringT(RequiredMember(value, JsonKey::kReference)),
                                            placement);
  placement.relativeOffset = ToFloat(RequiredMember(value, JsonKey::kRelOffset));
  placement.absoluteOffset = ToInt32(RequiredMember(value, JsonKey::kAbsOffset));
  anchor = ToFloat(RequiredMember(value, JsonKey::kAnchor));
  docked = ToBool(RequiredMember(value, JsonKey::kDocked));
}

// Sizes and limits have the same three keys and differ only in how the reference text is
// understood, so the caller hands in the matching parse function of LLayoutDescriptor. Unlike a
// position, such a value has no anchor and no docked flag.
template <class Placement, class Parse>
void ReadPlacementValue(const Json &value, Placement &placement, Parse parse) {
  parse(ToStringT(RequiredMember(value, JsonKey::kReference)), placement);
  placement.relativeOffset = ToFloat(RequiredMember(value, JsonKey::kRelOffset));
  placement.absoluteOffset = ToInt32(RequiredMember(value, JsonKey::kAbsOffset));
}

// The member of exactly that key of an object that may be changed; null as FindMember.
Json *FindMutableMember(Json &value, const char *key) {
  // The pointer leads into the document itself, and ReadSharedComponents uses it to replace what
  // it has read by null. A value that is not an object gives null here, not an error; a reader
  // that needs an object checks for it on its own.
  if (!value.is_object()) return nullptr;
  const auto found = value.find(key);
  return found == value.end() ? nullptr : &*found;
}

void ReadPlacement(const Json &value, float &anchor, bool &docked, PositionPlacement &position,
                   SizePlacement &size, LimitPlacement &minSize, LimitPlacement &maxSize) {
  ReadPosition(RequiredMember(value, JsonKey::kPosition), anchor, docked, position);
  ReadPlacementValue(RequiredMember(value, JsonKey::kSize), size,
                     &LLayoutDescriptor::ParseSizeReference);
  ReadPlacementValue(RequiredMember(value, JsonKey::kMinSize), minSize,
                     &LLayoutDescriptor::ParseLimitReference);
  ReadPlacementValue(RequiredMember(value, JsonKey::kMaxSize), maxSize,
                     &LLayoutDescriptor::ParseLimitReference);
}

}  // namespace

// ---- Entry points ----

ZRRESULT JsonDescriptorReader::LoadApplicationDescriptor(RCPtr<LApplicationDescriptor> &descriptor,
                                                         ControlSkinMap &controlSkins,
                                                         const String &folder, const String &name,
                                                         std::string *errorText) {
  SAssetBytes bytes;
  std::string whyNot;
  if (!LoadDocumentBytes(MakeResourceName(folder, name), bytes, &whyNot)) {
    // An absent document is told to the caller only through errorText and leaves no line in the
    // debug output. One that is there but cannot be read has a reason in whyNot and is reported by
    // name.
    if (whyNot.empty()) {
      if (errorText != nullptr) *errorText = "document not found";
    } else {
      ReportProblem(ToUtf8(name), whyNot, errorText);
    }
    return E_FAIL;
  }
  return ReadApplicationBytes(descriptor, controlSkins, folder, name, bytes.data, bytes.size,
                              errorText);
}

ZRRESULT JsonDescriptorReader::ReadApplicationDocument(RCPtr<LApplicationDescriptor> &descriptor,
                                                       ControlSkinMap &controlSkins,
                                                       const String &folder, const String &name,
                                                       const std::vector<uint8_t> &bytes,
                                                       std::string *errorText) {
  // The bytes come from the caller, yet folder and name are still needed: images, control
  // documents and application skin documents are looked for in the folder, and the name appears in
  // the error texts.
  return ReadApplicationBytes(descriptor, controlSkins, folder, name, bytes.data(), bytes.size(),
                              errorText);
}

ZRRESULT JsonDescriptorReader::ReadApplicationBytes(RCPtr<LApplicationDescriptor> &descriptor,
                                                    ControlSkinMap &controlSkins,
                                                    const String &folder, const String &name,
                                                    const uint8_t *data, size_t size,
                                                    std::string *errorText) {
  // Both results are handed over as the last step, after everything that can fail in the reading.
  // If the work throws earlier, descriptor and controlSkins keep what the caller had in them, so a
  // failed reload does not disturb a tree in use.
  return Guarded(name, errorText, [&] {
    ControlDocumentCache cache;
    Json document = ParseSkinTreeDocument(data, size, SkinTreeDocument::kApplication, cache.budget, ToUtf8(name));
    JsonDescriptorReader reader(folder, name, document, cache);
    RCPtr<LApplicationDescriptor> read = reader.ReadApplication();
    // What the load spent stays spent while the tree lives, and its drawing spends beside it.
    read->SetPixelBudget(cache.budget.GetPixelBudget());
    descriptor = read;
    controlSkins.swap(reader.mControlSkins);
  });
}

ZRRESULT JsonDescriptorReader::LoadAppSkinDocument(RCPtr<LAppSkin> &appSkin, const String &folder,
                                                   const String &name, std::string *errorText) {
  // A fresh cache makes this document a load of its own: its budget starts anew and nothing read
  // by an earlier call is reused. Within an application load the InLoad form is called instead, so
  // that the bounds hold for all documents together.
  ControlDocumentCache cache;
  return LoadAppSkinDocumentInLoad(appSkin, folder, name, cache, errorText);
}

ZRRESULT JsonDescriptorReader::LoadAppSkinDocumentInLoad(RCPtr<LAppSkin> &appSkin, const String &folder,
                                                         const String &name, ControlDocumentCache &cache,
                                                         std::string *errorText) {
  // The folders are searched only on the first request for a folder and name; later ones take the
  // path stored here, an empty one included. Two names that lead to one file get the same key and
  // so share the entry in appSkinDocuments. Resource names are stored as they are, since they are
  // not file paths that could be spelled in several ways.
  const auto [known, firstTime] = cache.appSkinFiles.try_emplace({folder, name});
  if (firstTime) {
    const String found = MakeAppSkinResourceName(folder, name);
    known->second = IsResourceFolder(folder) || found.IsEmpty() ? found : DocumentFileKey(found);
  }
  // The key is the path found without its "." and empty components: it opens the same file.
  const String &file = known->second;
  const String &resolved = file;
  // Read once in a load: a skin that loaded is handed out again; one that failed would fail
  // again, its text the same and the load's bounds only closer.
  const auto read = cache.appSkinDocuments.find(file);
  if (read != cache.appSkinDocuments.end()) {
    // A null entry stands for a document that failed before. The skin handed out otherwise is the
    // same object for each request, not a copy, unlike the control skins in
    // LoadControlDocumentInLoad.
    if (read->second.IsNull()) {
      ReportProblem(ToUtf8(name), "it failed to load earlier in this load", errorText);
      return E_FAIL;
    }
    appSkin = read->second;
    return S_OK;
  }
  // A missing document is no error: the framework's own skin document is usually absent.
  if (resolved.IsEmpty()) {
    if (errorText != nullptr) *errorText = "document not found";
    return E_FAIL;
  }
  // A document that cannot be loaded, whatever the reason (a control skin that contains itself
  // and a tree past the bounds among them), leaves its skin out: the application loads with the
  // skins it has, and the framework's own skin, the editors' skin in a user's tree included, is
  // simply not there. What the document made before it failed stays counted against the load's
  // bounds, and so does what the ones before it made: a document beside a large application
  // document makes no more than one load may.
  RCPtr<LAppSkin> made;
  // A resource name is never tested for existence when it is made, so absence may show only when
  // the bytes are asked for. The work then returns normally and Guarded answers S_OK with nothing
  // made; that is why found has to be looked at before the result.
  bool found = true;
  const ZRRESULT result = Guarded(name, errorText, [&] {
    if (!IsResourceFolder(folder)) RefuseFilePastTheText(resolved, cache.budget, ToUtf8(name));
    SAssetBytes bytes;
    std::string whyNot;
    if (!LoadDocumentBytes(resolved, bytes, &whyNot)) {
      // A file there that cannot be read is a document that fails, and is named.
      if (!whyNot.empty()) throw std::runtime_error(whyNot);
      found = false;
      return;
    }
    Json document =
        ParseSkinTreeDocument(bytes.data, bytes.size, SkinTreeDocument::kAppSkin, cache.budget, ToUtf8(name));
    JsonDescriptorReader reader(folder, name, document, cache);
    // The skin takes its name from the file name without its extension; a "name" member in the
    // document is not read. The document "x/Blue.json" would thus give a skin called "Blue".
    made = reader.ReadAppSkinDocument(DocumentStem(name));
  });
  if (!found) {
    // The emptied path sends the next request straight to the "document not found" answer without
    // another attempt. The variable file refers to this very string, so the method must return
    // here and not go on to enter the document under an empty key.
    known->second = String();
    if (errorText != nullptr) *errorText = "document not found";
    return E_FAIL;
  }
  // Failures are entered as well, as a null skin, which the lookup above recognises. The caller's
  // appSkin is assigned only on success and otherwise keeps its value.
  cache.appSkinDocuments.emplace(file, result < 0 ? RCPtr<LAppSkin>() : made);
  if (result >= 0) appSkin = made;
  return result;
}

ZRRESULT JsonDescriptorReader::LoadControlDocument(RCPtr<LSkinDescriptor> &skin, const String &folder,
                                                   const String &className, const String &skinName,
                                                   const StringArray &suffixes,
                                                   ControlDocumentCache &cache,
                                                   std::string *errorText) {
  // This is the entry for callers outside a load. The InLoad form lets a cycle or a tree past its
  // bounds out as an exception, meant for the document that reads it; as there is none here, the
  // exception ends as a report and E_FAIL.
  try {
    return LoadControlDocumentInLoad(skin, folder, className, skinName, suffixes, cache, errorText);
  } catch (const CSkinTreeRefusedError &error) {
    ReportProblem(ToUtf8(className), error.what(), errorText);
    return E_FAIL;
  }
}

ZRRESULT JsonDescriptorReader::LoadControlDocumentInLoad(RCPtr<LSkinDescriptor> &skin,
                                                         const String &folder,
                                                         const String &className,
                                                         const String &skinName,
                                                         const StringArray &suffixes,
                                                         ControlDocumentCache &cache,
                                                         std::string *errorText) {
  // Class and skin names come from documents and name a folder and a file of the skin folder.
  if (!IsContainedName(className) || className.Find(String(L"/")) >= 0 ||
      !IsContainedName(skinName) || skinName.Find(String(L"/")) >= 0) {
    return E_FAIL;
  }
  // The search gets a copy of the list, and the caller's own list is used for the cache key, for
  // the key of the documents being read and for the suffixes of the reader below.
  StringArray wanted(suffixes);
  const String path = SkinUtils::FindSkinFile(className, skinName, wanted);
  // A missing file is an ordinary case: LoadExternalControlSkin answers it with null, and
  // ReadSubControl then looks for the skin among the controls of its own document.
  if (path.IsEmpty() || !FileExists(path)) return E_FAIL;
  // Read once in a load for the suffixes its own external children are found with: the skin it
  // made is handed out again as a copy, and a failure is the same failure.
  std::vector<String> suffixList;
  for (int32_t i = 0; i < suffixes.GetCount(); ++i) suffixList.push_back(*suffixes.GetConstPtrAt(static_cast<uint32_t>(i)));
  // The path alone would not do as the key. Class and skin name go into the skin that is made and
  // into the identifiers of its children, and the suffixes decide which files its external
  // children come from, so one file asked for with other suffixes may give another tree.
  const ControlDocumentCache::DocumentKey file(DocumentFileKey(path), className, skinName, std::move(suffixList));
  const auto cached = cache.documents.find(file);
  if (cached != cache.documents.end()) {
    const RCPtr<LSkinDescriptor> &read = cached->second.skin;
    // The earlier failure text is repeated to the caller, but it is not written to the debug
    // output again, as the first attempt has done that.
    if (read.IsNull()) {
      if (errorText != nullptr) *errorText = cached->second.failure;
      return E_FAIL;
    }
    skin = read->CreateCopy(String(), false);
    skin->SetStoredExternally(read->IsStoredExternally());
    // Depths are kept by the address of the skin, so the copy needs an entry of its own. Without
    // it GetSkinDepth would answer 1 for the copy, and a deep tree reached through a reused
    // document would look like a single level to CheckedDepth.
    const auto depth = cache.skinDepths.find(read.Get());
    if (depth != cache.skinDepths.end()) cache.skinDepths[skin.Get()] = depth->second;
    // The copy is a descriptor, with look entries of its own.
    cache.budget.CountDescriptors(1, ToUtf8(path));
    // Each reuse costs as much as the objects it makes, although the file is not parsed again. For
    // a skin with 50 look entries, the first reading counts 50 in ReadLookList, and every further
    // request that comes here adds another 50 and one descriptor.
    const RCPtr<LookList> &looks = skin->GetLookList();
    cache.budget.CountLookEntries(looks.IsNull() ? 0 : static_cast<size_t>(looks->GetCount()), ToUtf8(path));
    return S_OK;
  }
  const ControlSkinKey key(className, skinName, suffixes);
  // The key stays in the set while the document is read, and the finished document enters the
  // cache only afterwards. If A holds B and B holds A, the second request for A misses the cache,
  // finds A in the set and is refused here instead of recursing without end. The cache has to be
  // asked first, so that a finished document is reused and never taken for a cycle.
  if (cache.reading.count(key) != 0) {
    throw CSkinTreeRefusedError("control document contains itself: " + ToUtf8(className) + " " +
                          ToUtf8(skinName));
  }
  cache.reading.insert(key);
  // Any failure but a cycle or a tree past its bounds lets the caller fall back on the control
  // skins of its own document.
  struct ReadingScope {
    // The destructor takes the key out on every way out of the method, including the refusal that
    // GuardedInLoad throws past this frame. The cache outlives this call and may serve the next
    // application skin, for which a key left behind would look like a cycle.
    ControlDocumentCache &cache;
    const ControlSkinKey &key;
    ~ReadingScope() { cache.reading.erase(key); }
  } reading{cache, key};
  // The reason is collected here and not in errorText directly, because the cache keeps it for
  // later requests even when this caller passed no errorText.
  std::string failure;
  const ZRRESULT result = GuardedInLoad(path, &failure, [&] {
    // The bytes go once they are parsed.
    Json document = [&] {
      RefuseFilePastTheText(path, cache.budget, ToUtf8(path));
      const std::vector<uint8_t> bytes = ReadFile(path);
      return ParseSkinTreeDocument(bytes.data(), bytes.size(), SkinTreeDocument::kControl, cache.budget,
                                   ToUtf8(path));
    }();
    JsonDescriptorReader reader(folder, path, document, cache);
    // Its own children kept in documents are found with the same suffixes.
    reader.mSuffixes = suffixes;
    RCPtr<LSkinDescriptor> read = reader.ReadControlDocument(skinName, className);
    read->SetStoredExternally(true);
    skin = read;
  });
  // The first caller gets the very object that is kept here, later ones get copies of it. When
  // GuardedInLoad throws a refusal, this line is not reached and the document stays out of the
  // cache, so another application skin that needs it reads it again.
  cache.documents.emplace(file, ControlDocumentCache::SControlDocument{result < 0 ? RCPtr<LSkinDescriptor>() : skin,
                                                                      failure});
  if (errorText != nullptr && result < 0) *errorText = failure;
  return result;
}

// For the resource folder the name is simply appended and nothing is tested, so the result is not
// empty even when no such resource exists. For a folder on disk an empty result means that no
// candidate exists. Callers that take an empty path for "not found" therefore still need the check
// on loading.
String JsonDescriptorReader::MakeResourceName(const String &folder, const String &name) {
  if (IsResourceFolder(folder)) return folder + name;
  return FindInFolders(folder, name, {String(), String(SkinFolder::kAppSkins)});
}

String JsonDescriptorReader::MakeAppSkinResourceName(const String &folder, const String &name) {
  if (IsResourceFolder(folder)) return folder + name;
  return FindInFolders(folder, name,
                       {String(), String(SkinFolder::kAppSkins),
                        JoinPath(SkinFolder::kSharedComponents, SkinFolder::kSkins)});
}

// ReadPart uses this for images and masks alike. A file beside the document wins over one of the
// same name in the image folders.
String JsonDescriptorReader::MakeImageResourceName(const String &folder, const String &name) {
  if (IsResourceFolder(folder)) return folder + name;
  return FindInFolders(folder, name,
                       {String(), String(SkinFolder::kImages),
                        JoinPath(SkinFolder::kSharedComponents, SkinFolder::kImages)});
}

// ---- The application ----

RCPtr<LApplicationDescriptor> JsonDescriptorReader::ReadApplication() {
  // The shared components come first because the application skins below refer to them. A root
  // that is not an object passes through that step without effect, since no member is found in it,
  // and is then refused by the check that follows.
  ReadSharedComponents();
  if (!mDocument.is_object()) {
    RaiseJsonTypeError(306, std::string("cannot use value() with ") + mDocument.type_name(), mDocument);
  }
  String name(L"Application");
  GetOptionalString(mDocument, JsonKey::kName, name);
  std::vector<uint32_t> locales;
  if (const Json *member = FindMember(mDocument, JsonKey::kLocales)) {
    if (!member->is_array()) {
      throw Json::type_error::create(302, std::string("type must be array, but is ") + member->type_name(),
                                     member);
    }
    for (const Json &locale : *member) locales.push_back(ToUInt32(locale));
  }
  LApplicationDescriptor::AppSkins appSkins;
  if (const Json *skins = FindMember(mDocument, JsonKey::kSkins)) ReadAppSkins(*skins, appSkins);
  // The document may bring the framework's own skin itself, under its fixed name; only when no
  // skin has that name is it looked for as a separate document. Failing to load it is accepted
  // without a word to the caller. The list holds no null entries here, as ReadAppSkins drops them,
  // so the names can be read without a test.
  bool hasFrameworkSkin = false;
  for (int32_t i = 0; i < appSkins.GetCount(); ++i) {
    const RCPtr<LAppSkin> &appSkin = *appSkins.GetConstPtrAt(static_cast<uint32_t>(i));
    if (appSkin->GetName().name == String(kFrameworkSkinningSkinName)) hasFrameworkSkin = true;
  }
  if (!hasFrameworkSkin) {
    RCPtr<LAppSkin> frameworkSkin;
    if (LoadAppSkinDocumentInLoad(frameworkSkin, mFolder,
                                  WithExtension(kFrameworkSkinningSkinName, SkinFolder::kAppSkinExtension),
                                  mControlDocuments, nullptr) >= 0) {
      appSkins.AddItem(frameworkSkin);
    }
  }
  // Both checks look at the complete list, the framework's skin included, and therefore have to
  // stay behind the step that may add it and before the descriptor is made.
  RefuseWindowsPastTheSurface(appSkins, ToUtf8(mFolder));
  RefuseWindowsPastTheWeight(appSkins, ToUtf8(mFolder));
  RCPtr<LApplicationDescriptor> descriptor = LApplicationDescriptor::Create(name, appSkins);
  // This covers a missing "locales" member and an empty array alike, so the language list always
  // has at least one entry.
  if (locales.empty()) locales.push_back(kStringTableEnglish);
  descriptor->SetLanguageList(locales);
  return descriptor;
}

void JsonDescriptorReader::ReadAppSkins(const Json &value, LApplicationDescriptor::AppSkins &appSkins) {
  for (const Json &element : ExpectArray(value)) {
    RCPtr<LAppSkin> appSkin = ReadAppSkin(element);
    // A skin whose own document cannot be loaded is left out: the application offers the others.
    if (!appSkin.IsNull()) appSkins.AddItem(appSkin);
  }
}

RCPtr<LAppSkin> JsonDescriptorReader::ReadAppSkin(const Json &value) {
  const String name = ToStringT(RequiredMember(value, JsonKey::kName));
  mSuffixes.RemoveAll();
  // An entry that has none of these four members is a mere reference to the skin's own document.
  // {"name": "Blue"} loads the document "Blue", while {"name": "Blue", "suffixes": []} is read in
  // place, because the presence of a member counts and not its content.
  if (FindMember(value, JsonKey::kSuffixes) == nullptr && FindMember(value, JsonKey::kFont) == nullptr &&
      FindMember(value, JsonKey::kStringTable) == nullptr &&
      FindMember(value, JsonKey::kSubControls) == nullptr) {
    RCPtr<LAppSkin> appSkin;
    if (LoadAppSkinDocumentInLoad(appSkin, mFolder, WithExtension(name, SkinFolder::kAppSkinExtension),
                                  mControlDocuments, nullptr) < 0) {
      // A document that is simply absent leaves no debug line in LoadAppSkinDocumentInLoad, so
      // this report is the one that names the skin. The null returned makes ReadAppSkins pass over
      // the entry and go on with the next.
      ReportProblem(ToUtf8(name), "application skin document not loaded; the skin is left out",
                    nullptr);
      return nullptr;
    }
    return appSkin;
  }
  return ReadAppSkinContent(name, value);
}

RCPtr<LAppSkin> JsonDescriptorReader::ReadAppSkinContent(const String &name, const Json &value) {
  StringArray suffixes;
  RCPtr<LStringTable> stringTable;
  Descriptors descriptors;
  if (const Json *member = FindMember(value, JsonKey::kSuffixes)) {
    if (!member->is_array()) {
      throw Json::type_error::create(302, std::string("type must be array, but is ") + member->type_name(),
                                     member);
    }
    for (const Json &suffix : *member) suffixes.AddItem(ToStringT(suffix));
  }
  // The skin's children kept in control documents are found with the skin's own suffixes, so
  // they are known before the children are read.
  mSuffixes = suffixes;
  RCPtr<LFontDescriptor> font = LFontDescriptor::Create();
  if (const Json *member = FindMember(value, JsonKey::kFont)) {
    String family;
    if (GetOptionalString(*member, JsonKey::kFamily, family)) font->SetFaceName(family);
    float size = 0.0f;
    if (GetOptionalFloat(*member, JsonKey::kSize, size)) font->SetSize(size);
    if (const std::optional<int32_t> style = GetOptionalInt(*member, JsonKey::kStyle)) font->SetStyle(*style);
  }
  // The font is counted even when the document gives none, because the skin then still receives
  // the one made by Create. Each of its keys is optional by itself: a document may set the size
  // and leave the family as it was made.
  mControlDocuments.budget.CountFont(*font, ToUtf8(mDocumentName));
  if (const Json *member = FindMember(value, JsonKey::kStringTable)) stringTable = ReadStringTable(*member);
  if (const Json *member = FindMember(value, JsonKey::kSubControls)) {
    // The windows of an application skin are read as sub controls without an owner class, with the
    // skin's name in place of the owner's skin name. CheckedDepth is called here only for its
    // refusal; the depth it returns is of no use, as an application skin is not itself a level of
    // nesting.
    descriptors = ReadSubControls(*member, String(), name);
    CheckedDepth(descriptors);
  }
  // What each window paints is weighed where its document is read: the refusal names it.
  for (int32_t i = 0; i < descriptors.GetCount(); ++i) {
    const RCPtr<LControlDescriptor> &window = *descriptors.GetConstPtrAt(static_cast<uint32_t>(i));
    if (!window.IsNull()) mControlDocuments.budget.CheckWindowPainting(*window, ToUtf8(mDocumentName));
  }
  AppSkinName skinName;
  skinName.name = name;
  skinName.suffixes = mSuffixes;
  return LAppSkin::Create(skinName, font, stringTable, descriptors);
}

RCPtr<LAppSkin> JsonDescriptorReader::ReadAppSkinDocument(const String &stem) {
  ReadSharedComponents();
  return ReadAppSkinContent(stem, mDocument);
}

// ---- Shared components ----

template <class Map>
typename Map::mapped_type JsonDescriptorReader::Find(const Map &map, const String &name) {
  // A missing name gives an empty pointer and, unlike the map's index operator, adds no entry. The
  // callers test the pointer and raise an error that tells which kind of component was not found.
  const auto found = map.find(name);
  return found == map.end() ? typename Map::mapped_type() : found->second;
}

void JsonDescriptorReader::ReadSharedComponents() {
  // The order of the steps is fixed by what refers to what: parts name colorizers, non-client
  // lists name parts, looks name both parts and lists, and control skins name looks. A name is
  // looked up in the map at once, so a component read too late would be reported as not found.
  mColorizers.clear();
  mParts.clear();
  mNonClientLists.clear();
  mLooks.clear();
  // Each array of components is let go of as soon as it is read: what it described is in the
  // maps now, and nothing reads it again. The document then never holds its whole tree beside
  // all that was made of it. (Members become null rather than leave: the others stay where they
  // are, which the error texts' JSON Pointers rely on.)
  if (Json *array = FindMutableMember(mDocument, JsonKey::kColorizers)) {
    ReadColorizers(*array);
    *array = nullptr;
  }
  if (Json *array = FindMutableMember(mDocument, JsonKey::kParts)) {
    ReadParts(*array);
    *array = nullptr;
  }
  if (Json *array = FindMutableMember(mDocument, JsonKey::kNonClientLists)) {
    for (const Json &element : ExpectArray(*array)) mNonClientLists.insert(ReadNonClientList(element));
    *array = nullptr;
  }
  if (Json *array = FindMutableMember(mDocument, JsonKey::kLooks)) {
    ReadLooks(*array);
    *array = nullptr;
  }
  // Control skins are let go of one by one (ReadControlElement).
  if (Json *array = FindMutableMember(mDocument, JsonKey::kControls)) ReadControls(*array);
}

void JsonDescriptorReader::ReadColorizers(const Json &array) {
  // A second colorizer with a name already taken is read and checked like the first, but insert
  // leaves the first in the map. Parts, non-client lists and looks are entered in the same way.
  for (const Json &element : ExpectArray(array)) mColorizers.insert(ReadColorizer(element));
}

std::pair<StringT<wchar_t, char>, RCPtr<LColorizer>> JsonDescriptorReader::ReadColorizer(
    const Json &value) {
  const String name = ToStringT(RequiredMember(value, JsonKey::kName));
  ColorizerRecord record;
  // The namespace is written out because the member of the same name would otherwise hide the free
  // function that reads everything except the name.
  ZR::ReadColorizer(value, record);
  // Named colorizers are created here and not by MakeColorizer, so the replacement of a radial
  // gradient by its solid colour has to be made here too. Both ways then give the same result for
  // the same record.
  if (record.kind == LColorizer::kRadialGradient) record.kind = LColorizer::kSolid;
  RCPtr<LColorizer> colorizer;
  if (!IsAnonymousName(name)) {
    LColorizer::CreateNamed(colorizer, name, record.color, record.kind, record.endColor,
                            record.startX, record.startY, record.endX, record.endY);
  }
  // This serves anonymous names and also a CreateNamed that left the pointer null. The pair
  // returned carries the document's name in either case, so parts can find the colorizer whichever
  // way it was made. Parts, non-client lists and looks follow the same two steps.
  if (colorizer.IsNull()) colorizer = MakeColorizer(record);
  return {name, colorizer};
}

void JsonDescriptorReader::RequireDecodableImage(const String &path, const char *what, const Json &context) {
  // The program's own images are built in; whether they decode is the build's concern.
  if (IsResourceFolder(mFolder)) return;
  // The check answers nothing when the image is acceptable and a piece of text when it is not; the
  // text is written to follow "image file " or "mask file ", as the caller names it. The budget is
  // handed in because the check belongs to this load's bounds.
  const std::optional<std::string> failure =
      CheckSkinImageFile(mControlDocuments.budget, ToUtf8(path), ToUtf8(mDocumentName));
  if (failure) RaiseJsonTypeError(1000, std::string(what) + " file " + *failure, context);
}

void JsonDescriptorReader::CountPartPixels(const LVisualPartDescriptor &part, const String &name,
                                           const ImageFileRef &cut) {
  CSkinTreeBudget &budget = mControlDocuments.budget;
  // The pixels of the whole file are passed along, not only those of the piece the part cuts out
  // of it. A part without a file passes 0 and false, so that its cost depends on its colorizer and
  // size alone.
  const uint64_t wholeImage = cut.file.IsEmpty() ? 0 : CountedSkinImagePixels(budget, ToUtf8(cut.file));
  budget.CountPartPixels(&part,
                         PartBitmapPixels(part.GetColorizer().Get(), !cut.file.IsEmpty(), part.GetWidth(),
                                          part.GetHeight(), wholeImage),
                         ToUtf8(name), ToUtf8(mDocumentName));
}

void JsonDescriptorReader::ReadParts(const Json &array) {
  for (const Json &element : ExpectArray(array)) mParts.insert(ReadPart(element));
}

std::pair<StringT<wchar_t, char>, RCPtr<LVisualPartDescriptor>> JsonDescriptorReader::ReadPart(
    const Json &value) {
  const String name = ToStringT(RequiredMember(value, JsonKey::kName));
  const int32_t width = ToInt32(RequiredMember(value, JsonKey::kWidth));
  const int32_t height = ToInt32(RequiredMember(value, JsonKey::kHeight));
  const int32_t resize = ReadResizeKind(RequiredMember(value, JsonKey::kResize));
  ImageFileRef image;
  String imageFile;
  const bool hasImage = GetOptionalString(value, JsonKey::kImageFile, imageFile);
  if (hasImage) {
    // The empty name has to be caught before the path is made: for the resource folder
    // MakeImageResourceName would return the folder itself, which is not empty and would pass the
    // next test as if an image had been found.
    if (imageFile.IsEmpty()) RaiseJsonTypeError(1000, "'imageFile' is defined but empty", value);
    image.file = MakeImageResourceName(mFolder, imageFile);
    if (image.file.IsEmpty()) {
      RaiseJsonTypeError(1000, "image file could not be found: " + ToUtf8(imageFile), value);
    }
    RequireDecodableImage(image.file, "image", value);
    image.x = ToInt32(RequiredMember(value, JsonKey::kImageLocX));
    image.y = ToInt32(RequiredMember(value, JsonKey::kImageLocY));
    // The piece cut from the image is as large as the part itself, and the document gives only its
    // corner. A part of 16 by 8 at location 32, 0 takes columns 32 to 47 and rows 0 to 7. The mask
    // below is cut in the same way from a corner of its own.
    image.width = width;
    image.height = height;
  }
  RCPtr<LColorizer> colorizer;
  String colorizerName;
  if (GetOptionalString(value, JsonKey::kColorizer, colorizerName)) {
    colorizer = Find(mColorizers, colorizerName);
    if (colorizer.IsNull()) RaiseJsonTypeError(1000, "colorizer not found", value);
  }
  // A part needs an image or a colorizer and may have both. A mask alone is not enough, as it is
  // read later and does not count here.
  if (!hasImage && colorizer.IsNull()) {
    RaiseJsonTypeError(1000, "neither 'colorizer' nor 'imageFile' is defined", value);
  }
  float alpha = 1.0f;
  GetOptionalFloat(value, JsonKey::kColorizerAlphaMod, alpha);
  ImageFileRef mask;
  String maskFile;
  if (GetOptionalString(value, JsonKey::kMaskFile, maskFile)) {
    if (maskFile.IsEmpty()) RaiseJsonTypeError(1000, "'maskFile' is defined but empty", value);
    mask.file = MakeImageResourceName(mFolder, maskFile);
    if (mask.file.IsEmpty()) {
      RaiseJsonTypeError(1000, "mask file could not be found: " + ToUtf8(maskFile), value);
    }
    RequireDecodableImage(mask.file, "mask", value);
    mask.x = ToInt32(RequiredMember(value, JsonKey::kMaskLocX));
    mask.y = ToInt32(RequiredMember(value, JsonKey::kMaskLocY));
    mask.width = width;
    mask.height = height;
  }
  // This comes before any descriptor is created, as the finished part is dereferenced below
  // without a test for null. The colorizer may be null here when the part has an image.
  RefuseUnmakablePart(colorizer.Get(), hasImage || !mask.file.IsEmpty(), width, height, ToUtf8(name),
                      ToUtf8(mDocumentName));
  RCPtr<LVisualPartDescriptor> part;
  if (hasImage) {
    if (!IsAnonymousName(name)) {
      LVisualPartDescriptor::CreateNamedFromImage(part, name, image, resize, colorizer, alpha, mask);
    }
    if (part.IsNull()) LVisualPartDescriptor::CreateFromImage(part, image, resize, colorizer, alpha, mask);
  } else {
    // Without an image there is no cut to take the size from, so the part's width and height are
    // passed separately. The image way above gets them inside the image reference.
    const SizeT<int32_t> size{width, height};
    if (!IsAnonymousName(name)) {
      LVisualPartDescriptor::CreateNamedFromColorizer(part, name, colorizer, size, resize, alpha, mask);
    }
    if (part.IsNull()) {
      LVisualPartDescriptor::CreateFromColorizer(part, colorizer, size, resize, alpha, mask);
    }
  }
  // One file is counted for each part: the image when there is one, even if the part has a mask as
  // well, and otherwise the mask. When there is neither, the mask reference is still empty, which
  // CountPartPixels takes as "no file".
  CountPartPixels(*part, name, hasImage ? image : mask);
  return {name, part};
}

std::pair<StringT<wchar_t, char>, ConstRCPtr<LNonClientList>> JsonDescriptorReader::ReadNonClientList(
    const Json &value) {
  const String name = ToStringT(RequiredMember(value, JsonKey::kName));
  LNonClientList::DockedParts parts;
  for (const Json &element : RequiredArray(value, JsonKey::kParts)) parts.AddItem(ReadDockedPart(element));
  ConstRCPtr<LNonClientList> list;
  if (!IsAnonymousName(name)) list = LNonClientList::CreateNamed(name, parts);
  if (list.IsNull()) list = LNonClientList::Create(parts);
  return {name, list};
}

ConstRCPtr<LDockedPart> JsonDescriptorReader::ReadDockedPart(const Json &value) {
  const RCPtr<LVisualPartDescriptor> part =
      Find(mParts, ToStringT(RequiredMember(value, JsonKey::kName)));
  if (part.IsNull()) RaiseJsonTypeError(1000, "part not found", value);
  // Width and height here belong to the docking and are optional, unlike the required size of the
  // part itself, which stays as ReadPart made it. One part can thus be docked in several lists
  // with different extents.
  const DockingInfo docking = MakeDocking(
      GetOptionalInt(value, JsonKey::kOffsetLeft), GetOptionalInt(value, JsonKey::kOffsetTop),
      GetOptionalInt(value, JsonKey::kOffsetRight), GetOptionalInt(value, JsonKey::kOffsetBottom),
      GetOptionalInt(value, JsonKey::kWidth), GetOptionalInt(value, JsonKey::kHeight));
  return LDockedPart::Create(part, docking);
}

void JsonDescriptorReader::ReadLooks(const Json &array) {
  for (const Json &element : ExpectArray(array)) mLooks.insert(ReadLook(element));
}

std::pair<StringT<wchar_t, char>, RCPtr<LLookDescriptor>> JsonDescriptorReader::ReadLook(
    const Json &value) {
  const String name = ToStringT(RequiredMember(value, JsonKey::kName));
  const ConstRCPtr<LDockedPart> clientPart = ReadClientPart(RequiredMember(value, JsonKey::kClientPart));
  ConstRCPtr<LNonClientList> nonClientList;
  String listName;
  if (GetOptionalString(value, JsonKey::kNonClientList, listName)) {
    nonClientList = Find(mNonClientLists, listName);
    if (nonClientList.IsNull()) RaiseJsonTypeError(1000, "non-client list not found", value);
  }
  ConstRCPtr<LLookTextDescriptor> text;
  if (const std::optional<LookTextRecord> record = GetOptionalLookText(value, JsonKey::kText)) {
    const RCPtr<LVisualPartDescriptor> textPart = Find(mParts, record->partName);
    if (textPart.IsNull()) {
      // The member can be dereferenced without a test, since a record was just read from the same
      // key. It is given as the context so that the error points to the text and not to the look
      // as a whole.
      RaiseJsonTypeError(1000, "text foreground client part not found", *FindMember(value, JsonKey::kText));
    }
    TextPlacement placement;
    // The record keeps relative and absolute offsets in separate pairs, while the placement wants
    // them interleaved: first relative, first absolute, second relative, second absolute, then the
    // alignment. Relative offsets {0, 1} with absolute offsets {4, -4} become {0, 4, 1, -4,
    // alignment}; swapping two of them would still compile.
    placement.x = {record->xRelOffset[0], record->xAbsOffset[0], record->xRelOffset[1],
                   record->xAbsOffset[1], record->xAlignment};
    placement.y = {record->yRelOffset[0], record->yAbsOffset[0], record->yRelOffset[1],
                   record->yAbsOffset[1], record->yAlignment};
    text = new LLookTextDescriptor(placement, textPart, nullptr);
  }
  RCPtr<LLookDescriptorBase> base;
  if (!IsAnonymousName(name)) base = LLookDescriptorBase::CreateNamed(name, clientPart, nonClientList, text);
  if (base.IsNull()) base = LLookDescriptorBase::Create(clientPart, nonClientList, text);
  return {name, RCPtr<LLookDescriptor>(new LLookDescriptor(base))};
}

ConstRCPtr<LDockedPart> JsonDescriptorReader::ReadClientPart(const Json &value) {
  ClientPartRecord record;
  ZR::ReadClientPart(value, record);
  const RCPtr<LVisualPartDescriptor> part = Find(mParts, record.partName);
  if (part.IsNull()) RaiseJsonTypeError(1000, "part not found", value);
  DockingInfo docking;
  // The client part is docked to all four edges whatever the document gives, so its offsets are
  // margins and it gets no size of its own. This differs from ReadDockedPart, where a missing
  // offset leaves the edge free.
  docking.dockedEdges = kDockLeft | kDockTop | kDockRight | kDockBottom;
  docking.offsetLeft = record.offsetLeft;
  docking.offsetTop = record.offsetTop;
  docking.offsetRight = record.offsetRight;
  docking.offsetBottom = record.offsetBottom;
  return LDockedPart::Create(part, docking);
}

RCPtr<LookList> JsonDescriptorReader::ReadLookList(const Json &value) {
  // Counted before any entry is made, and sized once: grown entry by entry, a long list would
  // be moved to a new block again and again.
  CountLookEntries(ExpectArray(value).size());
  RCPtr<LookList> looks(new LookList());
  // All slots exist before the loop, and the index moves on for a null element too, so each look
  // keeps the position it has in the document. ["a", null, "b"] gives three slots, of which the
  // middle one stays empty. Leaving nulls out would shift the looks behind them.
  looks->SetCount(static_cast<int32_t>(value.size()));
  uint32_t index = 0;
  for (const Json &element : value) {
    if (!element.is_null()) {
      const RCPtr<LLookDescriptor> look = Find(mLooks, ToStringT(element));
      if (look.IsNull()) RaiseJsonTypeError(1000, "look not found", element);
      *looks->GetPtrAt(index) = look;
    }
    ++index;
  }
  return looks;
}

// ---- Control skins ----

void JsonDescriptorReader::ReadControls(Json &array) {
  ExpectArray(array);
  for (Json &element : array) {
    // One that a control skin before it contains has been read already.
    if (mReadControls.count(&element) != 0) continue;
    const ControlSkinKey key(ToStringT(RequiredMember(element, JsonKey::kClass)),
                             ToStringT(RequiredMember(element, JsonKey::kSkin)));
    ReadControlElement(element, key);
  }
}

RCPtr<LSkinDescriptor> JsonDescriptorReader::ReadControlElement(Json &element, const ControlSkinKey &key) {
  // Control skins of one document reach each other through ReadSubControl and FindControlSkin,
  // which come back to this method. If A holds B and B holds A, A is not yet among the finished
  // skins when B asks for it, its element is found, and the second entry is refused here.
  if (mReading.count(key) != 0) {
    throw CSkinTreeRefusedError("control skin contains itself: " + ToUtf8(key.className) + " " +
                          ToUtf8(key.skinName));
  }
  const OpenSkinScope open = EnterControlSkin();
  mReading.insert(key);
  const RCPtr<LSkinDescriptor> skin = ReadControlSkin(element);
  // No scope object guards this removal: an exception from the reading ends the work of this whole
  // reader, and its set goes with it. Only the normal way out has to clear the key, so that the
  // skin may be used again by a sibling.
  mReading.erase(key);
  // The first control skin of a key is the one kept (a later one of the same key is read all
  // the same, so that its faults end the load as well).
  mControlSkins.emplace(key, skin);
  // Elements are marked by their address and not by their key, because a later element with a key
  // already taken must still be read once.
  mReadControls.insert(&element);
  // Only the key stays, which FindControlSkin looks up.
  Json keyOnly = Json::object();
  keyOnly[JsonKey::kClass] = std::move(element[JsonKey::kClass]);
  keyOnly[JsonKey::kSkin] = std::move(element[JsonKey::kSkin]);
  // The value is replaced in place and the element stays in the array. Its address, which
  // mReadControls and mControlElements hold, and the loop in ReadControls depend on that, so
  // elements must not be removed from the array or added to it.
  element = std::move(keyOnly);
  return skin;
}

RCPtr<LSkinDescriptor> JsonDescriptorReader::ReadControlSkin(const Json &value) {
  const String className = ToStringT(RequiredMember(value, JsonKey::kClass));
  const String skinName = ToStringT(RequiredMember(value, JsonKey::kSkin));
  const RCPtr<LookList> looks = ReadLookList(RequiredMember(value, JsonKey::kLookList));
  CountDescriptors(1);
  RCPtr<LSkinDescriptor> skin = LSkinDescriptor::Create(skinName, className, String(), String(), String());
  skin->SetLookList(looks);
  // A skin without children has depth 1. When children follow, the entry is overwritten with one
  // more than the deepest of them: with children of depth 1 and 3 the skin is recorded as 4.
  RecordSkinDepth(*skin, 1);
  if (const Json *member = FindMember(value, JsonKey::kSubControls)) {
    Descriptors children = ReadSubControls(*member, className, skinName);
    RecordSkinDepth(*skin, CheckedDepth(children));
    // Children are created in layout order; equal orders keep the document's order.
    std::vector<RCPtr<LControlDescriptor>> ordered;
    for (int32_t i = 0; i < children.GetCount(); ++i) {
      ordered.push_back(*children.GetConstPtrAt(static_cast<uint32_t>(i)));
    }
    // The layouts can be dereferenced without a test because ReadSubControl gives every child one
    // or throws. Layout orders 2, 1, 2 put the second child first, followed by the first and the
    // third.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const RCPtr<LControlDescriptor> &a, const RCPtr<LControlDescriptor> &b) {
                       return a->GetLayout()->layoutOrder < b->GetLayout()->layoutOrder;
                     });
    Descriptors sorted;
    for (const RCPtr<LControlDescriptor> &child : ordered) sorted.AddItem(child);
    skin->SetSubControls(sorted);
  }
  return skin;
}

JsonDescriptorReader::Descriptors JsonDescriptorReader::ReadSubControls(const Json &value,
                                                                        const String &ownerClass,
                                                                        const String &ownerSkin) {
  Descriptors children;
  for (const Json &element : ExpectArray(value)) children.AddItem(ReadSubControl(element, ownerClass, ownerSkin));
  return children;
}

RCPtr<LControlDescriptor> JsonDescriptorReader::ReadSubControl(const Json &value,
                                                               const String &ownerClass,
                                                               const String &ownerSkin) {
  const String name = ToStringT(RequiredMember(value, JsonKey::kName));
  const String className = ToStringT(RequiredMember(value, JsonKey::kClass));
  const String skinName = ToStringT(RequiredMember(value, JsonKey::kSkin));
  int32_t storage = 1;
  if (const Json *member = FindMember(value, JsonKey::kStorage)) storage = ReadComponentStorage(*member);
  const ControlSkinKey key(className, skinName);
  RCPtr<LSkinDescriptor> skin;
  // An external skin whose document is missing or fails comes back as null, and the controls of
  // this document are tried next; only when these have none either is the child an error. A cycle
  // or a tree past its bounds does not come back as null but leaves this method as an exception.
  if (storage == 0) skin = LoadExternalControlSkin(key);
  if (skin.IsNull()) skin = FindControlSkin(key);
  if (skin.IsNull()) RaiseJsonTypeError(1000, "failed to load control skin", value);

  // Counting comes before the creation, so that a document at its bound is refused without making
  // one more object.
  CountDescriptors(1);
  RCPtr<LControlDescriptor> descriptor(new LControlDescriptor(className, name, ownerClass, ownerSkin));
  descriptor->CopyFrom(skin);
  // A copy of the skin is a descriptor too; it reaches as deep as the skin, and has its own look
  // entries.
  if (!(descriptor->GetSkin() == skin) && !descriptor->GetSkin().IsNull()) {
    CountDescriptors(1);
    // CheckedDepth later asks for the skin the descriptor holds, which is now the copy. The depth
    // of the original is therefore entered for the copy as well; otherwise the child would count
    // as a single level.
    RecordSkinDepth(*descriptor->GetSkin(), GetSkinDepth(skin.Get()));
    const RCPtr<LookList> &looks = descriptor->GetSkin()->GetLookList();
    if (!looks.IsNull()) CountLookEntries(static_cast<size_t>(looks->GetCount()));
  }
  // The descriptor's own copy of the skin remembers where the skin is kept.
  if (skin->IsStoredExternally() && !descriptor->GetSkin().IsNull()) {
    descriptor->GetSkin()->SetStoredExternally(true);
  }
  if (const Json *member = FindMember(value, JsonKey::kStringTable)) {
    descriptor->SetStringTable(ReadStringTable(*member));
  }
  if (const Json *member = FindMember(value, JsonKey::kCreateParams)) {
    descriptor->SetCreateParams(ReadCreateParams(*member));
  }
  // Without a "font" member, or without the flag in it, the control inherits its parent's font. A
  // font is made and set on the descriptor even then, and the keys of the member change it one by
  // one.
  bool inherits = true;
  RCPtr<LFontDescriptor> font = LFontDescriptor::Create();
  if (const Json *member = FindMember(value, JsonKey::kFont)) {
    if (const Json *flag = FindMember(*member, JsonKey::kInheritsFromParent)) inherits = ToBool(*flag);
    if (const Json *flag = FindMember(*member, JsonKey::kSizeIsRelative)) font->SetSizeRelative(ToBool(*flag));
    String family;
    if (GetOptionalString(*member, JsonKey::kFamily, family)) font->SetFaceName(family);
    float size = 0.0f;
    if (GetOptionalFloat(*member, JsonKey::kSize, size)) font->SetSize(size);
    if (const std::optional<int32_t> style = GetOptionalInt(*member, JsonKey::kStyle)) font->SetStyle(*style);
    if (const Json *overflow = FindMember(*member, JsonKey::kXOverflow)) {
      font->SetXOverflow(ReadTextOverflow(*overflow));
    }
    if (const Json *overflow = FindMember(*member, JsonKey::kYOverflow)) {
      font->SetYOverflow(ReadTextOverflow(*overflow));
    }
  }
  mControlDocuments.budget.CountFont(*font, ToUtf8(mDocumentName));
  RCPtr<LFontDescriptor> copy;
  font->CreateCopy(copy);
  descriptor->SetFont(copy);
  descriptor->SetFontInheritsFromParent(inherits);
  descriptor->SetLayout(ReadLayout(RequiredMember(value, JsonKey::kLayout)));
  return descriptor;
}

RCPtr<LSkinDescriptor> JsonDescriptorReader::FindControlSkin(const ControlSkinKey &key) {
  // Finished skins are answered from the map. Otherwise the skin is read now, ahead of its turn,
  // and ReadControls later passes over its element. This lets a control skin refer to one that
  // stands further down in the document.
  const auto found = mControlSkins.find(key);
  if (found != mControlSkins.end()) return found->second;
  Json *controls = FindMutableMember(mDocument, JsonKey::kControls);
  if (controls == nullptr || !controls->is_array()) return nullptr;
  // The elements are looked through in document order as far as the first of the key, each
  // once in the whole document: a document of many control skins is not scanned again for each.
  auto element = mControlElements.find(key);
  // The scan goes on where the last one stopped. With elements A, B, C and D, a search for C notes
  // A, B and C; B is then found without scanning, and a search for D starts at the fourth element.
  // For equal keys emplace keeps the first element, in step with the rule for mControlSkins.
  while (element == mControlElements.end() && mScannedControls < controls->size()) {
    Json &candidate = (*controls)[mScannedControls++];
    const ControlSkinKey candidateKey(ToStringT(RequiredMember(candidate, JsonKey::kClass)),
                                      ToStringT(RequiredMember(candidate, JsonKey::kSkin)));
    mControlElements.emplace(candidateKey, &candidate);
    element = mControlElements.find(key);
  }
  if (element == mControlElements.end()) return nullptr;
  return ReadControlElement(*element->second, key);
}

// The counter lies in the cache, so levels add up across documents: an external child read inside
// an open skin continues the count of its parent. The returned scope has to be kept in a variable
// for as long as the recursion below it lasts, as it stands for the open level.
JsonDescriptorReader::OpenSkinScope JsonDescriptorReader::EnterControlSkin() {
  // Each open skin is a level of this reading's recursion: a chain of skins that holds the
  // deepest one first is refused before it can exhaust the stack.
  if (mControlDocuments.openSkins >= kMaxSkinNestingDepth) {
    RaiseTooLarge("control skins nested deeper than " + std::to_string(kMaxSkinNestingDepth) + " levels");
  }
  return OpenSkinScope(mControlDocuments.openSkins);
}

size_t JsonDescriptorReader::GetSkinDepth(const LSkinDescriptor *skin) const {
  // A skin without an entry counts as a leaf. This is why each place that copies a skin also
  // records a depth for the copy.
  const auto found = mControlDocuments.skinDepths.find(skin);
  return found == mControlDocuments.skinDepths.end() ? 1 : found->second;
}

size_t JsonDescriptorReader::CheckedDepth(const Descriptors &children) const {
  // The result is the depth of the skin that would hold these children: 1 for an empty list, 4
  // when the deepest child has 3. Since the holder is one level deeper, a child that has already
  // reached the bound is refused, and no skin gets a depth above kMaxSkinNestingDepth.
  size_t deepest = 0;
  for (int32_t i = 0; i < children.GetCount(); ++i) {
    const RCPtr<LControlDescriptor> &child = *children.GetConstPtrAt(static_cast<uint32_t>(i));
    if (!child.IsNull() && !child->GetSkin().IsNull()) {
      deepest = std::max(deepest, GetSkinDepth(child->GetSkin().Get()));
    }
  }
  // Skins listed the deepest first are read without recursion, but the program's walks over
  // the tree it makes of them (creating its controls, among others) recurse all the same.
  if (deepest >= kMaxSkinNestingDepth) {
    RaiseTooLarge("control skins nested deeper than " + std::to_string(kMaxSkinNestingDepth) + " levels");
  }
  return deepest + 1;
}

void JsonDescriptorReader::RecordSkinDepth(const LSkinDescriptor &skin, size_t depth) {
  mControlDocuments.skinDepths[&skin] = depth;
}

void JsonDescriptorReader::CountLookEntries(size_t count) {
  mControlDocuments.budget.CountLookEntries(count, ToUtf8(mDocumentName));
}

void JsonDescriptorReader::CountDescriptors(size_t count) {
  mControlDocuments.budget.CountDescriptors(count, ToUtf8(mDocumentName));
}

void JsonDescriptorReader::RefuseTextPastTheBound(const String &text) const {
  // The bound is on characters of the converted text, not on bytes of the document, and a text of
  // exactly that length is accepted.
  if (static_cast<size_t>(text.GetLength()) > kMaxSkinTreeTextCharacters) {
    CSkinTreeBudget::RaiseTextTooLong(ToUtf8(mDocumentName));
  }
}

void JsonDescriptorReader::RaiseTooLarge(const std::string &what) const {
  throw CSkinTreeRefusedError(what + ": " + ToUtf8(mDocumentName));
}

RCPtr<LSkinDescriptor> JsonDescriptorReader::LoadExternalControlSkin(const ControlSkinKey &key) {
  RCPtr<LSkinDescriptor> skin;
  // The child is looked for with the suffixes in force for what is being read: those of the
  // application skin for its windows, or those handed to the control document for its own
  // children. The null errorText means that the reason of a failure goes to the debug output
  // alone.
  if (LoadControlDocumentInLoad(skin, mFolder, key.className, key.skinName, mSuffixes,
                                mControlDocuments, nullptr) < 0) {
    return nullptr;
  }
  return skin;
}

RCPtr<LSkinDescriptor> JsonDescriptorReader::ReadControlDocument(const String &skinName,
                                                                 const String &className) {
  ReadSharedComponents();
  const RCPtr<LookList> looks = ReadLookList(RequiredMember(mDocument, JsonKey::kLookList));
  CountDescriptors(1);
  RCPtr<LSkinDescriptor> skin = LSkinDescriptor::Create(skinName, className, String(), String(), String());
  skin->SetLookList(looks);
  RecordSkinDepth(*skin, 1);
  if (const Json *member = FindMember(mDocument, JsonKey::kSubControls)) {
    // The lambda keeps the level open only while the children are read and closes it before the
    // depth is checked. The depth check is still needed, because children that come from the cache
    // or from finished skins are added without any recursion.
    const Descriptors children = [&] {
      const OpenSkinScope open = EnterControlSkin();
      return ReadSubControls(*member, className, skinName);
    }();
    RecordSkinDepth(*skin, CheckedDepth(children));
    for (int32_t i = 0; i < children.GetCount(); ++i) {
      const RCPtr<LControlDescriptor> &child = *children.GetConstPtrAt(static_cast<uint32_t>(i));
      // Each child is told which class, skin and control name it comes from, so the names passed
      // to this method matter beyond the skin itself and are part of the key under which the
      // document is cached. Where Create yields no identifier, the child keeps the one it has.
      const ConstRCPtr<LControlIdentifier> identifier =
          LControlIdentifier::Create(className, skinName, child->GetControlName());
      if (!identifier.IsNull()) child->SetSkinIdentifier(identifier);
    }
    // The children stay in the order of the document here, whereas ReadControlSkin arranges them
    // by layout order.
    skin->SetSubControls(children);
  }
  return skin;
}

// ---- Values of control descriptors ----

RCPtr<LLayoutDescriptor> JsonDescriptorReader::ReadLayout(const Json &value) {
  // Every key of a layout is required and there are no fallbacks, so an incomplete layout ends the
  // reading of its document. ReadPlacement runs once for each axis with the same keys; the outputs
  // handed in are all that separates horizontal from vertical, so the two lists of arguments have
  // to stay parallel.
  RCPtr<LLayoutDescriptor> layout(new LLayoutDescriptor());
  layout->clip = ToBool(RequiredMember(value, JsonKey::kClip));
  layout->zOrder = ToInt32(RequiredMember(value, JsonKey::kZOrder));
  layout->tabStop = ToInt32(RequiredMember(value, JsonKey::kTabStop));
  layout->visible = ToBool(RequiredMember(value, JsonKey::kVisible));
  layout->layoutOrder = ToInt32(RequiredMember(value, JsonKey::kLOrder));
  ReadPlacement(RequiredMember(value, JsonKey::kXPlacement), layout->anchorX, layout->dockedX,
                layout->positionX, layout->sizeX, layout->minSizeX, layout->maxSizeX);
  ReadPlacement(RequiredMember(value, JsonKey::kYPlacement), layout->anchorY, layout->dockedY,
                layout->positionY, layout->sizeY, layout->minSizeY, layout->maxSizeY);
  return layout;
}

RCPtr<LStringTable> JsonDescriptorReader::ReadStringTable(const Json &value) {
  // Ids and languages are entered with emplace, so of two entries with one id, or two texts for
  // one language within an entry, the first in the document stays. The help text is optional,
  // while the array of strings has to be there, though it may be empty.
  LStringTable::EntryMap entries;
  for (const Json &element : ExpectArray(value)) {
    const String id = ToStringT(RequiredMember(element, JsonKey::kId));
    NamedMap entry;
    GetOptionalString(element, JsonKey::kHelp, entry.helpText);
    RefuseTextPastTheBound(entry.helpText);
    for (const Json &text : RequiredTypedArray(element, JsonKey::kStrings)) {
      const uint32_t language = ToUInt32(RequiredMember(text, JsonKey::kLcid));
      String translation = ToStringT(RequiredMember(text, JsonKey::kText));
      RefuseTextPastTheBound(translation);
      entry.translations.emplace(language, std::move(translation));
    }
    entries.emplace(id, std::move(entry));
  }
  RCPtr<LStringTable> table;
  LStringTable::Create(table, entries);
  return table;
}

RCPtr<LCreateParamTable> JsonDescriptorReader::ReadCreateParams(const Json &value) {
  // The table starts empty and is filled one parameter at a time. A value is handed on as text
  // together with its type and is not converted or checked against it here: "12" declared as an
  // integer is stored as the text "12" with kTypeInteger. Type and value are required even for an
  // element whose empty id makes it without effect.
  RCPtr<LCreateParamTable> table = LCreateParamTable::Create(LCreateParamTable::EntryMap());
  for (const Json &element : ExpectArray(value)) {
    const String id = ToStringT(RequiredMember(element, JsonKey::kId));
    const int32_t type = ReadCreateParamType(RequiredMember(element, JsonKey::kType));
    const String text = ToStringT(RequiredMember(element, JsonKey::kValue));
    // An empty id sets nothing.
    if (!id.IsEmpty()) table->SetParam(id, text, type);
  }
  return table;
}

}  // namespace ZR
