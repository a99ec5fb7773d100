# Numbers read from text by C rules, without a locale.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Utilities/Storage/NumberText.cpp
)
