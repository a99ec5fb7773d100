# Scroll bars and the containers: scroll views, panels and dialogs.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/Dialog.cpp
  ZRFramework/Controls/Panel.cpp
  ZRFramework/Controls/ScrollView.cpp
  ZRFramework/Controls/Scrollbar.cpp
)
