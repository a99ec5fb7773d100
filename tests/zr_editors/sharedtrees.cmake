# The editors' walks over descriptor trees whose control skins share their sub-controls: the code
# generator's search and the control editor's Go To Child menu.
list(APPEND ZR_TEST_SOURCES SharedSkinTreeWalksTest.cpp)
list(APPEND ZR_TEST_LIBS zr_editors)
