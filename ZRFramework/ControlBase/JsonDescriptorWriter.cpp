/*
 * Turns application, skin and control descriptors into JSON documents and stages them as files in
 * an LSkinTreeFiles tree. A document is built in two stages: writing the sub controls also gathers
 * the control skins and looks they use into component maps, then FinishDocument follows the looks
 * to their lists, parts and colorizers. Only after that can WriteSharedComponents write the maps
 * out, because the other entries refer to components by name. The writing methods report problems
 * by throwing, and the saving entry points turn that into E_FAIL plus an error text. Nothing
 * staged takes effect as a finished save until Commit runs in SaveApplicationDescriptor.
 */
#include "ZRFramework/ControlBase/JsonDescriptorWriter.h"

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "ZRFramework/ControlBase/DockedPart.h"
#include "ZRFramework/ControlBase/LayoutDescriptor.h"
#include "ZRFramework/ControlBase/LookTextDescriptor.h"
#include "ZRFramework/ControlBase/SkinTreeFiles.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

// Throws out of the whole document being built. The catch blocks of the saving entry points copy
// the text into errorText. Because it does not return, callers can dereference a pointer right
// after the check that guards it.
[[noreturn]] void Fail(const char *text) { throw std::runtime_error(text); }

std::string Utf8(const String &text) { return ToUtf8(text); }

// Null, an empty object and an empty array are left out where a key is written only when it
// has a value.
bool IsEmptyValue(const Json &value) {
  // Scalars count as values even when they are false, 0 or an empty text, so those are still
  // written.
  return value.is_null() || ((value.is_object() || value.is_array()) && value.empty());
}

void PutIfNotEmpty(Json &object, const char *key, Json value) {
  if (!IsEmptyValue(value)) object[key] = std::move(value);
}

// Widening a float to double is exact, so narrowing the number after reading gives the same float
// back. The text shows the widened value: 0.1f is written as 0.10000000149011612.
Json Real(float value) { return Json(static_cast<double>(value)); }

// The packed value has alpha in its top byte, but the text puts alpha last, after red, green and
// blue. For example 0x80FF0000 becomes "#FF000080". The result is nine characters and a
// terminator, which fits the buffer.
std::string ColorText(const ColorRGBA &color) {
  const uint32_t argb = color.ToARGB();
  char text[16];
  std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", (argb >> 16) & 0xFFu, (argb >> 8) & 0xFFu,
                argb & 0xFFu, argb >> 24);
  return text;
}

// The value is used as an index, so the order of the texts must match the numeric values of the
// enum. With three texts, 1 picks the second, while -1 and 3 give null. A caller that assigns the
// result directly then writes a JSON null under its key.
Json EnumText(int32_t value, std::initializer_list<const char *> texts) {
  if (value < 0 || static_cast<size_t>(value) >= texts.size()) return Json();
  return Json(texts.begin()[value]);
}

Json ResizeText(int32_t resize) {
  return EnumText(resize, {JsonWord::kStretch, JsonWord::kTile, JsonWord::kCenter});
}

Json OverflowText(int32_t overflow) {
  return EnumText(overflow, {JsonWord::kClipOverflow, JsonWord::kExpandOverflow, JsonWord::kWrapOverflow});
}

// A type name that ParseType rejects gives null instead of failing the save. A parsed type is
// again an index into the text list.
Json CreateParamTypeText(const String &typeName) {
  int32_t type = -1;
  if (LCreateParamTable::ParseType(typeName, type) < 0) return Json();
  return EnumText(type, {JsonWord::kBool, JsonWord::kInteger, JsonWord::kReal, JsonWord::kString});
}

// The suffix list of a skin descriptor as texts.
ControlSkinKey SkinKey(const LSkinDescriptor &skin) {
  // Class name, skin name and string list together identify a control skin in mControls and
  // mSavedControls.
  return ControlSkinKey(skin.GetClassName(), skin.GetSkinName(),
                        const_cast<LSkinDescriptor &>(skin).GetStringList());
}

// A folder below the base folder, created with every missing parent inside the tree. A save
// never writes into the resources or into folders formed from an empty base.
String MakeFolder(LSkinTreeFiles &files, const String &baseFolder, std::initializer_list<String> names) {
  if (baseFolder.IsEmpty() || baseFolder == String(SkinFolder::kResourceFolder)) {
    Fail("no folder to save into");
  }
  String folder = baseFolder;
  for (const String &name : names) {
    // MakeSafeFileName replaces path separators but leaves "." and ".." as they are, so a class
    // name of ".." is stopped here and cannot lead out of the intended folder.
    if (name.IsEmpty() || name == String(L".") || name == String(L"..")) Fail("bad folder name");
    folder = JoinPath(folder, name);
  }
  files.MakeFolder(Utf8(folder));
  return folder;
}

const LVisualPartDescriptor &RequirePart(const ConstRCPtr<LVisualPartDescriptor> &part) {
  // Part files and the XML skins can make docked parts without a visual part; such a part has
  // no name to write, so the save fails instead of writing a document that cannot be read back.
  if (part.IsNull()) Fail("docked part without visual part");
  return *part;
}

