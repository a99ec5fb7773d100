#pragma once
// The parameter module tree.
//
// Every module owns a contiguous range of the flat parameter ids, knows its parent, its first id
// and its index among its siblings, answers the default of each of its ids and checks that an id
// is its own. Modules keep no values: reads and writes climb the parent links to the root, which
// keeps them in its cache. Lookups (which module owns an id), id assignment and events travel
// down the tree.
//
// Layout of the ids, relative to the root's first id:
//   0 .. 511    pad i (0..63), first id 8i, 8 ids
//   512 .. 591  fader j (0..7), first id 512 + 10j, 10 ids
//   592 .. 597  global settings
//   598 .. 605  CV source k, 606 .. 621 drum note n, 622 .. 629 CV channel c (one id each)
//
// The views of the user interface implement these interfaces too, as a second tree whose leaves
// are model modules; nothing here depends on them.
#include <atomic>
#include <cstdint>

#include "DeviceControl/GeneratedCode/Engine/Inc/ParamValues.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/Variant.h"

class LParameterizedModule;
class IRootModule;
class IDevice;
class IGlobalSettings;
class ICustomPad;
class ICustomFader;
class IGlobalCVSourceSettings;
class IGlobalDrumNoteSettings;
class IGlobalCVChannelSettings;

using ParameterizedModuleRCPtr = ZR::RCPtr<LParameterizedModule>;
using ParameterizedModuleConstRCPtr = ZR::ConstRCPtr<LParameterizedModule>;

// The number of the controller's parameters, and where each kind of module starts.
inline constexpr int32_t kDeviceParamCount = 630;
inline constexpr int32_t kPadCount = 64;
inline constexpr int32_t kFaderCount = 8;
inline constexpr int32_t kCVSourceCount = 8;
inline constexpr int32_t kDrumNoteCount = 16;
inline constexpr int32_t kCVChannelCount = 8;
inline constexpr int32_t kPadParamCount = 8;
inline constexpr int32_t kFaderParamCount = 10;
inline constexpr int32_t kGlobalSettingsParamCount = 6;
inline constexpr int32_t kFirstFaderOffset = 512;
inline constexpr int32_t kGlobalSettingsOffset = 592;
// Offsets of the global settings' children from the global settings' first id.
inline constexpr int32_t kCVSourceOffset = 6;
inline constexpr int32_t kDrumNoteOffset = 14;
inline constexpr int32_t kCVChannelOffset = 30;
inline constexpr int32_t kGlobalSettingsSpan = 38;

// Special parameters: no module owns them; the modules send writes of them to the device link.
inline constexpr int32_t kFirstSpecialParamID = -256;
inline constexpr int32_t kLastSpecialParamID = -129;
inline constexpr bool IsSpecialParamID(int32_t id) {
  return id >= kFirstSpecialParamID && id <= kLastSpecialParamID;
}

// The offset of id from first, as the 32-bit unsigned difference: an id below first gives a huge
// offset, so one comparison rejects both sides.
inline constexpr uint32_t ParamOffset(int32_t id, int32_t first) {
  return static_cast<uint32_t>(id) - static_cast<uint32_t>(first);
}

class LParameterizedModule : public virtual ZR::LRefCountedObject {
 public:
  // Stores the parent (not owned), the first id and the index.
  virtual void SetFirstParamID(LParameterizedModule *parent, int32_t firstParamID, int32_t index);
  // The module that GetModuleForParamID gives, for reading.
  virtual ParameterizedModuleConstRCPtr GetParamModule(int32_t id) const;
  // The module that owns id; this module in the base, whatever the id.
  virtual ParameterizedModuleRCPtr GetModuleForParamID(int32_t id);
  // Entry points from above: the id check of a module without parameters of its own (only
  // special ids pass), then the parent's SetParamValue / GetParamValue. A foreign id raises.
  virtual int32_t SetParamValueLocal(const ZR::ParamDescriptor &descriptor,
                                     const ZR::Variant &value, bool fromDevice);
  virtual ZR::Variant GetParamValueLocal(const ZR::ParamDescriptor &descriptor) const;
  // Passed to the parent, which is held while the call runs; -1 / empty without a parent.
  virtual int32_t SetParamValue(const ZR::ParamDescriptor &descriptor, const ZR::Variant &value,
                                bool fromDevice);
  virtual ZR::Variant GetParamValue(const ZR::ParamDescriptor &descriptor) const;
  // An empty Variant in the base.
  virtual ZR::Variant GetParamValueDefault(int32_t id) const;
  virtual void OnDeviceConnected() {}
  virtual void PropagateEventB() {}
  // Kept for the tree's protocol; nothing in the program raises these events.
  virtual int32_t QueryParamEvent(int32_t) { return 1; }
  virtual void ForwardParamEventA(int32_t a, int32_t b, int32_t c, int32_t d);
  virtual void ForwardParamEvent(int32_t a, int32_t b, int32_t c, int32_t d);
  // Passed to the parent; E_FAIL / empty without a parent. The root stores and reads its cache.
  virtual int32_t ForwardParamRequest(const ZR::ParamDescriptor &descriptor,
                                      const ZR::Variant &value);
  virtual ZR::Variant GetParamInfo(const ZR::ParamDescriptor &descriptor) const;

