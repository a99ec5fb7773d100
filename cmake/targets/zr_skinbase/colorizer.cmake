# Colorizers: interned solid colours and gradients with their canonical keys.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/ControlBase/Colorizer.cpp
)
list(APPEND ZR_LIB_DEPS zr_core)
