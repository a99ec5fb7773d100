# Rectangle-list regions, the renderer interface with its render contexts and saved states, and
# the application services that renderers and fonts use.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Renderer/RectRegion.cpp
  ZRFramework/Renderer/Renderer.cpp
  ZRFramework/Renderer/RendererServices.cpp
)
list(APPEND ZR_LIB_DEPS zr_platform zr_skinbase zr_core)
