#pragma once
// The application services the editor's screens need on top of those of the controls, the
// device protocol and the project files: the program's folders. The application object
// implements them; tests install a double.
#include <cstdint>

#include "ZRFramework/System/ApplicationServices.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class IEditorUIServices : public virtual IApplicationServices {
 public:
  // The program's folder of an id as the application numbers them (7: the user presets);
  // ids outside 0 to 7 raise "Out of Range".
  virtual StringT<wchar_t, char> GetFolder(int32_t id) = 0;
};

// The installed application services when they offer these services, else null.
IEditorUIServices *GetEditorUIServices();

}  // namespace ZR
