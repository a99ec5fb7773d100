# The centred slider: a slider whose two bound panels follow its thumb.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/CenteredSlider.cpp
)
