#pragma once
// Where the skin model gets what it does not hold itself: the components of the skin folder
// (visual parts, looks and non-client lists, loaded by name and listed by name) and the
// application descriptor. The control factory, which owns the skin storage, implements it and
// installs itself; without an installed source nothing is loaded, nothing is listed and there is
// no application descriptor. Tests install a double.
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Utilities/Storage/StringArrayT.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class LVisualPartDescriptor;
class LLookDescriptorBase;
class LNonClientList;
class LApplicationDescriptor;

class ISkinComponentSource {
 public:
  using String = StringT<wchar_t, char>;

  virtual ~ISkinComponentSource() = default;

  // Reads the component of that name from the skin storage, registers it and returns it; null
  // when there is no such component (an empty name included).
  virtual void LoadPart(RCPtr<LVisualPartDescriptor> &out, const String &name) = 0;
  virtual void LoadLook(RCPtr<LLookDescriptorBase> &out, const String &name) = 0;
  virtual void LoadNonClientList(ConstRCPtr<LNonClientList> &out, const String &name) = 0;
  // Appends the names of the components that the skin storage offers.
  virtual void ListPartFiles(StringArrayT<wchar_t, char> &names) = 0;
  virtual void ListLookFiles(StringArrayT<wchar_t, char> &names) = 0;
  virtual void ListNonClientListFiles(StringArrayT<wchar_t, char> &names) = 0;
  // The application descriptor in use; null before one is loaded.
  virtual void GetApplicationDescriptor(RCPtr<LApplicationDescriptor> &out) = 0;
};

// The installed source, or null.
ISkinComponentSource *GetSkinComponentSource();
// Installs a source (null removes it) and returns the previous one. The source is not owned.
ISkinComponentSource *SetSkinComponentSource(ISkinComponentSource *source);

// The installed application descriptor; null without a source or descriptor.
RCPtr<LApplicationDescriptor> GetInstalledApplicationDescriptor();

// Installs a source for the life of a scope and puts the previous one back.
class CAutoSkinComponentSource {
 public:
  explicit CAutoSkinComponentSource(ISkinComponentSource *source)
      : mPrevious(SetSkinComponentSource(source)) {}
  ~CAutoSkinComponentSource() { SetSkinComponentSource(mPrevious); }
  CAutoSkinComponentSource(const CAutoSkinComponentSource &) = delete;
  CAutoSkinComponentSource &operator=(const CAutoSkinComponentSource &) = delete;

 private:
  ISkinComponentSource *mPrevious;
};

}  // namespace ZR
