// $ClassName$: the skeleton written by the descriptor editor's export.
#include "AppControls_pch.h"
#include "$ClassNameNoL$.h"

$ClassName$::$ClassName$(const RCPtr<LControl> & parentRCPtr, const ZR::StringT<wchar_t, char> & name)
	: BaseClass(parentRCPtr, name)
{
}

void $ClassName$::ReceiveNotification(const NotificationDistributorRCPtr & distributorRCPtr, const ConstNotificationRCPtr & notificationRCPtr)
{
	// Until the control is created, and for whatever the table does not handle, the base class
	// gets the notification.
	if (IsCreated() && ZR::DispatchAtLevel<$ClassName$>(mNotificationHandlerRCPtr, distributorRCPtr, notificationRCPtr))
		return;
	BaseClass::ReceiveNotification(distributorRCPtr, notificationRCPtr);
}

ZRRESULT $ClassName$::Initialize()
{
	const ZRRESULT result = BaseClass::Initialize();
	if (ZR::Failed(result))
		return result;
	// A failed base set-up returns before this, which leaves the table null.
	mNotificationHandlerRCPtr = new LGeneratedNotificationHandler<$ClassName$>(this);
	{
$ChildrenDefinitions$
$ChildrenNotifiations$	}
	return result;
}

ZRRESULT $ClassName$::ReleaseInternalReferences()
{
	// The table was built with a pointer to this control, so it is let go before the base class
	// releases its own references.
	mNotificationHandlerRCPtr.Reset();
	return BaseClass::ReleaseInternalReferences();
}

$ChildrenNotificationMethods$
