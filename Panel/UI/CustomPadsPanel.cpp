#include "Panel/UI/CustomPadsPanel.h"

#include <cmath>
#include <cstring>
#include <cwchar>

#include "DeviceControl/GeneratedCode/Engine/Src/EngineNotificationNames.h"
#include "DeviceControl/GeneratedCode/Engine/Src/RootModuleEngine.h"
#include "Panel/Engine/PresetEditorCommon/PresetEditorServices.h"
#include "Panel/UI/ChromaticKeyboardEditPanel.h"
#include "Panel/UI/DescriptorNames.h"
#include "Panel/UI/DeviceView.h"
#include "Panel/UI/MainControl.h"
#include "Panel/UI/ScaledKeyboardEditPanel.h"
#include "ZRFramework/ControlBase/ControlBaseServices.h"
#include "ZRFramework/ControlBase/MenuDescriptor.h"
#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/Controls/Dropper.h"
#include "ZRFramework/ObjectBase/Holder.h"
#include "ZRFramework/ObjectBase/WrapperStringable.h"
#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ControlBase/LayoutDescriptor.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/Notification/NotificationNames.h"
#include "ZRFramework/System/WindowAppServices.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/Renderer/Renderer.h"
#include "ZRFramework/Utilities/Graphics/ColorRGBA.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

constexpr const char *kPadsInitialize = "ZR::LCustomPadsPanel::Initialize";
// The lines the set-up errors carry; callers and logs compare the texts.
constexpr int kPadNotButtonLine = 52;
constexpr int kRegistrationFailedLine = 61;

constexpr uint32_t kLastCell = kPadsPerRow - 1;

// How far above the pointer the target pad is looked for, before DPI scaling.
constexpr double kDragPointLift = 23.0;
// The preview's outline.
constexpr uint32_t kPreviewColour = 0xFFFFFFFFu;
constexpr float kPreviewLineWidth = 2.0f;
// What a dropped keyboard starts with: C2 at its anchor, green when played, purple ends and
// blue keys between them when not.
constexpr int32_t kDropRootNote = 36;
constexpr uint32_t kDropOnColour = 0xFF008000u;
constexpr uint32_t kDropEndColour = 0xFF800080u;
constexpr uint32_t kDropMiddleColour = 0xFF0000FFu;
// Layout and drawing order of a group button: above every pad.
constexpr int32_t kGroupButtonOrder = 99;

// The pad number in a pad button's name ("pad" and 1 to 64): 0 to 63, or -1 for any other name.
int32_t PadOfButtonName(const String &name) {
  constexpr int32_t kPrefixLength = 3;
  const int32_t length = name.GetLength();
  if (length <= kPrefixLength || length > kPrefixLength + 2) return -1;
  int32_t number = 0;
  for (int32_t i = kPrefixLength; i < length; ++i) {
    const wchar_t c = name.GetData()[i];
    if (c < L'0' || c > L'9') return -1;
    number = number * 10 + (c - L'0');
  }
  return number >= 1 && number <= kPadCount ? number - 1 : -1;
}

// The control's tab stop, or -1 without a layout.
int32_t TabStopOf(const LControl &control) {
  return control.GetLayout().IsNull() ? -1 : control.GetLayout()->tabStop;
}

// Rounds half away from zero, as the pads' fill rectangles are placed.
int32_t RoundAway(double value) { return static_cast<int32_t>(std::round(value)); }

bool IsArrowKey(uint32_t virtualKey) {
  return virtualKey >= kVirtualKeyLeft && virtualKey <= kVirtualKeyDown;
}

}  // namespace

LCustomPadsPanel::LCustomPadsPanel(const RCPtr<LControl> &parent, const String &name)
    : LPanel(parent, name) {}

LCustomPadsPanel::~LCustomPadsPanel() = default;

// ---- Dropping group presets ----

PointT<int32_t> LCustomPadsPanel::PointerInPanel() const {
  LRootWindow *rootWindow = FindRootWindow();
  const PointT<int32_t> cursor =
      rootWindow == nullptr ? PointT<int32_t>{} : rootWindow->GetCursorPos();
  // The panel's place in the window, not only in its parent: the grid sits below the menu bar.
  const PointT<double> origin = GetRootPosition();
  return {cursor.x - RoundToInt32(origin.x), cursor.y - RoundToInt32(origin.y)};
}

RCPtr<LControl> LCustomPadsPanel::GetControlAtDragPoint() const {
  PointT<int32_t> point = PointerInPanel();
  // The presets panel holds its dropper by the lower left corner: a point a little above the
  // pointer lies inside the dragged footprint.
  point.y -= static_cast<int32_t>(kDragPointLift * GetScaleFactor());
  return GetChildAtPoint(point);
}

int32_t LCustomPadsPanel::PadNumberOf(const LControl *control) const {
  if (control == nullptr) return -1;
  const int32_t count = mPadButtons.GetCount() < kPadCount ? mPadButtons.GetCount() : kPadCount;
  for (int32_t pad = 0; pad < count; ++pad) {
    if (mPadButtons.GetConstData()[pad].Get() == control) return pad;
  }
  return -1;
}

bool LCustomPadsPanel::IsGroupButton(const LControl *control) const {
  if (control == nullptr) return false;
  for (int32_t i = 0; i < mGroupButtons.GetCount(); ++i) {
    if (mGroupButtons.GetConstData()[i].Get() == control) return true;
  }
  return false;
}

RCPtr<LButton> LCustomPadsPanel::GetDropAnchor(const RCPtr<LControl> &control,
                                               PadPresetType kind) const {
  unsigned char anchor = 0;
  if (!FindGroupAnchor(kind, PadNumberOf(control.Get()), anchor)) return nullptr;
  if (anchor >= mPadButtons.GetCount()) return nullptr;
  return mPadButtons.GetConstData()[anchor];
}

