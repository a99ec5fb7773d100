// Captured MIDI comes from whatever is plugged in: recognising a global-settings dump and
// unpacking it must never read outside the bytes, only the exact frame may pass, and a dump that
// passes must decode into values that pack back to exactly its own bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "Panel/UI/GlobalSettingsBlock.h"
#include "Panel/UI/GlobalSettingsCapture.h"
#include "ZRFramework/Utilities/Storage/Array.h"

namespace {

void Check(bool ok, const char *what) {
  if (!ok) {
    std::fprintf(stderr, "global_settings_capture: %s\n", what);
    std::abort();
  }
}

void CheckCapture(std::span<const uint8_t> message) {
  ZR::GlobalSettingsBlock block;
  block.bytes.fill(0xAA);
  const bool taken = ZR::ParseGlobalSettingsDump(message, block);
  Check(taken == ZR::IsGlobalSettingsDump(message), "parsing disagrees with recognition");
  if (!taken) {
    for (uint8_t byte : block.bytes) Check(byte == 0xAA, "a refused message wrote the block");
    return;
  }
  Check(message.size() == ZR::kGlobalSettingsDumpSize, "a dump of another length passed");

  ZR::MidiMessage again;
  ZR::BuildGlobalSettingsDump(block, again);
  Check(again.GetCount() == static_cast<int32_t>(message.size()), "a dump packs to another length");
  const auto *packed = reinterpret_cast<const uint8_t *>(again.GetConstData());
  for (size_t i = 0; i < message.size(); ++i) {
    Check(packed[i] == message[i], "a dump does not pack back to its own bytes");
  }

  ZR::Array<ZR::ParamValue> writes;
  ZR::GetGlobalSettingsWrites(block, writes);
  Check(writes.GetCount() >= 30 && writes.GetCount() <= 38, "a block writes an odd number of values");
  for (int32_t i = 0; i < writes.GetCount(); ++i) {
    const ZR::ParamValue &write = writes.GetConstData()[i];
    Check(write.id >= 592 && write.id <= 629, "a write outside the global settings");
    Check(write.value.GetType() == ZR::VariantType::UInt8, "a write that is not a byte");
    if (write.id == 597) Check(write.value.GetUInt8() <= 2, "a velocity curve out of range");
    if (write.id >= 622) Check(write.value.GetUInt8() <= 15, "a CV channel out of range");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  // The bytes as they were captured, also through the receiver (which keeps nothing while it
  // is not attached).
  CheckCapture(bytes);
  static const ZR::RCPtr<ZR::LGlobalSettingsCapture> capture =
      ZR::LGlobalSettingsCapture::Create(nullptr);
  Check(!capture->OnMidiDataCaptured(bytes), "a receiver that is not attached took a dump");

  // The bytes as the packed part of a framed dump, their top bits cleared so that unpacking
  // runs on every input.
  std::vector<uint8_t> dump = {0xF0, 0x47, 0x00, 0x53, 0x18, 0x00, 0x40};
  for (size_t i = 0; i < ZR::kPackedGlobalSettingsSize; ++i) {
    dump.push_back(i < size ? static_cast<uint8_t>(data[i] & 0x7F) : 0);
  }
  dump.push_back(0xF7);
  Check(ZR::IsGlobalSettingsDump(dump), "a framed dump of 7-bit bytes was refused");
  CheckCapture(dump);
  return 0;
}
