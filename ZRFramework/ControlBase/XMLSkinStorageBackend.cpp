/*
 * Reads XML skin documents and turns them into string tables and trees of control descriptors. A
 * load fetches a document's bytes, charges them to the shared budget and runs a parser whose
 * events come back into this class, one handler for each element name. No document tree is kept:
 * the open control, look, look list and string table live in members that start elements set and
 * end elements close. Definitions find each other by name in maps, so a colorizer must come before
 * its parts, parts before their looks, and looks before the lists that hold them. What goes past a
 * limit is thrown as CSkinTreeRefusedError, and the text of a failure ends in mLastError beside a
 * failing result.
 */
#include "ZRFramework/ControlBase/XMLSkinStorageBackend.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "ZRFramework/ControlBase/JsonSkinStorageBackend.h"
#include "ZRFramework/ControlBase/JsonSupport.h"
#include "ZRFramework/ControlBase/LayoutDescriptor.h"
#include "ZRFramework/ControlBase/SkinTreeImages.h"
#include "ZRFramework/ControlBase/SkinTreeLimits.h"
#include "ZRFramework/ControlBase/SkinUtils.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/Platform/FileSystem.h"
#include "ZRFramework/Renderer/ResizeType.h"
#include "ZRFramework/System/AssetLoader.h"
#include "ZRFramework/Utilities/Storage/FilePaths.h"
#include "ZRFramework/Utilities/Storage/NumberText.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;
using Attributes = XmlSkinStorageBackend::Attributes;

// String tables and skins are both asked of LoadAssetData under this one type.
const wchar_t *const kXmlResourceType = L"ZRXML";
// A look list longer than this is not a list a skin can mean; its element is ignored.
constexpr int32_t kMaxLooksInList = 4096;

bool Is(const String &name, const wchar_t *expected) { return name.IsEqual(expected); }

// Gives 16 for whatever is no hexadecimal digit, the terminating zero included, so a loop that
// runs while the value is below 16 stops at the end of the text by itself.
uint32_t HexValue(wchar_t c) {
  if (c >= L'0' && c <= L'9') return static_cast<uint32_t>(c - L'0');
  if (c >= L'a' && c <= L'f') return static_cast<uint32_t>(c - L'a' + 10);
  if (c >= L'A' && c <= L'F') return static_cast<uint32_t>(c - L'A' + 10);
  return 16;
}

// "0x" or "0X" and hexadecimal digits, else decimal digits, each up to the first other
// character; 0 without digits.
uint32_t ParseLanguageId(const String &text) {
  // "0x409" gives 4 * 256 + 0 * 16 + 9 = 1033, the same as "1033". The second character is looked
  // at only after a leading zero, so an empty text is not read past its terminator. The value is
  // unsigned: too many digits wrap around.
  const wchar_t *chars = text.GetData();
  uint32_t value = 0;
  if (chars[0] == L'0' && (chars[1] == L'x' || chars[1] == L'X')) {
    for (const wchar_t *p = chars + 2; HexValue(*p) < 16; ++p) value = value * 16 + HexValue(*p);
    return value;
  }
  for (const wchar_t *p = chars; *p >= L'0' && *p <= L'9'; ++p) value = value * 10 + static_cast<uint32_t>(*p - L'0');
  return value;
}

// Four words are reserved; other text is taken as a sibling's name and is not checked here. The
// name is cleared first so that a reserved word leaves no older sibling name in the placement.
void ParsePositionReference(const String &text, PositionPlacement &placement) {
  placement.name = String();
  if (Is(text, L"Parent") || Is(text, L"Screen")) {
    placement.kind = kPositionParent;
  } else if (Is(text, L"Client") || Is(text, L"Active Window")) {
    placement.kind = kPositionClient;
  } else {
    placement.kind = kPositionSibling;
    placement.name = text;
  }
}

// Unlike a position, a size may also refer to "Self"; in ParsePositionReference that word would be
// taken as a sibling's name.
void ParseSizeReference(const String &text, SizePlacement &placement) {
  placement.name = String();
  if (Is(text, L"Parent") || Is(text, L"Screen")) {
    placement.kind = kSizeParent;
  } else if (Is(text, L"Client") || Is(text, L"Active Window")) {
    placement.kind = kSizeClient;
  } else if (Is(text, L"Self")) {
    placement.kind = kSizeSelf;
  } else {
    placement.kind = kSizeSibling;
    placement.name = text;
  }
}

// Only "Self" is special here, and it means no limit. "Parent" or "Client" get no kind of their
// own as they do for sizes: they are kept as the name, with kLimitSet.
void ParseLimitReference(const String &text, LimitPlacement &placement) {
  placement.name = String();
  if (Is(text, L"Self")) {
    placement.kind = kLimitNone;
  } else {
    placement.kind = kLimitSet;
    placement.name = text;
  }
}

ColorRGBA ParseHexColor(const String &text) {
  ColorRGBA color;
  color.FromHexString(ToUtf8(text).c_str());
  return color;
}

}  // namespace

XmlSkinStorageBackend::XmlSkinStorageBackend(const String &applicationName)
    : mDocumentText(GetDocumentText()), mApplicationName(applicationName) {}

// The pending look is reached through XmlPendingLook() and not through a member, so it would stay
// set after this object is gone if a look were still open.
XmlSkinStorageBackend::~XmlSkinStorageBackend() { EndLookConstruction(); }

// The folder is kept with a closing slash so that a name can be appended directly: "skins/blue"
// becomes "skins/blue/". The bare resource folder is left exactly as it is.
void XmlSkinStorageBackend::SetFolder(const String &folder) {
  mFolder = folder;
  if (mFolder == String(SkinFolder::kResourceFolder)) return;
  if (!mFolder.EndsWith(String(L"/"))) mFolder += String(L"/");
}

// The order of the cases matters. A skin root folder overrides mFolder and resolves names as the
// JSON backend does; resource names are plain prefixes and skip the containment check; only the
// rest are held inside the folder. An empty result means the name was refused, and StartPart then
// treats the part as having no such file.
String XmlSkinStorageBackend::ResolvePath(const String &name) const {
  if (SkinUtils::HasSkinRootFolder()) return JsonSkinStorageBackend().ResolvePath(name);
  if (mFolder.StartsWith(String(SkinFolder::kResourceFolder))) return mFolder + name;
  // Names come from the documents: they stay inside the folder.
  if (!IsContainedName(name)) return String();
  if (mFolder.IsEmpty() || mFolder.EndsWith(String(L"/"))) return mFolder + name;
  return mFolder + String(L"/") + name;
}

// Changes the caller's name too: without a skin root folder it is made lower case in place, so
// callers that record the name afterwards record the spelling that was resolved.
String XmlSkinStorageBackend::ResolveImagePath(String &fileName) const {
  if (!SkinUtils::HasSkinRootFolder()) fileName = fileName.ToLower();
  return ResolvePath(fileName);
}

