#pragma once
// The drawable of one look-list entry for one control: resolves the entry's client part,
// non-client parts and text, places them for the control's size and scale, and draws them in the
// three passes of a control's paint (non-client parts, client part, label text). It also answers
// hit tests (the colour at a point) and the text rectangle by which a control sizes itself to
// its text. A look holds the entry's non-client list, shared, and places a part where it is
// drawn or hit, so its size does not grow with the list.
#include <cstdint>
#include <vector>

#include "ZRFramework/ControlBase/FontText.h"
#include "ZRFramework/ControlBase/LookDescriptor.h"
#include "ZRFramework/ControlBase/VisualPart.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Renderer/Font.h"
#include "ZRFramework/Renderer/RectRegion.h"
#include "ZRFramework/Renderer/Renderer.h"
#include "ZRFramework/Utilities/Graphics/PointT.h"
#include "ZRFramework/Utilities/Graphics/RectT.h"
#include "ZRFramework/Utilities/Graphics/SizeT.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class LBitmap;

class LLook : public virtual LRefCountedObject {
 public:
  using String = StringT<wchar_t, char>;

  // A new look bound to the entry; wrap turns on word wrap of its label.
  static RCPtr<LLook> Create(const ConstRCPtr<LLookDescriptor> &entry, bool wrap);

  // Binds the look to an entry and places it again at its current size. Returns 0.
  ZRRESULT SetDescriptor(const ConstRCPtr<LLookDescriptor> &entry, bool wrap);
  // Places the parts and the label box for the control's size. Returns 1.
  ZRRESULT SetSize(int32_t width, int32_t height);
  // The DPI scale of every offset and docked size: 1 when unchanged; else 0, placing the look
  // again when it has a size.
  ZRRESULT SetScale(float scale);
  // The label's text: 0 when unchanged, else 1 (also 1 without a label).
  ZRRESULT SetText(const String &text);
  // The label's font: 1 without a label; else 1 when face, size or style changed, 0 when not.
  ZRRESULT SetFont(const ConstRCPtr<LFont> &font);

  // The three passes, each drawing through the rectangles of the update region (root-window
  // coordinates; the renderer's origin is the control's position) that meet its target and the
  // current clip. The part passes return 1 when a part's Draw reported non-zero, else 0; the text
  // pass returns 1 without a label, else 0. Text coloured by a bitmap or a gradient cannot be
  // drawn: "Domain Error".
  virtual ZRRESULT DrawNonClientParts(const RCPtr<LRenderer> &renderer, const RectRegion &update);
  virtual ZRRESULT DrawClientPart(const RCPtr<LRenderer> &renderer, const RectRegion &update);
  virtual ZRRESULT DrawLabelText(const RCPtr<LRenderer> &renderer, const RectRegion &update,
                                 const PointT<double> &textOffset);

  // The colour (0xAARRGGBB) at a point of the control: the first non-client part that is not
  // transparent there, else the client part's colour.
  uint32_t GetColorAtPoint(const PointT<int32_t> &point) const;
  // The label box for a control of that size; only for looks whose entry has a text.
  RectT<float> GetTextRect(float width, float height) const;
  // The label box's share of the control's extent on each axis; only for looks with a text.
  SizeT<float> GetTextRelativeExtent() const;

  // Where the look is drawn, in the control's coordinates: only inside the region, or everywhere
  // while it is empty. Controls set it to split one control between two looks.
  RectRegion &GetClipRegion() { return mClipRegion; }
  const RectRegion &GetClipRegion() const { return mClipRegion; }
  // An image drawn over the client part (in place of it with replaceClient): the interned part of
  // the bitmap with the resize mode, alpha 1 and no mask. A null bitmap removes the overlay.
  // 0 when the look changed, 1 when there was nothing to remove.
  ZRRESULT SetOverlayPart(const ConstRCPtr<LBitmap> &bitmap, ResizeType resize, bool replaceClient);
  const RCPtr<LVisualPart> &GetOverlayPart() const { return mOverlayPart; }
  bool GetReplaceClient() const { return mReplaceClient; }
  // The part whose colour paints the label text; the entry's text part until replaced.
  const RCPtr<LVisualPart> &GetTextPart() const { return mTextPart; }
  void SetTextPart(const RCPtr<LVisualPart> &part) { mTextPart = part; }
  // Whether the entry has a text (and so a label).
  bool HasText() const { return !mLabel.IsNull(); }

  const ConstRCPtr<LLookDescriptor> &GetDescriptor() const { return mDescriptor; }
  // Null when the entry has no text.
  const RCPtr<LFontText> &GetLabel() const { return mLabel; }
  SizeT<int32_t> GetSize() const { return {mWidth, mHeight}; }
  float GetScale() const { return mScale; }
  const RectT<int32_t> &GetClientRect() const { return mClientRect; }
  // Where each part of the non-client list is placed, in list order; all empty while the look
  // has not been placed since it was bound to its entry.
  std::vector<RectT<int32_t>> GetNonClientRects() const;
  // The non-client list the look draws (the entry's when it was bound or last placed).
  const ConstRCPtr<LNonClientList> &GetNonClientList() const { return mNonClientList; }
  PointT<int32_t> GetTextOrigin() const { return mTextOrigin; }

 private:
  LLook() = default;

  // Runs draw once for each rectangle of the update region that meets target and the current
  // clip, with the renderer clipped to that piece and its origin at clipArea's corner.
  template <class Draw>
  void WalkUpdateRegion(const RCPtr<LRenderer> &renderer, const RectRegion &update,
                        const RectT<double> &target, const RectT<double> &clipArea, Draw draw);
  void DrawLabelLines(const RCPtr<LRenderer> &renderer, const PointT<double> &textOffset);
  // The rectangle of a docked part of the list at the placed size and scale.
  RectT<int32_t> PlaceNonClientPart(const LDockedPart &docked) const;
  // The part of the list at the index, null while not placed.
  RCPtr<LVisualPart> GetNonClientPart(uint32_t index) const;

  ConstRCPtr<LLookDescriptor> mDescriptor;
  RCPtr<LVisualPart> mTextPart;
  int32_t mWidth = 0;
  int32_t mHeight = 0;
  RectT<int32_t> mClientRect;
  ConstRCPtr<LNonClientList> mNonClientList;
  // Whether the parts are placed (at mWidth by mHeight and mPlacedScale).
  bool mPlaced = false;
  float mPlacedScale = 1.0f;
  RCPtr<LVisualPart> mClientPart;
  RCPtr<LFontText> mLabel;
  PointT<int32_t> mTextOrigin;
  float mScale = 1.0f;
  RectRegion mClipRegion;
  RCPtr<LVisualPart> mOverlayPart;
  bool mReplaceClient = false;
};

}  // namespace ZR
