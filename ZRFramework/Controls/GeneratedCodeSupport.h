#pragma once
// The names that the generated control code uses (the control-class registrations and the
// skeleton classes that the application descriptor editor's export writes into the skin tree),
// so that it compiles against the framework as it is written: the wide-literal macro, the two
// checks around child lookups and subscriptions, the framework's control classes with an
// "<class without L>RCPtr" alias each (KnobRCPtr for LKnob), the notification types and the
// handler table's registration as the code calls it.
//
// The generated code lives in the global namespace, so the names are brought there: the
// framework's own names by using-declarations (a file that also says "using namespace ZR" sees
// the same entities), the aliases as new names.
#include <ostream>

#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/CenteredSlider.h"
#include "ZRFramework/Controls/CheckedComboBox.h"
#include "ZRFramework/Controls/CheckedListBox.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/ComboMenu.h"
#include "ZRFramework/Controls/ComboSlider.h"
#include "ZRFramework/Controls/ComboView.h"
#include "ZRFramework/Controls/Dialog.h"
#include "ZRFramework/Controls/Dropper.h"
#include "ZRFramework/Controls/Graph.h"
#include "ZRFramework/Controls/Knob.h"
#include "ZRFramework/Controls/Label.h"
#include "ZRFramework/Controls/LevelMeter.h"
#include "ZRFramework/Controls/ListBox.h"
#include "ZRFramework/Controls/ListBoxItem.h"
#include "ZRFramework/Controls/MainMenu.h"
#include "ZRFramework/Controls/MultiColumnListBox.h"
#include "ZRFramework/Controls/MultiStateButton.h"
#include "ZRFramework/Controls/NumericUpDown.h"
#include "ZRFramework/Controls/Panel.h"
#include "ZRFramework/Controls/PopupMenu.h"
#include "ZRFramework/Controls/ProgressBar.h"
#include "ZRFramework/Controls/RadioButtonPanel.h"
#include "ZRFramework/Controls/ScrollView.h"
#include "ZRFramework/Controls/Scrollbar.h"
#include "ZRFramework/Controls/Slider.h"
#include "ZRFramework/Controls/Splitter.h"
#include "ZRFramework/Controls/StatusBar.h"
#include "ZRFramework/Controls/TabControl.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/Controls/ToolTip.h"
#include "ZRFramework/Controls/TreeView.h"
#include "ZRFramework/Notification/Notification.h"
#include "ZRFramework/Notification/NotificationHandler.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/System/DebugOutput.h"

#ifndef _T
#define _T(text) L##text
#endif

// Evaluates the expression (an assignment to a child pointer) and raises the framework's
// run-time error "Null Pointer : <message>" when it gives a null pointer.
#define THROW_IF_NULL(expression, message)                                   \
  do {                                                                       \
    if ((expression).IsNull()) {                                             \
      ZR_RAISE(Runtime, "Null Pointer : " message, __func__);                \
    }                                                                        \
  } while (false)

// Evaluates the expression (a result code) and, when it failed, names it in the debug output;
// the code goes on either way.
#define VERIFY_SUCCEEDED(expression) \
  ::ZR::Generated::VerifySucceeded((expression), #expression, __FILE__, __LINE__)

namespace ZR::Generated {

inline void VerifySucceeded(ZRRESULT result, const char *expression, const char *file, int line) {
  if (Succeeded(result)) return;
  GetDebugOutput().GetStream() << RelativeSourcePath(file) << ":" << line << ": " << expression
                               << " failed: " << ResultToString(result) << std::endl;
}

}  // namespace ZR::Generated

// The handler table of a generated class: registers one of its methods for a notification of a
// child control.
template <class T>
class LGeneratedNotificationHandler : public ZR::LNotificationHandler<T> {
 public:
  using Method = typename ZR::LNotificationHandler<T>::Method;

  explicit LGeneratedNotificationHandler(T *owner) : ZR::LNotificationHandler<T>(owner) {}

  // RegisterHandler with the child as the sender: E_INVALIDARG for a null child, E_FAIL when
  // nothing was registered, else 0.
  template <class TSender>
  ZRRESULT RegisterForNotification(Method method, const ZR::RCPtr<TSender> &sender,
                                   const wchar_t *name) {
    return this->RegisterHandler(method, ZR::NotificationDistributorRCPtr(sender.Get()), name);
  }
};

inline constexpr const wchar_t *NID_VALUE_CHANGE = ZR::kNidValueChange;

using ZR::ConstNotificationRCPtr;
using ZR::ControlFactoryRCPtr;
using ZR::ConstRCPtr;
using ZR::NH_FORWARD_TO_BASE;
using ZR::NHRESULT;
using ZR::NotificationDistributorRCPtr;
using ZR::RCPtr;

// The framework's control classes, each with its pointer alias.
#define ZR_GENERATED_CODE_CLASS(name) \
  using ZR::L##name;                  \
  using name##RCPtr = ZR::RCPtr<ZR::L##name>;

ZR_GENERATED_CODE_CLASS(Control)
ZR_GENERATED_CODE_CLASS(Button)
ZR_GENERATED_CODE_CLASS(CenteredSlider)
ZR_GENERATED_CODE_CLASS(CheckedComboBox)
ZR_GENERATED_CODE_CLASS(CheckedListBox)
ZR_GENERATED_CODE_CLASS(CheckedListBoxItem)
ZR_GENERATED_CODE_CLASS(ComboBox)
ZR_GENERATED_CODE_CLASS(ComboMenu)
ZR_GENERATED_CODE_CLASS(ComboSlider)
ZR_GENERATED_CODE_CLASS(ComboView)
ZR_GENERATED_CODE_CLASS(Dialog)
ZR_GENERATED_CODE_CLASS(Dropper)
ZR_GENERATED_CODE_CLASS(FileDropper)
ZR_GENERATED_CODE_CLASS(Graph)
ZR_GENERATED_CODE_CLASS(Knob)
ZR_GENERATED_CODE_CLASS(Label)
ZR_GENERATED_CODE_CLASS(LevelMeter)
ZR_GENERATED_CODE_CLASS(ListBox)
ZR_GENERATED_CODE_CLASS(ListBoxItem)
ZR_GENERATED_CODE_CLASS(MainMenu)
ZR_GENERATED_CODE_CLASS(MenuListBoxItem)
ZR_GENERATED_CODE_CLASS(MultiColumnListBox)
ZR_GENERATED_CODE_CLASS(MultiStateButton)
ZR_GENERATED_CODE_CLASS(NumericUpDown)
ZR_GENERATED_CODE_CLASS(Panel)
ZR_GENERATED_CODE_CLASS(PopupMenu)
ZR_GENERATED_CODE_CLASS(ProgressBar)
ZR_GENERATED_CODE_CLASS(RadioButtonPanel)
ZR_GENERATED_CODE_CLASS(Scrollbar)
ZR_GENERATED_CODE_CLASS(ScrollView)
ZR_GENERATED_CODE_CLASS(Slider)
ZR_GENERATED_CODE_CLASS(SplitterH)
ZR_GENERATED_CODE_CLASS(SplitterV)
ZR_GENERATED_CODE_CLASS(StatusBar)
ZR_GENERATED_CODE_CLASS(TabControl)
ZR_GENERATED_CODE_CLASS(TextBox)
ZR_GENERATED_CODE_CLASS(ToolTip)
ZR_GENERATED_CODE_CLASS(TreeView)
ZR_GENERATED_CODE_CLASS(TreeViewItem)

#undef ZR_GENERATED_CODE_CLASS
