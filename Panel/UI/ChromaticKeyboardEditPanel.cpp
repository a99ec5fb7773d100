#include "Panel/UI/ChromaticKeyboardEditPanel.h"

#include "Panel/Engine/PresetEditorCommon/PresetEditorServices.h"
#include "Panel/UI/PadGroups.h"

namespace ZR {

ZRRESULT ApplyPadNotes(const PadNotePairs &pairs) {
  const RCPtr<LPresetEditorAppEngine> engine = GetAppEngine();
  if (engine.IsNull()) return S_OK;
  constexpr unsigned char kHighestNote = 127;
  for (int32_t i = 0; i < pairs.GetCount(); ++i) {
    const Pair<unsigned int, unsigned char> &pair = pairs.GetConstData()[i];
    if (pair.first >= static_cast<unsigned int>(kPadCount)) continue;
    const int32_t pad = static_cast<int32_t>(pair.first);
    const unsigned char note = pair.second > kHighestNote ? kHighestNote : pair.second;
    engine->SetParamValue(ParamDescriptor(PadParamId(pad, kPadParamBaseNote)),
                          Variant::FromByte(static_cast<uint8_t>(note % 12)));
    engine->SetParamValue(ParamDescriptor(PadParamId(pad, kPadParamOctave)),
                          Variant::FromByte(static_cast<uint8_t>(note / 12)));
  }
  return S_OK;
}

LChromaticKeyboardEditPanel::LChromaticKeyboardEditPanel(const RCPtr<LControl> &parent,
                                                         const String &name)
    : LPanel(parent, name) {}

LChromaticKeyboardEditPanel::~LChromaticKeyboardEditPanel() = default;

ZRRESULT LChromaticKeyboardEditPanel::SetGroup(uint32_t) { return E_FAIL; }

}  // namespace ZR
