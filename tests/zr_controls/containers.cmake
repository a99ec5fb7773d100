# Scroll bars and the containers: scroll views, panels and dialogs.
list(APPEND ZR_TEST_SOURCES
  ScrollbarTest.cpp
  ScrollViewTest.cpp
  PanelTest.cpp
  DialogTest.cpp
)