// The preset kind a dragged control carries: none unless it is a dropper with that payload.
PadPresetType LCustomPadsPanel::DraggedKind(const RCPtr<LControl> &dragged) {
  const LDropper *dropper = dynamic_cast<const LDropper *>(dragged.Get());
  if (dropper == nullptr) return kPadPresetNone;
  const auto *holder = dynamic_cast<const LHolder<PadPresetType> *>(dropper->GetDragData().Get());
  if (holder == nullptr) return kPadPresetNone;
  // A payload from elsewhere may hold any byte: only the three kinds count.
  const PadPresetType kind = *holder->GetValuePtr();
  return kind >= kPadPresetChromaticKeyboard && kind <= kPadPresetDrum ? kind : kPadPresetNone;
}

bool LCustomPadsPanel::IsTransparentAtPoint(const PointT<int32_t> &point) const {
  // The preset is held by its lower left corner: a user lines its image up with a row and lets
  // go with the pointer in the gap below it. Were the gaps see-through, the view beneath would
  // be the target there and the drop would be refused without a word.
  const LRootWindow *rootWindow = FindRootWindow();
  if (rootWindow != nullptr && DraggedKind(rootWindow->GetCaptureControl()) != kPadPresetNone) {
    return false;
  }
  return LPanel::IsTransparentAtPoint(point);
}

void LCustomPadsPanel::PlaceDragAnchor(const RCPtr<LControl> &dragged) {
  const PadPresetType kind = DraggedKind(dragged);
  if (kind == kPadPresetNone) return;
  mDragKind = kind;
  const RCPtr<LControl> target = GetControlAtDragPoint();
  // Over a group button, or past the pads, the preview stays where it was.
  if (!target.IsNull() && target->GetTag().IsNull()) mDragAnchor = GetDropAnchor(target, kind);
  InvalidateAll();
}

bool LCustomPadsPanel::AcceptsDrop(const RCPtr<LControl> &dragged) {
  const RCPtr<LControl> target = GetControlAtDragPoint();
  if (target.IsNull() || IsGroupButton(target.Get())) return false;
  const PadPresetType kind = DraggedKind(dragged);
  const RCPtr<LButton> anchor = GetDropAnchor(target, kind);
  if (anchor.IsNull()) return false;

  // A shape that touches an existing group meets disabled pads.
  const int32_t anchorPad = PadNumberOf(anchor.Get());
  PadList shape;
  MakeShape(kind, static_cast<unsigned char>(anchorPad), shape);
  for (int32_t i = 0; i < shape.GetCount(); ++i) {
    const int32_t pad = shape.GetConstData()[i];
    if (pad >= kPadCount || pad >= mPadButtons.GetCount()) return false;
    if (!mPadButtons.GetConstData()[pad]->IsEnabled(true)) return false;
  }

  const PointT<int32_t> pointer = PointerInPanel();
  const RectT<double> &anchorRect = anchor->GetRect();
  for (int32_t i = 0; i < mGroupButtons.GetCount(); ++i) {
    const RectT<double> &group = mGroupButtons.GetConstData()[i]->GetRect();
    const bool onGroup = pointer.x >= group.x && pointer.x < group.x + group.width &&
                         pointer.y >= group.y && pointer.y < group.y + group.height;
    // The whole bounding box counts, the corners a chromatic keyboard leaves free too; edges
    // that only touch do not overlap.
    const bool overlaps = anchorRect.x < group.x + group.width &&
                          group.x < anchorRect.x + anchorRect.width &&
                          anchorRect.y < group.y + group.height &&
                          group.y < anchorRect.y + anchorRect.height;
    if (onGroup || overlaps) return false;
  }
  return true;
}

void LCustomPadsPanel::OnDragEnter(const RCPtr<LControl> &dragged) { PlaceDragAnchor(dragged); }

void LCustomPadsPanel::OnDragOver(const RCPtr<LControl> &dragged, const PointT<double> &) {
  // The framework announces the target once; the anchor follows every move after that.
  PlaceDragAnchor(dragged);
}

void LCustomPadsPanel::OnDragLeave(const RCPtr<LControl> &) {
  mDragAnchor.Reset();
  InvalidateAll();
}

ZRRESULT LCustomPadsPanel::OnDrop(const RCPtr<LControl> &) {
  if (mDragAnchor.IsNull()) return S_OK;
  const int32_t pad = PadNumberOf(mDragAnchor.Get());
  if (pad < 0) return S_OK;
  const RCPtr<LControl> self(this);
  switch (mDragKind) {
    case kPadPresetChromaticKeyboard:
      DropChromaticKeyboardGroup(static_cast<uint8_t>(pad));
      break;
    case kPadPresetScaledKeyboard:
      DropScaledKeyboardGroup(static_cast<uint8_t>(pad));
      break;
    case kPadPresetDrum:
      DropDrumGroup(static_cast<uint8_t>(pad));
      break;
    default:
      break;
  }
  return S_OK;
}

void LCustomPadsPanel::MakeShape(PadPresetType kind, unsigned char anchor, PadList &shape) {
  MakeGroupPadList(kind, anchor, shape);
}

