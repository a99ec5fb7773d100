#include "tests/zr_platform/MainContextSources.h"

#include <dlfcn.h>
#include <glib.h>

#include <map>
#include <mutex>
#include <vector>

namespace ZR::Platform::Testing {

namespace {

struct SSourcesCountedAtAttach {
  std::mutex mutex;
  bool counting = false;
  std::vector<GSource *> sources;
};

SSourcesCountedAtAttach &SourcesCountedAtAttach() {
  static SSourcesCountedAtAttach counted;
  return counted;
}

}  // namespace

LMainContextSourceCount::LMainContextSourceCount() {
  SSourcesCountedAtAttach &counted = SourcesCountedAtAttach();
  const std::lock_guard<std::mutex> lock(counted.mutex);
  counted.counting = true;
}

LMainContextSourceCount::~LMainContextSourceCount() {
  std::vector<GSource *> sources;
  {
    SSourcesCountedAtAttach &counted = SourcesCountedAtAttach();
    const std::lock_guard<std::mutex> lock(counted.mutex);
    counted.counting = false;
    sources.swap(counted.sources);
  }
  for (GSource *source : sources) g_source_unref(source);
}

void LMainContextSourceCount::Stop() {
  SSourcesCountedAtAttach &counted = SourcesCountedAtAttach();
  const std::lock_guard<std::mutex> lock(counted.mutex);
  counted.counting = false;
}

std::string LMainContextSourceCount::DescribeLeft(std::chrono::milliseconds limit) {
  SSourcesCountedAtAttach &counted = SourcesCountedAtAttach();
  const auto anyActive = [&counted] {
    const std::lock_guard<std::mutex> lock(counted.mutex);
    for (GSource *source : counted.sources) {
      if (!g_source_is_destroyed(source)) return true;
    }
    return false;
  };
  // A tick of its own wakes the loop while it waits; it is not counted.
  const guint tick = g_timeout_add(10, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  do {
    for (int pass = 0; pass < 1000 && g_main_context_pending(nullptr); ++pass) {
      g_main_context_iteration(nullptr, FALSE);
    }
  } while (anyActive() && std::chrono::steady_clock::now() < deadline &&
           g_main_context_iteration(nullptr, TRUE));
  g_source_remove(tick);

  const std::lock_guard<std::mutex> lock(counted.mutex);
  std::map<std::string, int> left;
  int total = 0;
  for (GSource *source : counted.sources) {
    // One reference is the count's own. GLib offers no call for a source's references; its
    // count is a field of the structure that sources are made of.
    const bool held = source->ref_count > 1;
    if (!g_source_is_destroyed(source) || held) {
      const char *name = g_source_get_name(source);
      ++left[name != nullptr ? name : "(unnamed)"];
      ++total;
    }
  }
  std::string text = std::to_string(total);
  const char *separator = ": ";
  for (const auto &[name, count] : left) {
    text += separator + name + " x " + std::to_string(count);
    separator = ", ";
  }
  return text;
}

}  // namespace ZR::Platform::Testing

// The toolkit's libraries call GLib's g_source_attach through their own symbol tables, which
// name this definition first; each call is handed on to GLib's.
extern "C" guint g_source_attach(GSource *source, GMainContext *context) {
  using Attach = guint (*)(GSource *, GMainContext *);
  static const auto glibAttach = reinterpret_cast<Attach>(dlsym(RTLD_NEXT, "g_source_attach"));
  const guint id = glibAttach(source, context);
  ZR::Platform::Testing::SSourcesCountedAtAttach &counted =
      ZR::Platform::Testing::SourcesCountedAtAttach();
  if (source != nullptr && (context == nullptr || context == g_main_context_default())) {
    const std::lock_guard<std::mutex> lock(counted.mutex);
    if (counted.counting) counted.sources.push_back(g_source_ref(source));
  }
  return id;
}