// The names are as ResolveImagePath left them, without the folder in front.
StringArrayT<wchar_t, char> XmlSkinStorageBackend::GetImageNames() const {
  StringArrayT<wchar_t, char> names;
  for (const String &name : mImageNames) names.AddItem(name);
  return names;
}

// ---- Documents ----

ZRRESULT XmlSkinStorageBackend::LoadStringTables(const String &applicationStrings,
                                                 const String &frameworkStrings) {
  // The framework's strings are read only once the application's have loaded; a failure there, a
  // missing document included, is returned at once.
  const ZRRESULT result = ParseResource(applicationStrings);
  if (result < 0) return result;
  return ParseResource(frameworkStrings);
}

ZRRESULT XmlSkinStorageBackend::ParseResource(const String &name) {
  // Asked before the bytes are fetched, so a file that is too big for the budget is never read
  // into memory.
  if (RefuseFilePastTheText(name)) return E_FAIL;
  std::vector<uint8_t> bytes;
  // A missing document leaves no error: a skin folder seldom holds one.
  mLastError.clear();
  const ZRRESULT loaded = LoadAssetData(name, String(kXmlResourceType), bytes, &mLastError);
  if (loaded < 0) return loaded;
  mDocumentName = name;
  // The mode decides how the parser events are read: from here on elements are taken as string
  // table elements until LoadSkins switches back.
  mStringTableMode = true;
  mCollectingText = false;
  mCollectingParameterValue = false;
  mCurrentLanguage = -1;
  // An empty vector may hand out a null pointer, and Parse takes a length of 0 as a request to
  // measure the text with strlen. The empty literal with length 1 avoids both.
  if (bytes.empty()) return Parse("", 1);
  return Parse(reinterpret_cast<const char *>(bytes.data()), static_cast<uint32_t>(bytes.size()));
}

// Only the image names start afresh. The skins, parts, looks, look lists and colorizers of earlier
// calls stay, so a later document can use their names, and the window check below goes over all
// skins gathered so far.
ZRRESULT XmlSkinStorageBackend::LoadSkins(const String &skinsName) {
  mImageNames.clear();
  if (RefuseFilePastTheText(skinsName)) return E_FAIL;
  std::vector<uint8_t> bytes;
  mLastError.clear();
  const ZRRESULT loaded = LoadAssetData(skinsName, String(kXmlResourceType), bytes, &mLastError);
  if (loaded < 0) return loaded;
  mDocumentName = skinsName;
  mStringTableMode = false;
  mCollectingParameterValue = false;
  mInsideLooks = false;
  // A control left open by an earlier broken document would make the first Skin element here be
  // read as that control's skin instead of a new top-level one.
  mCurrentControl = nullptr;
  ZRRESULT result =
      bytes.empty() ? Parse("", 1)
                    : Parse(reinterpret_cast<const char *>(bytes.data()), static_cast<uint32_t>(bytes.size()));
  mCurrentSkinIndex = 0;
  if (result < 0) return result;
  // The top-level controls of the skins are the windows.
  try {
    // The windows are checked after the parse because their size and painting depend on
    // descendants, siblings and looks that may stand later in the document. A parse that failed
    // has returned already, so incomplete trees are not weighed.
    for (const RCPtr<LControlDescriptor> &root : mSkins) {
      if (root.IsNull() || root->GetSkin().IsNull()) continue;
      const ControlDescriptorList &windows = root->GetSkin()->GetSubControls();
      for (int32_t i = 0; i < windows.GetCount(); ++i) {
        const RCPtr<LControlDescriptor> &window = *windows.GetConstPtrAt(static_cast<uint32_t>(i));
        if (window.IsNull()) continue;
        RefuseWindowPastTheSurface(*window, mDocumentText);
        mBudget.CheckWindowPainting(*window, mDocumentText);
      }
    }
  } catch (const CSkinTreeRefusedError &error) {
    mLastError = error.what();
    // The refused tree stays in mSkins; callers must go by the result and not by whether skins are
    // there.
    result = E_FAIL;
  }
  return result;
}

// Call this once before the documents of a load, not before each of them: text, values,
// descriptors, fonts and pixels add up in mBudget across Parse calls, and a fresh budget hands out
// the full allowance again.
void XmlSkinStorageBackend::StartLoad() { mBudget = CSkinTreeBudget(); }

// Turns the refusal into a false result, with its words in mLastError, so that the exception does
// not leave this class.
bool XmlSkinStorageBackend::CheckWindowsWeight(const LApplicationDescriptor::AppSkins &appSkins,
                                               const std::string &treeName) {
  try {
    RefuseWindowsPastTheWeight(appSkins, treeName);
  } catch (const CSkinTreeRefusedError &error) {
    mLastError = error.what();
    return false;
  }
  return true;
}

// An early check against the size on disk; Parse still counts the bytes really read. A size equal
// to what is left passes. When the size cannot be had, as for a missing file, the answer is false
// and LoadAssetData is left to report the trouble.
bool XmlSkinStorageBackend::RefuseFilePastTheText(const String &name) {
  if (name.StartsWith(String(SkinFolder::kResourceFolder))) return false;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(std::filesystem::path(ToUtf8(name)), error);
  if (error || size <= mBudget.GetTextBytesLeft()) return false;
  // The name must be set before the next line, since GetDocumentText builds its words from it.
  mDocumentName = name;
  mDocumentText = GetDocumentText();
  mLastError = CSkinTreeBudget::DescribeTooMuchText(mDocumentText);
  return true;
}

ZRRESULT XmlSkinStorageBackend::Parse(const char *bytes, uint32_t length) {
  // Set for each document, since each has a root element of its own to pass over.
  mSkipRoot = true;
  mDocumentText = GetDocumentText();
  const size_t size = length == 0 ? std::strlen(bytes) : length;
  // Every byte is spent on the load's text, markup and white space included: what a parse
  // costs follows the document's size.
  try {
    mBudget.CountTextBytes(size, mDocumentText);
  } catch (const CSkinTreeRefusedError &error) {
    mLastError = error.what();
    return E_FAIL;
  }
  CHardenedXmlParser parser(*this);
  // A skin document needs no document type: the attribute defaults one declares are applied to
  // every element in time that grows with the square of the document, and counted by nothing.
  parser.RefuseDoctype("a skin document has no document type declaration: " + mDocumentText);
  // The parser is a local of this call, so the pointer is good only while events are coming in and
  // is cleared right after.
  mParser = &parser;
  const bool good = parser.Parse(std::string_view(bytes, size));
  mParser = nullptr;
  // Runs after a failed parse too. It empties the gathered texts, whose keys hold plain table
  // pointers, so nothing is carried into the next document.
  const bool textsAdded = AddGatheredTexts();
  // A look left open by a broken document is not kept under construction.
  EndLookConstruction();
  // The parser's own error goes first: the words about a text that is too long replace it only
  // when the parse itself succeeded.
  mLastError = parser.GetErrorText();
  if (good && !textsAdded) {
    mLastError = CSkinTreeBudget::DescribeTextTooLong(mDocumentText);
    return E_FAIL;
  }
  return good ? S_OK : E_FAIL;
}

