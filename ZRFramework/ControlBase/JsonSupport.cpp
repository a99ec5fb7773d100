/*
 * Turns file bytes into a JSON document and its values into checked C++ values. A reader passes
 * what ReadFile returns to ParseJsonDocument, picks members with FindMember or RequiredMember, and
 * converts them with the To functions; the GetOptional functions join the last two steps. Failed
 * conversions leave as exceptions, so a returned value has passed its type and range checks. The
 * functions keep no state between calls, and the member lookups return pointers and references
 * into the caller's document.
 */
#include "ZRFramework/ControlBase/JsonSupport.h"

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "ZRFramework/Platform/FileSystem.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

// Declared noreturn so that the default branches of IntegralValue and ToFloat can end in this call
// without returning a value.
[[noreturn]] void RaiseNotNumber(const Json &value) {
  throw Json::type_error::create(302, std::string("type must be number, but is ") + value.type_name(),
                                 &value);
}

// The integral part of a number or boolean, for the range checks of the integer readers.
double IntegralValue(const Json &value, bool &isUnsigned, uint64_t &unsignedValue,
                     bool &isSigned, int64_t &signedValue) {
  // ToInteger passes both flags uninitialised, and the float case sets neither, so they are
  // cleared before the switch.
  isUnsigned = false;
  isSigned = false;
  switch (value.type()) {
    case Json::value_t::number_unsigned:
      isUnsigned = true;
      unsignedValue = value.get<uint64_t>();
      return static_cast<double>(unsignedValue);
    case Json::value_t::number_integer:
      isSigned = true;
      signedValue = value.get<int64_t>();
      return static_cast<double>(signedValue);
    case Json::value_t::number_float:
      return std::trunc(value.get<double>());
    case Json::value_t::boolean:
      isSigned = true;
      signedValue = value.get<bool>() ? 1 : 0;
      return static_cast<double>(signedValue);
    default:
      RaiseNotNumber(value);
  }
}

// Whole numbers are compared as 64-bit integers and fractions as doubles. For example 3000000000
// arrives unsigned: it exceeds 2147483647 and raises for int32_t, but fits uint32_t. T's limits
// must fit int64_t and be exact as doubles, which holds for the two 32-bit types used here.
template <class T>
T ToInteger(const Json &value, const char *rangeText) {
  bool isUnsigned;
  bool isSigned;
  uint64_t unsignedValue = 0;
  int64_t signedValue = 0;
  const double integral = IntegralValue(value, isUnsigned, unsignedValue, isSigned, signedValue);
  constexpr auto kMin = std::numeric_limits<T>::min();
  constexpr auto kMax = std::numeric_limits<T>::max();
  if (isUnsigned) {
    if (unsignedValue > static_cast<uint64_t>(kMax)) RaiseJsonTypeError(1000, rangeText, value);
    return static_cast<T>(unsignedValue);
  }
  if (isSigned) {
    // The limits are widened to int64_t so that the comparison stays signed: -1 read as uint32_t
    // is below 0 and raises instead of wrapping to 4294967295.
    if (signedValue < static_cast<int64_t>(kMin) || signedValue > static_cast<int64_t>(kMax)) {
      RaiseJsonTypeError(1000, rangeText, value);
    }
    return static_cast<T>(signedValue);
  }
  // Written as a negated range test so that NaN, which fails every comparison, is refused as well.
  // The fraction is already gone here: 2147483647.9 passes as 2147483647, and -0.5 reads as 0 even
  // for the unsigned type.
  if (!(integral >= static_cast<double>(kMin) && integral <= static_cast<double>(kMax))) {
    RaiseJsonTypeError(1000, rangeText, value);
  }
  return static_cast<T>(integral);
}

