# The menus: popup menus, menu-bar titles and the menu bar.
list(APPEND ZR_TEST_SOURCES
  ComboMenuTest.cpp
  MainMenuTest.cpp
  PopupMenuTest.cpp
)
