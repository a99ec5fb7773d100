// Captured System Exclusive messages come from whatever is plugged in: dump recognition,
// unpacking and the inquiry-reply check must never crash or read outside the bytes, and a
// recognised dump must always decode into 592 values of the fixed layout that pack again.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "Panel/Engine/PresetEditorCommon/PresetSysEx.h"
#include "ZRFramework/Utilities/Storage/Array.h"

namespace {

using ZR::Array;
using ZR::ParamValue;

void Check(bool ok, const char *what) {
  if (!ok) {
    std::fprintf(stderr, "sysex_dump: %s\n", what);
    std::abort();
  }
}

volatile uint64_t gSink;

// A dump that decodes, whatever it holds, gives values of the layout's shapes that pack again;
// a dump whose packing is canonical (every byte below 0x80, no header bit for a byte the last
// group lacks) packs back to exactly its own bytes.
void CheckDump(std::span<const uint8_t> message) {
  Array<ParamValue> values;
  const int32_t result = ZR::DecodePresetDump(message, 0, values);
  Check(result == (ZR::IsPresetDumpMessage(message) ? 0 : E_INVALIDARG),
        "decoding disagrees with recognition");
  if (result != 0) {
    Check(values.GetCount() == 0, "a refused message produced values");
    return;
  }
  Check(values.GetCount() == ZR::kPresetValueCount, "a dump decodes to another count");
  for (int32_t i = 0; i < ZR::kPresetValueCount; ++i) {
    ZR::PresetValuePlace place;
    ZR::GetPresetValuePlace(i, place);
    const ZR::Variant &value = values.GetConstData()[i].value;
    Check(values.GetConstData()[i].id == i, "a value has the wrong id");
    Check(place.size == 1 ? value.GetType() == ZR::VariantType::UInt8
                          : value.GetArrayCount() == place.size,
          "a value has the wrong shape");
  }

  ZR::MidiMessage dump;
  Check(ZR::BuildPresetDumpMessage(message[7] & 0x7F, dump) == S_OK, "no dump header");
  dump.SetCount(static_cast<int32_t>(ZR::kPresetDumpMessageSize));
  Check(ZR::PackPresetParamValues(values, dump) == 0, "decoded values do not pack");
  const auto packed = ZR::GetMessageBytes(dump).subspan(ZR::kPresetMessageHeaderSize);
  for (uint8_t b : packed) Check(b < 0x80, "packing made a byte of 0x80 or more");

  const auto received = message.subspan(ZR::kPresetDumpDataOffset, ZR::kPackedPresetPayloadSize);
  const bool canonical =
      std::all_of(received.begin(), received.end(), [](uint8_t b) { return b < 0x80; }) &&
      (received[1000] & 0x60) == 0;
  if (canonical)
    Check(std::equal(packed.begin(), packed.end(), received.begin()),
          "a canonical dump does not pack back to itself");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);

  // The bytes as they were captured.
  ZR::FirmwareVersion version;
  if (ZR::ParseDeviceInquiryReply(bytes, version)) gSink = version.IsUsable();
  CheckDump(bytes);

  // The bytes as the packed part of a dump, so that unpacking runs on every input.
  std::vector<uint8_t> dump(ZR::kPresetDumpSize, 0);
  const uint8_t header[] = {0xF0, 0x47, 0x00, 0x53, 0x14, 0x07, 0x6F, 0x00};
  std::memcpy(dump.data(), header, sizeof header);
  if (size != 0) {
    std::memcpy(dump.data() + ZR::kPresetDumpDataOffset, data,
                std::min(size, ZR::kPackedPresetPayloadSize));
  }
  dump.back() = 0xF7;
  CheckDump(dump);
  return 0;
}
