# What the drum, scaled-keyboard and chromatic-keyboard group editors share: showing a group's
# anchor values and writing one edit to every pad of the group.
list(APPEND ZR_LIB_SOURCES
  Panel/UI/GroupEditorControls.cpp
)
list(APPEND ZR_LIB_DEPS trx88_engine zr_controls zr_controlbase zr_core)