// WriteLook and CollectLookComponents dereference the client part without a check of their own and
// rely on this one.
const LLookDescriptorBase &RequireBase(const LLookDescriptor &look) {
  if (look.GetBase().IsNull()) Fail("look without base look");
  const LLookDescriptorBase &base = *look.GetBase();
  if (base.GetClientPart().IsNull()) Fail("look without client part");
  return base;
}

}  // namespace

// ---- Saving ----

ZRRESULT JsonDescriptorWriter::SaveApplicationDescriptor(const RCPtr<LApplicationDescriptor> &descriptor,
                                                         const String &baseFolder, const String &name,
                                                         int32_t includeFlags, std::string *errorText) {
  // All documents of the save go into this one object. When staging fails, the return comes before
  // Commit, so a half-built set of files is not committed.
  LSkinTreeFiles files(Utf8(baseFolder));
  const ZRRESULT staged = StageApplicationDescriptor(descriptor, baseFolder, name, includeFlags, files, errorText);
  if (staged < 0) return staged;
  return files.Commit(errorText);
}

// On failure the tree may already hold files staged by nested saves, such as the framework skin
// written before a later skin failed. A caller must therefore commit only after a successful
// result.
ZRRESULT JsonDescriptorWriter::StageApplicationDescriptor(const RCPtr<LApplicationDescriptor> &descriptor,
                                                          const String &baseFolder, const String &name,
                                                          int32_t includeFlags, LSkinTreeFiles &files,
                                                          std::string *errorText) {
  try {
    // Starts empty for each application save and records which externally stored control skins
    // already have their own file.
    SavedControls saved;
    JsonDescriptorWriter writer(baseFolder, includeFlags, saved, files);
    // The document is built completely before its own folder and file are staged, so an exception
    // while writing leaves no application file in the tree. The name is then joined to the folder
    // as given, without an added extension.
    const std::string text = ToText(writer.WriteApplication(descriptor));
    const String folder = MakeFolder(files, baseFolder, {String(SkinFolder::kAppSkins)});
    WriteFile(files, JoinPath(folder, name), text);
    return S_OK;
  } catch (const std::exception &error) {
    if (errorText != nullptr) *errorText = error.what();
    return E_FAIL;
  } catch (...) {
    if (errorText != nullptr) *errorText = "unknown error";
    return E_FAIL;
  }
}

// Only stages the file; committing is left to the owner of the tree. A folderKind other than
// kAppSkinsFolder selects the shared skins folder. The skin name appears only in the file name,
// since WriteSkinFileRoot does not put it into the document.
ZRRESULT JsonDescriptorWriter::SaveSkinFile(const RCPtr<LAppSkin> &appSkin, const String &baseFolder,
                                            int32_t folderKind, int32_t includeFlags,
                                            SavedControls &saved, LSkinTreeFiles &files,
                                            std::string *errorText) {
  try {
    JsonDescriptorWriter writer(baseFolder, includeFlags, saved, files);
    const std::string text = ToText(writer.WriteSkinFileRoot(appSkin));
    const String folder =
        folderKind == kAppSkinsFolder
            ? MakeFolder(files, baseFolder, {String(SkinFolder::kAppSkins)})
            : MakeFolder(files, baseFolder, {String(SkinFolder::kSharedComponents), String(SkinFolder::kSkins)});
    WriteFile(files, JoinPath(folder, WithExtension(MakeSafeFileName(appSkin->GetName().name),
                                             SkinFolder::kAppSkinExtension)),
              text);
    return S_OK;
  } catch (const std::exception &error) {
    if (errorText != nullptr) *errorText = error.what();
    return E_FAIL;
  } catch (...) {
    if (errorText != nullptr) *errorText = "unknown error";
    return E_FAIL;
  }
}

// Stages one control skin in a folder named after its class. Only the skin name goes into the file
// name, so the class folder is what keeps skins of the same name but different classes apart.
ZRRESULT JsonDescriptorWriter::SaveControlDescriptorFile(const RCPtr<LSkinDescriptor> &skin,
                                                         const String &className,
                                                         const String &baseFolder,
                                                         SavedControls &saved, LSkinTreeFiles &files,
                                                         std::string *errorText) {
  try {
    const String folder =
        MakeFolder(files, baseFolder, {String(SkinFolder::kAppSkins), MakeSafeFileName(className)});
    // With include flags of 0, externally stored skins of sub controls stay out of this document
    // and appear only as references marked external. WriteApplication handles those itself,
    // because with kIncludeSeparateControls its own mControls contains nested external skins too.
    JsonDescriptorWriter writer(baseFolder, 0, saved, files);
    if (skin.IsNull()) Fail("skin descriptor is nullptr");
    const String fileName =
        WithExtension(MakeSafeFileName(skin->GetSkinName()), SkinFolder::kControlSkinExtension);
    const std::string text = ToText(writer.WriteSkinDescriptor(skin));
    WriteFile(files, JoinPath(folder, fileName), text);
    return S_OK;
  } catch (const std::exception &error) {
    if (errorText != nullptr) *errorText = error.what();
    return E_FAIL;
  } catch (...) {
    if (errorText != nullptr) *errorText = "unknown error";
    return E_FAIL;
  }
}

// Hands the bytes to the tree under a UTF-8 path; the tree writes them out when it is committed.
void JsonDescriptorWriter::WriteFile(LSkinTreeFiles &files, const String &path, const std::string &bytes) {
  files.Stage(Utf8(path), bytes);
}

