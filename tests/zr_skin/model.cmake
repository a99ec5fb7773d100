# Tests of the skin model: interning, keys, identifiers, skin folders, skin and control
# descriptors, the application descriptor and the edit helpers.
list(APPEND ZR_TEST_SOURCES
  ApplicationDescriptorTest.cpp
  ControlDescriptorTest.cpp
  CreationOrderListTest.cpp
  DeepTreeReleaseTest.cpp
  DescriptorKeyTest.cpp
  FontOverridesTest.cpp
  LayoutAndParamTest.cpp
  NonClientListTest.cpp
  RegistryTest.cpp
  SharedTreeSearchTest.cpp
  SkinDescriptorTest.cpp
  SkinUtilsTest.cpp
  VisualPartDescriptorTest.cpp
)
list(APPEND ZR_TEST_LIBS zr_skin)
