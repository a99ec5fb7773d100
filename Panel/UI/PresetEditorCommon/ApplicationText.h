#pragma once
// The application's texts as the editor's dialogs look them up by id: the control's own string
// table first, then the application's (its skin's table, then the framework's built-in one).
#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

// The text of id; empty when no table has it.
ZR::StringT<wchar_t, char> LookUpApplicationText(const ZR::LControl &control, const wchar_t *id);