bool IsHexDigit(wchar_t c) {
  return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

// The character must have passed IsHexDigit; whatever is neither a digit nor a lower-case letter
// is computed as upper case.
uint32_t HexDigitValue(wchar_t c) {
  if (c >= L'0' && c <= L'9') return static_cast<uint32_t>(c - L'0');
  if (c >= L'a' && c <= L'f') return static_cast<uint32_t>(c - L'a' + 10);
  return static_cast<uint32_t>(c - L'A' + 10);
}

}  // namespace

void RaiseJsonTypeError(int id, const std::string &message, const Json &context) {
  throw Json::type_error::create(id, message, &context);
}

Json ParseJsonDocument(const std::vector<uint8_t> &bytes) {
  return ParseJsonDocument(bytes.data(), bytes.size());
}

Json ParseJsonDocument(const uint8_t *data, size_t size) {
  // A pointer range: the lexer reads plain bytes, with no iterator between it and them.
  const char *text = reinterpret_cast<const char *>(data);
  return Json::parse(text, text + size, nullptr, true, false);
}

String ToStringT(const Json &value) {
  if (!value.is_string()) {
    throw Json::type_error::create(302, std::string("type must be string, but is ") + value.type_name(),
                                   &value);
  }
  return FromUtf8(value.get_ref<const std::string &>());
}

int32_t ToInt32(const Json &value) {
  return ToInteger<int32_t>(value, "number out of the range of a 32-bit integer");
}

uint32_t ToUInt32(const Json &value) {
  return ToInteger<uint32_t>(value, "number out of the range of an unsigned 32-bit integer");
}

float ToFloat(const Json &value) {
  switch (value.type()) {
    case Json::value_t::number_unsigned:
    case Json::value_t::number_integer:
    case Json::value_t::number_float: {
      const double number = value.get<double>();
      // Checked while still a double, because converting a value outside float's range is
      // undefined; 1e39, for example, raises here.
      if (!(std::fabs(number) <= static_cast<double>(FLT_MAX))) {
        RaiseJsonTypeError(1000, "number out of the range of a 32-bit float", value);
      }
      return static_cast<float>(number);
    }
    case Json::value_t::boolean:
      return value.get<bool>() ? 1.0f : 0.0f;
    default:
      RaiseNotNumber(value);
  }
}

bool ToBool(const Json &value) {
  if (!value.is_boolean()) {
    throw Json::type_error::create(302, std::string("type must be boolean, but is ") + value.type_name(),
                                   &value);
  }
  return value.get<bool>();
}

const Json *FindMember(const Json &value, const char *key) {
  if (!value.is_object()) return nullptr;
  // A member whose value is JSON null counts as present, so the GetOptional functions raise on it
  // instead of treating it as absent.
  const auto found = value.find(key);
  return found == value.end() ? nullptr : &*found;
}

const Json &RequiredMember(const Json &value, const char *key) { return value.at(key); }

const Json &ExpectArray(const Json &value) {
  if (!value.is_array()) RaiseJsonTypeError(1000, "array expected", value);
  return value;
}

const Json &RequiredArray(const Json &value, const char *key) {
  return ExpectArray(RequiredMember(value, key));
}

std::optional<int32_t> GetOptionalInt(const Json &value, const char *key) {
  const Json *member = FindMember(value, key);
  if (member == nullptr) return std::nullopt;
  return ToInt32(*member);
}

// When the member is absent, out is left untouched, so a caller can put its default there first.
bool GetOptionalFloat(const Json &value, const char *key, float &out) {
  const Json *member = FindMember(value, key);
  if (member == nullptr) return false;
  out = ToFloat(*member);
  return true;
}

bool GetOptionalString(const Json &value, const char *key, String &out) {
  const Json *member = FindMember(value, key);
  if (member == nullptr) return false;
  out = ToStringT(*member);
  return true;
}

// Keeps an absent member (nullopt) apart from one that is present with empty text.
std::optional<String> GetOptionalString(const Json &value, const char *key) {
  String text;
  if (!GetOptionalString(value, key, text)) return std::nullopt;
  return text;
}

