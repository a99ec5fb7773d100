list(APPEND ZR_LIB_SOURCES
  ZRFramework/Threads/LEvent.cpp
  ZRFramework/Threads/EventPool.cpp
  ZRFramework/Threads/Thread.cpp
  ZRFramework/Threads/RetriggerableThreader.cpp
  ZRFramework/Threads/EventGatedThreader.cpp
)
