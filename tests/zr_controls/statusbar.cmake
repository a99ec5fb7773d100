# The status bar; texts are posted to it from other threads, so its tests are an executable of
# their own that also runs under the thread sanitizer (the rest of the area draws text through
# fontconfig, whose own threads the sanitizer cannot follow).
zr_add_test_area(zr_controls_status_bar_tests LABELS zr_controls THREADED
  SOURCES StatusBarTest.cpp
  LIBS zr_controls zr_descriptor_lint_creation zr_descriptor_lint)
