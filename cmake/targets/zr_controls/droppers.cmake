# The droppers: controls that carry what is dragged between controls and go when the drag ends.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/Dropper.cpp
)
