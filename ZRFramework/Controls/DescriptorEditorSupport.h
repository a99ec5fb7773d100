#pragma once
// What every descriptor editor panel and dialog shares: finding its named children, opening and
// raising a window of the editors' own skin, and a list's row menu.
//
// A child a layout lacks, or one of another class, is reported once on the debug output (naming
// the editor's class and the child) and comes back null: the operations that need it do nothing.
//
// Every editor window comes from a layout of the editors' skin ("Framework.Skinning"), made
// through the editors' services. A layout that skin does not have (or no such skin, or no
// services) changes nothing: one debug message and a message box name the layout, and no window
// is made. The program's own error for it would end the program from a menu command.
// User-interface thread only.
#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class LMultiColumnListBox;

// Reports a child the editor of that class could not use: missing, or of another class.
void ReportMissingEditorChild(const wchar_t *editorClass, const wchar_t *childName, bool wrongClass);

// The named direct child of parent as T; null, reported, when it is missing or no T.
template <class T>
RCPtr<T> FindEditorChild(const LControl &parent, const wchar_t *childName, const wchar_t *editorClass) {
  const RCPtr<LControl> &child = parent.GetChild(childName);
  RCPtr<T> typed(dynamic_cast<T *>(child.Get()));
  if (typed.IsNull()) ReportMissingEditorChild(editorClass, childName, !child.IsNull());
  return typed;
}

// A window of the layout of the editors' skin: an editor window (topLevel) or a dialog owned by
// the current window; the other flags are passed on. Null when the layout is missing (reported)
// or no window could be made.
RCPtr<LRootWindow> OpenEditorWindow(const StringT<wchar_t, char> &layoutName, bool topLevel,
                                    bool systemMenu, bool minimizeBox, bool maximizeBox);

// Reports a layout that the editors' skin does not offer: one debug message, one message box.
void ReportMissingEditorLayout(const StringT<wchar_t, char> &layoutName);

// Ends a window that an editor opened and no longer wants (in the window's next idle pass).
void CloseEditorWindow(const RCPtr<LRootWindow> &window);

// The root control of a new window of the layout (the flags as OpenEditorWindow takes them), as
// T; null when no window was made, or when its root control is no T: a layout whose root is of
// another class is as good as none (the window is closed again and the layout reported).
template <class T>
RCPtr<T> OpenEditorRoot(const StringT<wchar_t, char> &layoutName, bool topLevel, bool systemMenu,
                        bool minimizeBox, bool maximizeBox) {
  const RCPtr<LRootWindow> window =
      OpenEditorWindow(layoutName, topLevel, systemMenu, minimizeBox, maximizeBox);
  if (window.IsNull()) return nullptr;
  RCPtr<T> root(dynamic_cast<T *>(window->GetRootControl().Get()));
  if (root.IsNull()) {
    CloseEditorWindow(window);
    ReportMissingEditorLayout(layoutName);
  }
  return root;
}

// The dialog of a new window of the layout (owned by the current window, with a caption), as T;
// null as OpenEditorRoot gives it.
template <class T>
RCPtr<T> OpenEditorDialog(const StringT<wchar_t, char> &layoutName) {
  return OpenEditorRoot<T>(layoutName, false, true, false, false);
}

// A right click in the list: the clicked row (the notification's cell) selected when it is one
// of the list's, then the panel's context menu opened, if it has one. The list may be missing.
void OpenRowContextMenu(LControl &panel, const RCPtr<LMultiColumnListBox> &list,
                        const ConstNotificationRCPtr &rightClick);

// Brings the window of the control to the top, shown first when asked; nothing for a control in
// no window.
void RaiseEditorWindow(const LControl &control, bool show);

// A dialog's or a question's modal loop runs the other editors, and an edit there can take away
// or replace what it was about. Then nothing is changed, and the user is told so: the sentence
// that says what changed, followed by " Nothing was changed.", in an error box.
void ReportChangedMeanwhile(const StringT<wchar_t, char> &whatChanged, const wchar_t *caption);

// A descriptor's and a skin's identity as text, to find the same one again in another working
// copy (empty for none).
StringT<wchar_t, char> IdentityText(const LControlDescriptor &descriptor);
StringT<wchar_t, char> SkinIdentityText(const RCPtr<LSkinDescriptor> &skin);

}  // namespace ZR
