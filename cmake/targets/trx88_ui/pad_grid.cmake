# The pad grid, which shows every pad in its off or on colour and picks the pad to edit, and the
# editor of one pad with its colour pickers and their menus.
list(APPEND ZR_LIB_SOURCES
  Panel/UI/CustomPadsPanel.cpp
  Panel/UI/PadEditPanel.cpp
)
list(APPEND ZR_LIB_DEPS trx88_engine trx88_device zr_controls zr_controlbase zr_render
  zr_platform zr_core)
