// The application engine (connected from the start, writing in every connection state) with a
// received dump written through it, and the MIDI note names.
#include <gtest/gtest.h>

#include "Panel/Engine/PresetEditorCommon/MidiNoteNames.h"
#include "Panel/Engine/PresetEditorCommon/PresetSysEx.h"
#include "tests/trx88_engine/AppEngineFixture.h"

namespace trx88_engine_test {
namespace {

using AppEngineTest = EngineFixture;

TEST_F(AppEngineTest, ReportsItselfConnectedWithNoDeviceSelected) {
  EXPECT_EQ(engine->GetDeviceConnectionState(), LRootModuleEngine::kDeviceConnected);
  EXPECT_FALSE(engine->IsSelectedDeviceAvailable());
  EXPECT_TRUE(engine->QueryReady());
  EXPECT_EQ(engine->GetFirstParamID(), 0);
  // The model starts from the controller's factory defaults.
  ExpectProject(Wire::MakeDefaultProject());
  ExpectSettings(Wire::DefaultSettingsValues());
}

TEST_F(AppEngineTest, WritesInEveryConnectionStateAndLooksAtItOnceWhenRefused) {
  SetValue(5, Variant::FromByte(9));
  EXPECT_EQ(ValuesOf(5, 1).GetConstData()[0].value.GetUInt8(), 9);

  // An id the model does not know is refused; the engine then works out its connection again
  // (no device link here: not connected)...
  EXPECT_LT(engine->SetParamValue(ZR::ParamDescriptor(700), Variant::FromByte(1)), 0);
  EXPECT_EQ(engine->GetDeviceConnectionState(), LRootModuleEngine::kDeviceNotConnected);
  // ...and still writes, as a project load or a received dump needs.
  SetValue(5, Variant::FromByte(10));
  SetValue(600, Variant::FromByte(2));
  EXPECT_EQ(ValuesOf(5, 1).GetConstData()[0].value.GetUInt8(), 10);
  EXPECT_EQ(ValuesOf(600, 1).GetConstData()[0].value.GetUInt8(), 2);
}

TEST_F(AppEngineTest, CreatesTheRootModuleAsTheCallerAsks) {
  for (bool offline : {true, false}) {
    const auto root = ZR::RCPtr<ZR::LRootModule>::Downcast(engine->CreateRootModule(offline));
    ASSERT_FALSE(root.IsNull());
    EXPECT_EQ(root->IsOffline(), offline);
  }
}

TEST_F(AppEngineTest, AReceivedDumpReplacesTheProjectWhateverShapesTheModelHeld) {
  // Values of the wrong shapes must not decide how the dump is read.
  SetValue(4, Variant::FromByte(1));
  SetValue(0, Colour(1, 2, 3));
  SetValue(518, Variant(int32_t{7}));
  const Wire::ProjectBytes project = Wire::MakePatternProject(5);
  ASSERT_EQ(ZR::UnpackPresetParamValues(*engine, 0, Wire::BuildProjectDump(3, project)), 0);
  ExpectProject(project);
  // The global settings are never part of a project.
  ExpectSettings(Wire::DefaultSettingsValues());

  // Anything but a dump writes nothing.
  Bytes notADump = Wire::BuildProjectDump(3, Wire::MakeDefaultProject());
  notADump[4] = 0x13;
  EXPECT_EQ(ZR::UnpackPresetParamValues(*engine, 0, notADump), E_INVALIDARG);
  ExpectProject(project);
}

TEST(MidiNoteNamesTest, NameAndOctaveFillTheFormat) {
  const struct {
    uint8_t note;
    const wchar_t *format;
    bool sharps;
    int8_t offset;
    const wchar_t *text;
  } cases[] = {
      {0, L"%s (%d)", true, -2, L"C (-2)"},
      {36, L"%s (%d)", true, -2, L"C (1)"},
      {60, L"%s (%d)", true, -2, L"C (3)"},
      {61, L"%s (%d)", true, -2, L"C# (3)"},
      {61, L"%s (%d)", false, -2, L"C# (3)"},
      {127, L"%s (%d)", true, -2, L"G (8)"},
      {70, L"%s%d", true, 0, L"A#5"},
      {11, L"%s/%d", true, -1, L"B/-1"},
      // The octave is held as a signed byte.
      {127, L"%s (%d)", true, 127, L"G (-119)"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(static_cast<int>(c.note));
    EXPECT_EQ(std::wstring(ZR::MidiNoteToString(c.note, c.format, c.sharps, c.offset).GetData()),
              c.text);
  }
}

}  // namespace
}  // namespace trx88_engine_test
