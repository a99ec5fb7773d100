/*
 * Fills plain records from parsed JSON values and makes a colorizer object from its record. The
 * readers nest as the data does: a look reads its client part and text placement, a non-client
 * list reads its parts, and a part reads its image, colorizer and mask. Bad input is reported by
 * exceptions, so a record passed in may be partly filled when a reader throws and should then be
 * dropped.
 */
#include "ZRFramework/ControlBase/JsonComponentReaders.h"

#include "ZRFramework/Renderer/ResizeType.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

// "imageFile"/"maskFile" with their two location keys; nothing when the file key is absent.
std::optional<ImageReference> ReadImageReference(const Json &value, const char *fileKey,
                                                 const char *xKey, const char *yKey,
                                                 const char *emptyMessage, int32_t width,
                                                 int32_t height) {
  String file;
  if (!GetOptionalString(value, fileKey, file)) return std::nullopt;
  // An absent file key means no image, but a key that is present with an empty text is an error.
  // Once a file is named, both location keys are asked for as required members.
  if (file.IsEmpty()) RaiseJsonTypeError(1000, emptyMessage, value);
  ImageReference image;
  image.file = file;
  image.x = ToInt32(RequiredMember(value, xKey));
  image.y = ToInt32(RequiredMember(value, yKey));
  // The size comes from the caller, not from keys of the image, so image and mask share the size
  // of their part.
  image.width = width;
  image.height = height;
  return image;
}

// The type of out selects this overload or the integer one below, and the reference to an array of
// two lets the compiler reject any other length.
void ReadOffsetPair(const Json &value, const char *key, float (&out)[2]) {
  const Json &pair = RequiredMember(value, key);
  if (!pair.is_array()) {
    throw Json::type_error::create(302, std::string("type must be array, but is ") + pair.type_name(),
                                   &pair);
  }
  // at() throws when the element is missing, so a pair with fewer than two elements fails;
  // elements after the second are ignored.
  out[0] = ToFloat(pair.at(0));
  out[1] = ToFloat(pair.at(1));
}

void ReadOffsetPair(const Json &value, const char *key, int32_t (&out)[2]) {
  const Json &pair = RequiredMember(value, key);
  if (!pair.is_array()) {
    throw Json::type_error::create(302, std::string("type must be array, but is ") + pair.type_name(),
                                   &pair);
  }
  out[0] = ToInt32(pair.at(0));
  out[1] = ToInt32(pair.at(1));
}

}  // namespace

// The word must match exactly; any other text raises an error that quotes it, so there is no
// default kind.
int32_t ReadColorizerKind(const Json &value) {
  const std::string text = ToUtf8(ToStringT(value));
  if (text == JsonWord::kSolid) return LColorizer::kSolid;
  if (text == JsonWord::kLinearGradient) return LColorizer::kLinearGradient;
  if (text == JsonWord::kRadialGradient) return LColorizer::kRadialGradient;
  RaiseJsonTypeError(1000, "unexpected color type: " + text, value);
}

int32_t ReadResizeKind(const Json &value) {
  const std::string text = ToUtf8(ToStringT(value));
  if (text == JsonWord::kStretch) return kResizeStretch;
  if (text == JsonWord::kTile) return kResizeTile;
  if (text == JsonWord::kCenter) return kResizeCenter;
  RaiseJsonTypeError(1000, "unexpected resize type: " + text, value);
}

void ReadColorizer(const Json &value, ColorizerRecord &record) {
  record.kind = ReadColorizerKind(RequiredMember(value, JsonKey::kType));
  record.color = ParseColor(RequiredMember(value, JsonKey::kColor));
  // A solid colorizer needs no gradient keys. They are not even looked at, so malformed ones pass
  // unnoticed here and the record keeps its initial gradient values.
  if (record.kind == LColorizer::kSolid) return;
  if (const Json *end = FindMember(value, JsonKey::kGradientEndColor)) record.endColor = ParseColor(*end);
  GetOptionalFloat(value, JsonKey::kGradientStartX, record.startX);
  GetOptionalFloat(value, JsonKey::kGradientStartY, record.startY);
  GetOptionalFloat(value, JsonKey::kGradientEndX, record.endX);
  GetOptionalFloat(value, JsonKey::kGradientEndY, record.endY);
}

