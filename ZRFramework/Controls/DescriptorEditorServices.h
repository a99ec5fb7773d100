#pragma once
// The application services the descriptor editors need: windows made from a layout of a given
// application skin (the editors' own skin, not the current one), the current skin and switching
// it, the class names of the framework's reusable controls and the program's folders. The
// application object implements them; tests install a double
// (tests/support/DescriptorEditorServicesDouble.h). User-interface thread only.
#include <cstdint>

#include "ZRFramework/ControlBase/ApplicationDescriptor.h"
#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/System/ApplicationServices.h"
#include "ZRFramework/Utilities/Storage/StringArrayT.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class IDescriptorEditorServices : public virtual IApplicationServices {
 public:
  // A root window with its native window for the top-level control of that name in the
  // application skin: a top-level window, or (topLevel false) one owned by the current window.
  // The three frame flags are taken and ignored here: the desktop decides the frame. Null when
  // the native window cannot be made. A skin without that control, or no skin, raises "Runtime
  // Error : Null Pointer : Control descriptor is null".
  virtual RCPtr<LRootWindow> CreateRootWindowForSkin(const StringT<wchar_t, char> &controlName,
                                                     const ConstRCPtr<LAppSkin> &appSkin,
                                                     bool topLevel, bool systemMenu,
                                                     bool minimizeBox, bool maximizeBox) = 0;
  // The index of the current application skin (the stored choice when there is one).
  virtual int32_t GetCurrentSkinIndex() = 0;
  // Makes the application skin current and re-skins every window but the editors'. 0.
  virtual ZRRESULT SetSkin(int32_t index) = 0;
  // The class names of the framework's reusable controls, as start-up recorded them.
  virtual const StringArrayT<wchar_t, char> &GetFrameworkClassNames() const = 0;
  // The program's folder of an id (AppFolders.h; 4: the user's documents); ids outside 0 to 7
  // raise "Out of Range".
  virtual StringT<wchar_t, char> GetFolder(int32_t id) = 0;
};

// The installed application services when they offer these services, else null.
IDescriptorEditorServices *GetDescriptorEditorServices();

}  // namespace ZR
