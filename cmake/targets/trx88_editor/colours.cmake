# The application's class table creates the colour pickers of the editing panels.
list(APPEND ZR_LIB_DEPS trx88_ui)
