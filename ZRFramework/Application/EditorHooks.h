#pragma once
// What the application descriptor editor and the control descriptor editor lend the framework
// application, which sits below them: the creators of their control classes, whether a root
// control is one of their dialogs, and closing and opening the application descriptor editor.
// The program installs the hooks before start-up. A hook left empty means the editor is not in
// the program: its classes are made as the plain framework classes they build on (a dialog or a
// panel), no root control counts as an editor, and the request to open the editor is only
// logged. User-interface thread only.
#include <functional>
#include <map>
#include <string>

#include "ZRFramework/ControlBase/ControlFactory.h"

namespace ZR {

class LControl;

struct SEditorHooks {
  // Creators by control class name ("LAppEditDlg", "LLookEditPanel", ...).
  std::map<std::wstring, ControlCreateFunction> creators;
  // Whether a root control is the control descriptor editor's dialog (LControlEditDlg), or the
  // application descriptor editor's (LAppEditDlg).
  std::function<bool(const LControl &)> isControlEditor;
  std::function<bool(const LControl &)> isAppEditor;
  // Asks an open application descriptor editor to close; true when it closed.
  std::function<bool(LControl &)> closeAppEditor;
  // Opens the application descriptor editor, or raises it when it is open.
  std::function<void()> openAppEditor;
};

// Replaces the installed hooks (empty ones: no editor).
void SetEditorHooks(SEditorHooks hooks);
const SEditorHooks &GetEditorHooks();

}  // namespace ZR
