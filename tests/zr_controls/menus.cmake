# The menus: popup menus, menu-bar titles and the menu bar, and the bar's open menu painted by
# the cairo renderer (the picture goes to output/).
list(APPEND ZR_TEST_SOURCES
  ComboMenuTest.cpp
  MainMenuTest.cpp
  MenuPaintingTest.cpp
  PopupMenuTest.cpp
)
