// Pad groups on the application engine: the three shapes and where they may be anchored, the
// searches over the group bytes, the colour parameters (components read as bytes) and
// group-wide writes, which never reach past pad 63.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "Panel/Engine/PresetEditorCommon/PresetEditorAppEngine.h"
#include "Panel/UI/PadGroups.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/System/ApplicationServices.h"
#include "tests/support/PresetEditorServicesDouble.h"

namespace ZR::Testing {

namespace {

// The engine, recording the ids written through it in order.
class LRecordingPadEngine : public LPresetEditorAppEngine {
 public:
  static RCPtr<LRecordingPadEngine> Make() {
    return RCPtr<LRecordingPadEngine>(new LRecordingPadEngine());
  }
  int32_t SetParamValue(const ParamDescriptor &descriptor, const Variant &value) override {
    mWrittenIds.push_back(descriptor.id);
    return LPresetEditorAppEngine::SetParamValue(descriptor, value);
  }
  std::vector<int32_t> mWrittenIds;
};

std::vector<int> PadsOf(const PadList &list) {
  std::vector<int> pads;
  for (int32_t i = 0; i < list.GetCount(); ++i) pads.push_back(list.GetConstData()[i]);
  return pads;
}

Variant ColourOf(const std::vector<Variant> &elements) {
  Variant colour;
  colour.SetArray(elements.data(), static_cast<uint32_t>(elements.size()));
  return colour;
}

class PadGroupsTest : public testing::Test {
 protected:
  PadGroupsTest() : mInstalled(&mServices) {
    mServices.mEngine = mEngine;
    EXPECT_EQ(mEngine->Initialize(0), 0);
  }
  ~PadGroupsTest() override {
    mServices.mEngine.Reset();
    mEngine.Reset();
    GetApplicationNotificationCenter()->DiscardAll();
  }

  void SetGroupByte(int pad, uint8_t groupByte) {
    mEngine->SetParamValue(ParamDescriptor(PadParamId(pad, kPadParamGroupByte)),
                           Variant::FromByte(groupByte));
  }
  Variant ValueOf(int32_t id) {
    Variant value;
    mEngine->GetParamValue(ParamDescriptor(id), value);
    return value;
  }
  uint8_t FreeNumber() {
    uint8_t number = 0xEE;
    EXPECT_EQ(FindFreePadGroupNumber(number), S_OK);
    return number;
  }

  CPresetEditorServicesDouble mServices;
  RCPtr<LRecordingPadEngine> mEngine = LRecordingPadEngine::Make();

