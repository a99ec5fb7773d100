# trx88_editor: the editor's application object and its class table (its own control classes,
# the colour pickers of the editing panels among them); the program trx88-editor
# (cmake/Program.cmake) is its main over them.

set(ZR_LIB_SOURCES
  # Panel/Main: the application object and its class registrations
  Panel/Main/Application.cpp
  Panel/Main/ApplicationClasses.cpp
)
# main, compiled by the program, listed here so that its includes are checked.
set(ZR_LIB_HEADERS
  Panel/Main/main.cpp
)
set(ZR_LIB_DEPS trx88_ui zr_editors zr_app trx88_engine zr_controls zr_controlbase zr_platform zr_core)
