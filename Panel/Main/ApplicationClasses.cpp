#include "Panel/Main/ApplicationClasses.h"

#include "Panel/UI/ColorPaletteView.h"
#include "Panel/UI/ColorSelectionComboView.h"
#include "Panel/UI/ColorSelectionPanel.h"
#include "Panel/UI/CustomPadsPanel.h"
#include "Panel/UI/PadEditPanel.h"
#include "Panel/UI/PresetEditorCommon/AboutDlg.h"
#include "Panel/UI/PresetEditorCommon/GetPresetFromMidiDeviceDlg.h"
#include "Panel/UI/PresetEditorCommon/SendPresetToMidiDeviceDlg.h"
#include "ZRFramework/Application/FrameworkClassRegistrations.h"

namespace {

constexpr SApplicationControlClass kClasses[] = {
    {L"PresetEditor.DialogAbout", &ZR::LControl::Create<LAboutDlg>, L"LDialog"},
    {L"PresetEditor.MainControl", nullptr, L"LControl"},
    {L"PresetEditor.MainControl.DeviceView", nullptr, L"LScrollView"},
    {L"VXEL.PadPresetsPanel", nullptr, L"LPanel"},
    {L"VXEL.ParameterEditView", nullptr, L"LScrollView"},
    {L"VXEL.ParameterEditView.PadEditPanel", &ZR::LControl::Create<ZR::LPadEditPanel>,
     L"LPanel"},
    {L"VXEL.CustomFadersPanel", nullptr, L"LPanel"},
    {L"VXEL.ParameterEditView.FaderEditPanel", nullptr, L"LPanel"},
    {L"PresetEditor.CCSelector", nullptr, L"LPanel"},
    {L"VXEL.CustomPadsPanel", &ZR::LControl::Create<ZR::LCustomPadsPanel>, L"LPanel"},
    {L"PresetEditor.ColorComboView", &ZR::LControl::Create<ZR::LColorSelectionComboView>,
     L"LComboView"},
    {L"PresetEditor.ColorComboView.View", &ZR::LControl::Create<ZR::LColorPaletteView>,
     L"LScrollView"},
    {L"VXEL.GetPresetDialog", &ZR::LControl::Create<LGetPresetFromMidiDeviceDlg>, L"LDialog"},
    {L"PresetEditor.Panel.PresetSlot", nullptr, L"LPanel"},
    {L"VXEL.SendPresetDialog", &ZR::LControl::Create<LSendPresetToMidiDeviceDlg>, L"LDialog"},
    {L"PresetEditor.ColorPickerPanel", &ZR::LControl::Create<ZR::LColorSelectionPanel>,
     L"LPanel"},
    {L"VXEL.ParameterEditView.ChormaticKeyboardGroupEditPanel", nullptr, L"LPanel"},
    {L"VXEL.ParameterEditView.DrumGroupEditPanel", nullptr, L"LPanel"},
    {L"VXEL.ParameterEditView.ScaledKeyboardGroupEditPanel", nullptr, L"LPanel"},
    {L"VXEL.GlobalSettingsDialog", nullptr, L"LDialog"},
    {L"VXEL.VelocityCurvePanel", nullptr, L"LPanel"},
    {L"VXEL.GlobalSettings.CurrentMode", nullptr, L"LPanel"},
    {L"VXEL.GlobalSettings.SyncSource", nullptr, L"LPanel"},
    {L"VXEL.GlobalSettings.SyncDestinations", nullptr, L"LPanel"},
    {L"VXEL.GlobalSettings.LEDBrightness", nullptr, L"LPanel"},
    {L"VXEL.GlobalSettings.CVSources", nullptr, L"LPanel"},
    {L"VXEL.GlobalSettings.CVChannels", nullptr, L"LPanel"},
    {L"VXEL.GlobalSettings.DrumNotes", nullptr, L"LPanel"},
    {L"VXEL.GlobalSettings.CVSources.CVSource", nullptr, L"LPanel"},
    {L"VXEL.GlobalSettings.DrumNotes.DrumNote", nullptr, L"LPanel"},
    {L"VXEL.GlobalSettings.CVChannels.Channel", nullptr, L"LPanel"},
};

}  // namespace

std::span<const SApplicationControlClass> GetApplicationControlClasses() { return kClasses; }

ZR::ControlCreateFunction ResolveApplicationCreator(const SApplicationControlClass &entry) {
  return entry.create != nullptr ? entry.create : ZR::ResolveFrameworkCreator(entry.standIn);
}