 private:
  CAutoApplicationServices mInstalled;
};

TEST(PadGroupShapes, ListThePadsOfEachKindInTheirOrderReplacingWhatTheListHeld) {
  const struct {
    ZRRESULT (*make)(unsigned char, PadList &);
    unsigned char anchor;
    std::vector<int> pads;
  } cases[] = {
      // Note order C, C#, D ... C: the black keys on the row above.
      {MakeChromaticGroupPadList, 8, {8, 17, 9, 18, 10, 11, 20, 12, 21, 13, 22, 14, 15}},
      {MakeChromaticGroupPadList, 48, {48, 57, 49, 58, 50, 51, 60, 52, 61, 53, 62, 54, 55}},
      {MakeScaledGroupPadList, 56, {56, 57, 58, 59, 60, 61, 62, 63}},
      {MakeDrumGroupPadList, 36, {36, 37, 38, 39, 44, 45, 46, 47, 52, 53, 54, 55, 60, 61, 62, 63}},
      {MakeDrumGroupPadList, 0, {0, 1, 2, 3, 8, 9, 10, 11, 16, 17, 18, 19, 24, 25, 26, 27}},
  };
  for (const auto &c : cases) {
    PadList list;
    list.AddItem(99);
    list.AddItem(98);
    EXPECT_EQ(c.make(c.anchor, list), S_OK);
    EXPECT_EQ(PadsOf(list), c.pads) << int{c.anchor};
  }
}

TEST(PadGroupShapes, EveryAnchorThePlacementRuleGivesKeepsTheShapeInsideTheGridAndItsRows) {
  const struct {
    PadPresetType kind;
    ZRRESULT (*make)(unsigned char, PadList &);
    int rows;     // rows the shape spans from the anchor's
    int columns;  // columns from the anchor's
  } kinds[] = {
      {kPadPresetChromaticKeyboard, MakeChromaticGroupPadList, 2, 8},
      {kPadPresetScaledKeyboard, MakeScaledGroupPadList, 1, 8},
      {kPadPresetDrum, MakeDrumGroupPadList, 4, 4},
  };
  for (const auto &k : kinds) {
    int placed = 0;
    for (int pad = 0; pad < kPadCount; ++pad) {
      unsigned char anchor = 0;
      if (!FindGroupAnchor(k.kind, pad, anchor)) continue;
      ++placed;
      PadList list;
      k.make(anchor, list);
      const std::vector<int> pads = PadsOf(list);
      EXPECT_EQ(pads.front(), anchor);
      EXPECT_EQ(std::set<int>(pads.begin(), pads.end()).size(), pads.size());
      for (int p : pads) {
        EXPECT_LT(p, kPadCount) << "kind " << k.kind << " pad " << pad;
        EXPECT_GE(p / 8, anchor / 8);
        EXPECT_LT(p / 8, anchor / 8 + k.rows) << "kind " << k.kind << " pad " << pad;
        EXPECT_GE(p % 8, anchor % 8);
        EXPECT_LT(p % 8, anchor % 8 + k.columns) << "kind " << k.kind << " pad " << pad;
      }
    }
    // Keyboards anywhere but a chromatic one on the top row; drum groups on a 5 x 5 corner.
    const int expected = k.kind == kPadPresetChromaticKeyboard ? 56
                         : k.kind == kPadPresetDrum            ? 25
                                                               : 64;
    EXPECT_EQ(placed, expected) << "kind " << k.kind;
  }

  const struct {
    PadPresetType kind;
    int pad;
    bool placed;
    unsigned char anchor;
  } cases[] = {
      {kPadPresetChromaticKeyboard, 13, true, 8},
      {kPadPresetChromaticKeyboard, 56, false, 0},
      {kPadPresetScaledKeyboard, 63, true, 56},
      {kPadPresetDrum, 36, true, 36},
      {kPadPresetDrum, 37, false, 0},
      {kPadPresetDrum, 44, false, 0},
      {kPadPresetNone, 0, false, 0},
      {kPadPresetDrum, 64, false, 0},
      {kPadPresetScaledKeyboard, -1, false, 0},
  };
  for (const auto &c : cases) {
    unsigned char anchor = 0xEE;
    EXPECT_EQ(FindGroupAnchor(c.kind, c.pad, anchor), c.placed) << c.kind << " at " << c.pad;
    EXPECT_EQ(anchor, c.placed ? c.anchor : 0xEE) << c.kind << " at " << c.pad;
  }
}

TEST_F(PadGroupsTest, FindsTheLowestGroupNumberNoPadCarries) {
  // Pads outside a group carry 0, so numbers are handed out from 1.
  EXPECT_EQ(FreeNumber(), 1);
  SetGroupByte(0, MakeGroupByte(kPadPresetDrum, 1));
  SetGroupByte(40, MakeGroupByte(kPadPresetScaledKeyboard, 2));
  EXPECT_EQ(FreeNumber(), 3);
  SetGroupByte(0, 0);
  EXPECT_EQ(FreeNumber(), 1);

  // Numbers are shared by the kinds; when all 31 are in use the number stays untouched.
  for (int pad = 1; pad < 31; ++pad) {
    SetGroupByte(pad,
                 MakeGroupByte(static_cast<PadPresetType>(1 + pad % 3), static_cast<uint8_t>(pad)));
  }
  uint8_t number = 0xEE;
  EXPECT_EQ(FindFreePadGroupNumber(number), E_FAIL);
  EXPECT_EQ(number, 0xEE);
  // A byte carrying number 31 frees 17 and blocks nothing: 31 is never handed out.
  SetGroupByte(17, 0x7F);
  EXPECT_EQ(FreeNumber(), 17);
}

TEST_F(PadGroupsTest, FindsEveryPadWhoseWholeGroupByteMatches) {
  SetGroupByte(8, MakeGroupByte(kPadPresetChromaticKeyboard, 1));
  // A byte found on two pads is two groups, each found.
  SetGroupByte(36, MakeGroupByte(kPadPresetDrum, 2));
  SetGroupByte(4, MakeGroupByte(kPadPresetDrum, 2));
  // Same number, another kind: a different byte.
  SetGroupByte(56, MakeGroupByte(kPadPresetScaledKeyboard, 2));

  PadList list;
  list.AddItem(77);
  EXPECT_EQ(FindPadsWithGroupByte(0x62, list), S_OK);
  EXPECT_EQ(PadsOf(list), (std::vector<int>{4, 36}));
  FindPadsWithGroupByte(0x21, list);
  EXPECT_EQ(PadsOf(list), std::vector<int>{8});

  // Byte 0: every pad that anchors no group.
  FindPadsWithGroupByte(0, list);
  std::vector<int> expected;
  for (int pad = 0; pad < kPadCount; ++pad) {
    if (pad != 4 && pad != 8 && pad != 36 && pad != 56) expected.push_back(pad);
  }
  EXPECT_EQ(PadsOf(list), expected);
}

TEST(PadColours, ConvertBetweenTheColourParameterAndTheColourNumber) {
  const struct {
    uint32_t number;
    uint8_t red, green, blue;
  } cases[] = {
      {0xFF008000, 0, 128, 0},
      {0xFF800080, 128, 0, 128},
      {0x000000FF, 0, 0, 255},  // the missing alpha is dropped, and comes back as FF
      {0x12ABCDEF, 0xAB, 0xCD, 0xEF},
  };
  for (const auto &c : cases) {
    Variant colour;
    ColorToVariant(c.number, colour);
    ASSERT_EQ(colour.GetArrayCount(), 3u);
    const uint8_t expected[] = {c.red, c.green, c.blue};
    for (uint32_t i = 0; i < 3; ++i) {
      Variant element;
      colour.GetArrayElement(i, element);
      EXPECT_EQ(element.GetType(), VariantType::UInt8);
      EXPECT_EQ(element.GetUInt8(), expected[i]) << std::hex << c.number << " element " << i;
    }
    EXPECT_EQ(VariantToColor(colour), 0xFF000000u | (c.number & 0xFFFFFF)) << std::hex << c.number;
  }
}

TEST(PadColours, ReadEveryComponentAsAByteWhateverAFileOrTheControllerStored) {
  const struct {
    const char *what;
    Variant colour;
    uint32_t number;
  } cases[] = {
      // A wider blue must not spill into green and red.
      {"wide blue",
       ColourOf({Variant::FromByte(1), Variant::FromByte(2), Variant(uint32_t{0x1FF})}),
       0xFF0102FF},
      {"wide red", ColourOf({Variant(uint32_t{0x180}), Variant::FromByte(0), Variant::FromByte(0)}),
       0xFF800000},
      {"two components", ColourOf({Variant::FromByte(0x10), Variant::FromByte(0x20)}), 0xFF102000},
      {"no array", Variant::FromByte(0x55), 0xFF000000},
      {"empty", Variant(), 0xFF000000},
  };
  for (const auto &c : cases) EXPECT_EQ(VariantToColor(c.colour), c.number) << c.what;
}

TEST_F(PadGroupsTest, WritesOneValueToEachPadOfTheListInListOrder) {
  PadList list;
  MakeChromaticGroupPadList(8, list);
  mEngine->mWrittenIds.clear();
  EXPECT_EQ(SetParamForPads(kPadParamRouting, Variant::FromByte(kPadRouteMidi), list), S_OK);
  std::vector<int32_t> expected;
  for (int pad : PadsOf(list)) expected.push_back(8 * pad + 6);
  EXPECT_EQ(mEngine->mWrittenIds, expected);
  for (int pad : PadsOf(list)) EXPECT_EQ(ValueOf(8 * pad + 6).GetUInt8(), kPadRouteMidi) << pad;
  // The pads beside the group keep theirs.
  EXPECT_EQ(ValueOf(8 * 16 + 6).GetUInt8(), 7);

  mEngine->mWrittenIds.clear();
  EXPECT_EQ(SetParamForPads(kPadParamRouting, Variant::FromByte(0), PadList()), S_OK);
  EXPECT_TRUE(mEngine->mWrittenIds.empty());
}

TEST_F(PadGroupsTest, AGroupAnchoredWhereItDoesNotFitNeverWritesPastPad63) {
  // A chromatic keyboard on the top row (as a file or the controller may carry it) and a drum
  // group anchored at pad 61 reach ids that belong to the faders and the global settings.
  const Variant before512 = ValueOf(512);
  const Variant before600 = ValueOf(600);
  const struct {
    ZRRESULT (*make)(unsigned char, PadList &);
    unsigned char anchor;
    uint32_t offset;
  } cases[] = {
      {MakeChromaticGroupPadList, 56, kPadParamOffColor},
      {MakeDrumGroupPadList, 61, kPadParamGroupByte},
      {MakeDrumGroupPadList, 45, kPadParamBaseNote},
  };
  for (const auto &c : cases) {
    PadList list;
    c.make(c.anchor, list);
    Variant value;
    ColorToVariant(0xFF123456, value);
    if (c.offset != kPadParamOffColor) value = Variant::FromByte(9);
    mEngine->mWrittenIds.clear();
    EXPECT_EQ(SetParamForPads(c.offset, value, list), S_OK);
    ASSERT_FALSE(mEngine->mWrittenIds.empty());
    std::vector<int32_t> expected;
    for (int pad : PadsOf(list)) {
      if (pad < kPadCount) expected.push_back(8 * pad + static_cast<int32_t>(c.offset));
    }
    EXPECT_EQ(mEngine->mWrittenIds, expected) << int{c.anchor};
  }
  EXPECT_TRUE(ValueOf(512).IsEqual(before512));
  EXPECT_TRUE(ValueOf(600).IsEqual(before600));
}

TEST_F(PadGroupsTest, RefusesAnOffsetOutsideThePadsParameters) {
  PadList list;
  MakeScaledGroupPadList(56, list);
  mEngine->mWrittenIds.clear();
  // Offset 8 of pad 63 would be the first fader's first id.
  EXPECT_EQ(SetParamForPads(8, Variant::FromByte(1), list), E_INVALIDARG);
  EXPECT_TRUE(mEngine->mWrittenIds.empty());
}

}  // namespace

}  // namespace ZR::Testing
