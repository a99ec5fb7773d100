# The POSIX side of the platform layer: files and folders, atomic whole-file writes, the user's
# folders and language, UDP datagrams and standard error for debug text, embedded resources,
# shared libraries loaded at run time; the character classes of typed text.
list(APPEND ZR_LIB_SOURCES
  ZRFramework/Platform/EmbeddedResources.cpp
  ZRFramework/Platform/FileNamePattern.cpp
  ZRFramework/Platform/Posix/AtomicFile.cpp
  ZRFramework/Platform/Posix/CharacterClasses.cpp
  ZRFramework/Platform/Posix/FileSystem.cpp
  ZRFramework/Platform/Posix/Folders.cpp
  ZRFramework/Platform/Posix/SharedLibrary.cpp
  ZRFramework/Platform/Posix/StandardError.cpp
  ZRFramework/Platform/Posix/UdpSender.cpp
  ZRFramework/Platform/Posix/UserLanguage.cpp
)
list(APPEND ZR_LIB_DEPS ${CMAKE_DL_LIBS})
