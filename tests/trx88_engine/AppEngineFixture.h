#pragma once
// Shared pieces of the engine-backed tests: a fixture with an initialised application engine
// installed in the editor's services double, and conversions between the engine's values and
// the controller emulator's project bytes and global-settings values.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Panel/Engine/PresetEditorCommon/PresetEditorAppEngine.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/System/ApplicationServices.h"
#include "ZRFramework/Utilities/Storage/Array.h"
#include "tests/support/PresetEditorServicesDouble.h"
#include "tests/support/trx88_emulator/Trx88Wire.h"

namespace trx88_engine_test {

using Bytes = std::vector<uint8_t>;
using ZR::Array;
using ZR::ParamRange;
using ZR::ParamValue;
using ZR::Variant;
using ZR::VariantType;
namespace Wire = ZR::Trx88Wire;

inline Variant Colour(uint8_t r, uint8_t g, uint8_t b) {
  const Variant elements[] = {Variant::FromByte(r), Variant::FromByte(g), Variant::FromByte(b)};
  Variant colour;
  colour.SetArray(elements, 3);
  return colour;
}

// The bytes of a value of the project's shapes (an unsigned byte, or an array of them); empty
// for anything else.
inline Bytes ShapeBytes(const Variant &value) {
  if (value.GetType() == VariantType::UInt8) return {value.GetUInt8()};
  if (value.GetType() != VariantType::Array) return {};
  Bytes bytes;
  Variant element;
  for (uint32_t i = 0; i < value.GetArrayCount(); ++i) {
    value.GetArrayElement(i, element);
    if (element.GetType() != VariantType::UInt8) return {};
    bytes.push_back(element.GetUInt8());
  }
  return bytes;
}

inline Variant ValueOfBytes(const Bytes &bytes) {
  return bytes.size() == 3 ? Colour(bytes[0], bytes[1], bytes[2]) : Variant::FromByte(bytes[0]);
}

class EngineFixture : public testing::Test {
 protected:
  EngineFixture() : mInstalled(&services) {
    services.mEngine = engine;
    EXPECT_EQ(engine->Initialize(0), 0);
  }
  ~EngineFixture() override {
    services.mEngine.Reset();
    engine.Reset();
    // Change notices the engine posted and nobody drained.
    ZR::GetApplicationNotificationCenter()->DiscardAll();
  }

  Array<ParamValue> ValuesOf(int32_t first, int32_t count) {
    Array<ParamValue> values;
    engine->GetParamValues(ParamRange{first, count}, values, -1);
    return values;
  }
  Array<ParamValue> AllValues() { return ValuesOf(0, 630); }

  void SetValue(int32_t id, const Variant &value) {
    ASSERT_GE(engine->SetParamValue(ZR::ParamDescriptor(id), value), 0) << id;
  }
  // Puts a whole project into the engine.
  void SetProject(const Wire::ProjectBytes &project) {
    for (int id = 0; id < Wire::kProjectValueCount; ++id) {
      SetValue(id, ValueOfBytes(Wire::GetProjectValue(project, id)));
    }
  }
  void SetSettings(const Wire::SettingsValues &settings) {
    for (int i = 0; i < Wire::kSettingsValueCount; ++i) {
      SetValue(Wire::kFirstSettingsId + i, Variant::FromByte(settings[i]));
    }
  }
  // Whether the engine holds exactly the project (in the project's shapes).
  void ExpectProject(const Wire::ProjectBytes &project) {
    const Array<ParamValue> values = ValuesOf(0, Wire::kProjectValueCount);
    for (int id = 0; id < Wire::kProjectValueCount; ++id) {
      ASSERT_EQ(ShapeBytes(values.GetConstData()[id].value), Wire::GetProjectValue(project, id))
          << "id " << id;
    }
  }
  void ExpectSettings(const Wire::SettingsValues &settings) {
    const Array<ParamValue> values = ValuesOf(Wire::kFirstSettingsId, Wire::kSettingsValueCount);
    for (int i = 0; i < Wire::kSettingsValueCount; ++i) {
      ASSERT_EQ(ShapeBytes(values.GetConstData()[i].value), Bytes{settings[i]})
          << "id " << Wire::kFirstSettingsId + i;
    }
  }
  static bool SameValues(const Array<ParamValue> &a, const Array<ParamValue> &b) {
    if (a.GetCount() != b.GetCount()) return false;
    for (int32_t i = 0; i < a.GetCount(); ++i) {
      if (a.GetConstData()[i].id != b.GetConstData()[i].id ||
          !a.GetConstData()[i].value.IsEqual(b.GetConstData()[i].value)) {
        return false;
      }
    }
    return true;
  }

  ZR::Testing::CPresetEditorServicesDouble services;
  ZR::RCPtr<ZR::LPresetEditorAppEngine> engine = ZR::LPresetEditorAppEngine::Create();

 private:
  ZR::CAutoApplicationServices mInstalled;
};

}  // namespace trx88_engine_test
