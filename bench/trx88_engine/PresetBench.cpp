// The cost of moving a project: packing the engine's 592 values into a dump and unpacking a
// received dump into the engine, and saving and loading a project file (20284 bytes) through the
// project-file manager, whose save writes a temporary file, syncs it and renames it into place.
// The file format alone, in memory, shows what the disk adds.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Panel/Engine/PresetEditorCommon/PresetEditorAppEngine.h"
#include "Panel/Engine/PresetEditorCommon/PresetSysEx.h"
#include "Panel/UI/DriverCommon/PresetFileFormat.h"
#include "Panel/UI/DriverCommon/PresetManager.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/System/ApplicationServices.h"
#include "ZRFramework/Utilities/Storage/Array.h"
#include "tests/support/PresetEditorServicesDouble.h"

namespace ZR {
namespace {

namespace fs = std::filesystem;

// An initialised engine holding a pattern project, installed as the application's.
class EngineSetup {
 public:
  // The initialiser needs only the address of mServices. The engine is handed to the services in
  // the body, before Initialize and before the first value is set.
  EngineSetup() : mInstalled(&mServices) {
    mServices.mEngine = mEngine;
    mEngine->Initialize(0);
    // Values that differ from parameter to parameter, high bits included.
    for (int32_t id = 0; id < kPresetValueCount; ++id) {
      // The factor 37 is odd, so the low byte repeats only after 256 ids and neighbouring ids
      // never share a value. Id 10 with k = 1 gives 370 + 101 = 471, stored as 471 - 256 = 215,
      // which has its high bit set.
      PresetValuePlace place;
      GetPresetValuePlace(id, place);
      const auto byte = [id](int k) {
        return Variant::FromByte(static_cast<uint8_t>(id * 37 + k * 101));
      };
      Variant value = byte(0);
      // A place of size 3 takes an array of three bytes, each from its own k; a place of another
      // size keeps the single byte for k = 0.
      if (place.size == 3) {
        const Variant colour[] = {byte(0), byte(1), byte(2)};
        value.SetArray(colour, 3);
      }
      mEngine->SetParamValue(ParamDescriptor(id), value);
    }
    // Drops what the setup posted, so that a timed loop does not start with those notifications
    // queued.
    GetApplicationNotificationCenter()->DiscardAll();
  }
  // Both references to the engine are given up first and the queue is emptied after that, so
  // notifications posted while the engine goes are dropped too. The services are still installed
  // here, because members are destroyed only after this body.
  ~EngineSetup() {
    mServices.mEngine.Reset();
    mEngine.Reset();
    GetApplicationNotificationCenter()->DiscardAll();
  }
  LPresetEditorAppEngine &Engine() { return *mEngine; }