ZRRESULT LCustomPadsPanel::DropKeyboardGroup(PadPresetType kind, uint8_t pad) {
  unsigned char anchor = 0;
  // Only where the shape fits the grid: a keyboard on a row it would leave writes nothing.
  if (!FindGroupAnchor(kind, pad, anchor)) return E_INVALIDARG;
  const RCPtr<LPresetEditorAppEngine> engine = GetAppEngine();
  if (engine.IsNull()) return S_OK;
  uint8_t number = 0;
  FindFreePadGroupNumber(number);
  engine->SetParamValue(ParamDescriptor(PadParamId(anchor, kPadParamGroupByte)),
                        Variant::FromByte(MakeGroupByte(kind, number)));

  PadList shape;
  MakeShape(kind, anchor, shape);
  // Channel 0 on purpose: the group's editor, opened by the rebuild, makes it channel 1.
  SetParamForPads(kPadParamMidiChannel, Variant::FromByte(0), shape);
  SetParamForPads(kPadParamPolyMode, Variant::FromByte(1), shape);
  SetParamForPads(kPadParamRouting, Variant::FromByte(kPadRouteUsb | kPadRouteMidi | kPadRouteCv),
                  shape);
  Variant colour;
  ColorToVariant(kDropOnColour, colour);
  SetParamForPads(kPadParamOnColor, colour, shape);

  // The ends of the keyboard (its anchor and the last pad of its row) stand out from the rest.
  const int32_t count = shape.GetCount();
  PadList ends;
  ends.AddItem(shape.GetConstData()[0]);
  ends.AddItem(shape.GetConstData()[count - 1]);
  ColorToVariant(kDropEndColour, colour);
  SetParamForPads(kPadParamOffColor, colour, ends);
  PadList middle;
  for (int32_t i = 1; i < count - 1; ++i) middle.AddItem(shape.GetConstData()[i]);
  ColorToVariant(kDropMiddleColour, colour);
  SetParamForPads(kPadParamOffColor, colour, middle);

  PadNotePairs notes;
  if (kind == kPadPresetChromaticKeyboard) {
    for (int32_t i = 0; i < count; ++i) {
      notes.AddItem({shape.GetConstData()[i], static_cast<unsigned char>(kDropRootNote + i)});
    }
  } else {
    const Array<double> scale = MakeScaleNotes(kScaleTypeMajor, kDropRootNote, count);
    for (int32_t i = 0; i < count && i < scale.GetCount(); ++i) {
      notes.AddItem({shape.GetConstData()[i],
                     static_cast<unsigned char>(static_cast<int32_t>(scale.GetConstData()[i]))});
    }
  }
  ApplyPadNotes(notes);
  return S_OK;
}

ZRRESULT LCustomPadsPanel::DropChromaticKeyboardGroup(uint8_t pad) {
  return DropKeyboardGroup(kPadPresetChromaticKeyboard, pad);
}

ZRRESULT LCustomPadsPanel::DropScaledKeyboardGroup(uint8_t pad) {
  return DropKeyboardGroup(kPadPresetScaledKeyboard, pad);
}

ZRRESULT LCustomPadsPanel::DropDrumGroup(uint8_t pad) {
  unsigned char anchor = 0;
  // A block that would leave the grid writes nothing.
  if (!FindGroupAnchor(kPadPresetDrum, pad, anchor)) return E_INVALIDARG;
  const RCPtr<LPresetEditorAppEngine> engine = GetAppEngine();
  if (engine.IsNull()) return S_OK;
  uint8_t number = 0;
  FindFreePadGroupNumber(number);
  engine->SetParamValue(ParamDescriptor(PadParamId(anchor, kPadParamGroupByte)),
                        Variant::FromByte(MakeGroupByte(kPadPresetDrum, number)));

  PadList shape;
  MakeDrumGroupPadList(anchor, shape);
  // The block takes on the anchor's sound and looks; notes and the group byte stay its own.
  for (const uint32_t offset : {kPadParamPolyMode, kPadParamMidiChannel, kPadParamOffColor,
                                kPadParamOnColor, kPadParamRouting}) {
    Variant value;
    engine->GetParamValue(ParamDescriptor(PadParamId(anchor, offset)), value);
    SetParamForPads(offset, value, shape);
  }
  Variant baseNote;
  Variant octave;
  engine->GetParamValue(ParamDescriptor(PadParamId(anchor, kPadParamBaseNote)), baseNote);
  engine->GetParamValue(ParamDescriptor(PadParamId(anchor, kPadParamOctave)), octave);
  const auto start = static_cast<uint8_t>(baseNote.GetUInt8() + 12 * octave.GetUInt8());
  PadNotePairs notes;
  for (int32_t i = 0; i < shape.GetCount(); ++i) {
    notes.AddItem({shape.GetConstData()[i], static_cast<unsigned char>(start + i)});
  }
  ApplyPadNotes(notes);
  return S_OK;
}

void LCustomPadsPanel::DrawDropPreview(LRenderer &renderer) const {
  const int32_t anchorPad = PadNumberOf(mDragAnchor.Get());
  if (anchorPad < 0) return;
  const ColorRGBA white(kPreviewColour);
  const auto pad = [this](int32_t p) -> const RectT<double> & {
    return mPadButtons.GetConstData()[p]->GetRect();
  };
  // Every pad the outline runs along must be one of the grid's: an anchor placed by the drag
  // always fits, and nothing else is drawn.
  const auto within = [this](int32_t p) { return p < kPadCount && p < mPadButtons.GetCount(); };
  const RectT<double> &a = pad(anchorPad);
  switch (mDragKind) {
    case kPadPresetScaledKeyboard: {
      const RectT<int32_t> outline{2, RoundToInt32(a.y - 4), RoundToInt32(GetRect().width - 4),
                                   RoundToInt32(a.height + 8)};
      renderer.DrawRectangle(outline, white, kPreviewLineWidth);
      break;
    }
    case kPadPresetDrum: {
      const int32_t t = anchorPad;
      if (!within(t + 27)) return;
      const RectT<double> &topLeft = pad(t + 24);
      const RectT<double> &topRight = pad(t + 27);
      const RectT<int32_t> outline{
          RoundToInt32(topLeft.x - 2), RoundToInt32(topLeft.y - 2),
          RoundToInt32(topRight.x + topRight.width - topLeft.x + 4),
          RoundToInt32(a.y + a.height - topLeft.y + 4)};
      renderer.DrawRectangle(outline, white, kPreviewLineWidth);
      break;
    }
    case kPadPresetChromaticKeyboard: {
      const int32_t t = anchorPad;
      if (!within(t + 14)) return;
      const RectT<double> client = GetClientInsets(-1);
      const float cx = static_cast<float>(client.x);
      const float cw = static_cast<float>(client.width);
      const auto right = [&pad](int32_t p) {
        return static_cast<float>(pad(p).x + pad(p).width);
      };
      const float top = static_cast<float>(a.y - 4);
      const float underBlack1 = static_cast<float>(pad(t + 9).y - 4);
      const float underBlack2 = static_cast<float>(pad(t + 12).y - 4);
      const float bottom = static_cast<float>(a.y + a.height + 4);
      const PointT<float> points[][2] = {
          {{2, bottom}, {cw - 2, bottom}},
          {{2, top}, {2, bottom}},
          {{2, top}, {right(t) + 2, top}},
          {{right(t) + 2, top}, {right(t) + 2, underBlack1}},
          {{right(t) + 2, underBlack1}, {right(t + 10) + 4, underBlack1}},
          {{right(t + 10) + 4, underBlack1}, {right(t + 10) + 4, top}},
          {{right(t + 10) + 4, top}, {right(t + 3) + 4, top}},
          {{right(t + 3) + 4, top}, {right(t + 3) + 4, underBlack2}},
          {{right(t + 3) + 4, underBlack2}, {right(t + 14) + 4, underBlack2}},
          {{right(t + 14) + 4, underBlack2}, {right(t + 14) + 4, top}},
          {{right(t + 14) + 4, top}, {cx + cw - 2, top}},
          {{cx + cw - 2, top}, {cx + cw - 2, static_cast<float>(a.y + a.height + 2)}},
      };
      for (const auto &line : points) renderer.DrawLine(line[0], line[1], white, kPreviewLineWidth);
      break;
    }
    default:
      break;
  }
}

