# Buttons (push, toggle, radio, auto-repeat, multi-state), labels and tool tips.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/Button.cpp
)
