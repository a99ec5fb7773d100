// Fuzz target of what a skin tree costs to load and to make: the input is a whole skin tree,
// which the control factory loads as the program does; every control of every top-level
// descriptor of every application skin is then made with the standard classes, with every child
// made on demand (DEFER_CREATE) below it, texts measured by the cairo and Pango renderer the
// program measures with, the lines of every shown label placed, and each window drawn by the
// program's cairo renderer at the largest size it can take, once as its first paint draws it
// (images decoded, parts recoloured, surfaces prepared) and once more as a full repaint draws it.
// Whatever the tree holds, the load and each window cost at most a fixed
// multiple of the input's bytes and a constant tied to the framework's own bounds of a load and a
// window (SkinTreeLimits.h): the controls made, the entries of the skin model they walk, the lines
// their labels place, the longest text measured at once, the fonts the text libraries make, the
// heap they allocate and hold, and the memory the process holds (what drawing holds and what the
// libraries allocate included); and the processor time they take, and each full repaint of a
// window, at most the program's goals. A
// tree past them ends the run (a message on standard error, then abort); a tree the framework
// refuses with an error passes.
//
// The input: documents, each after a line "=== <path>" naming its file in the tree (a relative
// path, "/" between folders; ".." and absolute paths are skipped); text before the first such
// line is "AppSkins/Application.dsc". The tree holds "Images/sample.png" (4 x 4 pixels) too.
// fuzz/make_skin_cost_seeds.py writes the seeds, and trees of full size to measure.
//
// ZR_SKIN_COST_REPORT=1 prints the figures of each phase on standard error; with
// ZR_SKIN_COST_NO_LIMIT=1 a tree past the bounds is reported and not aborted on.
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <new>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "SkinTreeFixture.h"
#include "ZRFramework/ControlBase/ApplicationDescriptor.h"
#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/ControlBase/FontText.h"
#include "ZRFramework/ControlBase/Look.h"
#include "ZRFramework/ControlBase/LookDescriptor.h"
#include "ZRFramework/ControlBase/NonClientList.h"
#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/ControlBase/SkinDescriptor.h"
#include "ZRFramework/ControlBase/SkinTreeLimits.h"
#include "ZRFramework/ControlBase/SkinUtils.h"
#include "ZRFramework/ControlBase/StringTable.h"
#include "ZRFramework/ControlBase/WindowPainting.h"
#include "ZRFramework/Controls/Panel.h"
#include "ZRFramework/Controls/StandardControlClasses.h"
#include "ZRFramework/Renderer/Gdi/GDIRenderer.h"
#include "ZRFramework/Renderer/RectRegion.h"
#include "ZRFramework/Renderer/RendererServices.h"
#include "ZRFramework/Utilities/Sanitizers.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"
#include "tools/descriptor_lint/CreationCheck.h"

// ---- The heap: every allocation of the program through operator new, counted ----
//
// Calls, bytes allocated in all, and bytes held now and at most since the last mark. The sizes
// are the allocator's usable sizes, so a delete knows what it gives back.

namespace {

std::atomic<uint64_t> gAllocations{0};
std::atomic<uint64_t> gAllocatedBytes{0};
std::atomic<int64_t> gHeldBytes{0};
std::atomic<int64_t> gPeakHeldBytes{0};

void *CountedAllocate(size_t size, size_t alignment) {
  void *block = alignment <= alignof(std::max_align_t)
                    ? std::malloc(size == 0 ? 1 : size)
                    : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
  if (block == nullptr) return nullptr;
  const size_t usable = malloc_usable_size(block);
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  gAllocatedBytes.fetch_add(usable, std::memory_order_relaxed);
  const int64_t held = gHeldBytes.fetch_add(static_cast<int64_t>(usable), std::memory_order_relaxed) +
                       static_cast<int64_t>(usable);
  int64_t peak = gPeakHeldBytes.load(std::memory_order_relaxed);
  while (held > peak && !gPeakHeldBytes.compare_exchange_weak(peak, held, std::memory_order_relaxed)) {
  }
  return block;
}

void *CountedAllocateOrThrow(size_t size, size_t alignment) {
  void *block = CountedAllocate(size, alignment);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void CountedRelease(void *block) {
  if (block == nullptr) return;
  gHeldBytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(block)), std::memory_order_relaxed);
  std::free(block);
}

}  // namespace

