# Scroll bars and the containers: scroll views, panels and dialogs.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Controls/Dialog.cpp
  ZRFramework/Controls/Panel.cpp
  ZRFramework/Controls/ScrollView.cpp
  ZRFramework/Controls/Scrollbar.cpp
)
# Compiled on their own: their file-local names clash with their neighbours' in a batch.
list(APPEND ZR_LIB_SOURCES_APART
  ZRFramework/Controls/Scrollbar.cpp
)
