/*
 * Arranges a controller's parameters as a tree of modules and routes parameter IDs through it. The
 * root holds one device, the device holds pads, faders and global settings, and the settings hold
 * CV sources, drum notes and CV channels. SetFirstParamID runs down the tree first and gives the
 * modules their parent, starting ID and index. GetModuleForParamID then relies on those starts to
 * find the module for an ID. Values travel the other way: the module found passes a get or set up
 * the parent chain. Device events go down from the root, skipping children that are null.
 */
#include "DeviceControl/GeneratedCode/Engine/Inc/RootModuleInterface.h"

using ZR::ConstRCPtr;
using ZR::ParamDescriptor;
using ZR::RCPtr;
using ZR::Variant;

// ---- LParameterizedModule ----

void LParameterizedModule::SetFirstParamID(LParameterizedModule *parent, int32_t firstParamID,
                                           int32_t index) {
  // The parent link carries values and events upward, and the first ID is what lookups subtract,
  // so both must be set before the module is used for either.
  mParent = parent;
  mFirstParamID = firstParamID;
  mIndex = index;
}

ParameterizedModuleConstRCPtr LParameterizedModule::GetParamModule(int32_t id) const {
  // Lookups change nothing; the non-const form exists because writers use the same walk.
  return const_cast<LParameterizedModule *>(this)->GetModuleForParamID(id);
}

// A module without children claims whatever ID it is asked about, with no range check. The parent
// must therefore have narrowed the ID down to this module before calling.
ParameterizedModuleRCPtr LParameterizedModule::GetModuleForParamID(int32_t) { return this; }

int32_t LParameterizedModule::SetParamValueLocal(const ParamDescriptor &descriptor,
                                                 const Variant &value, bool fromDevice) {
  // A module that has no parameters of its own accepts only special IDs here; an ordinary ID means
  // the lookup ended at the wrong module. The check comes before the parent test, so it also
  // applies to a module without a parent.
  if (mNumParams == 0 && !IsSpecialParamID(descriptor.id)) RaiseForeignSetID();
  if (mParent == nullptr) return -1;
  // The counted pointer holds a reference on the parent until the call returns.
  const ParameterizedModuleRCPtr parent(mParent);
  return parent->SetParamValue(descriptor, value, fromDevice);
}

Variant LParameterizedModule::GetParamValueLocal(const ParamDescriptor &descriptor) const {
  if (mNumParams == 0 && !IsSpecialParamID(descriptor.id)) RaiseForeignGetID();
  if (mParent == nullptr) return Variant();
  const ParameterizedModuleRCPtr parent(mParent);
  return parent->GetParamValue(descriptor);
}

// Each level using this version hands the value to its parent unchanged, so a set that meets
// nothing else on the way up ends at the top module with -1.
int32_t LParameterizedModule::SetParamValue(const ParamDescriptor &descriptor, const Variant &value,
                                            bool fromDevice) {
  if (mParent == nullptr) return -1;
  const ParameterizedModuleRCPtr parent(mParent);
  return parent->SetParamValue(descriptor, value, fromDevice);
}

Variant LParameterizedModule::GetParamValue(const ParamDescriptor &descriptor) const {
  if (mParent == nullptr) return Variant();
  const ParameterizedModuleRCPtr parent(mParent);
  return parent->GetParamValue(descriptor);
}

Variant LParameterizedModule::GetParamValueDefault(int32_t) const { return Variant(); }

// Starts the climb at the parent through ForwardParamEvent, so this module's own ForwardParamEvent
// is not called. Without a parent the event is dropped.
void LParameterizedModule::ForwardParamEventA(int32_t a, int32_t b, int32_t c, int32_t d) {
  if (mParent != nullptr) mParent->ForwardParamEvent(a, b, c, d);
}

void LParameterizedModule::ForwardParamEvent(int32_t a, int32_t b, int32_t c, int32_t d) {
  if (mParent != nullptr) mParent->ForwardParamEvent(a, b, c, d);
}

// Unlike SetParamValue, which gives -1, a request that finds no parent reports E_FAIL.
int32_t LParameterizedModule::ForwardParamRequest(const ParamDescriptor &descriptor,
                                                  const Variant &value) {
  if (mParent == nullptr) return E_FAIL;
  const ParameterizedModuleRCPtr parent(mParent);
  return parent->ForwardParamRequest(descriptor, value);
}