// Moves the texts gathered during one parse into their tables in one append each, instead of
// growing a translation with each small piece the parser delivers. The table pointers in the keys
// stay good because mStringTables holds references to the tables.
bool XmlSkinStorageBackend::AddGatheredTexts() {
  bool added = true;
  for (const auto &[where, text] : mGatheredTexts) {
    const auto &[table, id, language] = where;
    NamedMap *entry = table->FindOrAddEntry(id);
    if (entry == nullptr) continue;
    // Pieces of one id and language add up, also across the documents of a load.
    String &translation = entry->translations[language];
    if (static_cast<size_t>(translation.GetLength()) + text.size() > kMaxSkinTreeTextCharacters) {
      // A text that would push its translation over the limit is left out whole. The translation
      // keeps what it had, the other texts are still added, and Parse reports the failure.
      added = false;
      continue;
    }
    translation += String(text.c_str());
  }
  mGatheredTexts.clear();
  mGatheringText = nullptr;
  return added;
}

// ---- Parser events ----

void XmlSkinStorageBackend::OnXmlStartElement(const char *name, const char **attributes) {
  // Counted before any of it is made a wide text.
  size_t values = 1;
  // The array holds name and value pairs and ends with a null name. The count starts at 1 for the
  // element itself, so an element with two attributes spends 3 values.
  for (const char **attribute = attributes; attribute[0] != nullptr; attribute += 2) ++values;
  mBudget.CountValues(values, mDocumentText);
  Attributes map;
  for (const char **attribute = attributes; attribute[0] != nullptr; attribute += 2) {
    // Where a name repeats, its first value counts.
    map.emplace(FromUtf8(attribute[0]), FromUtf8(attribute[1]));
  }
  XMLStartElement(FromUtf8(name), map);
}

void XmlSkinStorageBackend::OnXmlEndElement(const char *name) { XMLEndElement(FromUtf8(name)); }

// The parser may deliver one run of text in several pieces, so this must cope with being called
// repeatedly for the same text.
void XmlSkinStorageBackend::OnXmlCharacterData(const char *text, int length) {
  const String chunk = FromUtf8(std::string_view(text, static_cast<size_t>(length)));
  if (mStringTableMode && mCollectingText) {
    // A table keeps no entry without an id.
    if (mCurrentTable.IsNull() || mCurrentId.IsEmpty()) return;
    // The place in the map is looked up for the first piece only. Start and end elements reset the
    // pointer, because the id or the language may be another one afterwards.
    if (mGatheringText == nullptr) {
      mGatheringText =
          &mGatheredTexts[{mCurrentTable.Get(), mCurrentId, static_cast<uint32_t>(mCurrentLanguage)}];
    }
    mGatheringText->append(chunk.GetData(), static_cast<size_t>(chunk.GetLength()));
    // Checked after each piece, so a text that is too long ends the parse as soon as it crosses
    // the limit instead of being gathered to its end.
    if (mGatheringText->size() > kMaxSkinTreeTextCharacters) CSkinTreeBudget::RaiseTextTooLong(mDocumentText);
    return;
  }
  // Text between skin elements is dropped unless a CreateParam is open inside a list. A type that
  // ParseType does not know leaves the parameter unset.
  if (mCollectingParameterValue && !mCurrentParameters.IsNull()) {
    int32_t type = 0;
    // Each piece sets the value anew.
    if (LCreateParamTable::ParseType(mCurrentParameterType, type) >= 0) {
      mCurrentParameters->SetParam(mCurrentId, chunk, type);
    }
  }
}

void XmlSkinStorageBackend::XMLStartElement(const String &name, const Attributes &attributes) {
  if (mSkipRoot) {
    // The root element carries nothing, whatever its name.
    mSkipRoot = false;
    return;
  }
  // Handled in both modes, before they part. The old name is cleared first, so an Application
  // element without a Name leaves an empty one.
  if (Is(name, L"Application")) {
    mApplicationName = String();
    GetStringAttribute(attributes, L"Name", mApplicationName);
    return;
  }
  if (mStringTableMode) {
    // A new element ends the run of text; the next piece looks up its place anew.
    mGatheringText = nullptr;
    StartStringTableElement(name, attributes);
  } else {
    StartSkinElement(name, attributes);
  }
}

void XmlSkinStorageBackend::StartStringTableElement(const String &name, const Attributes &attributes) {
  if (Is(name, L"StringTable")) {
    String id;
    GetStringAttribute(attributes, L"ID", id);
    String key = id;
    String second;
    const int32_t bar = id.Find(String(L"|"));
    // Only the first two pieces of the ID count: "Main|App|Old" gives the key "Main" and the
    // second piece "App", and the rest is dropped. Without a bar the whole ID is the key and the
    // second piece is empty.
    if (bar >= 0) {
      key = id.Mid(0, static_cast<uint32_t>(bar));
      const String rest = id.MidToEnd(bar + 1);
      const int32_t nextBar = rest.Find(String(L"|"));
      second = nextBar >= 0 ? rest.Mid(0, static_cast<uint32_t>(nextBar)) : rest;
    }
    // Tables are found by the key alone, so elements with the same key, also from different
    // documents, fill one table. The second piece is kept from the first element that used the
    // key.
    auto found = mStringTables.find(key);
    if (found == mStringTables.end()) {
      found = mStringTables.emplace(key, std::make_pair(second, RCPtr<LStringTable>(new LStringTable()))).first;
    }
    mCurrentTable = found->second.second;
  } else if (Is(name, L"String")) {
    GetStringAttribute(attributes, L"ID", mCurrentId);
  } else if (Is(name, L"Locale")) {
    String lcid;
    GetStringAttribute(attributes, L"LCID", lcid);
    mCurrentLanguage = static_cast<int32_t>(ParseLanguageId(lcid));
    // A Locale outside a table collects no text, since there is nowhere to put it.
    if (mCurrentTable.IsNull()) return;
    mCollectingText = true;
    NamedMap *entry = mCurrentTable->FindOrAddEntry(mCurrentId);
    // Makes the translation exist even when the element holds no text. As emplace leaves an
    // existing entry alone, a text loaded earlier is kept, and AddGatheredTexts appends to it.
    if (entry != nullptr) entry->translations.emplace(static_cast<uint32_t>(mCurrentLanguage), String());
  }
}

