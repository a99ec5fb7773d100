// What a skin tree at the bounds of one load costs: a descriptor whose control skin holds
// 12,498 sub-controls of a skin of 19 looks makes 25,000 descriptors (the bound) and 237,519
// look entries (the bound is 250,000), in a 10 MB document. It is loaded from a skin folder and
// released, beside the built-in descriptor loaded from the resources and released. Each
// benchmark reports the descriptors a load made and the most memory a load and release took
// ("peak_MB": the resident set's high-water mark during the run above the resident set before
// it, with the memory freed by the runs before handed back first).
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EmbeddedResources/RegisterEmbeddedResources_trx88_editor.h"
#include "ZRFramework/ControlBase/JsonDescriptorReader.h"
#include "ZRFramework/ControlBase/SkinTreeLimits.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"
#include "bench/support/Floors.h"
#include "tests/zr_storage/ConstructedSkinTrees.h"

namespace ZR {
namespace {

using String = StringT<wchar_t, char>;

// A value of /proc/self/status in megabytes ("VmRSS", "VmHWM"); 0 when it cannot be read.
double StatusMegabytes(const std::string &key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024.0;
  }
  return 0.0;
}

// The resident set's high-water mark starts again from what is resident now.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }


int32_t LiveDescriptors() {
  return LControlDescriptor::List::GetInstance().GetCount() +
         LSkinDescriptor::List::GetInstance().GetCount();
}

// Loads the application document of the folder and lets it go again, run after run, reporting
// the descriptors the load made and the highest peak memory of the runs.
void LoadAndRelease(benchmark::State &state, const String &folder) {
  double peak = 0.0;
  int32_t made = 0;
  for (auto _ : state) {
    state.PauseTiming();
    malloc_trim(0);
    ResetPeakMemory();
    const double before = StatusMegabytes("VmRSS");
    const int32_t live = LiveDescriptors();
    state.ResumeTiming();
    RCPtr<LApplicationDescriptor> descriptor;
    ControlSkinMap controlSkins;
    std::string error;
    if (JsonDescriptorReader::LoadApplicationDescriptor(descriptor, controlSkins, folder,
                                                        L"Application.dsc", &error) < 0) {
      state.SkipWithError(("the tree did not load: " + error).c_str());
      break;
    }
    made = LiveDescriptors() - live;
    descriptor = nullptr;
    controlSkins.clear();
    state.PauseTiming();
    peak = std::max(peak, StatusMegabytes("VmHWM") - before);
    state.ResumeTiming();
  }
  state.counters["descriptors"] = made;
  state.counters["peak_MB"] = peak;
}

void BM_LoadAndReleaseBuiltInDescriptor(benchmark::State &state) {
  ::RegisterEmbeddedResources_trx88_editor();
  LoadAndRelease(state, String(SkinFolder::kResourceFolder));
}
BENCHMARK(BM_LoadAndReleaseBuiltInDescriptor)->Unit(benchmark::kMillisecond);

// A folder of its own, removed at the end.
class CTreeFolder {
 public:
  explicit CTreeFolder(const std::string &document) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zr_bench_tree_XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) return;
    mPath = buffer.data();
    std::ofstream(mPath + "/Application.dsc", std::ios::binary) << document;
  }
  ~CTreeFolder() {
    std::error_code ignored;
    if (!mPath.empty()) std::filesystem::remove_all(mPath, ignored);
  }
  CTreeFolder(const CTreeFolder &) = delete;
  CTreeFolder &operator=(const CTreeFolder &) = delete;
  bool IsMade() const { return !mPath.empty(); }
  String Folder() const { return FromUtf8(mPath); }

 private:
  std::string mPath;
};

void BM_LoadAndReleaseTreeAtTheBounds(benchmark::State &state) {
  // Two control skins, the sub-controls with their copies of the second skin, and the top-level
  // control with its copy of the first.
  constexpr size_t kSubControls = (kMaxSkinTreeDescriptors - 4) / 2;
  constexpr size_t kLooks = kMaxSkinTreeLookEntries / (kSubControls + 3);
  static_assert((kSubControls + 3) * kLooks <= kMaxSkinTreeLookEntries);
  const CTreeFolder tree(Testing::ConstructedChain(2, kSubControls, kLooks));
  if (!tree.IsMade()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  LoadAndRelease(state, tree.Folder());
}
BENCHMARK(BM_LoadAndReleaseTreeAtTheBounds)->Unit(benchmark::kMillisecond);
// Linear: no more time for each descriptor than the built-in descriptor takes for each of its
// 651, which carry more (parts, string tables). The tree makes 38 times as many.
ZR_BENCHMARK_FLOOR("BM_LoadAndReleaseTreeAtTheBounds", "BM_LoadAndReleaseBuiltInDescriptor",
                   static_cast<double>(kMaxSkinTreeDescriptors) / 651);

}  // namespace
}  // namespace ZR
