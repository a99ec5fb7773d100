#pragma once
// The names of the notifications that controls and root windows send or register for. Senders
// and receivers use these constants, never a copy of the text.

namespace ZR {

// A control's value changed; the parameter is an LValueParam.
inline constexpr const wchar_t kNidValueChange[] = L"NID_VALUE_CHANGE";
// A control's condition bits changed, then one name per changed group; the parameter is the
// control's LConditionsParam.
inline constexpr const wchar_t kNidConditionChange[] = L"NID_CONDITION_CHANGE";
inline constexpr const wchar_t kNidHasFocusConditionChange[] = L"NID_HAS_FOCUS_CONDITION_CHANGE";
inline constexpr const wchar_t kNidContainsFocusConditionChange[] =
    L"NID_CONTAINS_FOCUS_CONDITION_CHANGE";
inline constexpr const wchar_t kNidHoverConditionChange[] = L"NID_HOVER_CONDITION_CHANGE";
inline constexpr const wchar_t kNidCaptureConditionChange[] = L"NID_CAPTURE_CONDITION_CHANGE";
inline constexpr const wchar_t kNidLeftDragConditionChange[] = L"NID_LEFT_DRAG_CONDITION_CHANGE";
inline constexpr const wchar_t kNidMiddleDragConditionChange[] =
    L"NID_MIDDLE_DRAG_CONDITION_CHANGE";
inline constexpr const wchar_t kNidRightDragConditionChange[] = L"NID_RIGHT_DRAG_CONDITION_CHANGE";
inline constexpr const wchar_t kNidEnabledConditionChange[] = L"NID_ENABLED_CONDITION_CHANGE";
// Spelt as every listener of the program spells it.
inline constexpr const wchar_t kNidVisibilityConditionChange[] = L"NID_VISIBLITY_CONDITION_CHANGE";

// Pointer events on a control; the parameter is an LMouseButtonParam or an
// LPointWithModifiersParam.
inline constexpr const wchar_t kNidMouseDown[] = L"NID_MOUSE_DOWN";
inline constexpr const wchar_t kNidMouseMove[] = L"NID_MOUSE_MOVE";
inline constexpr const wchar_t kNidMouseUp[] = L"NID_MOUSE_UP";
inline constexpr const wchar_t kNidLeftClick[] = L"NID_LEFT_CLICK";
inline constexpr const wchar_t kNidMiddleClick[] = L"NID_MIDDLE_CLICK";
inline constexpr const wchar_t kNidRightClick[] = L"NID_RIGHT_CLICK";

// A control's client area scrolled; no parameter.
inline constexpr const wchar_t kNidScrollOffsetChange[] = L"NID_SCROLL_OFFSET_CHANGE";
// A key offered to the siblings of the control that did not use it; the parameter is an
// LSiblingKeyParam.
inline constexpr const wchar_t kNidSiblingKey[] = L"NID_SIBLING_KEY";

}  // namespace ZR