// Elements are told apart by their names and not by where they stand, and unknown ones are
// ignored. Two names have two meanings: Skin depends on whether a control is open, Look on whether
// mInsideLooks is set.
void XmlSkinStorageBackend::StartSkinElement(const String &name, const Attributes &attributes) {
  if (Is(name, L"Skin")) {
    StartSkin(attributes);
  } else if (Is(name, L"FontLocale")) {
    GetIntAttribute(attributes, L"LCID", mFontLanguage);
  } else if (Is(name, L"FontXLat")) {
    String from;
    String to;
    if (!GetStringAttribute(attributes, L"Name", from) || !GetStringAttribute(attributes, L"XLat", to)) return;
    // Only translations for the language in mCurrentLanguage are used; the others are passed over.
    if (mFontLanguage != mCurrentLanguage) return;
    mFontTranslations.emplace(from, to);
    // The top-level Skin has set its font before its translations arrive, so the open control is
    // corrected here. Sub-controls that come later look their family up in StartSkin. The font is
    // counted again because its face has changed.
    if (!mCurrentControl.IsNull() && mCurrentControl->GetFontDescriptor()->GetFaceName() == from) {
      mCurrentControl->GetFontDescriptor()->SetFaceName(to);
      mBudget.CountFont(*mCurrentControl->GetFontDescriptor(), mDocumentText);
    }
  } else if (Is(name, L"SubControl")) {
    StartSubControl(attributes);
  } else if (Is(name, L"CreateParamList")) {
    // The table is filled by the CreateParam elements that follow and handed to the control only
    // when the list ends.
    mCurrentParameters = LCreateParamTable::Create(LCreateParamTable::EntryMap());
  } else if (Is(name, L"CreateParam")) {
    if (!GetStringAttribute(attributes, L"ID", mCurrentId)) return;
    mCurrentParameterType = String();
    GetStringAttribute(attributes, L"Type", mCurrentParameterType);
    mCollectingParameterValue = true;
  } else if (Is(name, L"LookLists")) {
    // With no control open, the lists that follow are only filed under their names and not given
    // to a skin.
    mCurrentControl = nullptr;
  } else if (Is(name, L"LookList")) {
    StartLookList(attributes);
  } else if (Is(name, L"Looks")) {
    mInsideLooks = true;
  } else if (Is(name, L"Look")) {
    StartLook(attributes);
  } else if (Is(name, L"ClientPart")) {
    StartClientPart(attributes);
  } else if (Is(name, L"TextProperties")) {
    StartTextProperties(attributes);
  } else if (Is(name, L"NonClientParts")) {
    GetStringAttribute(attributes, L"Name", mNonClientListName);
    // The docked parts belong to one list; those of the list before must not leak into this one.
    mPendingDockedParts.RemoveAll();
  } else if (Is(name, L"NonClientPart")) {
    StartNonClientPart(attributes);
  } else if (Is(name, L"Part")) {
    StartPart(attributes);
  } else if (Is(name, L"Colorizer")) {
    StartColorizer(attributes);
  }
}

void XmlSkinStorageBackend::StartSkin(const Attributes &attributes) {
  String skinName;
  if (!GetStringAttribute(attributes, L"Name", skinName)) {
    ZR_RAISE(Runtime, "Skin Element Without Name", "ZR::XmlSkinStorageBackend::XMLStartElement");
  }
  // With no control open this is a top-level skin. It gets a control without class or name whose
  // skin lists the windows, and that control stays open until its Skin element ends.
  if (mCurrentControl.IsNull()) {
    mCurrentControl = CreateControlDescriptor(String(), String(), nullptr);
    mSkins.push_back(mCurrentControl);
    mCurrentSkinIndex = static_cast<int32_t>(mSkins.size()) - 1;
    const RCPtr<LFontDescriptor> &font = mCurrentControl->GetFontDescriptor();
    String family;
    if (GetStringAttribute(attributes, L"FontName", family)) font->SetFaceName(family);
    float size = 0.0f;
    if (GetRealAttribute(attributes, L"FontSize", size)) font->SetSize(size);
    int32_t style = -1;
    if (GetIntAttribute(attributes, L"FontStyle", style)) font->SetStyle(style);
    mBudget.CountFont(*font, mDocumentText);
    // Font translations hold for one top-level skin and its sub-controls only.
    mFontTranslations.clear();
    CountDescriptors(1);
    mCurrentControl->CopyFrom(LSkinDescriptor::Create(skinName, String(), String(), String(), String()));
    return;
  }
  // The skin of the control whose "SubControl" is open takes the font that element gave.
  const RCPtr<LFontDescriptor> &font = mCurrentControl->GetFontDescriptor();
  // The family is translated by its exact name; one without a translation is used as written.
  const auto translation = mFontTranslations.find(mPendingFont.family);
  font->SetFaceName(translation != mFontTranslations.end() ? translation->second : mPendingFont.family);
  font->SetSize(mPendingFont.size);
  font->SetStyle(mPendingFont.style);
  font->SetSizeRelative(mPendingFont.sizeIsRelative);
  // Counted only after face, size, style and relative size are all set, so the budget sees the
  // font in its final form.
  mBudget.CountFont(*font, mDocumentText);
  mCurrentControl->SetFontInheritsFromParent(mPendingFont.inheritsFromParent);
  // The skin is filed under the control's class, as the JSON skins are.
  CountDescriptors(1);
  RCPtr<LSkinDescriptor> skin =
      LSkinDescriptor::Create(skinName, mCurrentControl->GetClassName(), String(), String(), String());
  String listName;
  if (GetStringAttribute(attributes, L"LookList", listName)) {
    // The list must have been read already. An unknown name is ignored, and the skin is left
    // without a list from here.
    const auto list = mLookLists.find(listName);
    if (list != mLookLists.end()) skin->SetLookList(list->second);
  }
  mCurrentControl->CopyFrom(skin);
  // The control's skin is a copy, a descriptor with look entries of its own.
  const RCPtr<LSkinDescriptor> &copy = mCurrentControl->GetSkin();
  // If CopyFrom kept the very skin it was given, there is no second descriptor to count.
  if (!(copy == skin) && !copy.IsNull()) {
    CountDescriptors(1);
    if (!copy->GetLookList().IsNull()) CountLookEntries(static_cast<size_t>(copy->GetLookList()->GetCount()));
  }
}

void XmlSkinStorageBackend::CountLookEntries(size_t count) { mBudget.CountLookEntries(count, mDocumentText); }

void XmlSkinStorageBackend::CountDescriptors(size_t count) { mBudget.CountDescriptors(count, mDocumentText); }

std::string XmlSkinStorageBackend::GetDocumentText() const {
  return mDocumentName.IsEmpty() ? std::string("the skins document") : ToUtf8(mDocumentName);
}

void XmlSkinStorageBackend::RaiseTooLarge(const std::string &what) const {
  throw CSkinTreeRefusedError(what + ": " + mDocumentText);
}