void *operator new(size_t size) { return CountedAllocateOrThrow(size, 0); }
void *operator new[](size_t size) { return CountedAllocateOrThrow(size, 0); }
void *operator new(size_t size, const std::nothrow_t &) noexcept { return CountedAllocate(size, 0); }
void *operator new[](size_t size, const std::nothrow_t &) noexcept { return CountedAllocate(size, 0); }
void *operator new(size_t size, std::align_val_t alignment) {
  return CountedAllocateOrThrow(size, static_cast<size_t>(alignment));
}
void *operator new[](size_t size, std::align_val_t alignment) {
  return CountedAllocateOrThrow(size, static_cast<size_t>(alignment));
}
void *operator new(size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept {
  return CountedAllocate(size, static_cast<size_t>(alignment));
}
void *operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept {
  return CountedAllocate(size, static_cast<size_t>(alignment));
}
void operator delete(void *block) noexcept { CountedRelease(block); }
void operator delete[](void *block) noexcept { CountedRelease(block); }
void operator delete(void *block, size_t) noexcept { CountedRelease(block); }
void operator delete[](void *block, size_t) noexcept { CountedRelease(block); }
void operator delete(void *block, const std::nothrow_t &) noexcept { CountedRelease(block); }
void operator delete[](void *block, const std::nothrow_t &) noexcept { CountedRelease(block); }
void operator delete(void *block, std::align_val_t) noexcept { CountedRelease(block); }
void operator delete[](void *block, std::align_val_t) noexcept { CountedRelease(block); }
void operator delete(void *block, size_t, std::align_val_t) noexcept { CountedRelease(block); }
void operator delete[](void *block, size_t, std::align_val_t) noexcept { CountedRelease(block); }
void operator delete(void *block, std::align_val_t, const std::nothrow_t &) noexcept { CountedRelease(block); }
void operator delete[](void *block, std::align_val_t, const std::nothrow_t &) noexcept { CountedRelease(block); }

namespace {

using namespace ZR;
using String = StringT<wchar_t, char>;

// ---- The bounds ----
//
// Each bound is a multiple of the input's bytes plus a constant of its own, and the constants are
// tied to the framework's bounds (SkinTreeLimits.h), so that a tree the framework takes within
// its bounds passes whatever its shape; a tree whose cost grows with the product of two of its
// parts passes a bound at a few dozen kilobytes, or is refused by the framework.
//
// A load is bounded by the look entries it may make (kMaxSkinTreeLookEntries): each sub-control's
// skin takes a copy of its control skin's look list, so that a few kilobytes of sub-controls
// make a quarter of a million entries, each costing an allocation and about 80 bytes. Everything
// else a load makes follows its bytes: a load makes 0.1 to 0.3 allocations a byte, allocates 11
// bytes and holds 4 for each (the built-in descriptor with the editors' skin, 1.2 MB, and the
// normal seeds).
//
// A window is bounded by the controls (kMaxControlsFromOneDescriptor) and the weight
// (kMaxCreationWeight) under one top-level control: a tree whose skins each hold two children of
// the next skin doubles its controls with each level while its bytes only add up. A control costs
// about 20 (a panel) to 75 (the editors' controls on average) allocations, allocates 9 KB and
// holds 6.4 KB: 200, 20 KB and 10 KB are allowed. Each unit of weight beyond (a look entry, a
// non-client part, a sub-control or string-table entry of the control's descriptor) costs about 2
// allocations and 300 bytes allocated and held (nine levels of three controls whose deepest skin
// holds 26 look entries, the heaviest window of that shape within the bound): 8 and 1200 are
// allowed. A control walks the entries its weight counts at most twice: once in its descriptor's
// shared skin, once in what it holds of its own.
//
// What a window's labels lay out follows its weight: a control weighs kCharacterWeight for each
// character of the longest text of each of its string-table entries, and a label places a line
// for each character of its text at most (one character to a line in a narrow box) and one more,
// so the lines a window's shown labels place are at most its weight's characters and one for each
// control; one label places no more than one text of a load holds (kMaxSkinTreeTextCharacters)
// and one more, and no text longer than that is measured at once. The fonts the text libraries
// make for a window (one for each face, style and size at the precision they are drawn at) are
// those its controls ask for (kMaxSkinTreeFonts) and the few the window itself takes (the skin's
// base font among them); a font made once serves every window after it.
//
// What the process holds (the resident pages) is allowed, beyond the heap's bounds, 512 MB for
// what the libraries hold (fonts, Pango's and cairo's caches) and the allocator's own (the
// address sanitizer's quarantine of freed blocks among them); a window besides what its drawing
// may hold, the buffers made from the tree at the pixel bound of drawing and the load together
// (kMaxSkinTreePixels, four bytes each: decoded images, recoloured copies, premultiplied and
// prepared surfaces), and its own front and back surfaces at the largest size a window is made.
//
// The processor time is the one bound not tied to a count: the program's goal, a tree under
// 10 MB shows within 3 s, for the load and for each window, whatever their bytes. A build under
// the address sanitizer is allowed 20 times as long: the fuzzing build (coverage, address and
// undefined-behaviour sanitizers) took 14 times the default build's processor time for the
// built-in descriptor with the editors' skin and its images (6.4 s against 0.46 s, 1.26 MB), 7 to
// 17 times for the normal seeds. The heaviest seed, a window at the bounds of the framework
// (nine levels of three controls whose deepest skin holds 26 look entries) takes 0.65 s in the
// default build and 4.2 s in the fuzzing build; two images of the load's pixel bound decoded and
// drawn, 1.0 s and 1.7 s. The replay of the seeds runs among the tests, on whatever machine runs
// them and beside whatever else runs there, which may well take two or three times as long as
// the machine these figures come from: it is allowed four times the bound, which a cost that
// grows with what a tree hides still passes (an image whose header says 8 x 8 over 9 GB of zeros,
// inflated whole when first drawn, took 27 s).
//
// A full repaint of a window is held to the program's goal of a second. What it costs grows with
// the area its controls paint, which a window keeps within kMaxWindowPaintedAreas times its own
// at the largest size it can take (a seed at that bound, each layer a half-transparent image
// stretched over the whole window, the kind of part that costs most to draw: 0.22 to 0.35 s at
// 4096 x 4096), and with its controls (the heaviest window of the framework's bounds, nine levels
// of three controls whose deepest skin shows one look of 20 non-client parts: 0.13 to 0.20 s).
// The address sanitizer does not slow the library that fills the pixels: the same repaints took
// 0.7 to 1.3 times as long under it where the pixels cost most, and 4 to 10 times where the
// window's own controls do (the heaviest, 0.71 to 0.74 s, and 1.0 to 1.35 s in the fuzzing
// build); a build under it is allowed 4 times as long.
struct SBound {
  const char *what;
  double perByte;
  uint64_t constant;
};

constexpr uint64_t kWindowControlsAllowed = kMaxControlsFromOneDescriptor + 1;
constexpr uint64_t kWindowWeightAllowed = kMaxCreationWeight + 1;
constexpr uint64_t kLoadLookEntriesAllowed = kMaxSkinTreeLookEntries + 1;
// The largest window: one of the largest drawing surface (kLargestWindowSide a side), with its
// front and back surfaces. The renderer the windows share is made at the main window's size.
constexpr int32_t kMainWindowWidth = 1190;
constexpr int32_t kMainWindowHeight = 725;
constexpr uint64_t kWindowSurfaceBytes = 2 * 4 * uint64_t{kLargestWindowSide} * kLargestWindowSide;
constexpr uint64_t kDrawnBytesAllowed = 4 * uint64_t{kMaxSkinTreePixels};
constexpr uint64_t kLibraryBytesAllowed = uint64_t{512} << 20;
constexpr uint64_t kBuildSlowdown = kAddressSanitizer ? 20 : 1;
constexpr uint64_t kDrawingSlowdown = kAddressSanitizer ? 4 : 1;
#if defined(ZR_FUZZ_REPLAY)
constexpr uint64_t kMachineMargin = 4;
#else
constexpr uint64_t kMachineMargin = 1;
#endif
constexpr uint64_t kProcessorMicrosecondsAllowed = 3000000 * kBuildSlowdown * kMachineMargin;
constexpr uint64_t kRepaintMicrosecondsAllowed = 1000000 * kDrawingSlowdown * kMachineMargin;
// The load of the tree: the application document with every document it names.
constexpr SBound kLoadAllocations{"allocations of the load", 2, 50000 + 2 * kLoadLookEntriesAllowed};
constexpr SBound kLoadAllocatedBytes{"bytes allocated by the load", 32, 4000000 + 128 * kLoadLookEntriesAllowed};
constexpr SBound kLoadHeldBytes{"peak heap of the load", 16, 4000000 + 128 * kLoadLookEntriesAllowed};
constexpr SBound kLoadResidentBytes{"peak resident growth of the load", 64,
                                    kLoadHeldBytes.constant + kLibraryBytesAllowed};
constexpr SBound kLoadProcessorTime{"microseconds of processor time of the load", 0, kProcessorMicrosecondsAllowed};
// One window: a top-level control with its children, those made on demand among them.
constexpr SBound kWindowControls{"controls made", 1.0 / 32, kWindowControlsAllowed};
constexpr SBound kWindowEntries{"entries walked", 0.5, 2 * kWindowWeightAllowed};
constexpr SBound kWindowAllocations{"allocations of the window", 4,
                                    200 * kWindowControlsAllowed + 8 * kWindowWeightAllowed};
constexpr SBound kWindowAllocatedBytes{"bytes allocated by the window", 64,
                                       20000 * kWindowControlsAllowed + 1200 * kWindowWeightAllowed};
constexpr SBound kWindowHeldBytes{"peak heap of the window", 32,
                                  10000 * kWindowControlsAllowed + 1200 * kWindowWeightAllowed};
constexpr SBound kWindowResidentBytes{"peak resident growth of the window", 64,
                                      kWindowHeldBytes.constant + kDrawnBytesAllowed + kWindowSurfaceBytes +
                                          kLibraryBytesAllowed};
constexpr SBound kWindowProcessorTime{"microseconds of processor time of the window", 0,
                                      kProcessorMicrosecondsAllowed};
constexpr SBound kWindowRepaintTime{"microseconds of processor time of a full repaint of the window", 0,
                                    kRepaintMicrosecondsAllowed};
constexpr SBound kWindowLabelLines{"lines placed by the labels", 1,
                                   kMaxCreationWeight / LControlDescriptor::kCharacterWeight + kWindowControlsAllowed};
constexpr SBound kWindowLongestLabel{"lines placed by one label", 0, kMaxSkinTreeTextCharacters + 1};
constexpr SBound kWindowLongestMeasure{"characters of the longest text measured at once", 0,
                                       kMaxSkinTreeTextCharacters};
constexpr SBound kWindowFonts{"fonts made for the text libraries", 0, kMaxSkinTreeFonts + 8};

// The processor time of the process, every thread's, in microseconds.
uint64_t ProcessorMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

// A line "<key>: <n> kB" of /proc/self/status, in bytes; 0 when there is none.
uint64_t ReadStatusBytes(const char *key) {
  std::ifstream status("/proc/self/status");
  const std::string prefix = std::string(key) + ":";
  for (std::string line; std::getline(status, line);) {
    if (line.compare(0, prefix.size(), prefix) != 0) continue;
    std::istringstream value(line.substr(prefix.size()));
    uint64_t kilobytes = 0;
    value >> kilobytes;
    return kilobytes * 1024u;
  }
  return 0;
}

// What the process holds in memory: every page it touched, the heap, the decoded images and the
// libraries' own allocations (fonts, Pango's and cairo's caches) alike. The peak is set back to
// what is resident now at each mark (writing 5 to clear_refs); where that is not allowed, the peak
// is the process's since its start, and a phase is charged with the growth of that.
class CResidentMark {
 public:
  CResidentMark() {
    std::ofstream("/proc/self/clear_refs") << "5";
    mStart = ReadStatusBytes("VmRSS");
  }
  uint64_t PeakGrowth() const {
    const uint64_t peak = ReadStatusBytes("VmHWM");
    return peak > mStart ? peak - mStart : 0;
  }

 private:
  uint64_t mStart = 0;
};

// The measurement renderer the controls measure with: cairo with Pango, as the program's first
// root window gives it, noting the longest text measured at once and the fonts the text
// libraries make: one for each face, style and size at the precision fonts are drawn at, once in
// the process.
class CNotingMeasurer : public LMeasurementRenderer {
 public:
  explicit CNotingMeasurer(const RCPtr<LRenderer> &renderer) : mRenderer(renderer) {}

  ZRRESULT GetFontMetrics(const ConstRCPtr<LFont> &font, int32_t &height, int32_t &ascent,
                          int32_t &descent) override {
    NoteFont(font);
    return mRenderer->GetFontMetrics(font, height, ascent, descent);
  }
  RectT<float> MeasureText(const StringT<wchar_t, char> &text, const ConstRCPtr<LFont> &font) override {
    NoteFont(font);
    mLongestMeasure = std::max(mLongestMeasure, static_cast<uint64_t>(text.GetLength()));
    return mRenderer->MeasureText(text, font);
  }

  // What was noted since the last call.
  uint64_t TakeLongestMeasure() { return std::exchange(mLongestMeasure, 0); }
  uint64_t TakeFontsMade() { return std::exchange(mFontsMade, 0); }

 private:
  void NoteFont(const ConstRCPtr<LFont> &font) {
    if (font.IsNull()) return;
    if (mFonts.emplace(LFont::GetFamilyIdentity(font->GetFaceName()), LFont::RoundSize(font->GetSize()),
                       font->GetStyle())
            .second) {
      ++mFontsMade;
    }
  }

  RCPtr<LRenderer> mRenderer;
  std::set<std::tuple<const void *, float, int32_t>> mFonts;
  uint64_t mLongestMeasure = 0;
  uint64_t mFontsMade = 0;
};

// The application services the controls reach while they are made: the measurement renderer;
// nothing else (no settings, no windows, message boxes answered with OK).
class CMeasuringServices : public IRendererServices {
 public:
  CMeasuringServices() {
    RegisterGDIRenderer();
    mMeasurer = new CNotingMeasurer(LRenderer::Create(kRendererTypeGDI, {0, 0, 1190, 725}, nullptr));
  }
  RCPtr<LMeasurementRenderer> GetMeasurementRenderer() override {
    return RCPtr<LMeasurementRenderer>(mMeasurer.Get());
  }
  CNotingMeasurer &Measurer() { return *mMeasurer; }
  int32_t ShowMessageBox(const String &, const String &, uint32_t) override { return IDOK; }
  void *GetActiveWindowHandle() override { return nullptr; }
  IIniFileManager *GetIniFileManager() override { return nullptr; }
  IniFileInfo *GetSettingsFile(int32_t) override { return nullptr; }
  String GetProductName() override { return String(L"SkinTreeCost"); }
  String GetSettingsVersion() override { return String(L"1"); }

 private:
  RCPtr<CNotingMeasurer> mMeasurer;
};

bool EnvironmentSet(const char *name) {
  const char *value = std::getenv(name);
  return value != nullptr && value[0] != '\0' && value[0] != '0';
}

class CCostCheck {
 public:
  explicit CCostCheck(size_t inputBytes)
      : mInputBytes(inputBytes),
        mReport(EnvironmentSet("ZR_SKIN_COST_REPORT")),
        mNoLimit(EnvironmentSet("ZR_SKIN_COST_NO_LIMIT")) {}

  void Check(const std::string &phase, const SBound &bound, uint64_t value) const {
    const uint64_t limit = static_cast<uint64_t>(bound.perByte * static_cast<double>(mInputBytes)) + bound.constant;
    if (mReport) {
      std::fprintf(stderr, "skin_tree_cost: %s: %s %llu (bound %llu)\n", phase.c_str(), bound.what,
                   static_cast<unsigned long long>(value), static_cast<unsigned long long>(limit));
    }
    if (value <= limit) return;
    std::fprintf(stderr,
                 "skin_tree_cost: %s: %s %llu past the bound %llu (%g x %zu input bytes + %llu)\n",
                 phase.c_str(), bound.what, static_cast<unsigned long long>(value),
                 static_cast<unsigned long long>(limit), bound.perByte, mInputBytes,
                 static_cast<unsigned long long>(bound.constant));
    if (!mNoLimit) std::abort();
  }

  bool Reporting() const { return mReport; }

 private:
  size_t mInputBytes;
  bool mReport;
  bool mNoLimit;
};

// What the heap did since the mark.
class CHeapMark {
 public:
  CHeapMark()
      : mAllocations(gAllocations.load()),
        mAllocatedBytes(gAllocatedBytes.load()),
        mHeldBytes(gHeldBytes.load()) {
    gPeakHeldBytes.store(mHeldBytes);
  }
  uint64_t Allocations() const { return gAllocations.load() - mAllocations; }
  uint64_t AllocatedBytes() const { return gAllocatedBytes.load() - mAllocatedBytes; }
  uint64_t PeakHeldBytes() const {
    const int64_t peak = gPeakHeldBytes.load() - mHeldBytes;
    return peak > 0 ? static_cast<uint64_t>(peak) : 0;
  }

 private:
  uint64_t mAllocations;
  uint64_t mAllocatedBytes;
  int64_t mHeldBytes;
};

// ---- The tree on disk ----

struct SDocument {
  std::string path;
  std::string text;
};

// A path inside the tree: relative, without ".." or empty names ("./" is kept).
bool IsContainedPath(const std::string &path) {
  if (path.empty() || path[0] == '/' || path.find('\0') != std::string::npos) return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string name = path.substr(start, end - start);
    if (name == ".." || (name.empty() && end != path.size())) return false;
    if (name.empty() && end == path.size()) return false;
    start = end + 1;
  }
  return true;
}

std::vector<SDocument> SplitDocuments(const uint8_t *data, size_t size) {
  static constexpr size_t kMaxDocuments = 64;
  const std::string input(reinterpret_cast<const char *>(data), size);
  const std::string marker = "=== ";
  std::vector<SDocument> documents;
  SDocument current{"AppSkins/Application.dsc", std::string()};
  bool named = false;
  size_t position = 0;
  const auto flush = [&] {
    if ((named || !current.text.empty()) && IsContainedPath(current.path) && documents.size() < kMaxDocuments) {
      documents.push_back(current);
    }
  };
  while (position <= input.size()) {
    size_t lineEnd = input.find('\n', position);
    const bool last = lineEnd == std::string::npos;
    if (last) lineEnd = input.size();
    if (input.compare(position, marker.size(), marker) == 0) {
      // The newline before a header line belongs to it.
      if (!current.text.empty() && current.text.back() == '\n') current.text.pop_back();
      flush();
      current = {input.substr(position + marker.size(), lineEnd - position - marker.size()), std::string()};
      if (!current.path.empty() && current.path.back() == '\r') current.path.pop_back();
      named = true;
    } else {
      current.text.append(input, position, lineEnd - position);
      if (!last) current.text.push_back('\n');
    }
    if (last) break;
    position = lineEnd + 1;
  }
  flush();
  return documents;
}

// The folder each input's tree is written into: a fresh one for each input, so that no cache
// keyed by a file's path hands out what an earlier input wrote there; the folders go at the end
// of the process.
class CTreeFolders {
 public:
  static CTreeFolders &Get() {
    static CTreeFolders folders;
    return folders;
  }
  ~CTreeFolders() {
    std::error_code ignored;
    std::filesystem::remove_all(mBase, ignored);
  }
  CTreeFolders(const CTreeFolders &) = delete;
  CTreeFolders &operator=(const CTreeFolders &) = delete;

  std::string Next() {
    std::error_code ignored;
    if (!mCurrent.empty()) std::filesystem::remove_all(mCurrent, ignored);
    mCurrent = mBase + "/tree" + std::to_string(mCount++);
    std::filesystem::create_directories(mCurrent);
    return mCurrent;
  }

 private:
  CTreeFolders() : mBase(FuzzSupport::MakeTempFolder("zr_fuzz_cost_XXXXXX")) {}

  std::string mBase;
  std::string mCurrent;
  size_t mCount = 0;
};

void WriteFile(const std::filesystem::path &path, const std::string &text) {
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void WriteTree(const std::string &folder, const std::vector<SDocument> &documents) {
  static const uint8_t kSamplePng[] = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
      0x52, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x06, 0x00, 0x00, 0x00, 0xa9,
      0xf1, 0x9e, 0x7e, 0x00, 0x00, 0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0x38,
      0xa1, 0xa1, 0xf1, 0x1f, 0x19, 0x33, 0x90, 0x2e, 0x00, 0x00, 0x6c, 0x38, 0x21, 0x71, 0xb1,
      0x2c, 0x05, 0xe0, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  WriteFile(std::filesystem::path(folder) / "Images/sample.png",
            std::string(reinterpret_cast<const char *>(kSamplePng), sizeof kSamplePng));
  for (const SDocument &document : documents) {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::path(folder) / document.path;
    // A path that names a folder already written, or below a file, is left out.
    if (std::filesystem::is_directory(path, error)) continue;
    WriteFile(path, document.text);
  }
}

// ---- Making the controls, and what they walk ----

// Every control made is counted, those that their parent refuses and that go at once among them:
// each class is registered with a create function that counts, then calls the class's own.
std::atomic<uint64_t> gControlsMade{0};
constexpr size_t kCountedClasses = 128;
ControlCreateFunction gCreateFunctions[kCountedClasses] = {};

template <size_t Index>
RCPtr<LControl> &CountedCreate(RCPtr<LControl> &out, const RCPtr<LControl> &parent,
                               const RCPtr<LControlDescriptor> &descriptor,
                               const RCPtr<LRootWindow> &rootWindow) {
  gControlsMade.fetch_add(1, std::memory_order_relaxed);
  return gCreateFunctions[Index](out, parent, descriptor, rootWindow);
}

template <size_t... Index>
constexpr std::array<ControlCreateFunction, sizeof...(Index)> MakeCountedCreates(std::index_sequence<Index...>) {
  return {&CountedCreate<Index>...};
}

constexpr std::array<ControlCreateFunction, kCountedClasses> kCountedCreates =
    MakeCountedCreates(std::make_index_sequence<kCountedClasses>());

// The standard classes, and a panel for any other class the tree names (the program's own); the
// last counted function is the panel's.
void RegisterCountedClasses(LControlFactory &factory) {
  const std::vector<SControlClass> &classes = GetStandardControlClasses();
  if (classes.size() + 1 > kCountedClasses) {
    std::fprintf(stderr, "skin_tree_cost: more standard classes than counted create functions\n");
    std::abort();
  }
  for (size_t i = 0; i < classes.size(); ++i) {
    gCreateFunctions[i] = classes[i].create;
    factory.RegisterControlClass(classes[i].skinClassName, kCountedCreates[i]);
  }
  gCreateFunctions[kCountedClasses - 1] = &LControl::Create<LPanel>;
}

void ResolveTree(LControlFactory &factory, const RCPtr<LControlDescriptor> &descriptor,
                 std::set<const void *> &resolved) {
  if (descriptor.IsNull() || !resolved.insert(descriptor.Get()).second) return;
  // A class the standard ones do not hold (the program's own) is made as a panel.
  try {
    factory.ResolveCreateFunction(descriptor);
  } catch (const std::exception &) {
    factory.RegisterControlClass(descriptor->GetClassName(), kCountedCreates[kCountedClasses - 1]);
    factory.ResolveCreateFunction(descriptor);
  }
  const RCPtr<LSkinDescriptor> &skin = descriptor->GetSkin();
  if (skin.IsNull()) return;
  const ControlDescriptorList &subControls = skin->GetSubControls();
  for (int32_t i = 0; i < subControls.GetCount(); ++i) {
    ResolveTree(factory, *subControls.GetConstPtrAt(static_cast<uint32_t>(i)), resolved);
  }
}

// The controls of a window and the entries of the skin model they walk: for each control, the
// sub-control entries of its descriptor's skin, the entries of its look list with the parts of
// their non-client lists, its descriptor's string-table entries, and what the control holds of
// its own (its looks with their non-client parts, its string table). Each object counts once
// however many controls hold it: what controls share is walked once.
class CWindowTally {
 public:
  void Add(const LControl &control) {
    ++mControls;
    const RCPtr<LControlDescriptor> &descriptor = control.GetDescriptor();
    if (!descriptor.IsNull()) {
      const RCPtr<LSkinDescriptor> &skin = descriptor->GetSkin();
      if (!skin.IsNull()) {
        const RCPtr<ControlDescriptorList> &subControls = skin->GetSubControlList();
        if (!subControls.IsNull() && First(subControls.Get())) mEntries += Count(subControls->GetCount());
        const RCPtr<LookList> &looks = skin->GetLookList();
        if (!looks.IsNull() && First(looks.Get())) {
          mEntries += Count(looks->GetCount());
          for (int32_t i = 0; i < looks->GetCount(); ++i) {
            const RCPtr<LLookDescriptor> &entry = *looks->GetConstPtrAt(static_cast<uint32_t>(i));
            if (entry.IsNull()) continue;
            const ConstRCPtr<LNonClientList> list = entry->GetNonClientList();
            if (!list.IsNull() && First(list.Get())) mEntries += Count(list->GetParts().GetCount());
          }
        }
      }
      AddStringTable(descriptor->GetStringTable().Get());
    }
    for (int32_t i = 0; i < control.GetLookCount(); ++i) {
      const RCPtr<LLook> &look = control.GetLook(i);
      if (!look.IsNull() && First(look.Get())) mEntries += 1 + look->GetNonClientRects().size();
    }
    const RCPtr<LLook> &shown = control.GetLook(-1);
    if (!shown.IsNull() && !shown->GetLabel().IsNull() && shown->GetLabel()->HasLineRects()) {
      const uint64_t lines = Count(shown->GetLabel()->GetLineCount());
      mLabelLines += lines;
      mLongestLabel = std::max(mLongestLabel, lines);
    }
    AddStringTable(control.GetStringTable().Get());
    for (int32_t i = 0; i < control.GetChildCount(); ++i) {
      const RCPtr<LControl> &child = const_cast<LControl &>(control).GetChildAt(static_cast<uint32_t>(i));
      if (!child.IsNull()) Add(*child);
    }
  }

  uint64_t Controls() const { return mControls; }
  uint64_t Entries() const { return mEntries; }
  uint64_t LabelLines() const { return mLabelLines; }
  uint64_t LongestLabel() const { return mLongestLabel; }

 private:
  bool First(const void *object) { return mSeen.insert(object).second; }
  static uint64_t Count(int32_t count) { return count > 0 ? static_cast<uint64_t>(count) : 0; }
  void AddStringTable(const LStringTable *table) {
    if (table != nullptr && First(table)) mEntries += table->GetEntries().size();
  }

  std::set<const void *> mSeen;
  uint64_t mControls = 0;
  uint64_t mEntries = 0;
  // The lines the shown labels placed, and the most one of them did.
  uint64_t mLabelLines = 0;
  uint64_t mLongestLabel = 0;
};

// Places the lines of each control's shown label, as the window's first paint does.
void PlaceLabelLines(LControl &control) {
  const RCPtr<LLook> &shown = control.GetLook(-1);
  if (!shown.IsNull() && !shown->GetLabel().IsNull()) shown->GetLabel()->GetLineCount();
  for (int32_t i = 0; i < control.GetChildCount(); ++i) {
    const RCPtr<LControl> &child = control.GetChildAt(static_cast<uint32_t>(i));
    if (!child.IsNull()) PlaceLabelLines(*child);
  }
}

// The size of a top-level window: the largest its window can take (LargestWindowSize), within the
// largest drawing surface; a side its content sets is taken at that side, and an empty side at
// one pixel.
SizeT<int32_t> WindowSize(const LControlDescriptor &descriptor) {
  const SizeT<int32_t> largest = LargestWindowSize(descriptor).size;
  return {std::max(largest.width, 1), std::max(largest.height, 1)};
}

// The surfaces a window of the size is drawn into: those of the last window are drawn into again
// when the next is as large. Making them costs the same for every window of a size (at the
// largest, two of 64 MB, more than a tenth of a second), which a tree does not choose.
RCPtr<LRenderContextInfo> WindowSurfaces(const RCPtr<LRenderer> &renderer, const SizeT<int32_t> &size) {
  static RCPtr<LRenderContextInfo> last;
  static SizeT<int32_t> lastSize;
  if (last.IsNull() || !(lastSize == size)) {
    last = nullptr;
    if (renderer->InitRenderContextInfo({0, 0, size.width, size.height}, nullptr, false, last) < 0) last = nullptr;
    lastSize = size;
  }
  return last;
}

// The window's paints: the top-level control, filling a window of the size, drawn into an image
// surface of that size through the root window's drawing of a control tree, by the renderer the
// windows share (the main window's), twice. Images are decoded, parts recoloured and the
// surfaces drawing prepares made at the first; the second is the window's full repaint, whose
// processor time it returns.
uint64_t DrawWindow(const RCPtr<LRenderer> &renderer, const RCPtr<LControl> &control, const SizeT<int32_t> &size) {
  const RCPtr<LRenderContextInfo> context = WindowSurfaces(renderer, size);
  if (context.IsNull()) return 0;
  const RCPtr<LRootWindow> window = LRootWindow::Create(renderer, nullptr);
  struct SReleased {
    const RCPtr<LRootWindow> &window;
    ~SReleased() { window->ReleaseInternalReferences(); }
  } released{window};
  RectRegion region;
  region.AddRect(0, 0, size.width, size.height);
  const RectT<double> whole{0, 0, static_cast<double>(size.width), static_cast<double>(size.height)};
  const auto paint = [&] {
    renderer->RenderStart(context);
    renderer->PushClip(whole, whole, nullptr, false);
    window->DrawControls(control, region, false);
    renderer->PopState();
    renderer->RenderFinish(context);
  };
  paint();
  const uint64_t repaintStart = ProcessorMicroseconds();
  paint();
  return ProcessorMicroseconds() - repaintStart;
}

}  // namespace

// The libraries that measure texts keep caches for the life of the process (fontconfig's font
// sets and patterns, Pango's font maps), which a leak check after an input takes for leaks: the
// same third-party libraries as tools/lsan.supp, for a run of the fuzzer, which reads no
// suppressions file. Our own code stays leak-checked.
extern "C" const char *__lsan_default_suppressions() {
  return "leak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgio-2.0.so\nleak:libfontconfig.so\n"
         "leak:libpango-1.0.so\nleak:libpangocairo-1.0.so\nleak:libpangoft2-1.0.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // Made once: the renderer's font map and caches are the program's too, made once at its start.
  static CMeasuringServices services;
  static CAutoApplicationServices installed(&services);
  const CCostCheck check(size);
  const std::string folder = CTreeFolders::Get().Next();
  WriteTree(folder, SplitDocuments(data, size));
  SkinUtils::SetSkinRootFolder(FromUtf8(folder));

  ControlFactoryRCPtr factory;
  RCPtr<LApplicationDescriptor> application;
  {
    const CHeapMark mark;
    const CResidentMark resident;
    const uint64_t processorStart = ProcessorMicroseconds();
    LControlFactory::Create(factory, String(L"SkinTreeCost"));
    RegisterCountedClasses(*factory);
    if (factory->LoadApplicationDescriptor(FromUtf8(folder), kStringTableEnglish) >= 0) {
      factory->GetApplicationDescriptor(application);
    }
    check.Check("load", kLoadAllocations, mark.Allocations());
    check.Check("load", kLoadAllocatedBytes, mark.AllocatedBytes());
    check.Check("load", kLoadHeldBytes, mark.PeakHeldBytes());
    check.Check("load", kLoadResidentBytes, resident.PeakGrowth());
    check.Check("load", kLoadProcessorTime, ProcessorMicroseconds() - processorStart);
  }
  if (!application.IsNull()) {
    // The renderer the windows draw with, the main window's: what it keeps of one window's drawing
    // serves the windows after it, as long as the tree lives.
    const RCPtr<LRenderer> renderer =
        LRenderer::Create(kRendererTypeGDI, {0, 0, kMainWindowWidth, kMainWindowHeight}, nullptr);
    const LApplicationDescriptor::AppSkins &appSkins = application->GetAppSkins();
    // The entries that name one document share its skin: its windows are made once, as the
    // program makes the windows of the one skin it shows.
    std::set<const LAppSkin *> made;
    for (int32_t skin = 0; skin < appSkins.GetCount(); ++skin) {
      const RCPtr<LAppSkin> &appSkin = *appSkins.GetConstPtrAt(static_cast<uint32_t>(skin));
      if (appSkin.IsNull() || !made.insert(appSkin.Get()).second) continue;
      factory->SetCurrentSkinIndex(skin);
      const LAppSkin::Descriptors &topLevel = appSkin->GetDescriptors();
      for (int32_t index = 0; index < topLevel.GetCount(); ++index) {
        const RCPtr<LControlDescriptor> &descriptor = *topLevel.GetConstPtrAt(static_cast<uint32_t>(index));
        const std::string phase = "skin " + std::to_string(skin) + " window " + std::to_string(index);
        const CHeapMark mark;
        const CResidentMark resident;
        const uint64_t processorStart = ProcessorMicroseconds();
        const uint64_t controlsBefore = gControlsMade.load();
        CWindowTally tally;
        uint64_t allocations = 0;
        uint64_t allocatedBytes = 0;
        uint64_t heldBytes = 0;
        uint64_t residentBytes = 0;
        uint64_t processorTime = 0;
        uint64_t repaintTime = 0;
        uint64_t longestMeasure = 0;
        uint64_t fontsMade = 0;
        // What the load and the windows before measured is theirs.
        services.Measurer().TakeLongestMeasure();
        services.Measurer().TakeFontsMade();
        {
          RCPtr<LControl> created;
          try {
            std::set<const void *> resolved;
            ResolveTree(*factory, descriptor, resolved);
            // A window shows its top-level control, whatever its descriptor says.
            if (!descriptor.IsNull() && !descriptor->GetLayout().IsNull()) descriptor->GetLayout()->visible = true;
            factory->CreateControlWithRootWindow(created, descriptor, nullptr);
            if (!created.IsNull()) DescriptorLint::CreateDeferredChildren(created);
            // Laid out filling its window, as the root control of a window does: the texts are
            // measured there, the shown labels' lines placed, and the window drawn once.
            if (!created.IsNull()) {
              const SizeT<int32_t> size = WindowSize(*descriptor);
              created->SetBounds({0, 0}, {static_cast<double>(size.width), static_cast<double>(size.height)});
              PlaceLabelLines(*created);
              repaintTime = DrawWindow(renderer, created, size);
            }
          } catch (const std::exception &error) {
            // A tree the framework refuses passes: what it made until then counts all the same.
            if (check.Reporting()) std::fprintf(stderr, "skin_tree_cost: %s: refused: %s\n", phase.c_str(), error.what());
          }
          // The heap's figures are taken before the tally, which allocates for itself.
          allocations = mark.Allocations();
          allocatedBytes = mark.AllocatedBytes();
          heldBytes = mark.PeakHeldBytes();
          residentBytes = resident.PeakGrowth();
          processorTime = ProcessorMicroseconds() - processorStart - repaintTime;
          longestMeasure = services.Measurer().TakeLongestMeasure();
          fontsMade = services.Measurer().TakeFontsMade();
          if (!created.IsNull()) {
            tally.Add(*created);
            created->Close();
          }
        }
        check.Check(phase, kWindowControls, std::max(tally.Controls(), gControlsMade.load() - controlsBefore));
        check.Check(phase, kWindowEntries, tally.Entries());
        check.Check(phase, kWindowAllocations, allocations);
        check.Check(phase, kWindowAllocatedBytes, allocatedBytes);
        check.Check(phase, kWindowHeldBytes, heldBytes);
        check.Check(phase, kWindowResidentBytes, residentBytes);
        check.Check(phase, kWindowProcessorTime, processorTime);
        check.Check(phase, kWindowRepaintTime, repaintTime);
        check.Check(phase, kWindowLabelLines, tally.LabelLines());
        check.Check(phase, kWindowLongestLabel, tally.LongestLabel());
        check.Check(phase, kWindowLongestMeasure, longestMeasure);
        check.Check(phase, kWindowFonts, fontsMade);
      }
    }
  }
  return 0;
}
