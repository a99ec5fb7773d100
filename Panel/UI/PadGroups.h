#pragma once
// Pads, pad groups and the colour parameters as the editing panels see them.
//
// Pad p (0 to 63, row p / 8 from the bottom, column p % 8 from the left) owns the parameter ids
// 8p to 8p + 7, addressed by the offsets below. A pad group lives only in the group byte of its
// anchor pad (its bottom-left pad): bits 0 to 4 hold the group number, bits 5 and 6 the kind
// (PadPresetType); every other pad of the group keeps byte 0. The pads of a group follow from the
// anchor and the kind's fixed shape.
//
// A group byte read from a file or from the controller may sit on an anchor where its shape does
// not fit the grid; the shape functions then give pads of the next row or numbers above 63,
// whose ids belong to the faders and the global settings. SetParamForPads therefore never
// writes a pad above 63.
//
// Every read and write goes to the application's one engine (GetAppEngine); without one, reads
// give empty values (read as 0) and writes do nothing. User-interface thread only.
#include <cstdint>

#include "ZRFramework/ObjectBase/Variant.h"
#include "ZRFramework/Utilities/Storage/Array.h"

namespace ZR {

// A shape or a search result: pad numbers in an order that matters.
using PadList = Array<unsigned char>;

inline constexpr int32_t kPadCount = 64;
inline constexpr int32_t kPadsPerRow = 8;
inline constexpr int32_t kParamsPerPad = 8;

// The parameters of a pad by offset.
inline constexpr uint32_t kPadParamBaseNote = 0;
inline constexpr uint32_t kPadParamPolyMode = 1;
inline constexpr uint32_t kPadParamMidiChannel = 2;
inline constexpr uint32_t kPadParamOctave = 3;
inline constexpr uint32_t kPadParamOffColor = 4;
inline constexpr uint32_t kPadParamOnColor = 5;
inline constexpr uint32_t kPadParamRouting = 6;
inline constexpr uint32_t kPadParamGroupByte = 7;

// The routing bits of a pad.
inline constexpr uint8_t kPadRouteUsb = 0x1;
inline constexpr uint8_t kPadRouteMidi = 0x2;
inline constexpr uint8_t kPadRouteCv = 0x4;

// The kinds of pad groups: the kind bits of the group byte, and the drag payload of the
// group droppers.
enum PadPresetType : uint8_t {
  kPadPresetNone = 0,
  kPadPresetChromaticKeyboard = 1,
  kPadPresetScaledKeyboard = 2,
  kPadPresetDrum = 3,
};

inline constexpr uint8_t kGroupNumberMask = 0x1F;
inline constexpr uint8_t kGroupKindShift = 5;
// Numbers handed out by FindFreePadGroupNumber: 0 to 30.
inline constexpr uint8_t kGroupNumberCount = 31;

// The kind bits of a group byte.
inline PadPresetType GroupKindOf(uint8_t groupByte) {
  return static_cast<PadPresetType>((groupByte >> kGroupKindShift) & 3);
}
// The group byte of a group of the kind and number.
inline uint8_t MakeGroupByte(PadPresetType kind, uint8_t number) {
  return static_cast<uint8_t>((kind & 3) << kGroupKindShift | (number & kGroupNumberMask));
}
// The parameter id of a pad's parameter.
inline int32_t PadParamId(int32_t pad, uint32_t offset) {
  return kParamsPerPad * pad + static_cast<int32_t>(offset);
}

// The 13 pads of a chromatic keyboard in note order C to C: the anchor's row holds the white
// keys, columns 1, 2, 4, 5 and 6 of the row above the black ones. 0.
ZRRESULT MakeChromaticGroupPadList(unsigned char anchor, PadList &list);
// The 8 pads of one row from the anchor on. 0.
ZRRESULT MakeScaledGroupPadList(unsigned char anchor, PadList &list);
// The 16 pads of a 4 x 4 block, row by row upward from the anchor, left to right. 0.
ZRRESULT MakeDrumGroupPadList(unsigned char anchor, PadList &list);
// The pads of a group of the kind anchored at the pad, by the kind's shape above; an empty
// list for a kind that is none. 0.
ZRRESULT MakeGroupPadList(PadPresetType kind, unsigned char anchor, PadList &list);
// The anchor of a group of the kind placed at the pad under the pointer: the row's first pad
// for the keyboards, the pad itself for a drum group; false where the shape would leave the
// grid (a chromatic keyboard on the top row, a drum group above row 4 or right of column 4) or
// for a pad or kind that is none.
bool FindGroupAnchor(PadPresetType kind, int32_t pad, unsigned char &anchor);
// Whether a group of the kind may be anchored at the pad: its shape lies inside the grid. A
// group byte found on any other pad would name pads of the next rows or past the grid.
inline bool IsGroupAnchor(PadPresetType kind, int32_t pad) {
  unsigned char anchor = 0;
  return FindGroupAnchor(kind, pad, anchor) && anchor == pad;
}

// Every pad, ascending, whose group byte equals the byte. 0.
ZRRESULT FindPadsWithGroupByte(uint8_t groupByte, PadList &list);
// The anchor of the group a group byte stands for: the first pad, ascending, that carries the
// byte and where the byte's kind fits the grid. The editor writes a byte on one pad only, but a
// project from a file or the controller may carry it on several: it is still one group, whose
// button and removal command the byte names. False for a byte whose kind is none, or that no
// pad carries where it fits.
bool FindGroupAnchorOfByte(uint8_t groupByte, unsigned char &anchor);
// The lowest group number from 0 to 30 that no pad's group byte carries in its low five bits
// (pads outside a group carry 0): 0 with the number written, or E_FAIL with number untouched.
ZRRESULT FindFreePadGroupNumber(uint8_t &number);

// The colour number 0xFFRRGGBB of a colour parameter (three unsigned bytes red, green, blue;
// each component read as a byte, a missing one as 0).
uint32_t VariantToColor(const Variant &color);
// The colour parameter of a colour number: three unsigned bytes from bits 16 to 23, 8 to 15 and
// 0 to 7; the alpha byte is dropped.
void ColorToVariant(uint32_t color, Variant &out);

// Writes value to parameter 8p + offset of each pad p of the list, in list order; pads above 63
// are skipped. The engine's results are not inspected. 0; E_INVALIDARG for an offset above 7,
// which writes nothing.
ZRRESULT SetParamForPads(uint32_t offset, const Variant &value, const PadList &list);

}  // namespace ZR