  // The module at the top of the parent links (this module when it has no parent).
  ParameterizedModuleRCPtr GetRootModule() const;

  LParameterizedModule *GetParent() const { return mParent; }
  int32_t GetNumParams() const { return mNumParams; }
  int32_t GetFirstParamID() const { return mFirstParamID; }
  int32_t GetIndex() const { return mIndex; }

 protected:
  explicit LParameterizedModule(int32_t numParams) : mNumParams(numParams) {}
  ~LParameterizedModule() override = default;

  // For composites. A child's back pointer must not outlive the parent it points to, so a
  // composite clears it before it lets go of the child.
  static void DetachChild(LParameterizedModule *child, const LParameterizedModule *parent) {
    if (child != nullptr && child->mParent == parent) child->mParent = nullptr;
  }
  // Makes children (a pointer array) hold count new modules made by create, in order, letting go
  // of what it held. The new children are unwired until the next SetFirstParamID.
  template <class Children, class Create>
  void FillChildren(Children &children, int32_t count, Create create) {
    for (int32_t i = 0; i < children.GetCount(); ++i)
      DetachChild(children.GetData()[i].Get(), this);
    children.SetCount(count);
    for (int32_t i = 0; i < count; ++i) children.GetData()[i] = create();
  }
  // Detaches and releases every child of a pointer array.
  template <class Children>
  void ReleaseChildren(Children &children) {
    for (int32_t i = 0; i < children.GetCount(); ++i)
      DetachChild(children.GetData()[i].Get(), this);
    children.SetCount(0);
  }

 private:
  // The line numbers that the error texts raised in this file carry. They are part of the texts
  // (what callers and logs compare), so they stay as they are wherever the raising code moves.
  struct ParameterizedModuleErrorLines {
    static constexpr int kForeignSetID = 109;
    static constexpr int kForeignGetID = 123;
  };

  // Raised here, so that the texts name this header.
  [[noreturn]] static void RaiseForeignSetID() {
    ZR_RAISE_AT_LINE(Logic, nullptr, "LParameterizedModule::SetParamValueLocal",
                     ParameterizedModuleErrorLines::kForeignSetID);
  }
  [[noreturn]] static void RaiseForeignGetID() {
    ZR_RAISE_AT_LINE(Logic, nullptr, "LParameterizedModule::GetParamValueLocal",
                     ParameterizedModuleErrorLines::kForeignGetID);
  }

  LParameterizedModule *mParent = nullptr;  // not owned; the parent owns this module
  const int32_t mNumParams;
  int32_t mFirstParamID = 0;
  int32_t mIndex = 0;
};

// The leaves add nothing to the base.
class ICustomPad : public LParameterizedModule {
 protected:
  using LParameterizedModule::LParameterizedModule;
};
class ICustomFader : public LParameterizedModule {
 protected:
  using LParameterizedModule::LParameterizedModule;
};
class IGlobalCVSourceSettings : public LParameterizedModule {
 protected:
  using LParameterizedModule::LParameterizedModule;
};
class IGlobalDrumNoteSettings : public LParameterizedModule {
 protected:
  using LParameterizedModule::LParameterizedModule;
};
class IGlobalCVChannelSettings : public LParameterizedModule {
 protected:
  using LParameterizedModule::LParameterizedModule;
};

// The whole controller: 64 pads, 8 faders and the global settings. Id assignment, lookup and
// event fan-out are built on the child getters, so any class that supplies them gets the rest.
class IDevice : public LParameterizedModule {
 public:
  // Gives pad i first + 8i, fader j first + 512 + 10j, the global settings first + 592.
  void SetFirstParamID(LParameterizedModule *parent, int32_t firstParamID, int32_t index) override;
  ParameterizedModuleRCPtr GetModuleForParamID(int32_t id) override;
  void OnDeviceConnected() override;
  void PropagateEventB() override;

