list(APPEND ZR_LIB_SOURCES
  ZRFramework/Utilities/Graphics/ColorRGBA.cpp
  ZRFramework/Utilities/Graphics/PointT.cpp
  ZRFramework/Utilities/Graphics/RectT.cpp
)
