#pragma once
// The names of the notifications the project-file manager sends, and of the request it handles.
// Senders and receivers use these constants, never a copy of the text, so that a typo cannot
// quietly part them.

namespace ZR {

// Before every load (no payload) and after it (an LPresetFileLoadNotificationData).
inline constexpr const wchar_t kNidPresetFilePreLoad[] = L"NID_PRESETFILE_PRE_LOAD";
inline constexpr const wchar_t kNidPresetFilePostLoad[] = L"NID_PRESETFILE_POST_LOAD";
// Asks the manager to load a project file (its path as an LStringableString), posted on the
// application centre.
inline constexpr const wchar_t kNidGlobalLoadControlPanelSettings[] =
    L"NID_GLOBAL_LOAD_CONTROL_PANEL_SETTINGS";

}  // namespace ZR