String JsonDescriptorWriter::MakeImageReference(const String &file) {
  const String resourcePrefix(SkinFolder::kResourceFolder);
  if (file.StartsWith(resourcePrefix)) return file.MidToEnd(resourcePrefix.GetLength());
  const wchar_t *chars = file.GetData();
  int32_t start = 0;
  for (int32_t i = 0; i < file.GetLength(); ++i) {
    if (chars[i] == L'/' || chars[i] == L'\\') start = i + 1;
  }
  return file.MidToEnd(start);
}

// Each listed character becomes one '#', so the length stays the same and "a/b:c" turns into
// "a#b#c". The original name cannot be recovered from the result.
String JsonDescriptorWriter::MakeSafeFileName(const String &text) {
  String safe = text;
  safe.ReplaceChars(String(L"<>:\"/\\|?*"), L'#');
  return safe;
}

std::string JsonDescriptorWriter::ToText(const Json &document) {
  // Indents with one tab per level and keeps non-ASCII characters as UTF-8 instead of escaping
  // them. The strict handler throws on invalid UTF-8, which makes the save fail rather than
  // replace or drop characters.
  return document.dump(1, '\t', false, Json::error_handler_t::strict);
}

// ---- Documents ----

Json JsonDescriptorWriter::WriteApplication(const RCPtr<LApplicationDescriptor> &descriptor) {
  if (descriptor.IsNull()) Fail("application descritor is nullptr");
  // Cleared once for the whole application, since all its inline skins share one set of
  // components. WriteAppSkins fills the maps as a side effect and so must run after this and
  // before FinishDocument.
  ClearComponentMaps();
  Json skins = WriteAppSkins(descriptor);
  for (const auto &[key, control] : mControls) {
    const RCPtr<LSkinDescriptor> &skin = control->GetSkin();
    // Externally stored skins get into mControls only with kIncludeSeparateControls, so without
    // that flag this loop saves nothing. Skins saved here remain in mControls and are therefore
    // also written into the application document's control list.
    if (!skin->IsStoredExternally() || mSavedControls.count(key) != 0) continue;
    std::string reason;
    if (SaveControlDescriptorFile(skin, control->GetClassName(), mBaseFolder, mSavedControls, mFiles, &reason) < 0) {
      throw std::runtime_error("Failed to save control descriptor to separate file: " + reason);
    }
    // Recorded only after the file was staged, so a key in the set stands for a skin that has its
    // file.
    mSavedControls.insert(key);
  }
  FinishDocument();
  Json document = Json::object();
  document[JsonKey::kVersion] = 1;
  document[JsonKey::kName] = Utf8(descriptor->GetName());
  Json locales = Json::array();
  for (const uint32_t language : descriptor->GetLanguages()) locales.push_back(language);
  document[JsonKey::kLocales] = std::move(locales);
  WriteSharedComponents(document);
  document[JsonKey::kSkins] = std::move(skins);
  return document;
}

// Returns the inline skins in list order. A null entry is not skipped: it falls through to
// WriteAppSkin, which throws.
Json JsonDescriptorWriter::WriteAppSkins(const RCPtr<LApplicationDescriptor> &descriptor) {
  Json skins = Json::array();
  const LApplicationDescriptor::AppSkins &appSkins = descriptor->GetAppSkins();
  for (int32_t i = 0; i < appSkins.GetCount(); ++i) {
    const RCPtr<LAppSkin> &appSkin = *appSkins.GetConstPtrAt(static_cast<uint32_t>(i));
    if (!appSkin.IsNull() && appSkin->GetName().name == String(kFrameworkSkinningSkinName)) {
      // The framework skin becomes a file of its own and leaves no entry in the array. It gets a
      // separate set because its document has its own components. With kIncludeSeparateControls,
      // external control skins are written inside that document, as WriteSkinFileRoot does not
      // save control files.
      SavedControls saved;
      std::string reason;
      if (SaveSkinFile(appSkin, mBaseFolder, kSharedSkinsFolder, kIncludeSeparateControls, saved, mFiles, &reason) < 0) {
        throw std::runtime_error("Failed to save application skin: " + reason);
      }
      continue;
    }
    skins.push_back(WriteAppSkin(appSkin));
  }
  return skins;
}

Json JsonDescriptorWriter::WriteAppSkin(const RCPtr<LAppSkin> &appSkin) {
  if (appSkin.IsNull()) Fail("application skin is nullptr");
  // Passing true also collects the skins and looks of these children into the maps shared by all
  // skins of the document.
  Json children = WriteSubControls(appSkin->GetDescriptors(), true);
  Json skin = Json::object();
  skin[JsonKey::kName] = Utf8(appSkin->GetName().name);
  const StringArrayT<wchar_t, char> &suffixes = appSkin->GetName().suffixes;
  Json suffixArray = Json::array();
  for (int32_t i = 0; i < suffixes.GetCount(); ++i) {
    suffixArray.push_back(Utf8(*suffixes.GetConstPtrAt(static_cast<uint32_t>(i))));
  }
  if (!suffixArray.empty()) skin[JsonKey::kSuffixes] = suffixArray;
  // WriteAppFont can return null for no font or an empty object for a font with nothing set; both
  // leave the key out.
  PutIfNotEmpty(skin, JsonKey::kFont, WriteAppFont(appSkin->GetFont()));
  PutIfNotEmpty(skin, JsonKey::kStringTable, WriteStringTable(appSkin->GetStringTable()));
  PutIfNotEmpty(skin, JsonKey::kSubControls, std::move(children));
  // An entry of "name" alone reads as a reference to a skin document; an empty suffix list keeps
  // it an inline skin.
  if (skin.size() == 1) skin[JsonKey::kSuffixes] = Json::array();
  return skin;
}