// ---- Group buttons ----

ZRRESULT LCustomPadsPanel::RemoveGroupButtons() {
  const RCPtr<LControl> self(this);
  for (int32_t i = 0; i < mPadButtons.GetCount(); ++i) {
    mPadButtons.GetConstData()[i]->SetEnabled(true);
  }
  RCPtrArray<LButton> buttons = mGroupButtons;
  mGroupButtons.RemoveAll();
  for (int32_t i = 0; i < buttons.GetCount(); ++i) {
    const RCPtr<LButton> &button = buttons.GetConstData()[i];
    const NotificationDistributorRCPtr distributor(button.Get());
    UnregisterNotification(distributor, InternNotificationID(kNidValueChange));
    UnregisterNotification(distributor, InternNotificationID(kNidHasFocusConditionChange));
    // Lowered before the reference goes, so that dropping it never looks like the last outside
    // release.
    AdjustInternalRefCount(-1);
    button->SetContextMenuReceiver(nullptr);
    RemoveChild(RCPtr<LControl>(button.Get()));
  }
  return S_OK;
}

ZRRESULT LCustomPadsPanel::RebuildPadGroups() {
  const ZRRESULT removed = RemoveGroupButtons();
  if (removed < 0) return removed;
  const RCPtr<LPresetEditorAppEngine> engine = GetAppEngine();
  IControlBaseServices *services = GetControlBaseServices();
  const RCPtr<LControlFactory> factory =
      services == nullptr ? RCPtr<LControlFactory>() : services->GetControlFactory();
  if (engine.IsNull() || factory.IsNull() || mHandlerTable.IsNull()) return S_OK;
  const RCPtr<LControl> self(this);
  const int32_t pads = mPadButtons.GetCount() < kPadCount ? mPadButtons.GetCount() : kPadCount;
  // The bytes that have their button: a byte is one group, and its button's name and removal
  // command are made from the byte, so a second pad with the same byte makes no second button.
  bool built[256] = {};
  for (int32_t pad = 0; pad < pads; ++pad) {
    Variant value;
    if (engine->GetParamValue(ParamDescriptor(PadParamId(pad, kPadParamGroupByte)), value) < 0) {
      continue;
    }
    const uint8_t groupByte = value.GetUInt8();
    const PadPresetType kind = GroupKindOf(groupByte);
    const SGroupKind *groupKind = GroupKindFor(kind);
    if (groupKind == nullptr || built[groupByte]) continue;
    // A byte from a file or the controller may sit where its shape leaves the grid: it keeps
    // its place in the project, but gets no button and disables no pad. The group is anchored
    // where the byte first fits (FindGroupAnchorOfByte), as its removal finds it.
    if (!IsGroupAnchor(kind, pad)) continue;
    built[groupByte] = true;
    const RCPtr<LControlDescriptor> &descriptor =
        factory->GetDescriptor(groupKind->descriptorName, nullptr);
    if (descriptor.IsNull()) continue;
    const auto anchor = static_cast<unsigned char>(pad);
    PadList shape;
    MakeShape(kind, anchor, shape);
    MakeGroupButton(*factory, descriptor, *groupKind, groupByte, anchor, shape);
  }
  return S_OK;
}