ColorRGBA ParseColor(const Json &value) {
  const String text = ToStringT(value);
  if (text.IsEmpty() || text.GetData()[0] != L'#') {
    RaiseJsonTypeError(1000, "color must start with '#'", value);
  }
  // At most eight digits after "#" form one number; reading stops at the first other character.
  uint32_t number = 0;
  const wchar_t *digits = text.GetData() + 1;
  for (int i = 0; i < 8 && IsHexDigit(digits[i]); ++i) number = number * 16 + HexDigitValue(digits[i]);
  constexpr float kByte = 1.0f / 255.0f;
  const auto byteAt = [number](int shift) { return static_cast<float>((number >> shift) & 0xFF) * kByte; };
  ColorRGBA color;
  // The length includes the "#". "#80" gives alpha 128/255; "#FF8000" gives red 1, green 128/255
  // and blue 0. Digits fill the number from the right, so red sits at bit 16 with six digits but
  // at bit 24 with eight. Channels a case does not set stay as ColorRGBA's default construction
  // leaves them.
  switch (text.GetLength()) {
    case 3:
      color.alpha = byteAt(0);
      break;
    case 7:
      color.red = byteAt(16);
      color.green = byteAt(8);
      color.blue = byteAt(0);
      break;
    case 9:
      color.red = byteAt(24);
      color.green = byteAt(16);
      color.blue = byteAt(8);
      color.alpha = byteAt(0);
      break;
    default:
      RaiseJsonTypeError(399, "unexpected color length", value);
  }
  return color;
}

std::vector<uint8_t> ReadFile(const String &path) {
  auto bytes = Platform::ReadWholeFile(ToUtf8(path), kMaxDescriptorFileSize);
  if (!bytes) throw std::runtime_error("cannot be read: " + ToUtf8(path) + ": " + Platform::DescribeFileError(bytes.error));
  // Moved explicitly, since returning a member of a local object would otherwise copy the whole
  // file.
  return std::move(bytes.value);
}

StringArrayT<wchar_t, char> ListFiles(const String &folder, const String &extension,
                                      bool withExtension) {
  namespace fs = std::filesystem;
  StringArrayT<wchar_t, char> names;
  const fs::path path(ToUtf8(folder));
  // Tested first because directory_iterator raises on a folder that does not exist.
  if (!fs::exists(path)) return names;
  const std::string wanted = ToUtf8(extension);
  for (const fs::directory_entry &entry : fs::directory_iterator(path)) {
    // Links are passed over like folders: only the folder's own files count.
    if (entry.symlink_status().type() != fs::file_type::regular) continue;
    const fs::path name = entry.path().filename();
    // The comparison is case-sensitive and includes the dot. Just the last extension counts:
    // "Button.Hot.vpt" matches ".vpt" and is listed without it as "Button.Hot".
    if (name.extension().string() != wanted) continue;
    names.AddItem(FromUtf8(withExtension ? name.string() : name.stem().string()));
  }
  return names;
}

String JoinPath(const String &folder, const String &name) {
  // An empty folder yields the bare name; adding the separator would turn a relative name into an
  // absolute path.
  if (folder.IsEmpty() || folder.EndsWith(String(L"/"))) return folder + name;
  return folder + String(L"/") + name;
}

// Whole components are compared, so "a/../b" is refused while "a..b" is accepted.
bool IsContainedName(const String &name) {
  if (name.IsEmpty() || name.GetData()[0] == L'/') return false;
  const String separator(L"/");
  const StringArrayT<wchar_t, char> components = name.SplitToArray(separator, true);
  for (int32_t i = 0; i < components.GetCount(); ++i) {
    if (*components.GetConstPtrAt(static_cast<uint32_t>(i)) == String(L"..")) return false;
  }
  return true;
}

// The extension is given without its dot, unlike the one ListFiles takes.
String WithExtension(const String &name, const wchar_t *extension) {
  return name + String(L".") + String(extension);
}

}  // namespace ZR