// Unlike WriteApplication and WriteSkinDescriptor, this does not clear the component maps, so it
// needs a writer that has not collected anything yet. SaveSkinFile creates a new one for each
// call.
Json JsonDescriptorWriter::WriteSkinFileRoot(const RCPtr<LAppSkin> &appSkin) {
  if (appSkin.IsNull()) Fail("application skin is nullptr");
  Json children = WriteSubControls(appSkin->GetDescriptors(), true);
  FinishDocument();
  Json document = Json::object();
  document[JsonKey::kVersion] = 1;
  WriteSharedComponents(document);
  const StringArrayT<wchar_t, char> &suffixes = appSkin->GetName().suffixes;
  if (suffixes.GetCount() > 0) {
    Json suffixArray = Json::array();
    for (int32_t i = 0; i < suffixes.GetCount(); ++i) {
      suffixArray.push_back(Utf8(*suffixes.GetConstPtrAt(static_cast<uint32_t>(i))));
    }
    document[JsonKey::kSuffixes] = std::move(suffixArray);
  }
  PutIfNotEmpty(document, JsonKey::kFont, WriteAppFont(appSkin->GetFont()));
  PutIfNotEmpty(document, JsonKey::kStringTable, WriteStringTable(appSkin->GetStringTable()));
  PutIfNotEmpty(document, JsonKey::kSubControls, std::move(children));
  return document;
}

Json JsonDescriptorWriter::WriteSkinDescriptor(const RCPtr<LSkinDescriptor> &skin) {
  if (skin.IsNull()) Fail("skin descriptor is nullptr");
  ClearComponentMaps();
  Json children = WriteSubControls(skin->GetSubControls(), true);
  // The skin being written is the document itself and is not registered as a control by this
  // method, so its own looks have to be collected here. Without this, the look list below could
  // name looks missing from the document.
  CollectLooks(skin->GetLookList());
  FinishDocument();
  Json document = Json::object();
  document[JsonKey::kVersion] = 1;
  WriteSharedComponents(document);
  // The look list and the sub controls are written even when they are empty arrays, unlike the
  // shared components.
  document[JsonKey::kLookList] = WriteLookList(skin->GetLookList());
  document[JsonKey::kSubControls] = std::move(children);
  return document;
}

// Needs the maps complete, so FinishDocument must have run. A component kind that the document
// does not use gets no key at all.
void JsonDescriptorWriter::WriteSharedComponents(Json &document) {
  PutIfNotEmpty(document, JsonKey::kColorizers, WriteColorizers());
  PutIfNotEmpty(document, JsonKey::kParts, WriteParts());
  PutIfNotEmpty(document, JsonKey::kNonClientLists, WriteNonClientLists());
  PutIfNotEmpty(document, JsonKey::kLooks, WriteLooks());
  PutIfNotEmpty(document, JsonKey::kControls, WriteControls());
}

// Parts refer to colorizers by name, so each one is written once here however many parts use it.
Json JsonDescriptorWriter::WriteColorizers() {
  Json array = Json::array();
  for (const auto &[name, colorizer] : mColorizers) array.push_back(WriteColorizer(*colorizer));
  return array;
}

Json JsonDescriptorWriter::WriteParts() {
  Json array = Json::array();
  for (const auto &[name, part] : mParts) array.push_back(WritePart(*part));
  return array;
}

Json JsonDescriptorWriter::WriteNonClientLists() {
  Json array = Json::array();
  for (const auto &[name, list] : mNonClientLists) array.push_back(WriteNonClientPartList(*list));
  return array;
}

Json JsonDescriptorWriter::WriteLooks() {
  Json array = Json::array();
  for (const auto &[name, look] : mLooks) array.push_back(WriteLook(*look));
  return array;
}

// WriteControl writes sub controls without collecting, so mControls does not change while this
// loop walks it. Nothing is missed, because CollectControl has already descended into the
// children.
Json JsonDescriptorWriter::WriteControls() {
  Json array = Json::array();
  for (const auto &[key, control] : mControls) array.push_back(WriteControl(*control));
  return array;
}

// ---- Components ----

Json JsonDescriptorWriter::WriteColorizer(const LColorizer &colorizer) {
  Json object = Json::object();
  object[JsonKey::kName] = Utf8(colorizer.GetName());
  object[JsonKey::kColor] = ColorText(colorizer.GetColor());
  // The texts follow the order of the type values: solid, linear gradient, radial gradient. An
  // unknown type is written as null.
  object[JsonKey::kType] = EnumText(colorizer.GetType(), {JsonWord::kSolid, JsonWord::kLinearGradient,
                                                          JsonWord::kRadialGradient});
  // A solid colorizer gets only its main color; end color and gradient points are written for the
  // two gradient types alone.
  if (colorizer.GetType() == LColorizer::kLinearGradient ||
      colorizer.GetType() == LColorizer::kRadialGradient) {
    object[JsonKey::kGradientEndColor] = ColorText(colorizer.GetEndColor());
    object[JsonKey::kGradientStartX] = Real(colorizer.GetStart().x);
    object[JsonKey::kGradientStartY] = Real(colorizer.GetStart().y);
    object[JsonKey::kGradientEndX] = Real(colorizer.GetEnd().x);
    object[JsonKey::kGradientEndY] = Real(colorizer.GetEnd().y);
  }
  return object;
}

