/*
 * Looks a text up in the control's own string table and asks the editor services only when that
 * yields nothing.
 */
#include "Panel/UI/PresetEditorCommon/ApplicationText.h"

#include "Panel/Engine/PresetEditorCommon/PresetEditorServices.h"

ZR::StringT<wchar_t, char> LookUpApplicationText(const ZR::LControl &control, const wchar_t *id) {
  ZR::StringT<wchar_t, char> text;
  control.GetStringTableText(text, id);
  // An entry that is present but empty counts as missing and gives way to the application's text.
  if (!text.IsEmpty()) return text;
  ZR::IPresetEditorServices *services = ZR::GetPresetEditorServices();
  return services == nullptr ? ZR::StringT<wchar_t, char>() : services->GetAppSettingString(id);
}
