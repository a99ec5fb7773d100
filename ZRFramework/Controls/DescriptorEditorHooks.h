#pragma once
// How the descriptor editors join the framework application, which sits below them and knows
// them only through its hook table (ZRFramework/Application/EditorHooks.h): the creators of the
// editors' control classes by class name, and the questions and requests about the editor
// windows. The program installs them before its start-up registers the control classes.
// User-interface thread only.
#include "ZRFramework/Application/EditorHooks.h"

namespace ZR {

// The editors' whole hook table.
SEditorHooks MakeDescriptorEditorHooks();
// Installs that table in place of the one installed before.
void InstallDescriptorEditors();

}  // namespace ZR
