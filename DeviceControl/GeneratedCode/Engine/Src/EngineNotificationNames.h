#pragma once
// The names of the notifications the root module engine sends, and of the request it handles.
// Senders and receivers use these constants, never a copy of the text, so that a typo cannot
// quietly part them.

// A parameter's value or state changed (a ParamModuleStatePair, or a list of them).
inline constexpr const wchar_t kNidParamModuleStateChange[] = L"NID_PARAM_MODULE_STATE_CHANGE";
// The device connection state changed (an LHolder of the new state).
inline constexpr const wchar_t kNidDeviceConnectionStateChange[] =
    L"NID_DEVICE_CONNECTION_STATE_CHANGE";
// The number of remote devices changed (an LHolder of the count).
inline constexpr const wchar_t kNidRemoteDeviceListChange[] = L"NID_REMOTE_DEVICE_LIST_CHANGE";
// Asks the engine to write a value (a ParamModuleStatePair), posted on the application centre.
inline constexpr const wchar_t kNidParamModuleChangeReq[] = L"NID_PARAM_MODULE_CHANGE_REQ";
