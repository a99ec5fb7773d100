# The editor's application object and its own control classes; the program trx88-editor
# (cmake/Program.cmake) is its main over them.
list(APPEND ZR_LIB_SOURCES
  Panel/Main/Application.cpp
  Panel/Main/ApplicationClasses.cpp
)
list(APPEND ZR_LIB_HEADERS
  Panel/Main/main.cpp
)
list(APPEND ZR_LIB_DEPS trx88_ui zr_editors zr_app trx88_engine zr_controls zr_controlbase zr_platform zr_core)
