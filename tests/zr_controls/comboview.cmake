# The combo view and its drop-down base, from fixtures/comboView.
list(APPEND ZR_TEST_SOURCES
  ComboViewTest.cpp
)
