// Project files from untrusted bytes (they are exchanged between people): the reader must never
// crash or read outside the bytes, must hand out either every wanted record of a sound file or
// nothing at all, and whatever it accepts must survive writing and reading again unchanged.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "Panel/UI/DriverCommon/PresetFileFormat.h"
#include "ZRFramework/ObjectBase/VariantEx.h"
#include "ZRFramework/Utilities/Storage/Array.h"

namespace {

using ZR::Array;
using ZR::ParamRange;
using ZR::ParamValue;

void Check(bool ok, const char *what) {
  if (!ok) {
    std::fprintf(stderr, "project_file: %s\n", what);
    std::abort();
  }
}

volatile uint64_t gSink;

// Every record, whatever its id, so that the whole file is checked and kept.
Array<ParamRange> AllIds() {
  Array<ParamRange> ranges;
  ranges.AddItem(ParamRange{INT32_MIN, INT32_MAX});
  ranges.AddItem(ParamRange{-1, 1});
  ranges.AddItem(ParamRange{0, INT32_MAX});
  ranges.AddItem(ParamRange{INT32_MAX, 1});
  return ranges;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const ZR::PresetFileDeviceIds device = ZR::GetPresetFileDeviceIds(0);

  Array<ParamValue> accepted;
  const int32_t result = ZR::ReadPresetFile(bytes, device, AllIds(), accepted);
  Check(result >= -4 && result <= 0, "an unknown load result");
  if (result != 0) {
    Check(accepted.GetCount() == 0, "a refused file handed out values");
    return 0;
  }

  // What a sound file yields can be looked at to its bottom...
  for (int32_t i = 0; i < accepted.GetCount(); ++i) {
    const ZR::VariantEx value(accepted.GetConstData()[i].value);
    gSink = static_cast<uint64_t>(value.ToString(0).GetLength()) + value.GetArrayCount();
  }
  // ...and is written back as records that read back to the same values (not the same bytes:
  // the reader also takes the older type numbering and bytes left over after a value)...
  std::vector<uint8_t> written;
  Check(ZR::WritePresetFile(accepted, device, written), "accepted values cannot be written");
  Array<ParamValue> again;
  Check(ZR::ReadPresetFile(written, device, AllIds(), again) == 0, "a written file is refused");
  Check(again.GetCount() == accepted.GetCount(), "a written file reads back another count");
  for (int32_t i = 0; i < again.GetCount(); ++i) {
    const ParamValue &a = accepted.GetConstData()[i];
    const ParamValue &b = again.GetConstData()[i];
    Check(a.id == b.id, "a written file reads back other ids");
    uint32_t sizeA = 0, sizeB = 0;
    const void *bytesA = a.value.GetConstData(sizeA);
    const void *bytesB = b.value.GetConstData(sizeB);
    Check(a.value.GetType() == b.value.GetType() && sizeA == sizeB &&
              (sizeA == 0 || std::memcmp(bytesA, bytesB, sizeA) == 0),
          "a written file reads back other values");
  }

  // A narrower choice of ids takes a subset of the same file.
  Array<ParamRange> project;
  project.AddItem(ParamRange{0, 592});
  Array<ParamValue> some;
  Check(ZR::ReadPresetFile(bytes, device, project, some) == 0, "the ranges change the result");
  Check(some.GetCount() <= accepted.GetCount(), "a narrower choice takes more");
  return 0;
}
