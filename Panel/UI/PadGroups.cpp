/*
 * Turns a pad-group kind and anchor into an ordered list of pad numbers, finds groups again from
 * the group bytes the engine holds, and moves colours and parameter values in and out of Variants.
 * FindGroupAnchor checks a position, the shape functions do not, so a caller that needs the whole
 * shape on the grid asks it first. Nothing is cached here: each search reads all 64 group bytes
 * anew. A number from FindFreePadGroupNumber is therefore not reserved, and a second call returns
 * the same one until a byte carrying it is written.
 */
#include "Panel/UI/PadGroups.h"

#include "Panel/Engine/PresetEditorCommon/PresetEditorServices.h"

namespace ZR {

namespace {

// Fills the list with anchor + each offset, in 8-bit arithmetic as pad numbers are.
ZRRESULT FillPadShape(unsigned char anchor, const uint8_t *offsets, int32_t count, PadList &list) {
  list.RemoveAll();
  for (int32_t i = 0; i < count; ++i) {
    list.AddItem(static_cast<unsigned char>(anchor + offsets[i]));
  }
  return S_OK;
}

// The group byte of a pad; 0 when it cannot be read.
uint8_t ReadPadGroupByte(LPresetEditorAppEngine &engine, int32_t pad) {
  Variant value;
  engine.GetParamValue(ParamDescriptor(PadParamId(pad, kPadParamGroupByte)), value);
  return value.GetUInt8();
}

}  // namespace

// Anchor 8 gives 8, 17, 9, 18, 10, 11, 20 and so on up to 15.
ZRRESULT MakeChromaticGroupPadList(unsigned char anchor, PadList &list) {
  // White keys on the anchor's row, black keys on the row above, in note order.
  static constexpr uint8_t kOffsets[] = {0, 9, 1, 10, 2, 3, 12, 4, 13, 5, 14, 6, 7};
  return FillPadShape(anchor, kOffsets, 13, list);
}

ZRRESULT MakeScaledGroupPadList(unsigned char anchor, PadList &list) {
  static constexpr uint8_t kOffsets[] = {0, 1, 2, 3, 4, 5, 6, 7};
  return FillPadShape(anchor, kOffsets, 8, list);
}

ZRRESULT MakeDrumGroupPadList(unsigned char anchor, PadList &list) {
  static constexpr uint8_t kOffsets[] = {0, 1, 2, 3, 8, 9, 10, 11, 16, 17, 18, 19, 24, 25, 26, 27};
  return FillPadShape(anchor, kOffsets, 16, list);
}

ZRRESULT MakeGroupPadList(PadPresetType kind, unsigned char anchor, PadList &list) {
  switch (kind) {
    case kPadPresetChromaticKeyboard: return MakeChromaticGroupPadList(anchor, list);
    case kPadPresetScaledKeyboard: return MakeScaledGroupPadList(anchor, list);
    case kPadPresetDrum: return MakeDrumGroupPadList(anchor, list);
    default: break;
  }
  list.RemoveAll();
  return S_OK;
}

bool FindGroupAnchor(PadPresetType kind, int32_t pad, unsigned char &anchor) {
  // Must precede the casts below, which would fold an out-of-range pad into a plausible anchor.
  if (pad < 0 || pad >= kPadCount) return false;
  const int32_t row = pad / kPadsPerRow;
  const int32_t column = pad % kPadsPerRow;
  switch (kind) {
    case kPadPresetChromaticKeyboard:
      if (row == kPadsPerRow - 1) return false;
      // Any column snaps to the row's start: pad 19 is in row 2, so the anchor is 16.
      anchor = static_cast<unsigned char>(row * kPadsPerRow);
      return true;
    case kPadPresetScaledKeyboard:
      anchor = static_cast<unsigned char>(row * kPadsPerRow);
      return true;
    case kPadPresetDrum:
      // A block starting at 4 ends at 7, the last row or column: pad 36 (row 4, column 4) reaches
      // 36 + 27 = 63.
      if (row > 4 || column > 4) return false;
      anchor = static_cast<unsigned char>(pad);
      return true;
    default:
      return false;
  }
}

ZRRESULT FindPadsWithGroupByte(uint8_t groupByte, PadList &list) {
  list.RemoveAll();
  const RCPtr<LPresetEditorAppEngine> engine = GetAppEngine();
  for (int32_t pad = 0; pad < kPadCount; ++pad) {
    // Without an engine every pad counts as 0, so a search for byte 0 lists all 64 pads and any
    // other byte none.
    const uint8_t found = engine.IsNull() ? 0 : ReadPadGroupByte(*engine, pad);
    if (found == groupByte) list.AddItem(static_cast<unsigned char>(pad));
  }
  return S_OK;
}

bool FindGroupAnchorOfByte(uint8_t groupByte, unsigned char &anchor) {
  const PadPresetType kind = GroupKindOf(groupByte);
  // Leaves before the search, since byte 0 is what pads outside a group carry.
  if (kind == kPadPresetNone) return false;
  PadList carriers;
  FindPadsWithGroupByte(groupByte, carriers);
  for (int32_t i = 0; i < carriers.GetCount(); ++i) {
    const unsigned char pad = carriers.GetConstData()[i];
    if (IsGroupAnchor(kind, pad)) {
      anchor = pad;
      return true;
    }
  }
  return false;
}

ZRRESULT FindFreePadGroupNumber(uint8_t &number) {
  const RCPtr<LPresetEditorAppEngine> engine = GetAppEngine();
  // One entry for each masked value, 0 to 31, so the index below cannot overrun; 31 may be marked
  // but is never handed out.
  bool used[kGroupNumberMask + 1] = {};
  for (int32_t pad = 0; pad < kPadCount; ++pad) {
    const uint8_t groupByte = engine.IsNull() ? 0 : ReadPadGroupByte(*engine, pad);
    // The kind bits are masked off, so groups of different kinds never share a number. One pad
    // with byte 0 is enough to take number 0, making 1 the usual first result.
    used[groupByte & kGroupNumberMask] = true;
  }
  for (uint8_t candidate = 0; candidate < kGroupNumberCount; ++candidate) {
    if (!used[candidate]) {
      number = candidate;
      return S_OK;
    }
  }
  return E_FAIL;
}

uint32_t VariantToColor(const Variant &color) {
  // Every component is a byte: a wider value from a file or the controller must not spill into
  // its neighbours.
  Variant red;
  Variant green;
  Variant blue;
  color.GetArrayElement(0, red);
  color.GetArrayElement(1, green);
  color.GetArrayElement(2, blue);
  // Red 255, green 128, blue 0 gives 0xFFFF8000.
  return 0xFF000000u | uint32_t{red.GetUInt8()} << 16 | uint32_t{green.GetUInt8()} << 8 |
         uint32_t{blue.GetUInt8()};
}

void ColorToVariant(uint32_t color, Variant &out) {
  const Variant elements[] = {Variant::FromByte(static_cast<uint8_t>(color >> 16)),
                              Variant::FromByte(static_cast<uint8_t>(color >> 8)),
                              Variant::FromByte(static_cast<uint8_t>(color))};
  out.SetArray(elements, 3);
}

ZRRESULT SetParamForPads(uint32_t offset, const Variant &value, const PadList &list) {
  // Offset 8 would already be the next pad's base note.
  if (offset >= static_cast<uint32_t>(kParamsPerPad)) return E_INVALIDARG;
  const RCPtr<LPresetEditorAppEngine> engine = GetAppEngine();
  if (engine.IsNull()) return S_OK;
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    const int32_t pad = list.GetConstData()[i];
    // A shape anchored where it does not fit reaches past the grid, into the faders' and the
    // global settings' ids.
    if (pad >= kPadCount) continue;
    engine->SetParamValue(ParamDescriptor(PadParamId(pad, offset)), value);
  }
  return S_OK;
}

}  // namespace ZR