// Makes the new control the open one and pushes its parent on mParentStack; the end element pops
// it again. The checks come before the first change, so an element that is refused leaves the tree
// and the stack as they were.
void XmlSkinStorageBackend::StartSubControl(const Attributes &attributes) {
  String className;
  String name;
  if (!GetStringAttribute(attributes, L"Class", className) || !GetStringAttribute(attributes, L"Name", name)) {
    ZR_RAISE_AT_LINE(Runtime, "Bad Subcontrol Element", "ZR::XmlSkinStorageBackend::XMLStartElement", 654);
  }
  // A sub-control needs the skin of an open control to be listed in.
  if (mCurrentControl.IsNull() || mCurrentControl->GetSkin().IsNull()) {
    ZR_RAISE(Runtime, "Subcontrol Outside A Skin", "ZR::XmlSkinStorageBackend::XMLStartElement");
  }
  // The walks over the tree that the program makes later recurse: a deeper one ends the parse.
  if (mParentStack.size() + 1 >= kMaxSkinNestingDepth) {
    RaiseTooLarge("SubControl elements nested deeper than " + std::to_string(kMaxSkinNestingDepth) +
                  " levels");
  }
  RCPtr<LControlDescriptor> control = CreateControlDescriptor(className, name, mCurrentControl);
  // Children are added in document order here; the end of the parent's SubControl element puts
  // them in their final order.
  mCurrentControl->GetSkin()->MakeSubControlsPrivate(true).AddItem(control);
  mParentStack.push_back(mCurrentControl);
  mCurrentControl = control;
  ReadLayoutAndFont(attributes, *control);
}

// Starts from a default layout and changes only what the attributes name, since the attribute
// readers leave their target alone when an attribute is missing. The font's family, size and style
// are only noted in mPendingFont; the Skin element inside the control applies them.
void XmlSkinStorageBackend::ReadLayoutAndFont(const Attributes &attributes, LControlDescriptor &control) {
  RCPtr<LLayoutDescriptor> layout(new LLayoutDescriptor());
  // The tab stop and the visible flag of a top-level control come from its window, not from here.
  const bool topLevel = control.GetAppSkinName().IsEmpty();
  GetBoolAttribute(attributes, L"ClipToParent", layout->clip);
  GetDecimalAttribute(attributes, L"Z_Order", layout->zOrder);
  if (!topLevel) GetDecimalAttribute(attributes, L"TabStop", layout->tabStop);
  GetIntAttribute(attributes, L"LayoutOrder", layout->layoutOrder);
  if (!topLevel) GetBoolAttribute(attributes, L"IsVisible", layout->visible);
  // Holds references into the new layout, so one loop reads both axes. The prefix makes the
  // attribute name: "X" and "SizeAbs" read XSizeAbs, "Y" and "SizeAbs" read YSizeAbs.
  struct Axis {
    const wchar_t *prefix;
    float &anchor;
    bool &docked;
    PositionPlacement &position;
    SizePlacement &size;
    LimitPlacement &minSize;
    LimitPlacement &maxSize;
  };
  const Axis axes[] = {
      {L"X", layout->anchorX, layout->dockedX, layout->positionX, layout->sizeX, layout->minSizeX, layout->maxSizeX},
      {L"Y", layout->anchorY, layout->dockedY, layout->positionY, layout->sizeY, layout->minSizeY, layout->maxSizeY},
  };
  for (const Axis &axis : axes) {
    const String prefix(axis.prefix);
    // Returns a temporary text. The pointer taken from it lasts only to the end of the full
    // expression, so pass it straight to a reader and do not store it.
    const auto key = [&prefix](const wchar_t *rest) { return (prefix + String(rest)); };
    String text;
    int32_t number = 0;
    GetRealAttribute(attributes, key(L"PlacementAnchor").GetData(), axis.anchor);
    GetBoolAttribute(attributes, key(L"IsDocked").GetData(), axis.docked);
    // The reference is optional. Without it the relative and absolute offsets below still apply,
    // to the kind of placement the layout starts with.
    if (GetStringAttribute(attributes, key(L"PositionToControl").GetData(), text)) {
      ParsePositionReference(text, axis.position);
    }
    GetRealAttribute(attributes, key(L"PositionRel").GetData(), axis.position.relativeOffset);
    if (GetDecimalAttribute(attributes, key(L"PositionAbs").GetData(), number)) axis.position.absoluteOffset = number;
    if (GetStringAttribute(attributes, key(L"SizeToControl").GetData(), text)) ParseSizeReference(text, axis.size);
    GetRealAttribute(attributes, key(L"SizeRel").GetData(), axis.size.relativeOffset);
    if (GetDecimalAttribute(attributes, key(L"SizeAbs").GetData(), number)) axis.size.absoluteOffset = number;
    // The two limits differ only in the word in the middle: the keys are, for instance,
    // XMinSizeToControl, XMinSizeRel and XMinSizeAbs, and the same with MaxSize.
    for (const auto &[word, limit] : {std::pair<const wchar_t *, LimitPlacement *>{L"MinSize", &axis.minSize},
                                      std::pair<const wchar_t *, LimitPlacement *>{L"MaxSize", &axis.maxSize}}) {
      const String limitKey = prefix + String(word);
      if (GetStringAttribute(attributes, (limitKey + String(L"ToControl")).GetData(), text)) {
        ParseLimitReference(text, *limit);
      }
      GetRealAttribute(attributes, (limitKey + String(L"Rel")).GetData(), limit->relativeOffset);
      if (GetDecimalAttribute(attributes, (limitKey + String(L"Abs")).GetData(), number)) {
        limit->absoluteOffset = number;
      }
    }
  }
  control.SetLayout(layout);

  const RCPtr<LFontDescriptor> &font = control.GetFontDescriptor();
  String text;
  if (GetStringAttribute(attributes, L"TextDecoration", text)) font->SetTextDecoration(text);
  // A word not listed here leaves the font's setting as it was. Wrapping exists only across; for
  // the Y axis below, "Wrap" changes nothing.
  if (GetStringAttribute(attributes, L"TextOverflowXType", text)) {
    if (Is(text, L"Clip")) font->SetXOverflow(LFontDescriptor::kOverflowClip);
    if (Is(text, L"Expand")) font->SetXOverflow(LFontDescriptor::kOverflowExpand);
    if (Is(text, L"Wrap")) font->SetXOverflow(LFontDescriptor::kOverflowWrap);
  }
  if (GetStringAttribute(attributes, L"TextOverflowYType", text)) {
    if (Is(text, L"Clip")) font->SetYOverflow(LFontDescriptor::kOverflowClip);
    if (Is(text, L"Expand")) font->SetYOverflow(LFontDescriptor::kOverflowExpand);
  }
  // Reset for each control, so a font attribute missing here is not filled from the SubControl
  // read before.
  mPendingFont = PendingFont();
  GetBoolAttribute(attributes, L"FontInheritsFromParent", mPendingFont.inheritsFromParent);
  GetBoolAttribute(attributes, L"FontSizeIsRelative", mPendingFont.sizeIsRelative);
  GetStringAttribute(attributes, L"FontName", mPendingFont.family);
  // Without a size of its own the font has nothing to be relative with, so the flag read above is
  // taken back. This must stay after the line that reads FontSizeIsRelative.
  if (!GetRealAttribute(attributes, L"FontSize", mPendingFont.size)) mPendingFont.sizeIsRelative = false;
  GetIntAttribute(attributes, L"FontStyle", mPendingFont.style);
}

