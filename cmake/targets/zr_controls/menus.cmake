# The menus: popup menus with their rows, the menu bar's titles and the menu bar.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/ComboMenu.cpp
  ZRFramework/Controls/MainMenu.cpp
  ZRFramework/Controls/PopupMenu.cpp
)
# Compiled on their own: their file-local names clash with their neighbours' in a batch.
list(APPEND ZR_LIB_SOURCES_APART
  ZRFramework/Controls/PopupMenu.cpp
)