void LCustomPadsPanel::MakeGroupButton(const LControlFactory &factory,
                                       const RCPtr<LControlDescriptor> &descriptor,
                                       const SGroupKind &groupKind, uint8_t groupByte,
                                       unsigned char anchor, const PadList &shape) {
  const String padName = String(L"pad") + String::Format(L"%d", anchor + 1);
  const String name = String(groupKind.namePrefix) + String::Format(L"%d", groupByte);
  const String command = String::Format(groupKind.commandFormat, groupByte);
  const RCPtr<LMenuDescriptor> menu(new LMenuDescriptor());
  menu->InsertItem(0, L"Remove Pad Group", command, true, false);

  int32_t tabStop = kGroupButtonOrder;
  if (shape.GetCount() > 0 && shape.GetConstData()[0] < mPadButtons.GetCount()) {
    tabStop = TabStopOf(*mPadButtons.GetConstData()[shape.GetConstData()[0]]);
    if (tabStop < 0) tabStop = kGroupButtonOrder;
  }
  RCPtr<LLayoutDescriptor> layout;
  if (!descriptor->GetLayout().IsNull()) {
    descriptor->GetLayout()->CopyToNew(layout);
  } else {
    layout = new LLayoutDescriptor();
  }
  layout->layoutOrder = kGroupButtonOrder;
  layout->zOrder = kGroupButtonOrder;
  layout->tabStop = tabStop;
  RCPtr<LControlDescriptor> derived;
  factory.DeriveDescriptorWithCreateFunction(derived, descriptor, layout, name,
                                             &LControl::Create<LButton>);
  if (derived.IsNull()) return;
  RCPtr<LControl> created;
  factory.CreateControl(created, derived, RCPtr<LControl>(this));
  const RCPtr<LButton> button(dynamic_cast<LButton *>(created.Get()));
  if (button.IsNull()) {
    if (!created.IsNull()) RemoveChild(created);
    return;
  }

  // Lower left corner on the anchor pad's lower left corner, covering the group up and right.
  AnchoredPosition position;
  SizePlacement size;
  if (button->GetPositionPlacement(0, position, size) == S_OK) {
    position.placement.kind = kPositionSibling;
    position.placement.name = padName;
    position.placement.relativeOffset = 0;
    position.placement.absoluteOffset = 0;
    button->SetPositionPlacement(0, position, size);
  }
  if (button->GetPositionPlacement(1, position, size) == S_OK) {
    position.placement.kind = kPositionSibling;
    position.placement.name = padName;
    position.placement.relativeOffset = 1;
    position.placement.absoluteOffset = 0;
    position.anchor = 1;
    button->SetPositionPlacement(1, position, size);
  }
  button->SetVisible(true);
  button->SetIsRadio(true);
  button->SetAutoValueSet(true);

  const NotificationDistributorRCPtr distributor(button.Get());
  mHandlerTable->AddHandler(&LCustomPadsPanel::OnGroupButtonClicked, distributor, kNidValueChange);
  mHandlerTable->AddHandler(&LCustomPadsPanel::OnPadFocusChange, distributor,
                            kNidHasFocusConditionChange);
  button->SetTag(ConstRCPtr<LRefCountedObject>(LStringableString::Create(padName).Get()));

  // The button's reference on the panel, as receiver of its menu, is one of the panel's own.
  button->SetContextMenuReceiver(RCPtr<LNotificationReceiver>(this));
  AdjustInternalRefCount(+1);
  button->SetContextMenu(menu);
  mHandlerTable->RegisterHandlerOnReceiver(&LCustomPadsPanel::OnRemovePadGroup,
                                           command.GetData());
  mGroupButtons.AddItem(button);

  mPadButtons.GetConstData()[anchor]->SetEnabled(false);
  // Checking notifies at once: the device view shows this group's editor now.
  button->SetChecked(true);
  for (int32_t i = 0; i < shape.GetCount(); ++i) {
    const int32_t pad = shape.GetConstData()[i];
    if (pad < kPadCount && pad < mPadButtons.GetCount()) {
      mPadButtons.GetConstData()[pad]->SetEnabled(false);
    }
  }
}

const LCustomPadsPanel::SGroupKind *LCustomPadsPanel::GroupKindFor(PadPresetType kind) {
  static const SGroupKind kKinds[] = {
      {kPadPresetChromaticKeyboard, DescriptorNames::kChromaticGroupButtonName,
       L"ChromaticKeyboardGroupButton_", L"NID_REMOVE_CHROMATIC_GROUP_%d_REQ",
       L"NID_REMOVE_CHROMATIC_GROUP_", kEditorChromaticKeyboard},
      {kPadPresetScaledKeyboard, DescriptorNames::kScaledGroupButtonName,
       L"ScaledKeyboardGroupButton_", L"NID_REMOVE_SCALED_GROUP_%d_REQ",
       L"NID_REMOVE_SCALED_GROUP_", kEditorScaledKeyboard},
      {kPadPresetDrum, DescriptorNames::kDrumGroupButtonName, L"DrumGroupButton_",
       L"NID_REMOVE_PAD_GROUP_%d_REQ", L"NID_REMOVE_PAD_GROUP_", kEditorDrumGroup},
  };
  for (const SGroupKind &entry : kKinds) {
    if (entry.kind == kind) return &entry;
  }
  return nullptr;
}

NHRESULT LCustomPadsPanel::OnGroupButtonClicked(const NotificationDistributorRCPtr &sender,
                                                const ConstNotificationRCPtr &) {
  const RCPtr<LButton> button(dynamic_cast<LButton *>(sender.Get()));
  if (button.IsNull() || button->GetValue() < 0.5) return 0;
  const auto *tag = dynamic_cast<const LStringableString *>(button->GetTag().Get());
  if (tag == nullptr) return 0;
  const int32_t anchor = PadOfButtonName(*tag);
  if (anchor < 0) return 0;
  const String &name = button->GetName();
  int32_t editor = -1;
  for (const PadPresetType kind :
       {kPadPresetDrum, kPadPresetScaledKeyboard, kPadPresetChromaticKeyboard}) {
    const SGroupKind *groupKind = GroupKindFor(kind);
    if (name.StartsWith(String(groupKind->namePrefix))) {
      editor = groupKind->editor;
      break;
    }
  }
  if (editor < 0) return 0;
  LMainControl *main = ::FindMainControl(*this);
  if (main == nullptr || main->GetDeviceView().IsNull()) return 0;
  const RCPtr<LControl> self(this);
  main->GetDeviceView()->ShowEditor(editor, anchor);
  return 0;
}