void XmlSkinStorageBackend::StartLookList(const Attributes &attributes) {
  String name;
  int32_t count = 0;
  if (!GetStringAttribute(attributes, L"Name", name) || !GetIntAttribute(attributes, L"NumLooks", count)) return;
  const bool hasSkin = !mCurrentControl.IsNull() && !mCurrentControl->GetSkin().IsNull();
  const auto existing = mLookLists.find(name);
  // A list is defined once and shared by name. A later element with the same name only gives the
  // list to the open control's skin; the null current list makes StartLook ignore the entries
  // inside it.
  if (existing != mLookLists.end()) {
    if (hasSkin) mCurrentControl->GetSkin()->SetLookList(existing->second);
    mCurrentLookList = nullptr;
    return;
  }
  if (count < 0 || count > kMaxLooksInList) return;
  // Charged before the list is made, so a count that the budget refuses allocates nothing.
  CountLookEntries(static_cast<size_t>(count));
  RCPtr<LookList> list(new LookList());
  // The list gets its full length at once, and each Look entry then fills the place its Index
  // names.
  list->SetCount(count);
  mCurrentLookList = list;
  // Filed before its entries are read. mCurrentLookList refers to the same list, so what StartLook
  // writes later is seen under the name too.
  mLookLists.emplace(name, list);
  if (hasSkin) mCurrentControl->GetSkin()->SetLookList(list);
}

void XmlSkinStorageBackend::StartLook(const Attributes &attributes) {
  String name;
  // Outside the Looks section a Look is an entry of the current list that refers to a finished
  // look; inside it, a Look begins a definition.
  if (!mInsideLooks) {
    int32_t index = 0;
    if (!GetStringAttribute(attributes, L"Name", name) || !GetDecimalAttribute(attributes, L"Index", index)) return;
    if (mCurrentLookList.IsNull()) return;
    const auto look = mLooks.find(name);
    // An unknown look or an index outside 0 to count - 1 is ignored, and the entry stays as it
    // was.
    if (look == mLooks.end() || index < 0 || index >= mCurrentLookList->GetCount()) return;
    *mCurrentLookList->GetPtrAt(static_cast<uint32_t>(index)) = look->second;
    return;
  }
  if (!GetStringAttribute(attributes, L"Name", name)) return;
  // Drops a look that is still under construction, so that its parts do not end up in this one.
  EndLookConstruction();
  // A look registered already is not defined again: its name then stands for no look.
  if (name.IsEmpty() || !LLookDescriptorBase::FindByName(name, false).IsNull()) {
    mLooks.emplace(name, nullptr);
    // No look is active after this, so the ClientPart, TextProperties and NonClientParts inside
    // the element have no look to go to, and RegisterLook returns at its first check.
    return;
  }
  mCurrentLook.active = true;
  mCurrentLook.name = name;
  // Copies of look entries wait until the look is complete.
  XmlPendingLook() = new LLookDescriptor(nullptr);
}

void XmlSkinStorageBackend::StartClientPart(const Attributes &attributes) {
  String name;
  DockingInfo docking;
  if (!GetStringAttribute(attributes, L"Name", name) || !GetIntAttribute(attributes, L"OffsetLeft", docking.offsetLeft) ||
      !GetIntAttribute(attributes, L"OffsetTop", docking.offsetTop) ||
      !GetIntAttribute(attributes, L"OffsetRight", docking.offsetRight) ||
      !GetIntAttribute(attributes, L"OffsetBottom", docking.offsetBottom)) {
    return;
  }
  const auto part = mParts.find(name);
  if (part == mParts.end() || !mCurrentLook.active) return;
  // The client part is docked to all four edges, which is why the element is ignored unless it
  // gives all four offsets.
  docking.dockedEdges = kDockLeft | kDockTop | kDockRight | kDockBottom;
  mCurrentLook.clientPart = LDockedPart::Create(part->second, docking);
}

void XmlSkinStorageBackend::StartTextProperties(const Attributes &attributes) {
  TextPlacement placement;
  String partName;
  // All eleven attributes are needed. Reading stops at the first one missing, and the half-filled
  // placement is thrown away with the element.
  const bool complete =
      GetRealAttribute(attributes, L"TextLeftRel", placement.x.relativeStart) &&
      GetIntAttribute(attributes, L"TextLeftAbs", placement.x.absoluteStart) &&
      GetRealAttribute(attributes, L"TextRightRel", placement.x.relativeEnd) &&
      GetIntAttribute(attributes, L"TextRightAbs", placement.x.absoluteEnd) &&
      GetRealAttribute(attributes, L"TextHAlign", placement.x.alignment) &&
      GetRealAttribute(attributes, L"TextTopRel", placement.y.relativeStart) &&
      GetIntAttribute(attributes, L"TextTopAbs", placement.y.absoluteStart) &&
      GetRealAttribute(attributes, L"TextBottomRel", placement.y.relativeEnd) &&
      GetIntAttribute(attributes, L"TextBottomAbs", placement.y.absoluteEnd) &&
      GetRealAttribute(attributes, L"TextVAlign", placement.y.alignment) &&
      GetStringAttribute(attributes, L"TextForegroundPart", partName);
  if (!complete) return;
  const auto part = mParts.find(partName);
  if (part == mParts.end() || !mCurrentLook.active) return;
  mCurrentLook.text = new LLookTextDescriptor(placement, part->second, nullptr);
}

void XmlSkinStorageBackend::StartNonClientPart(const Attributes &attributes) {
  String name;
  if (!GetStringAttribute(attributes, L"Name", name)) return;
  const auto part = mParts.find(name);
  if (part == mParts.end()) return;
  DockingInfo docking;
  // An offset that is given docks the part to that edge, even when it is 0; a missing one leaves
  // the edge free. OffsetLeft 0 with OffsetTop 4 docks left and top only.
  if (GetIntAttribute(attributes, L"OffsetLeft", docking.offsetLeft)) docking.dockedEdges |= kDockLeft;
  if (GetIntAttribute(attributes, L"OffsetTop", docking.offsetTop)) docking.dockedEdges |= kDockTop;
  if (GetIntAttribute(attributes, L"OffsetRight", docking.offsetRight)) docking.dockedEdges |= kDockRight;
  if (GetIntAttribute(attributes, L"OffsetBottom", docking.offsetBottom)) docking.dockedEdges |= kDockBottom;
  int32_t size = 0;
  // A width below 1 counts as not given, and so does such a height.
  if (GetIntAttribute(attributes, L"Width", size) && size >= 1) {
    docking.hasWidth = true;
    docking.width = size;
  }
  if (GetIntAttribute(attributes, L"Height", size) && size >= 1) {
    docking.hasHeight = true;
    docking.height = size;
  }
  // Kept until the NonClientParts element ends, where the whole list is made at once.
  mPendingDockedParts.AddItem(LDockedPart::Create(part->second, docking));
}

