// At the end of the test program, the text and drawing libraries let go of their process-wide
// caches (the default font map, cairo's font and pattern caches, fontconfig's configuration),
// so that the leak checker reports only what our own code leaks.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

namespace {

class CairoLibrariesEnvironment : public testing::Environment {
 public:
  void TearDown() override {
    pango_cairo_font_map_set_default(nullptr);
    cairo_debug_reset_static_data();
    FcFini();
  }
};

// Registered before main runs; gtest owns and deletes it.
[[maybe_unused]] testing::Environment *const gEnvironment =
    testing::AddGlobalTestEnvironment(new CairoLibrariesEnvironment);

}  // namespace
