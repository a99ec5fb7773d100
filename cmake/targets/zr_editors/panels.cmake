# The panels that edit one look: a colour, a colorizer, a visual part, a non-client list of
# docked parts, and the look itself.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/ColorizerColorSelectorPanel.cpp
  ZRFramework/Controls/ColorizerEditPanel.cpp
  ZRFramework/Controls/EditorPanelSupport.cpp
  ZRFramework/Controls/LookEditPanel.cpp
  ZRFramework/Controls/NonClientListEditPanel.cpp
  ZRFramework/Controls/PartEditPanel.cpp
)