// Collects an image, a colorizer and a mask, checks them, makes the part and charges its bitmap to
// the budget. A part left out here is simply unknown later, and elements naming it are ignored.
void XmlSkinStorageBackend::StartPart(const Attributes &attributes) {
  String name;
  int32_t width = 0;
  int32_t height = 0;
  String resizeText;
  if (!GetStringAttribute(attributes, L"Name", name) || !GetIntAttribute(attributes, L"Width", width) ||
      !GetIntAttribute(attributes, L"Height", height) ||
      !GetStringAttribute(attributes, L"ResizeType", resizeText)) {
    return;
  }
  // Any word other than Tile and Center means stretching.
  const ResizeType resize = Is(resizeText, L"Tile") ? kResizeTile : Is(resizeText, L"Center") ? kResizeCenter : kResizeStretch;
  ImageFileRef image;
  String file;
  // An image counts only with both its coordinates. Without them the part can still be made from
  // its colorizer.
  if (GetStringAttribute(attributes, L"ImageFile", file) && !file.IsEmpty() &&
      GetIntAttribute(attributes, L"ImageLocX", image.x) && GetIntAttribute(attributes, L"ImageLocY", image.y)) {
    image.file = ResolveImagePath(file);
    // The part's own size is also the size of the piece cut out of the image at ImageLocX and
    // ImageLocY; the mask below uses the same size.
    image.width = width;
    image.height = height;
    // Recorded after ResolveImagePath, which may have changed the spelling of the name.
    mImageNames.insert(file);
    RequireUsableImage(image.file, "image");
  }
  RCPtr<LColorizer> colorizer;
  String colorizerName;
  if (GetStringAttribute(attributes, L"ColorizerName", colorizerName)) {
    const auto found = mColorizers.find(colorizerName);
    if (found != mColorizers.end()) colorizer = found->second;
  }
  // A part needs an image or a colorizer. A mask alone makes none, so this is settled before the
  // mask is read.
  if (image.file.IsEmpty() && colorizer.IsNull()) return;
  float alpha = 1.0f;
  GetRealAttribute(attributes, L"ColorizerAlphaMod", alpha);
  ImageFileRef mask;
  String maskFile;
  if (GetStringAttribute(attributes, L"ColorizerMaskFile", maskFile) &&
      GetIntAttribute(attributes, L"MaskLocX", mask.x) && GetIntAttribute(attributes, L"MaskLocY", mask.y)) {
    mask.file = ResolveImagePath(maskFile);
    mask.width = width;
    mask.height = height;
    mImageNames.insert(maskFile);
    RequireUsableImage(mask.file, "mask");
  }
  // Checked with the final image, mask and size, before the part is created and filed.
  RefuseUnmakablePart(colorizer.Get(), !image.file.IsEmpty() || !mask.file.IsEmpty(), width, height, ToUtf8(name),
                      mDocumentText);
  RCPtr<LVisualPartDescriptor> part;
  if (!image.file.IsEmpty()) {
    LVisualPartDescriptor::CreateNamedFromImage(part, name, image, resize, colorizer, alpha, mask);
  } else {
    LVisualPartDescriptor::CreateNamedFromColorizer(part, name, colorizer, SizeT<int32_t>{width, height},
                                                    resize, alpha, mask);
  }
  if (part.IsNull()) return;
  // The bitmap the part makes of its own when first drawn counts against the load's pixels.
  const ImageFileRef &cut = image.file.IsEmpty() ? mask : image;
  const uint64_t wholeImage = cut.file.IsEmpty() ? 0 : CountedSkinImagePixels(mBudget, ToUtf8(cut.file));
  mBudget.CountPartPixels(part.Get(),
                          PartBitmapPixels(colorizer.Get(), !cut.file.IsEmpty(), width, height, wholeImage),
                          ToUtf8(name), mDocumentText);
  // The first part under a name is kept; emplace does not replace it.
  mParts.emplace(name, part);
}

void XmlSkinStorageBackend::StartColorizer(const Attributes &attributes) {
  String name;
  String typeText;
  String colorText;
  if (!GetStringAttribute(attributes, L"Name", name) || !GetStringAttribute(attributes, L"ColorType", typeText) ||
      !GetStringAttribute(attributes, L"Color", colorText)) {
    return;
  }
  // An unknown type is treated as a solid colour.
  int32_t kind = Is(typeText, L"LinearGradient")   ? LColorizer::kLinearGradient
                 : Is(typeText, L"RadialGradient") ? LColorizer::kRadialGradient
                                                   : LColorizer::kSolid;
  const ColorRGBA color = ParseHexColor(colorText);
  ColorRGBA endColor;
  float startX = 0.0f;
  float startY = 0.0f;
  float endX = 0.0f;
  float endY = 0.0f;
  if (kind != LColorizer::kSolid) {
    String endText;
    // A gradient needs its end colour and all four coordinates. If one is missing the colorizer is
    // still made, as a solid one in the start colour.
    const bool hasEnd = GetStringAttribute(attributes, L"GradientEndColor", endText);
    const bool hasStartX = GetRealAttribute(attributes, L"GradientStartX", startX);
    const bool hasStartY = GetRealAttribute(attributes, L"GradientStartY", startY);
    const bool hasEndX = GetRealAttribute(attributes, L"GradientEndX", endX);
    const bool hasEndY = GetRealAttribute(attributes, L"GradientEndY", endY);
    if (hasEnd && hasStartX && hasStartY && hasEndX && hasEndY) {
      endColor = ParseHexColor(endText);
    } else {
      kind = LColorizer::kSolid;
    }
  }
  RCPtr<LColorizer> colorizer;
  LColorizer::CreateNamed(colorizer, name, color, kind, endColor, startX, startY, endX, endY);
  // A colorizer that could not be made is not filed, so parts that name it are read as if they
  // named none.
  if (!colorizer.IsNull()) mColorizers.emplace(name, colorizer);
}

void XmlSkinStorageBackend::RequireUsableImage(const String &path, const char *what) {
  // The program carries no images for XML skins of its own. A file the folder does not hold
  // leaves the part as it is: it draws nothing.
  if (path.IsEmpty() || path.StartsWith(String(SkinFolder::kResourceFolder))) return;
  const std::string file = ToUtf8(path);
  // Only a missing file passes here. Other trouble with the file goes on to the check below.
  if (Platform::GetFileStatus(file).error == ENOENT) return;
  // The check hands back the reason for a failure, or nothing for a usable image; a reason ends
  // the load with the document's name added to it.
  const std::optional<std::string> failure = CheckSkinImageFile(mBudget, file, mDocumentText);
  if (failure) throw CSkinTreeRefusedError(std::string(what) + " file " + *failure + ": " + mDocumentText);
}

// ---- End elements ----

