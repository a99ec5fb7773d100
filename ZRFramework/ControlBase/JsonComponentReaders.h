#pragma once
// The JSON form of single skin components as the component files of a skin folder hold them
// (a visual part, a look, a non-client list), read into plain records, and the readers of the
// enumerations and the look text that the application descriptor's reader shares.
#include <cstdint>
#include <optional>
#include <vector>

#include "ZRFramework/ControlBase/Colorizer.h"
#include "ZRFramework/ControlBase/JsonSupport.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Utilities/Graphics/ColorRGBA.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

struct ColorizerRecord {
  StringT<wchar_t, char> name;  // empty for a colorizer written inline
  int32_t kind = LColorizer::kSolid;
  ColorRGBA color;
  ColorRGBA endColor;
  float startX = 0.0f;
  float startY = 0.0f;
  float endX = 0.0f;
  float endY = 0.0f;
};

struct ImageReference {
  StringT<wchar_t, char> file;
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
};

struct PartRecord {
  StringT<wchar_t, char> name;
  int32_t width = 0;
  int32_t height = 0;
  int32_t resize = 0;
  std::optional<ImageReference> image;
  std::optional<ColorizerRecord> colorizer;
  std::optional<float> alphaModulation;
  std::optional<ImageReference> mask;
};

struct ClientPartRecord {
  StringT<wchar_t, char> partName;
  int32_t offsetLeft = 0;
  int32_t offsetTop = 0;
  int32_t offsetRight = 0;
  int32_t offsetBottom = 0;
};

struct LookTextRecord {
  float xAlignment = 0.0f;
  float xRelOffset[2] = {0.0f, 0.0f};
  int32_t xAbsOffset[2] = {0, 0};
  float yAlignment = 0.0f;
  float yRelOffset[2] = {0.0f, 0.0f};
  int32_t yAbsOffset[2] = {0, 0};
  StringT<wchar_t, char> partName;
};

struct LookRecord {
  StringT<wchar_t, char> name;
  ClientPartRecord clientPart;
  std::optional<StringT<wchar_t, char>> nonClientListName;
  std::optional<LookTextRecord> text;
};

struct NonClientPartRecord {
  StringT<wchar_t, char> partName;
  std::optional<int32_t> offsetLeft;
  std::optional<int32_t> offsetTop;
  std::optional<int32_t> offsetRight;
  std::optional<int32_t> offsetBottom;
  std::optional<int32_t> width;
  std::optional<int32_t> height;
};

struct NonClientListRecord {
  StringT<wchar_t, char> name;
  std::vector<NonClientPartRecord> parts;
};

// "solid", "linearGradient", "radialGradient"; else type error 1000 "unexpected color type: "
// and the text.
int32_t ReadColorizerKind(const Json &value);
// "stretch", "tile", "center"; else type error 1000 "unexpected resize type: " and the text.
int32_t ReadResizeKind(const Json &value);

// The colorizer without its name: "type", "color", and for gradients the end colour and points.
void ReadColorizer(const Json &value, ColorizerRecord &record);
// A part file's root: size, resize, image, inline colorizer, alpha modulation, mask.
void ReadPart(const Json &value, PartRecord &record);
// A look file's root: client part, non-client list name, text.
void ReadLook(const Json &value, LookRecord &record);
void ReadClientPart(const Json &value, ClientPartRecord &record);
// Every key is required; an offset pair must be an array of at least two numbers.
void ReadLookTextPlacement(const Json &value, LookTextRecord &record);
std::optional<LookTextRecord> GetOptionalLookText(const Json &value, const char *key);
// A non-client list file's root: its "parts" array.
void ReadNonClientParts(const Json &value, NonClientListRecord &record);
void ReadNonClientPart(const Json &value, NonClientPartRecord &record);

// The registered anonymous colorizer of the record; a radial gradient, which the model cannot
// paint, becomes the solid colorizer of its colour.
RCPtr<LColorizer> MakeColorizer(const ColorizerRecord &record);

}  // namespace ZR