NHRESULT LCustomPadsPanel::OnRemovePadGroup(const NotificationDistributorRCPtr &,
                                            const ConstNotificationRCPtr &notification) {
  if (notification.IsNull()) return 1;
  const String command = notification->GetName();
  PadPresetType kind = kPadPresetNone;
  String number;
  for (const PadPresetType candidate :
       {kPadPresetDrum, kPadPresetScaledKeyboard, kPadPresetChromaticKeyboard}) {
    const SGroupKind *groupKind = GroupKindFor(candidate);
    const int32_t prefix = String(groupKind->commandPrefix).GetLength();
    constexpr int32_t kSuffixLength = 4;  // "_REQ"
    if (command.StartsWith(String(groupKind->commandPrefix)) &&
        command.GetLength() >= prefix + kSuffixLength) {
      kind = candidate;
      number = command.Mid(static_cast<uint32_t>(prefix),
                           static_cast<uint32_t>(command.GetLength() - prefix - kSuffixLength));
      break;
    }
  }
  if (kind == kPadPresetNone) return 1;
  const auto groupByte = static_cast<uint8_t>(std::wcstol(number.GetData(), nullptr, 10));

  // Without the device view there is no editor to show after the removal: change nothing.
  LMainControl *main = ::FindMainControl(*this);
  if (main == nullptr || main->GetDeviceView().IsNull()) return 1;
  const RCPtr<LPresetEditorAppEngine> engine = GetAppEngine();
  if (engine.IsNull()) return 1;
  // The pad the group's button stands on. The byte may have changed since the menu was made:
  // then there is no such group any more.
  unsigned char anchor = 0;
  if (!FindGroupAnchorOfByte(groupByte, anchor)) return 1;

  const RCPtr<LControl> self(this);
  const RCPtr<LDeviceView> view = main->GetDeviceView();
  engine->SetParamValue(ParamDescriptor(PadParamId(anchor, kPadParamGroupByte)),
                        Variant::FromByte(0));
  // The byte is one group wherever it sits, and a file or the controller may carry it on pads
  // outside the group's shape too: it goes from all of them, or the rebuild would anchor it at
  // the next pad carrying it and a button of the same name would come back.
  PadList carriers;
  FindPadsWithGroupByte(groupByte, carriers);
  for (int32_t i = 0; i < carriers.GetCount(); ++i) {
    const int32_t carrier = carriers.GetConstData()[i];
    engine->SetParamValue(ParamDescriptor(PadParamId(carrier, kPadParamGroupByte)),
                          Variant::FromByte(0));
  }
  PadList shape;
  MakeShape(kind, anchor, shape);
  view->ShowEditor(kEditorPad, anchor);
  for (int32_t i = 0; i < shape.GetCount(); ++i) {
    const int32_t pad = shape.GetConstData()[i];
    // A shape past the grid names fader and global-settings ids: never reset those.
    if (pad < kPadCount) view->ResetPadToDefaults(static_cast<uint32_t>(pad));
  }
  return 1;
}

ZRRESULT LCustomPadsPanel::ReleaseInternalReferences() {
  mDragAnchor.Reset();
  for (int32_t i = 0; i < mGroupButtons.GetCount(); ++i) {
    // Lowered before the reference goes, so that dropping it never looks like the last outside
    // release.
    AdjustInternalRefCount(-1);
    mGroupButtons.GetConstData()[i]->SetContextMenuReceiver(nullptr);
  }
  mGroupButtons.RemoveAll();
  mPadButtons.RemoveAll();
  mHandlerTable.Reset();
  return LPanel::ReleaseInternalReferences();
}

void LCustomPadsPanel::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                           const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LPanel::ReceiveNotification(sender, notification);
}

ZRRESULT LCustomPadsPanel::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                                  NotificationID id) {
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LPanel::UnregisterNotification(distributor, id);
}

ZRRESULT LCustomPadsPanel::Initialize() {
  const ZRRESULT result = LPanel::Initialize();
  if (result < 0) return result;
  mHandlerTable = new LNotificationHandler<LCustomPadsPanel>(this);

  ControlArray descendants;
  GetAllDescendants(descendants);
  mPadButtons.RemoveAll();
  for (int32_t i = 0; i < descendants.GetCount(); ++i) {
    RCPtr<LButton> button(
        dynamic_cast<LButton *>(descendants.GetConstData()[i].Get()));
    if (button.IsNull()) {
      ZR_RAISE_AT_LINE(Runtime, "Null Pointer : Child Control Not Found", kPadsInitialize,
                       kPadNotButtonLine);
    }
    mPadButtons.AddItem(button);
  }
  for (int32_t i = 0; i < mPadButtons.GetCount(); ++i) {
    const RCPtr<LButton> &button = mPadButtons.GetConstData()[i];
    const NotificationDistributorRCPtr distributor(button.Get());
    mHandlerTable->AddHandler(&LCustomPadsPanel::OnPadValueChanged, distributor,
                              kNidValueChange);
    mHandlerTable->AddHandler(&LCustomPadsPanel::OnRightClick, distributor, kNidRightClick);
    mHandlerTable->AddHandler(&LCustomPadsPanel::OnPadFocusChange, distributor,
                              kNidHasFocusConditionChange);
    button->SetIsRadio(true);
    button->SetAutoValueSet(true);
  }

  const ZRRESULT registered = mHandlerTable->AddHandler(
      &LCustomPadsPanel::OnParamModuleStateChange,
      NotificationDistributorRCPtr(GetApplicationNotificationCenter().Get()),
      kNidParamModuleStateChange);
  if (registered < 0) {
    ZR_RAISE_FAILED_RESULT_AT_LINE(registered, kPadsInitialize, kRegistrationFailedLine);
  }
  // The group buttons are rebuilt once the pass has delivered every change it holds.
  mHandlerTable->AddHandler(&LCustomPadsPanel::OnApplicationIdle,
                            NotificationDistributorRCPtr(GetApplicationNotificationCenter().Get()),
                            kNidIdle);
  SetWrapFocusNavigation(true);
  for (auto &row : mCursor) {
    for (uint8_t &cell : row) cell = 0;
  }
  return S_OK;
}

// ---- Selection and colours ----