void XmlSkinStorageBackend::XMLEndElement(const String &name) {
  if (mStringTableMode) {
    // Any end element stops the collecting, so text between the end of one Locale and the start of
    // the next is not gathered.
    mCollectingText = false;
    mGatheringText = nullptr;
    return;
  }
  if (Is(name, L"SubControl")) {
    if (!mCurrentControl.IsNull() && !mCurrentControl->GetSkin().IsNull()) {
      // Ordering waits for the end element because only then are all the children known. It
      // concerns the children of the control being closed; the windows directly under a top-level
      // skin stay in document order.
      const ControlDescriptorList &list = mCurrentControl->GetSkin()->GetSubControls();
      if (list.GetCount() >= 2) {
        std::vector<RCPtr<LControlDescriptor>> ordered;
        for (int32_t i = 0; i < list.GetCount(); ++i) ordered.push_back(*list.GetConstPtrAt(static_cast<uint32_t>(i)));
        // The sort is stable, so children that neither come before nor after each other keep the
        // order of the document.
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const RCPtr<LControlDescriptor> &a, const RCPtr<LControlDescriptor> &b) {
                           return LControlDescriptor::IsBeforeInOrder(*a, *b);
                         });
        RCPtrArray<LControlDescriptor, 1, 0> sorted;
        for (const RCPtr<LControlDescriptor> &child : ordered) sorted.AddItem(child);
        mCurrentControl->GetSkin()->SetSubControls(sorted);
      }
    }
    if (mParentStack.empty()) {
      mCurrentControl = nullptr;
    } else {
      mCurrentControl = mParentStack.back();
      mParentStack.pop_back();
    }
  } else if (Is(name, L"Skin")) {
    // Only the end of the top-level skin closes its control. The Skin inside a SubControl ends
    // while that control must stay open, until its own end element returns to the parent.
    if (mCurrentSkinIndex >= 0 && static_cast<size_t>(mCurrentSkinIndex) < mSkins.size() &&
        mSkins[static_cast<size_t>(mCurrentSkinIndex)] == mCurrentControl) {
      mCurrentControl = nullptr;
    }
  } else if (Is(name, L"CreateParamList")) {
    // Attached only now, when the table holds all its parameters.
    if (!mCurrentControl.IsNull()) mCurrentControl->SetCreateParams(mCurrentParameters);
  } else if (Is(name, L"CreateParam")) {
    mCollectingParameterValue = false;
  } else if (Is(name, L"Looks")) {
    mInsideLooks = false;
  } else if (Is(name, L"Look")) {
    RegisterLook();
  } else if (Is(name, L"NonClientParts")) {
    // If no list can be made under the name, an unnamed one with the same parts is used, so the
    // look still gets its parts around the client area.
    ConstRCPtr<LNonClientList> list = LNonClientList::CreateNamed(mNonClientListName, mPendingDockedParts);
    if (list.IsNull()) list = LNonClientList::Create(mPendingDockedParts);
    if (mCurrentLook.active) mCurrentLook.nonClientList = list;
  }
}

void XmlSkinStorageBackend::RegisterLook() {
  // There is no active look when the element was an entry in a look list or its name was refused
  // in StartLook.
  if (!mCurrentLook.active) return;
  // As with the part lists, a failed attempt under the name is followed by one without it.
  RCPtr<LLookDescriptorBase> base = LLookDescriptorBase::CreateNamed(
      mCurrentLook.name, mCurrentLook.clientPart, mCurrentLook.nonClientList, mCurrentLook.text);
  if (base.IsNull()) {
    base = LLookDescriptorBase::Create(mCurrentLook.clientPart, mCurrentLook.nonClientList, mCurrentLook.text);
  }
  // A look without a client part cannot be drawn: its name stands for no look.
  mLooks.emplace(mCurrentLook.name,
                 base.IsNull() ? RCPtr<LLookDescriptor>() : RCPtr<LLookDescriptor>(new LLookDescriptor(base)));
  // Must come last: it clears mCurrentLook, from which the look and its name have just been taken.
  EndLookConstruction();
}

void XmlSkinStorageBackend::EndLookConstruction() {
  // The pending look is cleared only when this object has a look open, so a backend without one
  // does not remove a pending look it did not set.
  if (mCurrentLook.active) XmlPendingLook() = nullptr;
  mCurrentLook = LookUnderConstruction();
}

RCPtr<LControlDescriptor> XmlSkinStorageBackend::CreateControlDescriptor(
    const String &className, const String &name, const RCPtr<LControlDescriptor> &parent) {
  // Counted first, so a control past the budget is refused before it is made.
  CountDescriptors(1);
  if (parent.IsNull() || parent->GetSkin().IsNull()) {
    return RCPtr<LControlDescriptor>(new LControlDescriptor(className, name, String(), String()));
  }
  // Filed under the skin that lists it, as the JSON sub-controls are.
  return RCPtr<LControlDescriptor>(new LControlDescriptor(className, name, parent->GetSkin()->GetClassName(),
                                                          parent->GetSkin()->GetSkinName()));
}

// ---- Attributes ----

bool XmlSkinStorageBackend::GetStringAttribute(const Attributes &attributes, const wchar_t *name, String &out) {
  // A missing attribute gives false and leaves the target untouched. The other readers keep the
  // same rule, so callers can set a default beforehand and ignore the result.
  const auto found = attributes.find(String(name));
  if (found == attributes.end()) return false;
  out = found->second;
  return true;
}

bool XmlSkinStorageBackend::GetBoolAttribute(const Attributes &attributes, const wchar_t *name, bool &out) {
  String text;
  if (!GetStringAttribute(attributes, name, text)) return false;
  // Any other text counts as false, yet the result is still true because the attribute was there.
  out = text == String(L"True");
  return true;
}

bool XmlSkinStorageBackend::GetRealAttribute(const Attributes &attributes, const wchar_t *name, float &out) {
  String text;
  if (!GetStringAttribute(attributes, name, text)) return false;
  out = ParseFloatNumber(text);
  return true;
}

bool XmlSkinStorageBackend::GetIntAttribute(const Attributes &attributes, const wchar_t *name, int32_t &out) {
  String text;
  if (!GetStringAttribute(attributes, name, text)) return false;
  const wchar_t *chars = text.GetData();
  // Only a small x marks hexadecimal here; text starting with "0X" goes to the decimal reader,
  // unlike in ParseLanguageId.
  if (chars[0] == L'0' && chars[1] == L'x') {
    int32_t value = 0;
    // At most four digits are read, so the value stays within 0 to 65535 and cannot overflow:
    // "0x00FF" gives 255, and "0x12345" stops after 0x1234, which is 4660.
    for (int i = 0; i < 4 && HexValue(chars[2 + i]) < 16; ++i) value = value * 16 + static_cast<int32_t>(HexValue(chars[2 + i]));
    out = value;
  } else {
    out = ParseDecimalInt32(text);
  }
  return true;
}

// Does not take the "0x" form that GetIntAttribute accepts; the absolute offsets of layouts, the
// stacking order and the look index are read this way.
bool XmlSkinStorageBackend::GetDecimalAttribute(const Attributes &attributes, const wchar_t *name, int32_t &out) {
  String text;
  if (!GetStringAttribute(attributes, name, text)) return false;
  out = ParseDecimalInt32(text);
  return true;
}

}  // namespace ZR