Variant LParameterizedModule::GetParamInfo(const ParamDescriptor &descriptor) const {
  if (mParent == nullptr) return Variant();
  const ParameterizedModuleRCPtr parent(mParent);
  return parent->GetParamInfo(descriptor);
}

ParameterizedModuleRCPtr LParameterizedModule::GetRootModule() const {
  // A module without a parent is its own root. The loop ends only at a null parent, so the parent
  // links must never form a cycle.
  LParameterizedModule *module = const_cast<LParameterizedModule *>(this);
  while (module->mParent != nullptr) module = module->mParent;
  return module;
}

// ---- IDevice ----

void IDevice::SetFirstParamID(LParameterizedModule *parent, int32_t firstParamID, int32_t index) {
  // The device takes no IDs for itself: pad 0 starts at the same ID as the device.
  LParameterizedModule::SetFirstParamID(parent, firstParamID, index);
  for (int32_t i = 0; i < kPadCount; ++i) {
    if (const RCPtr<ICustomPad> pad = GetCustomPadModule(i)) {
      // Pads fill the start of the range in blocks of kPadParamCount. If a block held 10 IDs and
      // the device started at 100, pad 2 would start at 120. A null pad leaves its block unused,
      // and the later ones keep their numbers.
      pad->SetFirstParamID(this, firstParamID + kPadParamCount * i, i);
    }
  }
  for (int32_t j = 0; j < kFaderCount; ++j) {
    if (const RCPtr<ICustomFader> fader = GetCustomFaderModule(j)) {
      fader->SetFirstParamID(this, firstParamID + kFirstFaderOffset + kFaderParamCount * j, j);
    }
  }
  if (const RCPtr<IGlobalSettings> settings = GetGlobalSettingsModule()) {
    settings->SetFirstParamID(this, firstParamID + kGlobalSettingsOffset, 0);
  }
}

ParameterizedModuleRCPtr IDevice::GetModuleForParamID(int32_t id) {
  const uint32_t offset = ParamOffset(id, GetFirstParamID());
  ParameterizedModuleRCPtr child;
  // The bounds are tested from the end of the range, so the last branch is left with just the
  // offsets from kFirstFaderOffset up to kGlobalSettingsOffset. Reordering the tests would send
  // settings IDs to the faders.
  if (offset >= static_cast<uint32_t>(kDeviceParamCount)) {
    return nullptr;
  } else if (offset >= static_cast<uint32_t>(kGlobalSettingsOffset)) {
    child = GetGlobalSettingsModule();
  } else if (offset < static_cast<uint32_t>(kFirstFaderOffset)) {
    // Integer division undoes the numbering in SetFirstParamID: with blocks of 10, offsets 20 to
    // 29 all give pad 2.
    child = GetCustomPadModule(static_cast<int32_t>(offset / kPadParamCount));
  } else {
    child =
        GetCustomFaderModule(static_cast<int32_t>((offset - kFirstFaderOffset) / kFaderParamCount));
  }
  // The child receives the full ID, not the offset, because it subtracts its own first ID.
  return child ? child->GetModuleForParamID(id) : nullptr;
}

void IDevice::OnDeviceConnected() {
  for (int32_t i = 0; i < kPadCount; ++i) {
    if (const RCPtr<ICustomPad> pad = GetCustomPadModule(i)) pad->OnDeviceConnected();
  }
  for (int32_t j = 0; j < kFaderCount; ++j) {
    if (const RCPtr<ICustomFader> fader = GetCustomFaderModule(j)) fader->OnDeviceConnected();
  }
  if (const RCPtr<IGlobalSettings> settings = GetGlobalSettingsModule()) {
    settings->OnDeviceConnected();
  }
}

void IDevice::PropagateEventB() {
  for (int32_t i = 0; i < kPadCount; ++i) {
    if (const RCPtr<ICustomPad> pad = GetCustomPadModule(i)) pad->PropagateEventB();
  }
  for (int32_t j = 0; j < kFaderCount; ++j) {
    if (const RCPtr<ICustomFader> fader = GetCustomFaderModule(j)) fader->PropagateEventB();
  }
  if (const RCPtr<IGlobalSettings> settings = GetGlobalSettingsModule()) {
    settings->PropagateEventB();
  }
}