  // Null for an index outside the children.
  virtual ZR::ConstRCPtr<ICustomPad> GetCustomPad(int32_t index) const;
  virtual ZR::RCPtr<ICustomPad> GetCustomPadModule(int32_t index) = 0;
  virtual ZR::ConstRCPtr<ICustomFader> GetCustomFader(int32_t index) const;
  virtual ZR::RCPtr<ICustomFader> GetCustomFaderModule(int32_t index) = 0;
  virtual ZR::ConstRCPtr<IGlobalSettings> GetGlobalSettings() const;
  virtual ZR::RCPtr<IGlobalSettings> GetGlobalSettingsModule() = 0;

 protected:
  using LParameterizedModule::LParameterizedModule;
};

// The six global parameters, with 8 CV sources, 16 drum notes and 8 CV channels below.
class IGlobalSettings : public LParameterizedModule {
 public:
  // Gives CV source k first + 6 + k, drum note n first + 14 + n, CV channel c first + 30 + c.
  void SetFirstParamID(LParameterizedModule *parent, int32_t firstParamID, int32_t index) override;
  ParameterizedModuleRCPtr GetModuleForParamID(int32_t id) override;
  void OnDeviceConnected() override;
  void PropagateEventB() override;

  virtual ZR::ConstRCPtr<IGlobalCVSourceSettings> GetCVSource(int32_t index) const;
  virtual ZR::RCPtr<IGlobalCVSourceSettings> GetCVSourceModule(int32_t index) = 0;
  virtual ZR::ConstRCPtr<IGlobalDrumNoteSettings> GetDrumNote(int32_t index) const;
  virtual ZR::RCPtr<IGlobalDrumNoteSettings> GetDrumNoteModule(int32_t index) = 0;
  virtual ZR::ConstRCPtr<IGlobalCVChannelSettings> GetCVChannel(int32_t index) const;
  virtual ZR::RCPtr<IGlobalCVChannelSettings> GetCVChannelModule(int32_t index) = 0;

 protected:
  using LParameterizedModule::LParameterizedModule;
};

// The top of a tree: routes ids to the device and gives by-id access to values. Offline, by-id
// reads and writes of the controller's ids go straight to the root's own store and bypass the
// modules; online they go through the module that owns the id.
class IRootModule : public LParameterizedModule {
 public:
  // Stores the fields, then gives the device the same first id and index 0.
  void SetFirstParamID(LParameterizedModule *parent, int32_t firstParamID, int32_t index) override;
  // The device's answer for an id within the 630; null otherwise.
  ParameterizedModuleRCPtr GetModuleForParamID(int32_t id) override;
  void OnDeviceConnected() override;
  void PropagateEventB() override;

  // Reports one changed value to whoever listens to the root.
  virtual int32_t NotifyParamValueChanged(const ZR::ParamDescriptor &descriptor,
                                          const ZR::Variant &value, int32_t reason) = 0;
  virtual ParameterizedModuleConstRCPtr GetSpecialParamModule(
      const ZR::ParamDescriptor &descriptor) const;
  // No module owns a special id here.
  virtual ParameterizedModuleRCPtr GetModuleForSpecialParamID(
      const ZR::ParamDescriptor &descriptor);
  // Offline: ForwardParamRequest. Online: the owning module's SetParamValueLocal, E_FAIL when
  // no module owns the id.
  virtual int32_t SetParamValueByID(const ZR::ParamDescriptor &descriptor,
                                    const ZR::Variant &value);
  // Offline: GetParamInfo, 0. Online: the owning module's GetParamValueLocal, 0; E_FAIL with an
  // empty output when no module owns the id.
  virtual int32_t GetParamValueByID(const ZR::ParamDescriptor &descriptor, ZR::Variant &out);
  virtual ZR::ConstRCPtr<IDevice> GetDevice() const;
  virtual ZR::RCPtr<IDevice> GetDeviceModule() = 0;

  bool IsOffline() const { return mOffline.load(); }

 protected:
  explicit IRootModule(bool offline) : LParameterizedModule(0), mOffline(offline) {}
  void SetOffline(bool offline) { mOffline.store(offline); }

 private:
  // Written by a connect on the engine's worker while the by-id operations read it.
  std::atomic<bool> mOffline;
};
