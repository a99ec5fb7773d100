// At the end of the test program, the text and drawing libraries let go of their process-wide
// caches (the default font map, cairo's font and pattern caches, fontconfig's configuration),
// so that the leak checker reports only what our own code leaks.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <glib-object.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "ZRFramework/Utilities/Sanitizers.h"
#include "tests/support/WaitLimits.h"

namespace {

// Only a leak checker needs the caches emptied. Emptying them races with the text library's
// font thread now and then (cairo then aborts on a font still in its cache at exit), so builds
// without one leave them alone.
constexpr bool kLeakChecked = ZR::kAddressSanitizer;

class CairoLibrariesEnvironment : public testing::Environment {
 public:
  void TearDown() override {
    if (!kLeakChecked) return;
    // The text library sets fontconfig up on a thread of its own when its font map is made; a
    // program that never loaded a font may end while that thread still works. Listing the map's
    // families waits for that thread, so that fontconfig is not torn down under it.
    PangoFontFamily **families = nullptr;
    int familyCount = 0;
    pango_font_map_list_families(pango_cairo_font_map_get_default(), &families, &familyCount);
    g_free(families);

    // The text library's font-matching thread can still hold the font map for a moment after
    // its last answer; cairo's static data may only be reset once the map and the cairo fonts
    // it holds are gone.
    GWeakRef fontMap;
    g_weak_ref_init(&fontMap, pango_cairo_font_map_get_default());
    pango_cairo_font_map_set_default(nullptr);
    const auto deadline = ZR::Testing::WaitDeadline();
    bool released = false;
    while (!released && std::chrono::steady_clock::now() < deadline) {
      GObject *alive = static_cast<GObject *>(g_weak_ref_get(&fontMap));
      released = alive == nullptr;
      if (!released) {
        g_object_unref(alive);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    g_weak_ref_clear(&fontMap);
    if (!released) {
      // Something of ours still holds it: leave the caches be, and the leak checker says what.
      std::fprintf(stderr, "the default font map is still in use at the end of the tests\n");
      return;
    }
    cairo_debug_reset_static_data();
    FcFini();
  }
};

// Registered before main runs; gtest owns and deletes it.
[[maybe_unused]] testing::Environment *const gEnvironment =
    testing::AddGlobalTestEnvironment(new CairoLibrariesEnvironment);

}  // namespace
