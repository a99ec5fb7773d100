/*
 * Ties the class names of the editor's descriptors to the functions that make their controls, and
 * picks the function for an entry. At start-up LApplication::RegisterControlClasses walks the
 * table that GetApplicationControlClasses hands out, gives each row to ResolveApplicationCreator
 * and registers the result with the control factory under the row's class name. The table is
 * constant and nothing else is kept here, so the two functions can be called in any order and
 * repeatedly.
 */
#include "Panel/Main/ApplicationClasses.h"

#include "Panel/UI/ChromaticKeyboardEditPanel.h"
#include "Panel/UI/ColorPaletteView.h"
#include "Panel/UI/ColorSelectionComboView.h"
#include "Panel/UI/ColorSelectionPanel.h"
#include "Panel/UI/CustomFadersPanel.h"
#include "Panel/UI/CustomPadsPanel.h"
#include "Panel/UI/DeviceView.h"
#include "Panel/UI/DrumGroupEditPanel.h"
#include "Panel/UI/FaderEditPanel.h"
#include "Panel/UI/GlobalSettingsDialog.h"
#include "Panel/UI/MainControl.h"
#include "Panel/UI/PadEditPanel.h"
#include "Panel/UI/PadPresetsPanel.h"
#include "Panel/UI/PresetEditorCommon/AboutDlg.h"
#include "Panel/UI/PresetEditorCommon/GetPresetFromMidiDeviceDlg.h"
#include "Panel/UI/PresetEditorCommon/SendPresetToMidiDeviceDlg.h"
#include "Panel/UI/ScaledKeyboardEditPanel.h"
#include "ZRFramework/Application/FrameworkClassRegistrations.h"

namespace {

// The class name is the key a control is registered under, so its exact letters matter, those of
// "ChormaticKeyboardGroupEditPanel" included: a name respelled here no longer matches a descriptor
// that uses the present one. A null creator makes the third column decide what is built. Since a
// name registered already keeps its creator, a second row with the same name would have no effect.
constexpr SApplicationControlClass kClasses[] = {
    {L"PresetEditor.DialogAbout", &ZR::LControl::Create<LAboutDlg>, L"LDialog"},
    {L"PresetEditor.MainControl", &ZR::LControl::Create<LMainControl>, L"LControl"},
    {L"PresetEditor.MainControl.DeviceView", &ZR::LControl::Create<LDeviceView>,
     L"LScrollView"},
    {L"VXEL.PadPresetsPanel", &ZR::LControl::Create<ZR::LPadPresetsPanel>, L"LPanel"},
    {L"VXEL.ParameterEditView", nullptr, L"LScrollView"},
    {L"VXEL.ParameterEditView.PadEditPanel", &ZR::LControl::Create<ZR::LPadEditPanel>,
     L"LPanel"},
    {L"VXEL.CustomFadersPanel", &ZR::LControl::Create<ZR::LCustomFadersPanel>, L"LPanel"},
    {L"VXEL.ParameterEditView.FaderEditPanel", &ZR::LControl::Create<ZR::LFaderEditPanel>,
     L"LPanel"},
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
    {L"VXEL.ParameterEditView.ChormaticKeyboardGroupEditPanel",
     &ZR::LControl::Create<ZR::LChromaticKeyboardEditPanel>, L"LPanel"},
    {L"VXEL.ParameterEditView.DrumGroupEditPanel",
     &ZR::LControl::Create<ZR::LDrumGroupEditPanel>, L"LPanel"},
    {L"VXEL.ParameterEditView.ScaledKeyboardGroupEditPanel",
     &ZR::LControl::Create<ZR::LScaledKeyboardEditPanel>, L"LPanel"},
    {L"VXEL.GlobalSettingsDialog", &ZR::LControl::Create<ZR::LGlobalSettingsDialog>, L"LDialog"},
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

// The span views the static table without copying it, so it stays valid for the whole run, and its
// length comes from the array: a new row needs no count changed.
std::span<const SApplicationControlClass> GetApplicationControlClasses() { return kClasses; }

ZR::ControlCreateFunction ResolveApplicationCreator(const SApplicationControlClass &entry) {
  // PresetEditor.CCSelector has a null creator and so gets the framework's creator for LPanel,
  // while VXEL.CustomPadsPanel gets its own.
  return entry.create != nullptr ? entry.create : ZR::ResolveFrameworkCreator(entry.standIn);
}
