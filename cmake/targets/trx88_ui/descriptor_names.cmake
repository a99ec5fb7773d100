# The names the editor's screens look up in the application descriptor (header only so far).
list(APPEND ZR_LIB_HEADERS
  Panel/UI/DescriptorNames.h
)
