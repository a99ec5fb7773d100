# zr_core: the framework core (objects, pointers, exceptions, memory, strings, arrays, values,
# threads and notifications), the UTF converters and the clock. Plain code, no OS header.
zr_add_library(zr_core
  SOURCES
    ZRFramework/ObjectBase/Exceptions.cpp
)
