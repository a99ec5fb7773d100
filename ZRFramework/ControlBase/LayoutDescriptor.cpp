#include "ZRFramework/ControlBase/LayoutDescriptor.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

const wchar_t *const kParentText = L"parent";
const wchar_t *const kClientText = L"client";
const wchar_t *const kSelfText = L"self";
const wchar_t *const kChildrenText = L"children";
const wchar_t *const kChildrenName = L"Children";
const wchar_t *const kWidthPrefix = L"~WID~";
const wchar_t *const kHeightPrefix = L"~HGT~";
const wchar_t *const kPositionPrefix = L"~POS~";

// The name after a prefix, when the text begins with it.
bool TakePrefix(const String &text, const wchar_t *prefix, String &name) {
  const String start(prefix);
  if (!text.StartsWith(start)) return false;
  name = text.MidToEnd(start.GetLength());
  return true;
}

}  // namespace

LLayoutDescriptor::LLayoutDescriptor() {
  positionX.kind = kPositionClient;
  positionY.kind = kPositionClient;
  sizeX.kind = kSizeSelf;
  sizeX.absoluteOffset = 16.0;
  sizeY.kind = kSizeSelf;
  sizeY.absoluteOffset = 40.0;
}

RCPtr<LLayoutDescriptor> &LLayoutDescriptor::CopyToNew(RCPtr<LLayoutDescriptor> &out) const {
  RCPtr<LLayoutDescriptor> copy(new LLayoutDescriptor());
  copy->layoutOrder = layoutOrder;
  copy->tabStop = tabStop;
  copy->zOrder = zOrder;
  copy->clip = clip;
  copy->visible = visible;
  copy->enabled = enabled;
  copy->dpiScaled = dpiScaled;
  copy->dockedX = dockedX;
  copy->dockedY = dockedY;
  copy->anchorX = anchorX;
  copy->positionX = positionX;
  copy->anchorY = anchorY;
  copy->positionY = positionY;
  copy->sizeX = sizeX;
  copy->sizeY = sizeY;
  copy->minSizeX = minSizeX;
  copy->minSizeY = minSizeY;
  copy->maxSizeX = maxSizeX;
  copy->maxSizeY = maxSizeY;
  out = copy;
  return out;
}

bool LLayoutDescriptor::IsEqual(const LLayoutDescriptor &other) const {
  return layoutOrder == other.layoutOrder && tabStop == other.tabStop &&
         zOrder == other.zOrder && clip == other.clip && visible == other.visible &&
         enabled == other.enabled && dockedX == other.dockedX && dockedY == other.dockedY &&
         anchorX == other.anchorX && positionX == other.positionX && anchorY == other.anchorY &&
         positionY == other.positionY && sizeX == other.sizeX && sizeY == other.sizeY &&
         minSizeX == other.minSizeX && minSizeY == other.minSizeY && maxSizeX == other.maxSizeX &&
         maxSizeY == other.maxSizeY;
}

void LLayoutDescriptor::ParsePositionReference(const String &text, PositionPlacement &placement) {
  placement.name = String();
  if (text == String(kParentText)) {
    placement.kind = kPositionParent;
  } else if (text == String(kClientText)) {
    placement.kind = kPositionClient;
  } else {
    placement.kind = kPositionSibling;
    placement.name = text;
  }
}

void LLayoutDescriptor::ParseSizeReference(const String &text, SizePlacement &placement) {
  placement.name = String();
  if (text == String(kParentText)) {
    placement.kind = kSizeParent;
  } else if (text == String(kClientText)) {
    placement.kind = kSizeClient;
  } else if (text == String(kSelfText)) {
    placement.kind = kSizeSelf;
  } else if (TakePrefix(text, kWidthPrefix, placement.name)) {
    placement.kind = kSizeSiblingWidth;
  } else if (TakePrefix(text, kHeightPrefix, placement.name)) {
    placement.kind = kSizeSiblingHeight;
  } else {
    placement.kind = kSizeSibling;
    if (!TakePrefix(text, kPositionPrefix, placement.name)) placement.name = text;
  }
}

void LLayoutDescriptor::ParseLimitReference(const String &text, LimitPlacement &placement) {
  placement.name = String();
  if (text == String(kSelfText)) {
    placement.kind = kLimitNone;
  } else {
    placement.kind = kLimitSet;
    placement.name = text == String(kChildrenText) ? String(kChildrenName) : text;
  }
}

String LLayoutDescriptor::FormatPositionReference(const PositionPlacement &placement) {
  switch (placement.kind) {
    case kPositionParent:
      return kParentText;
    case kPositionClient:
      return kClientText;
    default:
      return placement.name;
  }
}

String LLayoutDescriptor::FormatSizeReference(const SizePlacement &placement) {
  switch (placement.kind) {
    case kSizeParent:
      return kParentText;
    case kSizeClient:
      return kClientText;
    case kSizeSelf:
      return kSelfText;
    case kSizeSiblingWidth:
      return String(kWidthPrefix) + placement.name;
    case kSizeSiblingHeight:
      return String(kHeightPrefix) + placement.name;
    default:
      return placement.name;
  }
}

String LLayoutDescriptor::FormatLimitReference(const LimitPlacement &placement) {
  if (placement.kind == kLimitNone) return kSelfText;
  return placement.name == String(kChildrenName) ? String(kChildrenText) : placement.name;
}

ZRRESULT LLayoutDescriptor::GetPlacement(int32_t axis, AnchoredPosition &position,
                                         SizePlacement &size) const {
  if (axis != 0 && axis != 1) return E_INVALIDARG;
  position.anchor = GetAnchor(axis);
  position.placement = Position(axis);
  position.docked = IsDocked(axis);
  size = Size(axis);
  return S_OK;
}

ZRRESULT LLayoutDescriptor::GetSizeLimits(int32_t axis, LimitPlacement &minimum,
                                          LimitPlacement &maximum) const {
  if (axis != 0 && axis != 1) return E_INVALIDARG;
  minimum = MinSize(axis);
  maximum = MaxSize(axis);
  return S_OK;
}

ZRRESULT LLayoutDescriptor::SetPlacement(int32_t axis, const AnchoredPosition &position,
                                         const SizePlacement &size) {
  if (axis != 0 && axis != 1) return E_INVALIDARG;
  Anchor(axis) = position.anchor;
  Position(axis) = position.placement;
  Docked(axis) = position.docked;
  Size(axis) = size;
  return S_OK;
}

}  // namespace ZR
