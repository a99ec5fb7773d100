# The indicators: progress bar, graph and level meter.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/Graph.cpp
  ZRFramework/Controls/LevelMeter.cpp
  ZRFramework/Controls/ProgressBar.cpp
)