// The cast is needed because the accessor is non-const; the ConstRCPtr result keeps callers from
// changing the pad through it. The index is passed on without a range check here.
ConstRCPtr<ICustomPad> IDevice::GetCustomPad(int32_t index) const {
  return const_cast<IDevice *>(this)->GetCustomPadModule(index);
}

ConstRCPtr<ICustomFader> IDevice::GetCustomFader(int32_t index) const {
  return const_cast<IDevice *>(this)->GetCustomFaderModule(index);
}

ConstRCPtr<IGlobalSettings> IDevice::GetGlobalSettings() const {
  return const_cast<IDevice *>(this)->GetGlobalSettingsModule();
}

// ---- IGlobalSettings ----

void IGlobalSettings::SetFirstParamID(LParameterizedModule *parent, int32_t firstParamID,
                                      int32_t index) {
  LParameterizedModule::SetFirstParamID(parent, firstParamID, index);
  for (int32_t k = 0; k < kCVSourceCount; ++k) {
    if (const RCPtr<IGlobalCVSourceSettings> source = GetCVSourceModule(k)) {
      // CV sources, drum notes and CV channels take one ID each, so the index is added directly.
      // Source 3 gets firstParamID + kCVSourceOffset + 3.
      source->SetFirstParamID(this, firstParamID + kCVSourceOffset + k, k);
    }
  }
  for (int32_t n = 0; n < kDrumNoteCount; ++n) {
    if (const RCPtr<IGlobalDrumNoteSettings> note = GetDrumNoteModule(n)) {
      note->SetFirstParamID(this, firstParamID + kDrumNoteOffset + n, n);
    }
  }
  for (int32_t c = 0; c < kCVChannelCount; ++c) {
    if (const RCPtr<IGlobalCVChannelSettings> channel = GetCVChannelModule(c)) {
      channel->SetFirstParamID(this, firstParamID + kCVChannelOffset + c, c);
    }
  }
}

ParameterizedModuleRCPtr IGlobalSettings::GetModuleForParamID(int32_t id) {
  const uint32_t offset = ParamOffset(id, GetFirstParamID());
  ParameterizedModuleRCPtr child;
  // The tests run from the highest group down, so each needs only a lower bound. Changing the
  // group offsets means keeping this order in step with them.
  if (offset >= static_cast<uint32_t>(kGlobalSettingsSpan)) {
    return nullptr;
  } else if (offset >= static_cast<uint32_t>(kCVChannelOffset)) {
    child = GetCVChannelModule(static_cast<int32_t>(offset - kCVChannelOffset));
  } else if (offset >= static_cast<uint32_t>(kDrumNoteOffset)) {
    // With one ID per note the remaining offset is the index itself: kDrumNoteOffset + 5 leads to
    // note 5.
    child = GetDrumNoteModule(static_cast<int32_t>(offset - kDrumNoteOffset));
  } else if (offset >= static_cast<uint32_t>(kCVSourceOffset)) {
    child = GetCVSourceModule(static_cast<int32_t>(offset - kCVSourceOffset));
  } else {
    // Offsets below the first CV source belong to the settings module itself, which, unlike the
    // device, can be the answer to a lookup.
    return this;
  }
  return child ? child->GetModuleForParamID(id) : nullptr;
}

void IGlobalSettings::OnDeviceConnected() {
  for (int32_t k = 0; k < kCVSourceCount; ++k) {
    if (const RCPtr<IGlobalCVSourceSettings> source = GetCVSourceModule(k)) {
      source->OnDeviceConnected();
    }
  }
  for (int32_t n = 0; n < kDrumNoteCount; ++n) {
    if (const RCPtr<IGlobalDrumNoteSettings> note = GetDrumNoteModule(n)) {
      note->OnDeviceConnected();
    }
  }
  for (int32_t c = 0; c < kCVChannelCount; ++c) {
    if (const RCPtr<IGlobalCVChannelSettings> channel = GetCVChannelModule(c)) {
      channel->OnDeviceConnected();
    }
  }
}

