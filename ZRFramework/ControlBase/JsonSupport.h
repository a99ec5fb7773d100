#pragma once
// What the JSON descriptor files share: the document type, the key and enumeration texts, the
// folder names and file extensions of a skin folder, typed reading of values with the file
// format's rules, and the file helpers of the JSON skin storage.
//
// Values are read strictly: a value of the wrong JSON type, or a number outside the range of the
// type it is read as, raises the JSON library's type error, whose text carries the JSON Pointer
// of the value.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ZRFramework/ControlBase/JsonObjectStore.h"
#include "ZRFramework/Utilities/Graphics/ColorRGBA.h"
#include "ZRFramework/Utilities/Storage/StringArrayT.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

// Objects keep their keys in insertion order, so that written documents keep the key order of
// the format (JsonObjectStore.h).
using Json = nlohmann::basic_json<JsonObjectStore>;

namespace JsonKey {
// Components.
inline constexpr const char *kName = "name";
inline constexpr const char *kType = "type";
inline constexpr const char *kColor = "color";
inline constexpr const char *kGradientEndColor = "gradientEndColor";
inline constexpr const char *kGradientStartX = "gradientStartX";
inline constexpr const char *kGradientStartY = "gradientStartY";
inline constexpr const char *kGradientEndX = "gradientEndX";
inline constexpr const char *kGradientEndY = "gradientEndY";
inline constexpr const char *kWidth = "width";
inline constexpr const char *kHeight = "height";
inline constexpr const char *kResize = "resize";
inline constexpr const char *kImageFile = "imageFile";
inline constexpr const char *kImageLocX = "imageLocX";
inline constexpr const char *kImageLocY = "imageLocY";
inline constexpr const char *kColorizer = "colorizer";
inline constexpr const char *kColorizerAlphaMod = "colorizerAlphaMod";
inline constexpr const char *kMaskFile = "maskFile";
inline constexpr const char *kMaskLocX = "maskLocX";
inline constexpr const char *kMaskLocY = "maskLocY";
inline constexpr const char *kClientPart = "clientPart";
inline constexpr const char *kNonClientList = "nonClientList";
inline constexpr const char *kText = "text";
inline constexpr const char *kOffsetLeft = "offsetLeft";
inline constexpr const char *kOffsetTop = "offsetTop";
inline constexpr const char *kOffsetRight = "offsetRight";
inline constexpr const char *kOffsetBottom = "offsetBottom";
inline constexpr const char *kXAlignment = "xAlignment";
inline constexpr const char *kXRelOffset = "xRelOffset";
inline constexpr const char *kXAbsOffset = "xAbsOffset";
inline constexpr const char *kYAlignment = "yAlignment";
inline constexpr const char *kYRelOffset = "yRelOffset";
inline constexpr const char *kYAbsOffset = "yAbsOffset";
inline constexpr const char *kPart = "part";
inline constexpr const char *kParts = "parts";
// The component arrays of a document, in the order they are read.
inline constexpr const char *kColorizers = "colorizers";
inline constexpr const char *kNonClientLists = "nonClientLists";
inline constexpr const char *kLooks = "looks";
inline constexpr const char *kControls = "controls";
// Documents.
inline constexpr const char *kVersion = "version";
inline constexpr const char *kLocales = "locales";
inline constexpr const char *kSkins = "skins";
inline constexpr const char *kSuffixes = "suffixes";
inline constexpr const char *kFont = "font";
inline constexpr const char *kStringTable = "stringTable";
inline constexpr const char *kSubControls = "subControls";
inline constexpr const char *kClass = "class";
inline constexpr const char *kSkin = "skin";
inline constexpr const char *kLookList = "lookList";
inline constexpr const char *kStorage = "storage";
inline constexpr const char *kLayout = "layout";
inline constexpr const char *kCreateParams = "createParams";
inline constexpr const char *kFamily = "family";
inline constexpr const char *kSize = "size";
inline constexpr const char *kStyle = "style";
inline constexpr const char *kInheritsFromParent = "inheritsFromParent";
inline constexpr const char *kSizeIsRelative = "sizeIsRelative";
inline constexpr const char *kXOverflow = "xOverflow";
inline constexpr const char *kYOverflow = "yOverflow";
inline constexpr const char *kClip = "clip";
inline constexpr const char *kZOrder = "zOrder";
inline constexpr const char *kLOrder = "lOrder";
inline constexpr const char *kTabStop = "tabStop";
inline constexpr const char *kVisible = "visible";
inline constexpr const char *kXPlacement = "xPlacement";
inline constexpr const char *kYPlacement = "yPlacement";
inline constexpr const char *kPosition = "position";
inline constexpr const char *kMinSize = "minSize";
inline constexpr const char *kMaxSize = "maxSize";
inline constexpr const char *kReference = "reference";
inline constexpr const char *kRelOffset = "relOffset";
inline constexpr const char *kAbsOffset = "absOffset";
inline constexpr const char *kAnchor = "anchor";
inline constexpr const char *kDocked = "docked";
inline constexpr const char *kId = "id";
inline constexpr const char *kHelp = "help";
inline constexpr const char *kStrings = "strings";
inline constexpr const char *kLcid = "lcid";
inline constexpr const char *kValue = "value";
}  // namespace JsonKey