Json JsonDescriptorWriter::WritePart(const LVisualPartDescriptor &part) {
  Json object = Json::object();
  object[JsonKey::kName] = Utf8(part.GetName());
  object[JsonKey::kWidth] = part.GetWidth();
  object[JsonKey::kHeight] = part.GetHeight();
  object[JsonKey::kResize] = ResizeText(part.GetResize());
  // The alpha modulation goes out only together with a colorizer. In the same way, image and mask
  // positions are written only when there is a file to locate.
  if (!part.GetColorizer().IsNull()) {
    object[JsonKey::kColorizer] = Utf8(part.GetColorizer()->GetName());
    object[JsonKey::kColorizerAlphaMod] = Real(part.GetAlphaModulation());
  }
  if (!part.GetImage().file.IsEmpty()) {
    object[JsonKey::kImageFile] = Utf8(MakeImageReference(part.GetImage().file));
    object[JsonKey::kImageLocX] = part.GetImage().x;
    object[JsonKey::kImageLocY] = part.GetImage().y;
  }
  if (!part.GetMask().file.IsEmpty()) {
    object[JsonKey::kMaskFile] = Utf8(MakeImageReference(part.GetMask().file));
    object[JsonKey::kMaskLocX] = part.GetMask().x;
    object[JsonKey::kMaskLocY] = part.GetMask().y;
  }
  return object;
}

// Keeps the docked parts in list order and writes the parts array even when it is empty. Entries
// are dereferenced without a check, so the list must not contain null.
Json JsonDescriptorWriter::WriteNonClientPartList(const LNonClientList &list) {
  Json object = Json::object();
  object[JsonKey::kName] = Utf8(list.GetName());
  Json parts = Json::array();
  const LNonClientList::DockedParts &docked = list.GetParts();
  for (int32_t i = 0; i < docked.GetCount(); ++i) {
    parts.push_back(WriteDockedPart(**docked.GetConstPtrAt(static_cast<uint32_t>(i))));
  }
  object[JsonKey::kParts] = std::move(parts);
  return object;
}

Json JsonDescriptorWriter::WriteDockedPart(const LDockedPart &part) {
  const DockingInfo &docking = part.GetDocking();
  Json object = Json::object();
  object[JsonKey::kName] = Utf8(RequirePart(part.GetPart()).GetName());
  // The presence of an offset key is the only sign in the document that an edge is docked. An
  // offset of 0 on a docked edge is therefore written, while one on an undocked edge is dropped. A
  // part docked left and top with a width gets exactly those two offsets and the width.
  if (docking.dockedEdges & kDockLeft) object[JsonKey::kOffsetLeft] = docking.offsetLeft;
  if (docking.dockedEdges & kDockTop) object[JsonKey::kOffsetTop] = docking.offsetTop;
  if (docking.dockedEdges & kDockRight) object[JsonKey::kOffsetRight] = docking.offsetRight;
  if (docking.dockedEdges & kDockBottom) object[JsonKey::kOffsetBottom] = docking.offsetBottom;
  if (docking.hasWidth) object[JsonKey::kWidth] = docking.width;
  if (docking.hasHeight) object[JsonKey::kHeight] = docking.height;
  return object;
}

Json JsonDescriptorWriter::WriteLook(const LLookDescriptor &look) {
  const LLookDescriptorBase &base = RequireBase(look);
  const LDockedPart &clientPart = *base.GetClientPart();
  Json object = Json::object();
  object[JsonKey::kName] = Utf8(base.GetName());
  Json client = Json::object();
  client[JsonKey::kName] = Utf8(RequirePart(clientPart.GetPart()).GetName());
  // The client part gets all four offsets whatever its docked edges are, unlike the parts of a
  // non-client list, and its width and height are not written.
  client[JsonKey::kOffsetLeft] = clientPart.GetDocking().offsetLeft;
  client[JsonKey::kOffsetTop] = clientPart.GetDocking().offsetTop;
  client[JsonKey::kOffsetRight] = clientPart.GetDocking().offsetRight;
  client[JsonKey::kOffsetBottom] = clientPart.GetDocking().offsetBottom;
  object[JsonKey::kClientPart] = std::move(client);
  if (!base.GetNonClientList().IsNull()) {
    object[JsonKey::kNonClientList] = Utf8(base.GetNonClientList()->GetName());
  }
  if (!base.GetText().IsNull()) {
    // A null override means the entry has none and shows the text of the base look. An override
    // equal to EmptyTextDescriptor() leaves the key out, and another override is written in place
    // of the base text.
    const ConstRCPtr<LLookTextDescriptor> &own = look.GetTextOverride();
    // An entry that explicitly shows no text is written without one.
    if (own.IsNull()) {
      object[JsonKey::kText] = WriteLookText(*base.GetText());
    } else if (!(own == EmptyTextDescriptor())) {
      object[JsonKey::kText] = WriteLookText(*own);
    }
  }
  return object;
}

