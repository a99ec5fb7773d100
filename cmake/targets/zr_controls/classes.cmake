# The standard controls' class table and the application services they need. Each control class
# adds its own fragment here.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/ControlsServices.cpp
  ZRFramework/Controls/StandardControlClasses.cpp
  ZRFramework/Controls/StringTableNumber.cpp
)
list(APPEND ZR_LIB_DEPS zr_controlbase zr_storage zr_skin zr_window zr_render zr_platform
     zr_skinbase zr_core)
