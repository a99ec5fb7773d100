#pragma once
// The framework's own string table: the texts it needs before, or without, an application
// descriptor (the start-up failure box, the error-id box, the text boxes' edit commands, the
// OpenGL failure messages, the progress bar's time units) in nine languages: 9 English,
// 10 Spanish, 7 German, 17 Japanese, 12 French, 16 Italian, 18 Korean, 0x7C04 Chinese
// (Traditional) and 4 Chinese (Simplified). Its languages stay 0, so lookups in it give the
// English texts. The texts keep their "%d" and "%s" placeholders for the caller's formatting.
#include "ZRFramework/ControlBase/StringTable.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"

namespace ZR {

// A new reference to the one built-in table, built on the first call (safe when two threads ask
// at once); the table never changes afterwards.
void GetFrameworkStringTable(RCPtr<LStringTable> &out);

}  // namespace ZR