// Offsets are pairs of start and end for each axis, with the relative ones as real numbers and the
// absolute ones as stored. A text without a text part makes the save fail.
Json JsonDescriptorWriter::WriteLookText(const LLookTextDescriptor &text) {
  const TextPlacement &placement = text.GetPlacement();
  Json object = Json::object();
  object[JsonKey::kXAlignment] = Real(placement.x.alignment);
  object[JsonKey::kXRelOffset] = Json::array({Real(placement.x.relativeStart), Real(placement.x.relativeEnd)});
  object[JsonKey::kXAbsOffset] = Json::array({placement.x.absoluteStart, placement.x.absoluteEnd});
  object[JsonKey::kYAlignment] = Real(placement.y.alignment);
  object[JsonKey::kYRelOffset] = Json::array({Real(placement.y.relativeStart), Real(placement.y.relativeEnd)});
  object[JsonKey::kYAbsOffset] = Json::array({placement.y.absoluteStart, placement.y.absoluteEnd});
  object[JsonKey::kPart] = Utf8(RequirePart(text.GetTextPart()).GetName());
  return object;
}

// The position in the list matters, so a null look stays as a JSON null: a look, a gap and another
// look give three elements. A missing list gives an empty array.
Json JsonDescriptorWriter::WriteLookList(const RCPtr<LookList> &looks) {
  Json array = Json::array();
  if (looks.IsNull()) return array;
  for (int32_t i = 0; i < looks->GetCount(); ++i) {
    const RCPtr<LLookDescriptor> &look = *looks->GetConstPtrAt(static_cast<uint32_t>(i));
    if (look.IsNull()) {
      array.push_back(nullptr);
    } else {
      array.push_back(Utf8(RequireBase(*look).GetName()));
    }
  }
  return array;
}

// ---- Controls ----

Json JsonDescriptorWriter::WriteControl(const LControlDescriptor &control) {
  // The skin is dereferenced unchecked because CollectControl refuses controls without one before
  // they can enter mControls.
  const LSkinDescriptor &skin = *control.GetSkin();
  Json object = Json::object();
  object[JsonKey::kClass] = Utf8(control.GetClassName());
  object[JsonKey::kSkin] = Utf8(skin.GetSkinName());
  // Always written, also when empty: the reader requires it.
  object[JsonKey::kLookList] = WriteLookList(skin.GetLookList());
  if (skin.GetSubControls().GetCount() > 0) {
    // False, because this runs while the component maps are being written out, when collecting
    // would come too late.
    object[JsonKey::kSubControls] = WriteSubControls(skin.GetSubControls(), false);
  }
  return object;
}

Json JsonDescriptorWriter::WriteSubControls(const RCPtrArray<LControlDescriptor, 1, 0> &children,
                                             bool collect) {
  Json array = Json::array();
  for (int32_t i = 0; i < children.GetCount(); ++i) {
    array.push_back(WriteSubControl(*children.GetConstPtrAt(static_cast<uint32_t>(i)), collect));
  }
  return array;
}

// Describes one use of a control: its name, layout, font and tables. The skin is only referred to
// by class and skin name; its content is written once in the control list or in a separate file.
// Null children, and children without skin or layout, fail the save.
Json JsonDescriptorWriter::WriteSubControl(const RCPtr<LControlDescriptor> &child, bool collect) {
  if (child.IsNull()) Fail("control descriptor is nullptr");
  if (child->GetSkin().IsNull() || child->GetLayout().IsNull()) Fail("control without skin or layout");
  const LSkinDescriptor &skin = *child->GetSkin();
  Json object = Json::object();
  object[JsonKey::kName] = Utf8(child->GetControlName());
  object[JsonKey::kClass] = Utf8(child->GetClassName());
  object[JsonKey::kSkin] = Utf8(skin.GetSkinName());
  if (skin.IsStoredExternally()) object[JsonKey::kStorage] = JsonWord::kExternal;
  const RCPtr<LCreateParamTable> &params = child->GetCreateParams();
  // The value is assigned directly instead of through PutIfNotEmpty, so null and empty tables have
  // to be ruled out here.
  if (!params.IsNull() && !params->GetEntries().empty()) {
    object[JsonKey::kCreateParams] = WriteCreateParams(params);
  }
  const RCPtr<LStringTable> &table = child->GetStringTable();
  if (!table.IsNull() && !table->GetEntries().empty()) {
    object[JsonKey::kStringTable] = WriteStringTable(table);
  }
  object[JsonKey::kLayout] = WriteLayout(*child->GetLayout());
  // A font that inherits from the parent and sets nothing of its own comes back as an empty object
  // and leaves no key.
  PutIfNotEmpty(object, JsonKey::kFont, WriteFont(child->GetFontDescriptor(), child->GetFontInheritsFromParent()));
  if (collect) CollectControl(child);
  return object;
}