void ReadPart(const Json &value, PartRecord &record) {
  // Size is read first because both image references below copy it.
  record.width = ToInt32(RequiredMember(value, JsonKey::kWidth));
  record.height = ToInt32(RequiredMember(value, JsonKey::kHeight));
  record.resize = ReadResizeKind(RequiredMember(value, JsonKey::kResize));
  record.image = ReadImageReference(value, JsonKey::kImageFile, JsonKey::kImageLocX,
                                    JsonKey::kImageLocY, "'imageFile' is defined but empty",
                                    record.width, record.height);
  if (const Json *colorizer = FindMember(value, JsonKey::kColorizer)) {
    ColorizerRecord colorizerRecord;
    ReadColorizer(*colorizer, colorizerRecord);
    record.colorizer = colorizerRecord;
  }
  // Either source is enough and both may be given. A mask does not count as one.
  if (!record.colorizer && !record.image) {
    RaiseJsonTypeError(1000, "neither colorizer nor imageFile is defined", value);
  }
  float alpha = 1.0f;
  // Stored only when the key is present, so an absent key remains distinct from an explicit 1.0.
  if (GetOptionalFloat(value, JsonKey::kColorizerAlphaMod, alpha)) record.alphaModulation = alpha;
  record.mask = ReadImageReference(value, JsonKey::kMaskFile, JsonKey::kMaskLocX,
                                   JsonKey::kMaskLocY, "'maskFile' is defined but empty",
                                   record.width, record.height);
}

void ReadLook(const Json &value, LookRecord &record) {
  ReadClientPart(RequiredMember(value, JsonKey::kClientPart), record.clientPart);
  record.nonClientListName = GetOptionalString(value, JsonKey::kNonClientList);
  record.text = GetOptionalLookText(value, JsonKey::kText);
}

void ReadClientPart(const Json &value, ClientPartRecord &record) {
  record.partName = ToStringT(RequiredMember(value, JsonKey::kName));
  record.offsetLeft = ToInt32(RequiredMember(value, JsonKey::kOffsetLeft));
  record.offsetTop = ToInt32(RequiredMember(value, JsonKey::kOffsetTop));
  record.offsetRight = ToInt32(RequiredMember(value, JsonKey::kOffsetRight));
  record.offsetBottom = ToInt32(RequiredMember(value, JsonKey::kOffsetBottom));
}

// Relative offsets are read as floats and absolute ones as integers, through the two overloads of
// ReadOffsetPair.
void ReadLookTextPlacement(const Json &value, LookTextRecord &record) {
  record.xAlignment = ToFloat(RequiredMember(value, JsonKey::kXAlignment));
  ReadOffsetPair(value, JsonKey::kXRelOffset, record.xRelOffset);
  ReadOffsetPair(value, JsonKey::kXAbsOffset, record.xAbsOffset);
  record.yAlignment = ToFloat(RequiredMember(value, JsonKey::kYAlignment));
  ReadOffsetPair(value, JsonKey::kYRelOffset, record.yRelOffset);
  ReadOffsetPair(value, JsonKey::kYAbsOffset, record.yAbsOffset);
  record.partName = ToStringT(RequiredMember(value, JsonKey::kPart));
}

// Only the whole block is optional: once the key exists, each member the placement reads is
// required.
std::optional<LookTextRecord> GetOptionalLookText(const Json &value, const char *key) {
  const Json *member = FindMember(value, key);
  if (member == nullptr) return std::nullopt;
  LookTextRecord record;
  ReadLookTextPlacement(*member, record);
  return record;
}

void ReadNonClientParts(const Json &value, NonClientListRecord &record) {
  const Json &parts = RequiredMember(value, JsonKey::kParts);
  if (!parts.is_array()) {
    throw Json::type_error::create(302, std::string("type must be array, but is ") + parts.type_name(),
                                   &parts);
  }
  // Parts are appended in array order without clearing the record first. An empty array adds none,
  // and a bad element ends the loop with the earlier parts already stored.
  for (const Json &element : parts) {
    NonClientPartRecord part;
    ReadNonClientPart(element, part);
    record.parts.push_back(part);
  }
}

// Only the name is required here, whereas ReadClientPart also requires its four offsets.
void ReadNonClientPart(const Json &value, NonClientPartRecord &record) {
  record.partName = ToStringT(RequiredMember(value, JsonKey::kName));
  record.offsetLeft = GetOptionalInt(value, JsonKey::kOffsetLeft);
  record.offsetTop = GetOptionalInt(value, JsonKey::kOffsetTop);
  record.offsetRight = GetOptionalInt(value, JsonKey::kOffsetRight);
  record.offsetBottom = GetOptionalInt(value, JsonKey::kOffsetBottom);
  record.width = GetOptionalInt(value, JsonKey::kWidth);
  record.height = GetOptionalInt(value, JsonKey::kHeight);
}

RCPtr<LColorizer> MakeColorizer(const ColorizerRecord &record) {
  // A radial gradient is created as a solid colorizer in its first color, while solid and linear
  // kinds pass through. The record itself keeps the radial kind, so reading and creation differ
  // here on purpose of this line alone.
  const int32_t kind = record.kind == LColorizer::kRadialGradient ? LColorizer::kSolid : record.kind;
  RCPtr<LColorizer> colorizer;
  LColorizer::Create(colorizer, record.color, kind, record.endColor, record.startX, record.startY,
                     record.endX, record.endY);
  return colorizer;
}

}  // namespace ZR
