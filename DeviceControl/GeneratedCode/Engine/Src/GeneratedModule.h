#pragma once
// What every concrete module with parameters of its own does alike: it accepts only its own
// places in the id layout, answers defaults and reads only for its own ids, passes writes of its
// own ids up to the root, and sends writes of special ids to the device link. Each class gives
// its tables (accepted first offsets, defaults) and where its errors are raised (its own source
// file and the pinned lines of its checks).
//
// Values are never checked here: any Variant passes, so whoever later indexes a table with a
// parameter value must bound-check it.
#include <cstdint>

#include "DeviceControl/GeneratedCode/Engine/Inc/RootModuleInterface.h"
#include "ZRFramework/ObjectBase/Exceptions.h"

namespace ZR {

// The source file (__FILE__ of the class's .cpp) and the function names and lines of a module
// class's three checks.
struct ModuleErrorSites {
  const char *file;
  const char *setFirstParamIDFunction;
  int setFirstParamIDLine;
  const char *getParamValueLocalFunction;
  int getParamValueLocalLine;
  const char *getParamValueDefaultFunction;
  int getParamValueDefaultLine;
};

namespace detail {
// Passes a write of a special id to the device link of the model's root above module, when the
// module's tree has one; roots of other kinds (the views' tree) get nothing.
void SendSpecialParamValue(const LParameterizedModule &module, const ParamDescriptor &descriptor,
                           const Variant &value);
}  // namespace detail

template <class Interface>
class LGeneratedModuleT : public Interface {
 public:
  // The interface's own wiring first (a composite wires its children), then the check of this
  // module's place relative to the root it is wired into. A failed check leaves the new fields.
  void SetFirstParamID(LParameterizedModule *parent, int32_t firstParamID, int32_t index) override {
    Interface::SetFirstParamID(parent, firstParamID, index);
    const ParameterizedModuleRCPtr root = this->GetRootModule();
    if (!AcceptsFirstOffset(ParamOffset(this->GetFirstParamID(), root->GetFirstParamID()))) {
      RaiseError(ErrorKind::Logic, "Invalid FirstParamID", mSites.setFirstParamIDFunction,
                 mSites.file, mSites.setFirstParamIDLine);
    }
  }

  // An own id passes up as a copy with the flag; a special id goes to the device link unless it
  // came from the device (answer 1 either way); anything else answers -1.
  int32_t SetParamValueLocal(const ParamDescriptor &descriptor, const Variant &value,
                             bool fromDevice) override {
    if (IsSpecialParamID(descriptor.id)) {
      if (!fromDevice) detail::SendSpecialParamValue(*this, descriptor, value);
      return 1;
    }
    if (descriptor.id < 0 || !OwnsParamID(descriptor.id)) return -1;
    const ParamDescriptor descriptorCopy(descriptor);
    const Variant valueCopy(value);
    LParameterizedModule *const parent = this->GetParent();
    if (parent == nullptr) return -1;
    const ParameterizedModuleRCPtr heldParent(parent);
    return heldParent->SetParamValue(descriptorCopy, valueCopy, fromDevice);
  }

  Variant GetParamValueLocal(const ParamDescriptor &descriptor) const override {
    if (!OwnsParamID(descriptor.id)) {
      RaiseError(ErrorKind::Logic, nullptr, mSites.getParamValueLocalFunction, mSites.file,
                 mSites.getParamValueLocalLine);
    }
    return LParameterizedModule::GetParamValue(descriptor);
  }

  Variant GetParamValueDefault(int32_t id) const override {
    const uint32_t offset = ParamOffset(id, this->GetFirstParamID());
    if (offset >= static_cast<uint32_t>(this->GetNumParams())) {
      RaiseError(ErrorKind::Logic, nullptr, mSites.getParamValueDefaultFunction, mSites.file,
                 mSites.getParamValueDefaultLine);
    }
    return GetDefaultAt(offset);
  }

  // Called once by the class's Create; leaves have no children.
  virtual void CreateChildModules() {}

 protected:
  LGeneratedModuleT(int32_t numParams, const ModuleErrorSites &sites)
      : Interface(numParams), mSites(sites) {}

  // Whether the module may sit at this offset of its first id from its root's first id.
  virtual bool AcceptsFirstOffset(uint32_t offset) const = 0;
  // The default of the own parameter at offset (below the number of parameters).
  virtual Variant GetDefaultAt(uint32_t offset) const = 0;

 private:
  bool OwnsParamID(int32_t id) const {
    return ParamOffset(id, this->GetFirstParamID()) < static_cast<uint32_t>(this->GetNumParams());
  }

  const ModuleErrorSites &mSites;  // a constant of the class's source file
};

// A colour default: red, green and blue as three UInt8 values.
Variant ColourDefault(uint8_t red, uint8_t green, uint8_t blue);

}  // namespace ZR
