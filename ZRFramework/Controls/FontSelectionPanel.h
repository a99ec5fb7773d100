#pragma once
// The panel of the descriptor editors that edits one font descriptor: face name, style, size
// (absolute or relative) and the horizontal and vertical text overflow. Each of the five is set
// here (its override button on) or inherited: the face, style and size from the parent
// control's font or from the application's font ("buttonFromParent" / "buttonFromApp"), the
// overflows always from the application's font. An inherited value is shown in its disabled
// box.
//
// Its host fills it with SetFont, listens to its "NID_VALUE_CHANGE" (sent at once, without a
// parameter, after every change of a child that is not a fill) and reads the result with
// GetFont. The panel never changes a descriptor itself.
//
// Children by name: "buttonOverrideFontName", "buttonOverrideFontStyle",
// "buttonOverrideFontSize", "buttonIsRelative", "buttonOverrideXTextOverflow",
// "buttonOverrideYTextOverflow" (LButton), "comboBoxFont", "comboBoxStyle",
// "comboBoxXTextOverflow", "comboBoxYTextOverflow" (LComboBox), "numericUpDownFontSize"
// (LNumericUpDown), and "inheritsFromPanel" holding "buttonFromParent" and "buttonFromApp". A
// missing child, or one of another class, is reported once; what needs it is left undone.
//
// The face names are those of a fixed list that are installed here, in its order, then every
// other installed family, sorted: the list was made for another desktop, most of whose faces a
// Linux desktop does not have. A face that is not among the rows is added as a row, so that
// reading the panel back never loses it. User-interface thread only.
#include <cstdint>
#include <vector>

#include "ZRFramework/ControlBase/FontDescriptor.h"
#include "ZRFramework/Controls/Panel.h"
#include "ZRFramework/Notification/NotificationHandler.h"
#include "ZRFramework/Utilities/Storage/StringArrayT.h"

namespace ZR {

class LButton;
class LComboBox;
class LNumericUpDown;

class LFontSelectionPanel : public LPanel {
 public:
  using LControl::GetFont;
  using LControl::SetFont;

  LFontSelectionPanel(const RCPtr<LControl> &parent, const String &name);

  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  // Binds the children, fills the face, style and overflow rows, sets up the size box (-10 to
  // 96, two decimals, steps of 0.5) and listens to the children; inside the application
  // editor's dialog the override buttons take its labels. 0; the base's negative result; E_FAIL
  // when a runtime error is raised meanwhile.
  ZRRESULT Initialize() override;
  ZRRESULT ReleaseInternalReferences() override;

  // Shows the font (never null) with the values it leaves open from the parent's font when
  // inheritsFromParent, else from the application's font; a font not given keeps the values
  // given before. The overflows always come from the application's font. Sends nothing. 0;
  // E_INVALIDARG for no font.
  ZRRESULT SetFont(const ConstRCPtr<LFontDescriptor> &font,
                   const ConstRCPtr<LFontDescriptor> &applicationFont,
                   const ConstRCPtr<LFontDescriptor> &parentFont, bool inheritsFromParent);
  // A new font descriptor with the values set here (the others at their defaults), and whether
  // it inherits from the parent. 0.
  ZRRESULT GetFont(RCPtr<LFontDescriptor> &font, bool &inheritsFromParent) const;

  // The values the user changed since the last SetFont, as bits: a host that must keep what the
  // panel cannot show (a size beyond the size box, a row the lists lack) takes only these.
  static constexpr uint32_t kChangedFace = 1u << 0;
  static constexpr uint32_t kChangedStyle = 1u << 1;
  // The size with its relative flag.
  static constexpr uint32_t kChangedSize = 1u << 2;
  static constexpr uint32_t kChangedXOverflow = 1u << 3;
  static constexpr uint32_t kChangedYOverflow = 1u << 4;
  static constexpr uint32_t kChangedInherits = 1u << 5;
  uint32_t GetChangedValues() const { return mChangedValues; }

  // The face names: the fixed list's installed ones, then the other installed families. 0;
  // E_FAIL when there is none.
  static ZRRESULT GetFontNames(StringArrayT<wchar_t, char> &names);
  // The face names from a list of installed families (compared without case): the fixed list's
  // names that are installed, in its order and spelling, then the other families, sorted.
  static StringArrayT<wchar_t, char> ArrangeFontNames(const std::vector<String> &installed);
  // The overflow rows of direction 0 (horizontal: "Clip", "Expand", "Wrap") or 1 (vertical:
  // "Clip", "Expand"): 0; E_FAIL for another direction.
  static ZRRESULT GetTextOverflowNames(int32_t direction, StringArrayT<wchar_t, char> &names);

 protected:
  ~LFontSelectionPanel() override;

  // Every child change: the enabling rules of the override buttons, then "NID_VALUE_CHANGE"
  // unless the panel is filling itself. 1.
  NHRESULT OnControlChanged(const NotificationDistributorRCPtr &sender,
                            const ConstNotificationRCPtr &notification);

 private:
  void BindChildren();
  void Subscribe();
  // Selects the row with exactly that face name, adding one when there is none; an empty name
  // selects no row.
  void SelectFaceName(const String &faceName);
  // The inherited face, style and size: the parent's values when "buttonFromParent" is on,
  // else the application's.
  bool InheritsFromParent() const;
  const String &InheritedFaceName() const;
  int32_t InheritedStyle() const;
  float InheritedSize() const;

  RCPtr<LNotificationHandler<LFontSelectionPanel>> mHandlerTable;
  RCPtr<LButton> mOverrideFontName;
  RCPtr<LButton> mOverrideFontStyle;
  RCPtr<LButton> mOverrideFontSize;
  RCPtr<LControl> mInheritsFromPanel;
  RCPtr<LButton> mFromParent;
  RCPtr<LButton> mFromApp;
  RCPtr<LButton> mIsRelative;
  RCPtr<LComboBox> mFontCombo;
  RCPtr<LComboBox> mStyleCombo;
  RCPtr<LComboBox> mXOverflowCombo;
  RCPtr<LComboBox> mYOverflowCombo;
  RCPtr<LButton> mOverrideXOverflow;
  RCPtr<LButton> mOverrideYOverflow;
  RCPtr<LNumericUpDown> mSizeBox;

  String mAppFaceName;
  float mAppSize = 0.0f;
  int32_t mAppStyle = 0;
  int32_t mAppXOverflow = 0;
  int32_t mAppYOverflow = 0;
  String mParentFaceName;
  float mParentSize = 0.0f;
  int32_t mParentStyle = 0;
  ConstRCPtr<LFontDescriptor> mParentFont;
  // Set while the panel fills its own children: their notifications are no user edits.
  bool mFilling = false;
  // The kChanged... bits of the children the user changed since the last SetFont.
  uint32_t mChangedValues = 0;
};

}  // namespace ZR
