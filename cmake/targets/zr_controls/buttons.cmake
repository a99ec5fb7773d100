# Buttons (push, toggle, radio, auto-repeat, multi-state), labels and tool tips.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/Button.cpp
  ZRFramework/Controls/Label.cpp
  ZRFramework/Controls/MultiStateButton.cpp
  ZRFramework/Controls/ToolTip.cpp
)
