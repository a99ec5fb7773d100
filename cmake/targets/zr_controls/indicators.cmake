# The indicators: progress bar, graph and level meter.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/ProgressBar.cpp
)
