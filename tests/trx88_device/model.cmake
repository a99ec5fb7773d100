# The device parameter model: records and lists, the module tree and its defaults, the parameter
# cache and the root module.
list(APPEND ZR_TEST_SOURCES
  ModuleDefaultsTest.cpp
  ModuleTreeTest.cpp
  ParamCacheTest.cpp
  ParamValuesTest.cpp
  RootModuleTest.cpp
)
list(APPEND ZR_TEST_LIBS trx88_device)
# The root module is written from several threads at once.
set(ZR_TEST_THREADED ON)
