# zr_platform: the thin layer over Linux (POSIX, GTK 3, Xlib, Expat) and the system services
# without a window of their own: files and folders, settings files, the registry key, message
# boxes, file dialogs, key codes and hot-key maps, the desktop and main loop, the native side of
# top-level windows, one running editor per user and display, and the application-services
# interface the layers above install.

set(ZR_LIB_SOURCES
  # ZRFramework/Platform: backend interfaces (dialogs, message boxes, windows, URIs), resources,
  # the modal windows that run
  ZRFramework/Platform/EmbeddedResources.cpp
  ZRFramework/Platform/FileDialogBackend.cpp
  ZRFramework/Platform/FileDialogFilter.cpp
  ZRFramework/Platform/FileNamePattern.cpp
  ZRFramework/Platform/FileUris.cpp
  ZRFramework/Platform/HandOverFrame.cpp
  ZRFramework/Platform/MessageBoxBackend.cpp
  ZRFramework/Platform/ModalWindows.cpp
  ZRFramework/Platform/SystemClipboard.cpp
  ZRFramework/Platform/UriLauncher.cpp
  ZRFramework/Platform/WindowBackend.cpp
  # ZRFramework/Platform/Posix: files, folders, language, shared libraries, single-instance lock
  ZRFramework/Platform/Posix/AtomicFile.cpp
  ZRFramework/Platform/Posix/CharacterClasses.cpp
  ZRFramework/Platform/Posix/FileSystem.cpp
  ZRFramework/Platform/Posix/Folders.cpp
  ZRFramework/Platform/Posix/SharedLibrary.cpp
  ZRFramework/Platform/Posix/SingleInstance.cpp
  ZRFramework/Platform/Posix/StandardError.cpp
  ZRFramework/Platform/Posix/UdpSender.cpp
  ZRFramework/Platform/Posix/UserLanguage.cpp
  # ZRFramework/Platform/Gtk: start-up, main loop, desktop, keys, dialogs, cursors, clipboard
  ZRFramework/Platform/Gtk/GdkKeyTranslation.cpp
  ZRFramework/Platform/Gtk/GioUriLauncher.cpp
  ZRFramework/Platform/Gtk/GtkCursors.cpp
  ZRFramework/Platform/Gtk/GtkDesktop.cpp
  ZRFramework/Platform/Gtk/GtkEndRequests.cpp
  ZRFramework/Platform/Gtk/GtkFileDialogBackend.cpp
  ZRFramework/Platform/Gtk/GtkMainLoop.cpp
  ZRFramework/Platform/Gtk/GtkMessageBoxBackend.cpp
  ZRFramework/Platform/Gtk/GtkStartup.cpp
  ZRFramework/Platform/Gtk/GtkSystemClipboard.cpp
  ZRFramework/Platform/Gtk/GtkWindowBackend.cpp
  ZRFramework/Platform/Gtk/SingleInstanceListener.cpp
  # ZRFramework/Platform/X11: the splash window on Xlib
  ZRFramework/Platform/X11/X11SplashWindow.cpp
  # ZRFramework/System: settings files, registry key, key codes, hot keys, dialogs, debug output
  ZRFramework/System/ApplicationServices.cpp
  ZRFramework/System/AssetLoader.cpp
  ZRFramework/System/DebugOutput.cpp
  ZRFramework/System/FileDialog.cpp
  ZRFramework/System/HardenedXmlParser.cpp
  ZRFramework/System/HotKeyMap.cpp
  ZRFramework/System/IniFileManager.cpp
  ZRFramework/System/IniFileManagerProxy.cpp
  ZRFramework/System/KeyCode.cpp
  ZRFramework/System/RegistryKey.cpp
  ZRFramework/System/XNode.cpp
  ZRFramework/System/XNodeReader.cpp
  ZRFramework/System/XNodeWriter.cpp
  # ZRFramework/Utilities/Storage: the framework's file class and path functions
  ZRFramework/Utilities/Storage/FilePaths.cpp
  ZRFramework/Utilities/Storage/ZRFile.cpp
)
# Compiled on their own: the first's file-local names clash with its neighbours' in a batch; the
# others include Xlib, whose macros (Success, BadAlloc, None) would break the sources after them.
set(ZR_LIB_SOURCES_APART
  ZRFramework/Platform/Gtk/GtkEndRequests.cpp
  ZRFramework/Platform/Gtk/GtkMessageBoxBackend.cpp
  ZRFramework/Platform/Gtk/GtkWindowBackend.cpp
  ZRFramework/Platform/X11/X11SplashWindow.cpp
)
# The interfaces of the platform layer and of the system services without a source of their own
# (file system, folders, registry store, root windows) are this library's.
set(ZR_LIB_HEADER_FOLDERS
  ZRFramework/Platform
  ZRFramework/System
)
# Hot keys come from the string tables of zr_skinbase.
set(ZR_LIB_DEPS zr_skinbase zr_core PkgConfig::GTK3 PkgConfig::X11 PkgConfig::FONTCONFIG
  PkgConfig::EXPAT ${CMAKE_DL_LIBS})
