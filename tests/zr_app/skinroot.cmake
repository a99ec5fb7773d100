# The skin tree that ZR_SKIN_ROOT names.
list(APPEND ZR_TEST_SOURCES
  SkinRootTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_app)