 private:
  // The order of these members matters: mInstalled comes last, so it is built once the services
  // exist and is destroyed before them.
  Testing::CPresetEditorServicesDouble mServices;
  RCPtr<LPresetEditorAppEngine> mEngine = LPresetEditorAppEngine::Create();
  CAutoApplicationServices mInstalled;
};

Array<ParamRange> ProjectRange() {
  Array<ParamRange> ranges;
  ranges.AddItem(ParamRange{0, kPresetValueCount});
  return ranges;
}

// Times reading the values out of the engine as well as packing them. The array is kept from pass
// to pass, while the message is new each time.
void BM_PackProject(benchmark::State &state) {
  EngineSetup setup;
  Array<ParamValue> values;
  for (auto _ : state) {
    setup.Engine().GetParamValues(ParamRange{0, kPresetValueCount}, values, -1);
    MidiMessage message;
    BuildPresetDumpMessage(5, message);
    // The message gets its full dump size before the values are packed into it.
    message.SetCount(static_cast<int32_t>(kPresetDumpMessageSize));
    if (PackPresetParamValues(values, message) != 0) state.SkipWithError("refused");
    benchmark::DoNotOptimize(message.GetData());
  }
}
BENCHMARK(BM_PackProject);

// The dump is built once, outside the timing, from the same engine it is unpacked into, so each
// pass writes back the values it was packed from.
void BM_UnpackProject(benchmark::State &state) {
  EngineSetup setup;
  Array<ParamValue> values;
  setup.Engine().GetParamValues(ParamRange{0, kPresetValueCount}, values, -1);
  MidiMessage message;
  BuildPresetDumpMessage(5, message);
  message.SetCount(static_cast<int32_t>(kPresetDumpMessageSize));
  PackPresetParamValues(values, message);
  // The message's bytes come without the System Exclusive start and end bytes, 0xF0 and 0xF7,
  // which are put around them here.
  std::vector<uint8_t> dump{0xF0};
  const auto bytes = GetMessageBytes(message);
  dump.insert(dump.end(), bytes.begin(), bytes.end());
  dump.push_back(0xF7);
  for (auto _ : state) {
    if (UnpackPresetParamValues(setup.Engine(), 0, dump) != 0) state.SkipWithError("refused");
  }
}
BENCHMARK(BM_UnpackProject);

// Unlike the two benchmarks above, this one also times building the framed copy, including the
// vector's allocations.
void BM_PackAndUnpackProject(benchmark::State &state) {
  EngineSetup setup;
  Array<ParamValue> values;
  MidiMessage message;
  for (auto _ : state) {
    setup.Engine().GetParamValues(ParamRange{0, kPresetValueCount}, values, -1);
    BuildPresetDumpMessage(5, message);
    message.SetCount(static_cast<int32_t>(kPresetDumpMessageSize));
    PackPresetParamValues(values, message);
    // As the controller sends it back: framed.
    std::vector<uint8_t> dump{0xF0};
    const auto bytes = GetMessageBytes(message);
    dump.insert(dump.end(), bytes.begin(), bytes.end());
    dump.push_back(0xF7);
    if (UnpackPresetParamValues(setup.Engine(), 0, dump) != 0) state.SkipWithError("refused");
  }
}
BENCHMARK(BM_PackAndUnpackProject);

// The values are read from the engine once, before the loop, so only the format's writing and
// reading are timed, with fresh buffers on each pass.
void BM_WriteAndReadProjectBytes(benchmark::State &state) {
  EngineSetup setup;
  Array<ParamValue> values;
  setup.Engine().GetParamValues(ParamRange{0, kPresetValueCount}, values, -1);
  const Array<ParamRange> ranges = ProjectRange();
  for (auto _ : state) {
    std::vector<uint8_t> bytes;
    WritePresetFile(values, GetPresetFileDeviceIds(0), bytes);
    Array<ParamValue> back;
    if (ReadPresetFile(bytes, GetPresetFileDeviceIds(0), ranges, back) != 0) {
      state.SkipWithError("refused");
    }
  }
}
BENCHMARK(BM_WriteAndReadProjectBytes);

class TempFolder {
 public:
  // The random number keeps two runs at the same time from sharing a folder.
  TempFolder()
      : mPath(fs::temp_directory_path() /
              ("trx88_engine_bench_" + std::to_string(std::random_device()()))) {
    fs::create_directories(mPath);
  }
  ~TempFolder() {
    // The error_code form reports a failed removal here instead of throwing out of a destructor.
    std::error_code ignored;
    fs::remove_all(mPath, ignored);
  }
  StringT<wchar_t, char> File(const char *name) const {
    return StringT<wchar_t, char>((mPath / name).string().c_str());
  }

 private:
  fs::path mPath;
};

// The setup is never named again but must live through the loop: the manager is given only a path
// and ranges, and the setup is what installs the engine for the application. The first pass
// creates the file; later ones replace it.
void BM_SaveProjectFile(benchmark::State &state) {
  EngineSetup setup;
  TempFolder folder;
  const RCPtr<LPresetManager> manager = LPresetManager::Create();
  const auto path = folder.File("Bench.TRX88");
  const Array<ParamRange> ranges = ProjectRange();
  for (auto _ : state) {
    if (manager->SavePresetFile(path, ranges) != 0) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveProjectFile)->Unit(benchmark::kMicrosecond);

void BM_LoadProjectFile(benchmark::State &state) {
  EngineSetup setup;
  TempFolder folder;
  const RCPtr<LPresetManager> manager = LPresetManager::Create();
  const auto path = folder.File("Bench.TRX88");
  const Array<ParamRange> ranges = ProjectRange();
  // Saved once outside the timing, so that each pass loads the same file.
  manager->SavePresetFile(path, ranges);
  for (auto _ : state) {
    if (manager->LoadPresetFile(path, ranges) != 0) state.SkipWithError("load failed");
  }
}
BENCHMARK(BM_LoadProjectFile)->Unit(benchmark::kMicrosecond);

void BM_SaveAndLoadProjectFile(benchmark::State &state) {
  EngineSetup setup;
  TempFolder folder;
  const RCPtr<LPresetManager> manager = LPresetManager::Create();
  const auto path = folder.File("Bench.TRX88");
  const Array<ParamRange> ranges = ProjectRange();
  for (auto _ : state) {
    // A failed save ends the test at once, so the load runs only on a file that this pass has
    // saved.
    if (manager->SavePresetFile(path, ranges) != 0 || manager->LoadPresetFile(path, ranges) != 0) {
      state.SkipWithError("save or load failed");
    }
  }
}
BENCHMARK(BM_SaveAndLoadProjectFile)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ZR