namespace JsonWord {
inline constexpr const char *kSolid = "solid";
inline constexpr const char *kLinearGradient = "linearGradient";
inline constexpr const char *kRadialGradient = "radialGradient";
inline constexpr const char *kStretch = "stretch";
inline constexpr const char *kTile = "tile";
inline constexpr const char *kCenter = "center";
inline constexpr const char *kExternal = "external";
inline constexpr const char *kInternal = "internal";
inline constexpr const char *kBool = "bool";
inline constexpr const char *kInteger = "integer";
inline constexpr const char *kReal = "real";
inline constexpr const char *kString = "string";
inline constexpr const char *kClipOverflow = "clip";
inline constexpr const char *kExpandOverflow = "expand";
inline constexpr const char *kWrapOverflow = "wrap";
}  // namespace JsonWord

// Folders and extensions of a skin folder tree (the extensions without their dot).
namespace SkinFolder {
inline constexpr const wchar_t *kAppSkins = L"AppSkins";
inline constexpr const wchar_t *kImages = L"Images";
inline constexpr const wchar_t *kGeneratedCode = L"GeneratedCode";
inline constexpr const wchar_t *kSharedComponents = L"SharedComponents";
inline constexpr const wchar_t *kSkins = L"Skins";
inline constexpr const wchar_t *kDescriptorName = L"Application";
inline constexpr const wchar_t *kDescriptorExtension = L"dsc";
inline constexpr const wchar_t *kAppSkinExtension = L"appskin";
inline constexpr const wchar_t *kControlSkinExtension = L"skn";
inline constexpr const wchar_t *kLookExtension = L"lkd";
inline constexpr const wchar_t *kNonClientListExtension = L"ncl";
inline constexpr const wchar_t *kPartExtension = L"vpt";
inline constexpr const wchar_t *kImageExtension = L".png";
// The resource folder: names below it are resources, not files.
inline constexpr const wchar_t *kResourceFolder = L"::";
// The type of the JSON descriptor resources.
inline constexpr const wchar_t *kJsonResourceType = L"ZRJSON";
}  // namespace SkinFolder

// Descriptor files larger than this are refused before they are read.
inline constexpr size_t kMaxDescriptorFileSize = 64u * 1024 * 1024;

// ---- Errors ----

// Raises the JSON library's type error with the id and message; its text names context's
// JSON Pointer.
[[noreturn]] void RaiseJsonTypeError(int id, const std::string &message, const Json &context);

// ---- Values ----

// A whole document, strictly: no comments, exceptions on error.
Json ParseJsonDocument(const std::vector<uint8_t> &bytes);
// The same, read where the bytes are (the built-in resources are parsed without a copy).
Json ParseJsonDocument(const uint8_t *data, size_t size);

// A JSON string as a wide text (UTF-8 decoded); any other type raises type error 302.
StringT<wchar_t, char> ToStringT(const Json &value);
// A number or a boolean (0 or 1); a fraction is truncated toward zero. Another type raises type
// error 302, a value beyond the target's range type error 1000.
int32_t ToInt32(const Json &value);
uint32_t ToUInt32(const Json &value);
float ToFloat(const Json &value);
// JSON true or false only.
bool ToBool(const Json &value);

// The member of exactly that key of an object; null when the value is not an object or has no
// such member.
const Json *FindMember(const Json &value, const char *key);
// The member, which must exist (the library's out-of-range error names the key).
const Json &RequiredMember(const Json &value, const char *key);
// The array member, which must exist and be an array (type error 1000 "array expected").
const Json &RequiredArray(const Json &value, const char *key);
// A value that must be an array (type error 1000 "array expected").
const Json &ExpectArray(const Json &value);

// Optional members: present members are converted (and raise when they cannot be).
std::optional<int32_t> GetOptionalInt(const Json &value, const char *key);
bool GetOptionalFloat(const Json &value, const char *key, float &out);
bool GetOptionalString(const Json &value, const char *key, StringT<wchar_t, char> &out);
std::optional<StringT<wchar_t, char>> GetOptionalString(const Json &value, const char *key);

// "#" and 2, 6 or 8 hexadecimal digits: alpha; red, green and blue with alpha 0; red, green,
// blue and alpha. Type error 1000 "color must start with '#'" for a text without the "#", type
// error 399 "unexpected color length" for another length.
ColorRGBA ParseColor(const Json &value);

// ---- Files ----

// The whole file (at most kMaxDescriptorFileSize bytes), opened as a regular file only (a named
// pipe or a device is refused at once); a runtime error "cannot be read: <path>: <reason>" when
// it cannot be read.
std::vector<uint8_t> ReadFile(const StringT<wchar_t, char> &path);
// The regular files (not links, not folders) of the folder whose extension, with its dot, is
// exactly the given one, in the order the folder lists them; with or without the extension. An
// absent folder gives none; a folder that cannot be read raises the file-system error.
StringArrayT<wchar_t, char> ListFiles(const StringT<wchar_t, char> &folder,
                                      const StringT<wchar_t, char> &extension, bool withExtension);
// The folder, "/" unless it ends in one, and the name.
StringT<wchar_t, char> JoinPath(const StringT<wchar_t, char> &folder,
                                const StringT<wchar_t, char> &name);
// Whether a name taken from a document stays inside the folder it is looked up in: not
// absolute, and no ".." component.
bool IsContainedName(const StringT<wchar_t, char> &name);
// The name and its extension joined with ".".
StringT<wchar_t, char> WithExtension(const StringT<wchar_t, char> &name, const wchar_t *extension);

}  // namespace ZR