Json JsonDescriptorWriter::WriteLayout(const LLayoutDescriptor &layout) {
  Json object = Json::object();
  object[JsonKey::kClip] = layout.clip;
  object[JsonKey::kZOrder] = layout.zOrder;
  object[JsonKey::kLOrder] = layout.layoutOrder;
  object[JsonKey::kTabStop] = layout.tabStop;
  object[JsonKey::kVisible] = layout.visible;
  object[JsonKey::kXPlacement] = WritePlacement(layout.anchorX, layout.dockedX, layout.positionX,
                                                layout.sizeX, layout.minSizeX, layout.maxSizeX);
  object[JsonKey::kYPlacement] = WritePlacement(layout.anchorY, layout.dockedY, layout.positionY,
                                                layout.sizeY, layout.minSizeY, layout.maxSizeY);
  return object;
}

// Shared by both axes. Size and position get a reference only for some kinds, while the minimum
// and maximum size are written with a reference in every case.
Json JsonDescriptorWriter::WritePlacement(float anchor, bool docked, const PositionPlacement &position,
                                          const SizePlacement &size, const LimitPlacement &minSize,
                                          const LimitPlacement &maxSize) {
  Json positionObject = Json::object();
  positionObject[JsonKey::kAnchor] = Real(anchor);
  positionObject[JsonKey::kDocked] = docked;
  // The range test depends on the position kinds from parent to sibling having consecutive values.
  // Outside that range the key is left out, and only the offsets describe the position. The size
  // kinds below work the same way.
  if (position.kind >= kPositionParent && position.kind <= kPositionSibling) {
    positionObject[JsonKey::kReference] = Utf8(LLayoutDescriptor::FormatPositionReference(position));
  }
  positionObject[JsonKey::kRelOffset] = Real(position.relativeOffset);
  positionObject[JsonKey::kAbsOffset] = position.absoluteOffset;

  Json sizeObject = Json::object();
  if (size.kind >= kSizeParent && size.kind <= kSizeSiblingHeight) {
    sizeObject[JsonKey::kReference] = Utf8(LLayoutDescriptor::FormatSizeReference(size));
  }
  sizeObject[JsonKey::kRelOffset] = Real(size.relativeOffset);
  sizeObject[JsonKey::kAbsOffset] = size.absoluteOffset;

  const auto limit = [](const LimitPlacement &placement) {
    Json object = Json::object();
    object[JsonKey::kReference] = Utf8(LLayoutDescriptor::FormatLimitReference(placement));
    object[JsonKey::kRelOffset] = Real(placement.relativeOffset);
    object[JsonKey::kAbsOffset] = placement.absoluteOffset;
    return object;
  };
  Json object = Json::object();
  object[JsonKey::kPosition] = std::move(positionObject);
  object[JsonKey::kSize] = std::move(sizeObject);
  object[JsonKey::kMinSize] = limit(minSize);
  object[JsonKey::kMaxSize] = limit(maxSize);
  return object;
}

// Leaves out what is not set: an empty face name, a size of 0 and a style of -1. A style of 0 is a
// real value and is written. The result is an empty object when nothing is set and null when there
// is no font.
Json JsonDescriptorWriter::WriteAppFont(const RCPtr<LFontDescriptor> &font) {
  if (font.IsNull()) return Json();
  Json object = Json::object();
  if (!font->GetFaceName().IsEmpty()) object[JsonKey::kFamily] = Utf8(font->GetFaceName());
  if (font->GetSize() != 0.0f) object[JsonKey::kSize] = Real(font->GetSize());
  if (font->GetStyle() != -1) object[JsonKey::kStyle] = font->GetStyle();
  return object;
}

// Adds to the common font keys those that apply only to controls. Inheriting is the unwritten
// default, so a null font gives an empty object when inheriting, but an object with the inherit
// key set to false otherwise, and that one is kept.
Json JsonDescriptorWriter::WriteFont(const RCPtr<LFontDescriptor> &font, bool inherits) {
  Json object = Json::object();
  if (!inherits) object[JsonKey::kInheritsFromParent] = false;
  if (font.IsNull()) return object;
  if (font->IsSizeRelative()) object[JsonKey::kSizeIsRelative] = true;
  const Json common = WriteAppFont(font);
  for (const auto &[key, value] : common.items()) object[key] = value;
  // Unset overflow gets no key, while a set value outside the known texts is written as null by
  // OverflowText.
  if (font->GetXOverflow() != LFontDescriptor::kOverflowNotSet) {
    object[JsonKey::kXOverflow] = OverflowText(font->GetXOverflow());
  }
  if (font->GetYOverflow() != LFontDescriptor::kOverflowNotSet) {
    object[JsonKey::kYOverflow] = OverflowText(font->GetYOverflow());
  }
  return object;
}

// A null table gives null and a table without entries gives an empty array; PutIfNotEmpty drops
// both. An entry without translations is kept, with an empty strings array.
Json JsonDescriptorWriter::WriteStringTable(const RCPtr<LStringTable> &table) {
  if (table.IsNull()) return Json();
  Json array = Json::array();
  for (const auto &[id, entry] : table->GetEntries()) {
    Json object = Json::object();
    object[JsonKey::kId] = Utf8(id);
    object[JsonKey::kHelp] = Utf8(entry.helpText);
    Json strings = Json::array();
    for (const auto &[language, text] : entry.translations) {
      Json translation = Json::object();
      translation[JsonKey::kLcid] = language;
      translation[JsonKey::kText] = Utf8(text);
      strings.push_back(std::move(translation));
    }
    object[JsonKey::kStrings] = std::move(strings);
    array.push_back(std::move(object));
  }
  return array;
}

