list(APPEND ZR_LIB_SOURCES
  ZRFramework/Notification/Notification.cpp
  ZRFramework/Notification/NotificationCenter.cpp
  ZRFramework/Notification/NotificationCenterManager.cpp
  ZRFramework/Notification/NotificationClient.cpp
  ZRFramework/Notification/NotificationDistributor.cpp
  ZRFramework/Notification/NotificationID.cpp
  ZRFramework/Notification/NotificationLocks.cpp
  ZRFramework/Notification/NotificationQueue.cpp
)
