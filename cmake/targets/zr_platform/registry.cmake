# The registry key over a replaceable store: the empty one in this program, an in-memory one in
# the tests.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/System/RegistryKey.cpp
)
list(APPEND ZR_LIB_DEPS zr_core)
