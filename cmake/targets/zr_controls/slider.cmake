# The slider: a thumb on a straight track between two marker children.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/Slider.cpp
)