void IGlobalSettings::PropagateEventB() {
  for (int32_t k = 0; k < kCVSourceCount; ++k) {
    if (const RCPtr<IGlobalCVSourceSettings> source = GetCVSourceModule(k)) {
      source->PropagateEventB();
    }
  }
  for (int32_t n = 0; n < kDrumNoteCount; ++n) {
    if (const RCPtr<IGlobalDrumNoteSettings> note = GetDrumNoteModule(n)) {
      note->PropagateEventB();
    }
  }
  for (int32_t c = 0; c < kCVChannelCount; ++c) {
    if (const RCPtr<IGlobalCVChannelSettings> channel = GetCVChannelModule(c)) {
      channel->PropagateEventB();
    }
  }
}

ConstRCPtr<IGlobalCVSourceSettings> IGlobalSettings::GetCVSource(int32_t index) const {
  return const_cast<IGlobalSettings *>(this)->GetCVSourceModule(index);
}

ConstRCPtr<IGlobalDrumNoteSettings> IGlobalSettings::GetDrumNote(int32_t index) const {
  return const_cast<IGlobalSettings *>(this)->GetDrumNoteModule(index);
}

ConstRCPtr<IGlobalCVChannelSettings> IGlobalSettings::GetCVChannel(int32_t index) const {
  return const_cast<IGlobalSettings *>(this)->GetCVChannelModule(index);
}

// ---- IRootModule ----

void IRootModule::SetFirstParamID(LParameterizedModule *parent, int32_t firstParamID,
                                  int32_t index) {
  LParameterizedModule::SetFirstParamID(parent, firstParamID, index);
  if (const RCPtr<IDevice> device = GetDeviceModule()) {
    // The device starts at the root's own first ID, so both cover the same range and the root can
    // test an ID against kDeviceParamCount before fetching the device.
    device->SetFirstParamID(this, firstParamID, 0);
  }
}

ParameterizedModuleRCPtr IRootModule::GetModuleForParamID(int32_t id) {
  if (ParamOffset(id, GetFirstParamID()) >= static_cast<uint32_t>(kDeviceParamCount)) {
    return nullptr;
  }
  const RCPtr<IDevice> device = GetDeviceModule();
  return device ? device->GetModuleForParamID(id) : nullptr;
}

void IRootModule::OnDeviceConnected() {
  if (const RCPtr<IDevice> device = GetDeviceModule()) device->OnDeviceConnected();
}

void IRootModule::PropagateEventB() {
  if (const RCPtr<IDevice> device = GetDeviceModule()) device->PropagateEventB();
}

ParameterizedModuleConstRCPtr IRootModule::GetSpecialParamModule(
    const ParamDescriptor &descriptor) const {
  return const_cast<IRootModule *>(this)->GetModuleForSpecialParamID(descriptor);
}

// With this default no module answers for a special ID, so setting one while online ends in
// E_FAIL.
ParameterizedModuleRCPtr IRootModule::GetModuleForSpecialParamID(const ParamDescriptor &) {
  return nullptr;
}

int32_t IRootModule::SetParamValueByID(const ParamDescriptor &descriptor, const Variant &value) {
  // Offline, the change goes to the parent chain as a request and no module is looked up; without
  // a parent that gives E_FAIL.
  if (IsOffline()) return ForwardParamRequest(descriptor, value);
  ParameterizedModuleRCPtr module;
  if (descriptor.id >= 0) {
    module = GetModuleForParamID(descriptor.id);
  } else if (IsSpecialParamID(descriptor.id)) {
    module = GetModuleForSpecialParamID(descriptor);
  }
  // Reached with null for a negative ID that is not special, an ID outside the device's range, or
  // a child that is absent.
  if (!module) return E_FAIL;
  // The false marks the change as not coming from the device. The module found then passes the
  // value to its parent.
  return module->SetParamValueLocal(descriptor, value, false);
}

int32_t IRootModule::GetParamValueByID(const ParamDescriptor &descriptor, Variant &out) {
  if (IsOffline()) {
    // Offline the result is 0 even when there is no parent and out becomes an empty Variant, so
    // success alone does not prove that a value was found.
    out = GetParamInfo(descriptor);
    return 0;
  }
  const ParameterizedModuleConstRCPtr module = GetParamModule(descriptor.id);
  if (!module) {
    out.DetachValue();
    return E_FAIL;
  }
  out = module->GetParamValueLocal(descriptor);
  return 0;
}

ConstRCPtr<IDevice> IRootModule::GetDevice() const {
  return const_cast<IRootModule *>(this)->GetDeviceModule();
}
