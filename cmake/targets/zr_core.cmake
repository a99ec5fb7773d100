# zr_core: the framework's foundation, below every other library: reference-counted objects and
# exceptions, strings and their conversions, arrays and buffers, points, rectangles and colours,
# variant values, threads, events and workers, and the notification centre.

set(ZR_LIB_SOURCES
  # ZRFramework/ObjectBase: reference-counted objects, exceptions and variant values
  ZRFramework/ObjectBase/Exceptions.cpp
  ZRFramework/ObjectBase/RefCountedObject.cpp
  ZRFramework/ObjectBase/Variant.cpp
  ZRFramework/ObjectBase/VariantEx.cpp
  ZRFramework/ObjectBase/VariantSerialization.cpp
  # ZRFramework/Utilities/Storage: allocation, strings, UTF conversion, formatting, numbers in text
  ZRFramework/Utilities/Storage/Allocator.cpp
  ZRFramework/Utilities/Storage/NumberText.cpp
  ZRFramework/Utilities/Storage/StringT.cpp
  ZRFramework/Utilities/Storage/StringTConversion.cpp
  ZRFramework/Utilities/Storage/StringTFormat.cpp
  ZRFramework/Utilities/Storage/StringUtf8.cpp
  ZRFramework/Utilities/Storage/TextFormat.cpp
  ZRFramework/Utilities/Storage/TextTemplate.cpp
  ZRFramework/Utilities/Storage/UtfConversion.cpp
  # ZRFramework/Utilities/Graphics: colours, points and rectangles
  ZRFramework/Utilities/Graphics/ColorRGBA.cpp
  ZRFramework/Utilities/Graphics/PointT.cpp
  ZRFramework/Utilities/Graphics/RectT.cpp
  # ZRFramework/Threads: clocks, events, mutexes, threads and the workers built on them
  ZRFramework/Threads/Clock.cpp
  ZRFramework/Threads/Event.cpp
  ZRFramework/Threads/EventGatedThreader.cpp
  ZRFramework/Threads/EventHandle.cpp
  ZRFramework/Threads/EventPool.cpp
  ZRFramework/Threads/FastMutex.cpp
  ZRFramework/Threads/LEvent.cpp
  ZRFramework/Threads/RetriggerableThreader.cpp
  ZRFramework/Threads/Thread.cpp
  # ZRFramework/Notification: notifications, their centres, queues and distributor
  ZRFramework/Notification/Notification.cpp
  ZRFramework/Notification/NotificationCenter.cpp
  ZRFramework/Notification/NotificationCenterManager.cpp
  ZRFramework/Notification/NotificationClient.cpp
  ZRFramework/Notification/NotificationDistributor.cpp
  ZRFramework/Notification/NotificationID.cpp
  ZRFramework/Notification/NotificationLocks.cpp
  ZRFramework/Notification/NotificationQueue.cpp
)
# The folders' headers without a source of their own (arrays, buffers, sizes, polylines,
# rectangle lists, which sanitizer the build runs under) are the core's; the bitmaps' are
# zr_render's.
set(ZR_LIB_HEADER_FOLDERS
  ZRFramework/Utilities
  ZRFramework/Utilities/Graphics
  ZRFramework/Utilities/Storage
)
set(ZR_LIB_DEPS Threads::Threads)
