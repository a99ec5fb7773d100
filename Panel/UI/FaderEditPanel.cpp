#include "Panel/UI/FaderEditPanel.h"

#include "Panel/UI/PresetEditorCommon/DescriptorNameChecks.h"

namespace ZR {

namespace {

constexpr const wchar_t kFaderNameLabelName[] = L"faderNameLabel";
static_assert(DescriptorNameChecks::ListsChild(DescriptorNames::kFaderEditPanelChildren,
                                               kFaderNameLabelName, DescriptorNames::kLabel));

// The title: the "%d" of the label's own format replaced by the fader's number. The format is
// never used as a format, so that no text can make it read an argument that is not there.
StringT<wchar_t, char> FaderTitleText(const LControl &label, int32_t number) {
  StringT<wchar_t, char> format;
  label.GetStringTableText(format, L"LABEL");
  const int32_t at = format.Find(L"%d");
  if (at < 0) return format;
  return format.Mid(0, static_cast<uint32_t>(at)) + StringT<wchar_t, char>::Format(L"%d", number) +
         format.MidToEnd(static_cast<uint32_t>(at + 2));
}

}  // namespace

LFaderEditPanel::LFaderEditPanel(const RCPtr<LControl> &parent, const String &name)
    : LPanel(parent, name), ICustomFader(kFaderParamCount) {}

LFaderEditPanel::~LFaderEditPanel() = default;

void LFaderEditPanel::SetFirstParamID(LParameterizedModule *parent, int32_t firstParamID,
                                      int32_t index) {
  if (const RCPtr<LControl> &label = GetChild(kFaderNameLabelName); !label.IsNull()) {
    label->SetText(FaderTitleText(*label, index + 1));
  }
  ICustomFader::SetFirstParamID(parent, firstParamID, index);
}

int32_t LFaderEditPanel::SetParamValueLocal(const ParamDescriptor &descriptor, const Variant &value,
                                            bool fromDevice) {
  if (ParamOffset(descriptor.id, GetFirstParamID()) < static_cast<uint32_t>(kFaderParamCount)) {
    return 0;
  }
  return ICustomFader::SetParamValueLocal(descriptor, value, fromDevice);
}

}  // namespace ZR
