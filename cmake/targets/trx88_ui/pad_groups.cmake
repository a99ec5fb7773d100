# Pads and pad groups as the editing panels see them: the per-pad parameter layout, the group
# byte, the three group shapes and their placement, the free group number, the colour
# parameters and the write of one parameter to a list of pads.
list(APPEND ZR_LIB_SOURCES
  Panel/UI/PadGroups.cpp
)
list(APPEND ZR_LIB_DEPS trx88_engine trx88_device zr_platform zr_core)
