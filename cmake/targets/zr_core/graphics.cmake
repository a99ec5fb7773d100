list(APPEND ZR_LIB_SOURCES
  ZRFramework/Utilities/Graphics/ColorRGBA.cpp
  ZRFramework/Utilities/Graphics/PointT.cpp
  ZRFramework/Utilities/Graphics/RectT.cpp
)
# The folder's headers without a source of their own (sizes, polylines, rectangle lists) are the
# core's; the bitmaps' are listed by zr_render.
list(APPEND ZR_LIB_HEADER_FOLDERS ZRFramework/Utilities/Graphics)
