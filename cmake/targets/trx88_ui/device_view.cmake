# The main window's root control and its device view: the user interface's parameter tree, the
# menu commands, value routing and editor switching; with the fader strip and the least forms of
# the fader and group editors the view switches between.
list(APPEND ZR_LIB_SOURCES
  Panel/UI/ChromaticKeyboardEditPanel.cpp
  Panel/UI/CustomFadersPanel.cpp
  Panel/UI/DeviceView.cpp
  Panel/UI/DrumGroupEditPanel.cpp
  Panel/UI/FaderEditPanel.cpp
  Panel/UI/MainControl.cpp
  Panel/UI/ScaledKeyboardEditPanel.cpp
)
list(APPEND ZR_LIB_DEPS trx88_engine zr_controls zr_controlbase zr_window trx88_device zr_platform
     zr_core)
# Compiled on their own: their file-local names (texts, folders, the child names) are common ones
# that a neighbour in a batch may use too.
list(APPEND ZR_LIB_SOURCES_APART
  Panel/UI/DeviceView.cpp
  Panel/UI/MainControl.cpp
)
