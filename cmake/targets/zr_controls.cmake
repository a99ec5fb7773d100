# zr_controls: the standard controls and their class table. Buttons, labels and tool tips;
# sliders, the knob, the combo controls and their drop-down base; text and number boxes; lists,
# checked lists, the multi-column list and the tree view; menus and the menu bar; scroll bars,
# scroll views, panels, dialogs, tabs and splitters; the indicators, the status bar and the
# droppers; and the application services the controls need.

set(ZR_LIB_SOURCES
  # ZRFramework/Controls: the standard controls, their class table and services
  ZRFramework/Controls/Button.cpp
  ZRFramework/Controls/CenteredSlider.cpp
  ZRFramework/Controls/CheckedComboBox.cpp
  ZRFramework/Controls/CheckedListBox.cpp
  ZRFramework/Controls/ComboBox.cpp
  ZRFramework/Controls/ComboMenu.cpp
  ZRFramework/Controls/ComboSlider.cpp
  ZRFramework/Controls/ComboView.cpp
  ZRFramework/Controls/ControlsServices.cpp
  ZRFramework/Controls/Dialog.cpp
  ZRFramework/Controls/DropDownControl.cpp
  ZRFramework/Controls/Dropper.cpp
  ZRFramework/Controls/Graph.cpp
  ZRFramework/Controls/Knob.cpp
  ZRFramework/Controls/Label.cpp
  ZRFramework/Controls/LevelMeter.cpp
  ZRFramework/Controls/ListBox.cpp
  ZRFramework/Controls/ListBoxItem.cpp
  ZRFramework/Controls/ListBoxItemControls.cpp
  ZRFramework/Controls/MainMenu.cpp
  ZRFramework/Controls/MultiColumnListBox.cpp
  ZRFramework/Controls/MultiStateButton.cpp
  ZRFramework/Controls/NumericUpDown.cpp
  ZRFramework/Controls/Panel.cpp
  ZRFramework/Controls/PopupMenu.cpp
  ZRFramework/Controls/ProgressBar.cpp
  ZRFramework/Controls/RadioButtonPanel.cpp
  ZRFramework/Controls/Scrollbar.cpp
  ZRFramework/Controls/ScrollView.cpp
  ZRFramework/Controls/Slider.cpp
  ZRFramework/Controls/Splitter.cpp
  ZRFramework/Controls/StandardControlClasses.cpp
  ZRFramework/Controls/StatusBar.cpp
  ZRFramework/Controls/StringTableNumber.cpp
  ZRFramework/Controls/TabControl.cpp
  ZRFramework/Controls/TextBox.cpp
  ZRFramework/Controls/TextBoxDisplay.cpp
  ZRFramework/Controls/ToolTip.cpp
  ZRFramework/Controls/TreeView.cpp
)
# Batched apart: their file-local names clash with their neighbours' in the library's batch, not
# with each other's.
set(ZR_LIB_SOURCES_BATCHED_APART
  ZRFramework/Controls/ComboSlider.cpp
  ZRFramework/Controls/ListBox.cpp
  ZRFramework/Controls/ListBoxItem.cpp
  ZRFramework/Controls/NumericUpDown.cpp
  ZRFramework/Controls/PopupMenu.cpp
  ZRFramework/Controls/Scrollbar.cpp
)
set(ZR_LIB_DEPS zr_controlbase zr_storage zr_skin zr_window zr_render zr_platform zr_skinbase
  zr_core)