void LCustomPadsPanel::ClearSelection() {
  const RCPtr<LControl> self(this);
  for (int32_t i = 0; i < mPadButtons.GetCount(); ++i) {
    const RCPtr<LButton> button = mPadButtons.GetConstData()[i];
    if (button->GetValue() >= 0.5) button->SetChecked(false);
  }
  for (int32_t i = 0; i < mGroupButtons.GetCount(); ++i) {
    const RCPtr<LButton> button = mGroupButtons.GetConstData()[i];
    if (button->GetValue() >= 0.5) button->SetChecked(false);
  }
}

ZRRESULT LCustomPadsPanel::SelectButton(uint8_t index) {
  if (index >= mPadButtons.GetCount()) return mPadButtons.GetCount();
  const RCPtr<LButton> button = mPadButtons.GetConstData()[index];
  button->SetChecked(true);
  return S_OK;
}

void LCustomPadsPanel::SetShowOffColors(bool showOff) {
  mShowOffColors = showOff;
  InvalidateAll();
}

void LCustomPadsPanel::DrawCustomLayered(const RCPtr<LRenderer> &renderer) {
  if (renderer.IsNull()) return;
  const RCPtr<LPresetEditorAppEngine> engine = GetAppEngine();
  const double scale = GetScaleFactor();
  const uint32_t offset = mShowOffColors ? kPadParamOffColor : kPadParamOnColor;
  // Only the grid's own pads: a button list longer than the grid has no colours of its own.
  const int32_t count = mPadButtons.GetCount() < kPadCount ? mPadButtons.GetCount() : kPadCount;
  for (int32_t pad = 0; pad < count; ++pad) {
    Variant value;
    if (!engine.IsNull()) engine->GetParamValue(ParamDescriptor(PadParamId(pad, offset)), value);
    // An unreadable colour reads as black: the conversion always gives full alpha.
    const ColorRGBA fill(VariantToColor(value));
    const RectT<double> &rect = mPadButtons.GetConstData()[pad]->GetRect();
    const RectT<int32_t> inset{RoundAway(rect.x + scale), RoundAway(rect.y + scale),
                               RoundAway(rect.width - 2 * scale),
                               RoundAway(rect.height - 2 * scale)};
    renderer->FillRectangle(inset, fill, true);
  }
  if (!mDragAnchor.IsNull()) DrawDropPreview(*renderer);
}

// ---- Handlers ----

NHRESULT LCustomPadsPanel::OnPadValueChanged(const NotificationDistributorRCPtr &sender,
                                             const ConstNotificationRCPtr &) {
  const RCPtr<LButton> button(dynamic_cast<LButton *>(sender.Get()));
  if (button.IsNull() || button->GetValue() < 0.5) return 0;
  const int32_t pad = PadOfButtonName(button->GetName());
  if (pad < 0) return 0;
  LMainControl *main = ::FindMainControl(*this);
  if (main == nullptr || main->GetDeviceView().IsNull()) return 0;
  const RCPtr<LControl> self(this);
  main->GetDeviceView()->ShowEditor(kEditorPad, pad);
  return 0;
}

NHRESULT LCustomPadsPanel::OnRightClick(const NotificationDistributorRCPtr &,
                                        const ConstNotificationRCPtr &) {
  const RCPtr<LMenuDescriptor> menu = GetContextMenu();
  if (menu.IsNull()) return 1;
  if (const RCPtr<LControl> existing = GetChild(L"contextMenu"); !existing.IsNull()) {
    existing->SetFocus(true);
  }
  CreateContextMenu(menu);
  return 1;
}

NHRESULT LCustomPadsPanel::OnPadFocusChange(const NotificationDistributorRCPtr &sender,
                                            const ConstNotificationRCPtr &) {
  const LControl *control = dynamic_cast<const LControl *>(sender.Get());
  if (control == nullptr || !control->HasFocus()) return 0;
  const int32_t tabStop = TabStopOf(*control);
  if (tabStop >= 0 && tabStop < kPadCount) {
    SetCurrentCell(static_cast<uint32_t>(tabStop % kPadsPerRow),
                   static_cast<uint32_t>(tabStop / kPadsPerRow));
  }
  return 0;
}

NHRESULT LCustomPadsPanel::OnParamModuleStateChange(const NotificationDistributorRCPtr &,
                                                    const ConstNotificationRCPtr &notification) {
  if (notification.IsNull()) return 1;
  const LRefCountedObject *payload = notification->GetPayload().Get();
  const RCPtr<LControl> self(this);
  bool padChanged = false;
  bool groupByteChanged = false;
  const auto note = [&](int32_t id) {
    if (id < 0 || id >= kPadCount * kParamsPerPad) return;
    padChanged = true;
    if ((id & 7) == kPadParamGroupByte) groupByteChanged = true;
  };
  if (const auto *pair = dynamic_cast<const ParamModuleStatePair *>(payload)) {
    note(pair->first.id);
  } else if (const auto *list = dynamic_cast<const ParamModuleStateList *>(payload)) {
    ParamValuesReader reader(*list);
    for (;;) {
      Variant value;
      Variant extra;
      int32_t id = -1;
      int32_t result = 0;
      if (!reader.Next(value, id, extra, result)) break;
      if (result == 0) note(id);
    }
  }
  // A project fetched from the controller or loaded from a file brings up to 64 group bytes, in
  // one list or one by one. A rebuild reads every group byte and shows every group's editor in
  // turn, so one rebuild after the pass has delivered them all ends where one per byte would,
  // without a pause of seconds on a grid full of groups.
  if (groupByteChanged && !mRebuildPending) {
    mRebuildPending = true;
    // "NID_IDLE" comes with the first pass of a burst: a change delivered in a later pass must
    // not wait for the next input event.
    if (IWindowAppServices *services = GetWindowAppServices()) services->WakeIdle();
  }
  if (padChanged) InvalidateAll();
  return 1;
}

NHRESULT LCustomPadsPanel::OnApplicationIdle(const NotificationDistributorRCPtr &,
                                             const ConstNotificationRCPtr &) {
  if (!mRebuildPending) return 0;
  mRebuildPending = false;
  const RCPtr<LControl> self(this);
  RebuildPadGroups();
  InvalidateAll();
  return 0;
}

