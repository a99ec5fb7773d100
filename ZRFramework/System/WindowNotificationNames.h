#pragma once
// The names of the notifications that the native window and the window-bound services send or
// answer. Senders and receivers use these constants, never a copy of the text.

namespace ZR {

// Asks the application to end; posted when the main window is closed.
inline constexpr const wchar_t kNidAppExitReq[] = L"NID_APP_EXIT_REQ";
// Edit commands of menus and keys, carried out by the clipboard on the focused control.
inline constexpr const wchar_t kNidEditCutReq[] = L"NID_EDIT_CUT_REQ";
inline constexpr const wchar_t kNidEditCopyReq[] = L"NID_EDIT_COPY_REQ";
inline constexpr const wchar_t kNidEditPasteReq[] = L"NID_EDIT_PASTE_REQ";
inline constexpr const wchar_t kNidEditDeleteReq[] = L"NID_EDIT_DELETE_REQ";

}  // namespace ZR