// The value is written as text for every type; the type key beside it tells how to read it, and is
// null when the type name is not recognised.
Json JsonDescriptorWriter::WriteCreateParams(const RCPtr<LCreateParamTable> &params) {
  if (params.IsNull()) return Json();
  Json array = Json::array();
  for (const auto &[id, entry] : params->GetEntries()) {
    Json object = Json::object();
    object[JsonKey::kId] = Utf8(id);
    object[JsonKey::kType] = CreateParamTypeText(entry.typeName);
    object[JsonKey::kValue] = Utf8(entry.value);
    array.push_back(std::move(object));
  }
  return array;
}

// ---- Collecting what a document uses ----

void JsonDescriptorWriter::ClearComponentMaps() {
  // mSavedControls is left alone, because it records saved files across documents, not the
  // components of one document.
  mColorizers.clear();
  mParts.clear();
  mNonClientLists.clear();
  mLooks.clear();
  mControls.clear();
}

void JsonDescriptorWriter::CollectControl(const RCPtr<LControlDescriptor> &control) {
  const RCPtr<LSkinDescriptor> &skin = control->GetSkin();
  if (skin.IsNull()) Fail("control without skin");
  // Without the flag, an external skin is skipped together with everything below it, so its looks
  // and nested skins do not enter this document. The reference written by WriteSubControl remains.
  if (skin->IsStoredExternally() && (mIncludeFlags & kIncludeSeparateControls) == 0) return;
  // A skin already registered ends the descent. This also ends recursion when skins contain each
  // other: with A holding B and B holding A, the second visit to A returns here.
  if (!RegisterControlSkin(control)) return;
  const ControlDescriptorList &children = skin->GetSubControls();
  for (int32_t i = 0; i < children.GetCount(); ++i) {
    const RCPtr<LControlDescriptor> &child = *children.GetConstPtrAt(static_cast<uint32_t>(i));
    // A null child is passed over here, but the save still fails later, when WriteSubControl meets
    // it while writing the parent's entry.
    if (!child.IsNull()) CollectControl(child);
  }
}

// The first control with a given skin key stands for that skin, and later ones change nothing. The
// looks are collected only on that first insertion.
bool JsonDescriptorWriter::RegisterControlSkin(const RCPtr<LControlDescriptor> &control) {
  const LSkinDescriptor &skin = *control->GetSkin();
  const bool inserted = mControls.emplace(SkinKey(skin), control).second;
  if (inserted) CollectLooks(skin.GetLookList());
  return inserted;
}

// Looks are keyed by the name of their base, the same name WriteLookList uses to refer to them.
// Null entries need no component and are skipped.
void JsonDescriptorWriter::CollectLooks(const RCPtr<LookList> &looks) {
  if (looks.IsNull()) return;
  for (int32_t i = 0; i < looks->GetCount(); ++i) {
    const RCPtr<LLookDescriptor> &look = *looks->GetConstPtrAt(static_cast<uint32_t>(i));
    if (look.IsNull()) continue;
    mLooks.emplace(RequireBase(*look).GetName(), look);
  }
}

// The order matters, since each step reads what the earlier ones added. Looks bring in client
// parts, text parts and non-client lists, the lists bring in further parts, and the parts bring in
// colorizers. Run earlier, the colorizer step would miss a colorizer used only by a part of a
// non-client list.
void JsonDescriptorWriter::FinishDocument() {
  CollectLookComponents();
  CollectNonClientParts();
  CollectPartColorizers();
}

void JsonDescriptorWriter::CollectLookComponents() {
  for (const auto &[name, look] : mLooks) {
    const LLookDescriptorBase &base = RequireBase(*look);
    const LVisualPartDescriptor &clientPart = RequirePart(base.GetClientPart()->GetPart());
    mParts.emplace(clientPart.GetName(), &clientPart);
    if (!base.GetNonClientList().IsNull()) {
      mNonClientLists.emplace(base.GetNonClientList()->GetName(), base.GetNonClientList());
    }
    // A base text without a part is not an error at this point, because a look entry that shows no
    // text does not write it. If the text is written after all, WriteLookText throws.
    if (!base.GetText().IsNull() && !base.GetText()->GetTextPart().IsNull()) {
      mParts.emplace(base.GetText()->GetTextPart()->GetName(), base.GetText()->GetTextPart());
    }
  }
}

void JsonDescriptorWriter::CollectNonClientParts() {
  for (const auto &[name, list] : mNonClientLists) {
    const LNonClientList::DockedParts &parts = list->GetParts();
    for (int32_t i = 0; i < parts.GetCount(); ++i) {
      // A docked part without a visual part stops the save here, before its list is written.
      const LVisualPartDescriptor &part = RequirePart((*parts.GetConstPtrAt(static_cast<uint32_t>(i)))->GetPart());
      mParts.emplace(part.GetName(), &part);
    }
  }
}

// Must come last, when mParts holds the parts from both the looks and the non-client lists. Parts
// without a colorizer add nothing.
void JsonDescriptorWriter::CollectPartColorizers() {
  for (const auto &[name, part] : mParts) {
    if (!part->GetColorizer().IsNull()) {
      mColorizers.emplace(part->GetColorizer()->GetName(), part->GetColorizer());
    }
  }
}

}  // namespace ZR