// ---- Keyboard cursor ----

ZRRESULT LCustomPadsPanel::SetCurrentCell(uint32_t column, uint32_t row) {
  if (column > kLastCell || row > kLastCell) return E_FAIL;
  for (auto &cells : mCursor) {
    for (uint8_t &cell : cells) cell = 0;
  }
  mCursor[row][column] = 1;
  return S_OK;
}

ZRRESULT LCustomPadsPanel::GetCurrentCell(uint32_t &column, uint32_t &row) const {
  for (uint32_t r = 0; r <= kLastCell; ++r) {
    for (uint32_t c = 0; c <= kLastCell; ++c) {
      if (mCursor[r][c] == 1) {
        column = c;
        row = r;
        return S_OK;
      }
    }
  }
  return E_FAIL;
}

void LCustomPadsPanel::CurrentCell(uint32_t &column, uint32_t &row) const {
  if (GetCurrentCell(column, row) == S_OK) return;
  column = 0;
  row = 0;
  const RCPtr<LControl> focused = GetFocusedChild();
  if (focused.IsNull() || dynamic_cast<LButton *>(focused.Get()) == nullptr) return;
  const int32_t tabStop = TabStopOf(*focused);
  if (tabStop >= 0 && tabStop < kPadCount) {
    column = static_cast<uint32_t>(tabStop % kPadsPerRow);
    row = static_cast<uint32_t>(tabStop / kPadsPerRow);
  }
}

void LCustomPadsPanel::StepCell(uint32_t virtualKey, uint32_t &column, uint32_t &row) const {
  CurrentCell(column, row);
  switch (virtualKey) {
    case kVirtualKeyUp:
      row = row == kLastCell ? 0 : row + 1;
      break;
    case kVirtualKeyDown:
      row = row == 0 ? kLastCell : row - 1;
      break;
    case kVirtualKeyLeft:
      column = column == 0 ? kLastCell : column - 1;
      break;
    case kVirtualKeyRight:
      column = column == kLastCell ? 0 : column + 1;
      break;
    default:
      break;
  }
}

RCPtr<LButton> LCustomPadsPanel::GetButtonAtCell(uint32_t column, uint32_t row) const {
  const uint32_t pad = row * kPadsPerRow + column;
  if (pad >= static_cast<uint32_t>(mPadButtons.GetCount())) return nullptr;
  const RCPtr<LButton> &button = mPadButtons.GetConstData()[pad];
  if (button->IsEnabled(false)) return button;
  return FindGroupButtonForPad(pad);
}

RCPtr<LButton> LCustomPadsPanel::FindGroupButtonForPad(uint32_t pad) const {
  if (pad >= static_cast<uint32_t>(mPadButtons.GetCount())) return nullptr;
  if (mPadButtons.GetConstData()[pad]->IsEnabled(false)) return nullptr;
  struct SKindPrefix {
    const wchar_t *prefix;
    ZRRESULT (*makeList)(unsigned char, PadList &);
  };
  static constexpr SKindPrefix kKinds[] = {
      {L"ChromaticKeyboardGroupButton_", &MakeChromaticGroupPadList},
      {L"DrumGroupButton_", &MakeDrumGroupPadList},
      {L"ScaledKeyboardGroupButton_", &MakeScaledGroupPadList},
  };
  for (int32_t i = 0; i < mGroupButtons.GetCount(); ++i) {
    const RCPtr<LButton> &groupButton = mGroupButtons.GetConstData()[i];
    const int32_t anchor = TabStopOf(*groupButton);
    if (anchor < 0 || anchor >= kPadCount) continue;
    const String &name = groupButton->GetName();
    for (const SKindPrefix &kind : kKinds) {
      const String prefix(kind.prefix);
      if (name.GetLength() < prefix.GetLength() ||
          name.Mid(0, static_cast<uint32_t>(prefix.GetLength())) != prefix) {
        continue;
      }
      PadList pads;
      kind.makeList(static_cast<unsigned char>(anchor), pads);
      for (int32_t p = 0; p < pads.GetCount(); ++p) {
        if (pads.GetConstData()[p] == pad) return groupButton;
      }
      break;
    }
  }
  return nullptr;
}

ZRRESULT LCustomPadsPanel::HandleKey(const RCPtr<LKeyParam> &key) {
  if (key.IsNull()) return S_OK;
  const KeyCode &code = key->GetKey();
  const bool isVirtualKey = (code.code & (kKeyCodePressed | kKeyCodeNoKey)) != 0;
  const uint32_t virtualKey = code.GetVirtualKey();
  if (!isVirtualKey || !IsArrowKey(virtualKey)) return S_OK;

  const RCPtr<LControl> self(this);
  // A step that finds no button leaves the cursor where it was.
  uint8_t saved[kPadsPerRow][kPadsPerRow];
  std::memcpy(saved, mCursor, sizeof saved);
  uint32_t column = 0;
  uint32_t row = 0;
  CurrentCell(column, row);
  const RCPtr<LButton> from = GetButtonAtCell(column, row);
  StepCell(virtualKey, column, row);
  RCPtr<LButton> to = GetButtonAtCell(column, row);
  // Inside a group the cursor moves on until it leaves the group's button; a group that fills
  // a whole row or column can keep it there.
  const bool isGroupButton =
      !to.IsNull() && to != mPadButtons.GetConstData()[row * kPadsPerRow + column];
  if (isGroupButton && to == from) {
    for (int32_t round = 0; round < kPadsPerRow; ++round) {
      StepCell(virtualKey, column, row);
      SetCurrentCell(column, row);
      to = GetButtonAtCell(column, row);
      if (to != from) break;
    }
  }
  if (to.IsNull()) {
    std::memcpy(mCursor, saved, sizeof saved);
    return S_OK;
  }
  to->SetFocus(true);
  SetCurrentCell(column, row);
  return S_OK;
}

}  // namespace ZR
