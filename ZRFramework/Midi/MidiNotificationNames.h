#pragma once
// The names of the notifications the MIDI transport sends. Senders and receivers use these
// constants, never a copy of the text, so that a typo cannot quietly part them.

namespace ZR {

// A captured message (LMidiCaptureNotificationData), sent by the comm object.
inline constexpr const wchar_t kNidMidiDataCaptured[] = L"NID_MIDI_DATA_CAPTURED";
// An open port found closed or a closed one found open again
// (LMidiConnectionStatusChangedNotificationData), sent by the comm object.
inline constexpr const wchar_t kNidMidiInputConnectionStatusChanged[] =
    L"NID_MIDI_INPUT_CONNECTION_STATUS_CHANGED";
inline constexpr const wchar_t kNidMidiOutputConnectionStatusChanged[] =
    L"NID_MIDI_OUTPUT_CONNECTION_STATUS_CHANGED";
// A watched device came or went (LMidiDeviceConnectionStatusChangedNotification), sent by the
// device status checker.
inline constexpr const wchar_t kNidMidiInputDeviceConnectionStatusChanged[] =
    L"NID_MIDI_INPUT_DEVICE_CONNECTION_STATUS_CHANGED";
inline constexpr const wchar_t kNidMidiOutputDeviceConnectionStatusChanged[] =
    L"NID_MIDI_OUTPUT_DEVICE_CONNECTION_STATUS_CHANGED";

}  // namespace ZR
