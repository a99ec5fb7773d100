/*
 * Casts the application services dynamically, since static_cast cannot go down from a virtual
 * base.
 */
#include "Panel/UI/EditorUIServices.h"

namespace ZR {

IEditorUIServices *GetEditorUIServices() {
  return dynamic_cast<IEditorUIServices *>(GetApplicationServices());
}

}  // namespace ZR
