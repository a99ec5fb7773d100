// $ClassName$: a control class of the application's skin. The descriptor editor's export
// writes this skeleton again on every run: keep the class's own code elsewhere.
#ifndef __$CLASSNAMENOLTOUPPER$_H__
#define __$CLASSNAMENOLTOUPPER$_H__

#include "ZRFramework/Controls/GeneratedCodeSupport.h"
#include "$BaseNameNoL$.h"

class $ClassName$ : public $BaseName$
{
public:
	$ClassName$(const RCPtr<LControl> & parentRCPtr, const ZR::StringT<wchar_t, char> & name);

	// Its own handler table first, then the base class's.
	void ReceiveNotification(const NotificationDistributorRCPtr & distributorRCPtr, const ConstNotificationRCPtr & notificationRCPtr) override;
	// Finds the children of its skin and listens to their value changes.
	ZRRESULT Initialize() override;
	ZRRESULT ReleaseInternalReferences() override;

protected:
	~$ClassName$() override = default;

$ChildrenNotificationDeclarations$
private:
	using BaseClass = $BaseName$;

	RCPtr<LGeneratedNotificationHandler<$ClassName$>>	mNotificationHandlerRCPtr;
$ChildrenDeclarations$};

using $ClassNameNoL$RCPtr = RCPtr<$ClassName$>;

#endif // __$CLASSNAMENOLTOUPPER$_H__
