# The menus: popup menus with their rows, the menu bar's titles and the menu bar.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/ComboMenu.cpp
  ZRFramework/Controls/MainMenu.cpp
  ZRFramework/Controls/PopupMenu.cpp
)
