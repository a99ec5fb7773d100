/*
 * Edits a visual part through child controls: its name, size, resize type and colorizer, and
 * optionally an image with an offset. SetPart writes a descriptor into the children and GetPart
 * builds one back from them. A child's change arrives in OnChildChanged, which refits the ranges
 * through FitToImage, loads a part chosen by name or refreshes the shown name, and then sends a
 * value change to the panel's clients. While the panel itself writes, mUpdating cuts that handler
 * short and CPartValueSilence disables the up-downs' handlers. Initialize creates the handler
 * table before it binds the children and subscribes to them once they are filled.
 */
#include "ZRFramework/Controls/PartEditPanel.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include "ZRFramework/ControlBase/Colorizer.h"
#include "ZRFramework/ControlBase/ControlBaseServices.h"
#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/ColorizerEditPanel.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/DescriptorEditorSupport.h"
#include "ZRFramework/Controls/EditorPanelSupport.h"
#include "ZRFramework/Controls/ListBox.h"
#include "ZRFramework/Controls/NumericUpDown.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/ObjectBase/TaggableStringArray.h"
#include "ZRFramework/Utilities/Graphics/Bitmap.h"
#include "ZRFramework/Utilities/Storage/FilePaths.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

// The line numbers that the error texts raised in this file carry. They are part of the texts
// (what callers and logs compare), so they stay as they are wherever the raising code moves.
struct PartEditPanelErrorLines {
  static constexpr int kRenameHandler = 111;
};

constexpr const char kPartPanelInitialize[] = "ZR::LPartEditPanel::Initialize";
constexpr const wchar_t *kPartPanelClass = L"LPartEditPanel";
constexpr const wchar_t *kRenamePartLabel = L"Rename Part...";
constexpr const wchar_t *kPartKind = L"Visual Part";

// Upper bound of the size and offset boxes while no loaded image bounds them.
constexpr double kPartLimit = 9999.0;
constexpr int32_t kDefaultPartSize = 16;

using PartDisabler = CAutoNotificationDisabler<LPartEditPanel>;

// Silences the panel's handling of the up-downs' value changes while the panel writes into them,
// and gives it back, the last one first, at the end of the scope. An up-down the panel does not
// listen to is left out.
class CPartValueSilence {
 public:
  // The boxes come as pointers to the panel's own members, so a null one may be listed and is
  // skipped. A box without a handler for the value change is skipped too, which covers a write
  // made before SubscribeChildren has run.
  CPartValueSilence(const RCPtr<LNotificationHandler<LPartEditPanel>> &table,
                    std::initializer_list<const RCPtr<LNumericUpDown> *> boxes) {
    if (table.IsNull()) return;
    const NotificationID id = InternNotificationID(kNidValueChange);
    for (const RCPtr<LNumericUpDown> *box : boxes) {
      if (box->IsNull() || !table->HasHandler(box->Get(), id)) continue;
      mDisablers.push_back(
          std::make_unique<PartDisabler>(table, EditorDistributorOf(*box), kNidValueChange));
    }
  }
  // A vector does not promise the order in which it destroys its elements, so they are popped from
  // the back one at a time.
  ~CPartValueSilence() {
    while (!mDisablers.empty()) mDisablers.pop_back();
  }
  CPartValueSilence(const CPartValueSilence &) = delete;
  CPartValueSilence &operator=(const CPartValueSilence &) = delete;

 private:
  std::vector<std::unique_ptr<PartDisabler>> mDisablers;
};

// Null when the base services are missing; callers then go on with an empty image list or an empty
// path.
RCPtr<LControlFactory> PartPanelFactory() {
  IControlBaseServices *services = GetControlBaseServices();
  return services == nullptr ? nullptr : services->GetControlFactory();
}

// The default part: a 16 x 16 tiled fill of opaque black.
ConstRCPtr<LVisualPartDescriptor> DefaultPart() {
  RCPtr<LColorizer> black;
  LColorizer::Create(black, ColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), LColorizer::kSolid, ColorRGBA(), 0,
                     0, 0, 0);
  RCPtr<LVisualPartDescriptor> part;
  LVisualPartDescriptor::CreateFromColorizer(part, ConstRCPtr<LColorizer>(black.Get()),
                                             {kDefaultPartSize, kDefaultPartSize}, kResizeTile,
                                             1.0f, ImageFileRef());
  return ConstRCPtr<LVisualPartDescriptor>(part.Get());
}

// The pixel size of the image at the path; 0 x 0 when it cannot be loaded.
SizeT<int32_t> ImageSize(const String &path) {
  // 0 x 0 stands for no usable image, so callers test both sides for > 0 before they use the size.
  if (path.IsEmpty()) return {0, 0};
  const ConstRCPtr<LBitmap> bitmap = LBitmap::LoadCached(path);
  return bitmap.IsNull() ? SizeT<int32_t>{0, 0} : bitmap->GetSize();
}

}  // namespace

LPartEditPanel::LPartEditPanel(const RCPtr<LControl> &parent, const String &name)
    : LPanel(parent, name) {}

LPartEditPanel::~LPartEditPanel() = default;

void LPartEditPanel::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                         const ConstNotificationRCPtr &notification) {
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LPanel::ReceiveNotification(sender, notification);
}

ZRRESULT LPartEditPanel::UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                                NotificationID id) {
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LPanel::UnregisterNotification(distributor, id);
}

ZRRESULT LPartEditPanel::ReleaseInternalReferences() {
  // The menu is detached while the name combo box is still held, because the call takes it as an
  // argument; after the resets below it would get a null pointer.
  DetachEditorRenameMenu(mComboTextBoxPartName, *this, mMenuReceiverHeld);
  mPanelHeader.Reset();
  mPanelNameCollapseButton.Reset();
  mButtonExpandCollapse.Reset();
  mComboTextBoxPartName.Reset();
  mPanelPartEditor.Reset();
  mPanelAlphaMaskSettingsHeader.Reset();
  mPanelAlphaMaskSetingsEditor.Reset();
  mButtonUsesAlphaMask.Reset();
  mColorizorPanel.Reset();
  mPaneImageSettingsHeader.Reset();
  mPanelImageSettingsEditor.Reset();
  mButtonUsesImageFile.Reset();
  mUpDownX.Reset();
  mUpDownY.Reset();
  mPanelPartSize.Reset();
  mUpDownWidth.Reset();
  mUpDownHeight.Reset();
  mPanelResizeType.Reset();
  mComboBoxResizeType.Reset();
  mComboBoxImageFile.Reset();
  mHandlerTable.Reset();
  return LPanel::ReleaseInternalReferences();
}

// Looks the children up section by section, so a missing section leaves the members inside it
// null. mHandlerTable must exist already, as the expand button gets its handler here. A
// std::runtime_error raised on the way makes Initialize return E_FAIL.
void LPartEditPanel::BindChildren() {
  const wchar_t *const owner = kPartPanelClass;
  mPanelHeader = FindEditorChild<LPanel>(*this, L"panelHeader", owner);
  mPanelNameCollapseButton = FindEditorChild<LPanel>(*this, L"panelNameCollapseButton", owner);
  mPanelPartEditor = FindEditorChild<LPanel>(*this, L"panelPartEditor", owner);
  if (!mPanelPartEditor.IsNull()) {
    const LControl &editor = *mPanelPartEditor;
    mPaneImageSettingsHeader = FindEditorChild<LPanel>(editor, L"paneImageSettingsHeader", owner);
    if (!mPaneImageSettingsHeader.IsNull()) {
      mButtonUsesImageFile =
          FindEditorChild<LButton>(*mPaneImageSettingsHeader, L"buttonUsesImageFile", owner);
    }
    mPanelImageSettingsEditor = FindEditorChild<LPanel>(editor, L"panelImageSettingsEditor", owner);
    mPanelPartSize = FindEditorChild<LPanel>(editor, L"panelPartSize", owner);
    mPanelResizeType = FindEditorChild<LPanel>(editor, L"panelResizeType", owner);
    mPanelAlphaMaskSettingsHeader =
        FindEditorChild<LPanel>(editor, L"panelAlphaMaskSettingsHeader", owner);
    mPanelAlphaMaskSetingsEditor =
        FindEditorChild<LPanel>(editor, L"panelAlphaMaskSetingsEditor", owner);
    if (!mPanelAlphaMaskSettingsHeader.IsNull()) {
      mButtonUsesAlphaMask =
          FindEditorChild<LButton>(*mPanelAlphaMaskSettingsHeader, L"buttonUsesAlphaMask", owner);
    }
  }
  if (!mPanelNameCollapseButton.IsNull()) {
    mComboTextBoxPartName =
        FindEditorChild<LComboBox>(*mPanelNameCollapseButton, L"comboTextBoxPartName", owner);
    mButtonExpandCollapse =
        FindEditorChild<LButton>(*mPanelNameCollapseButton, L"buttonExpandCollapse", owner);
    if (!mButtonExpandCollapse.IsNull()) {
      mButtonExpandCollapse->SetAutoValueSet(true);
      mHandlerTable->AddHandler(&LPartEditPanel::OnExpandCollapse,
                                EditorDistributorOf(mButtonExpandCollapse), kNidValueChange);
    }
  }
  if (!mPanelPartSize.IsNull()) {
    mUpDownWidth = FindEditorChild<LNumericUpDown>(*mPanelPartSize, L"numericUpDownWidth", owner);
    mUpDownHeight = FindEditorChild<LNumericUpDown>(*mPanelPartSize, L"numericUpDownHeight", owner);
    SetEditorRange(mUpDownWidth, 0.0, kPartLimit);
    SetEditorRange(mUpDownHeight, 0.0, kPartLimit);
  }
  if (!mPanelImageSettingsEditor.IsNull()) {
    mComboBoxImageFile =
        FindEditorChild<LComboBox>(*mPanelImageSettingsEditor, L"comboBoxImageFile", owner);
    const RCPtr<LControl> offset =
        FindEditorChild<LControl>(*mPanelImageSettingsEditor, L"xyValuesPanelOffset", owner);
    if (!offset.IsNull()) {
      mUpDownX = FindEditorChild<LNumericUpDown>(*offset, L"numericUpDownX", owner);
      mUpDownY = FindEditorChild<LNumericUpDown>(*offset, L"numericUpDownY", owner);
      SetEditorRange(mUpDownX, 0.0, kPartLimit);
      SetEditorRange(mUpDownY, 0.0, kPartLimit);
    }
  }
  if (!mPanelResizeType.IsNull()) {
    mComboBoxResizeType =
        FindEditorChild<LComboBox>(*mPanelResizeType, L"comboBoxResizeType", owner);
  }
  if (!mPanelPartEditor.IsNull()) {
    mColorizorPanel =
        FindEditorChild<LColorizerEditPanel>(*mPanelPartEditor, L"colorizorPanel", owner);
  }
}

// One handler serves these children and tells them apart by their sender. The combo boxes are
// heard through their selection change, the others through their value change. The expand button
// is not among them: BindChildren gave it OnExpandCollapse, so opening the sections does not count
// as a change of the part.
void LPartEditPanel::SubscribeChildren() {
  const auto listen = [this](const auto &child, const wchar_t *name) {
    if (!child.IsNull()) {
      mHandlerTable->AddHandler(&LPartEditPanel::OnChildChanged, EditorDistributorOf(child), name);
    }
  };
  listen(mComboTextBoxPartName, kNidSelectionChange);
  listen(mUpDownX, kNidValueChange);
  listen(mUpDownY, kNidValueChange);
  listen(mUpDownWidth, kNidValueChange);
  listen(mUpDownHeight, kNidValueChange);
  listen(mComboBoxResizeType, kNidSelectionChange);
  listen(mComboBoxImageFile, kNidSelectionChange);
  listen(mColorizorPanel, kNidValueChange);
  listen(mButtonUsesImageFile, kNidValueChange);
  listen(mButtonUsesAlphaMask, kNidValueChange);
}

ZRRESULT LPartEditPanel::Initialize() {
  const ZRRESULT result = LPanel::Initialize();
  if (result < 0) return result;
  mHandlerTable = new LNotificationHandler<LPartEditPanel>(this);
  try {
    BindChildren();
    if (!mComboBoxImageFile.IsNull()) {
      StringArrayT<wchar_t, char> images;
      if (const RCPtr<LControlFactory> factory = PartPanelFactory(); !factory.IsNull()) {
        factory->GetImageNames(images);
      }
      mComboBoxImageFile->SetItemsFromArray(
          RCPtr<LComboBox::DataArray>(MakeTaggableStringArray(images).Get()));
      // Done before SubscribeChildren, so that choosing the first image here does not reach
      // OnChildChanged and send a value change.
      mComboBoxImageFile->SetSelectedIndex(0);
    }
    SubscribeChildren();
    AttachEditorRenameMenu(mComboTextBoxPartName, *this, kRenamePartLabel, mMenuReceiverHeld);
  } catch (const std::runtime_error &) {
    return E_FAIL;
  }
  // Stands outside the try block, so a refusal is raised to the caller with its own text instead
  // of being turned into E_FAIL.
  const ZRRESULT registered =
      mHandlerTable->RegisterHandlerOnReceiver(&LPartEditPanel::OnRenameMenu, kNidRenameComponent);
  if (registered < 0) {
    ZR_RAISE_FAILED_RESULT_AT_LINE(registered, kPartPanelInitialize,
                                   PartEditPanelErrorLines::kRenameHandler);
  }
  return S_OK;
}

LPartEditPanel::String LPartEditPanel::ChosenImagePath() const {
  // An empty path means that the part is a fill; GetPart and FitToImage choose their branch by it.
  // It is also the result when the switch is on but there is no combo box or no factory to resolve
  // the name.
  if (!IsEditorSwitchOn(mButtonUsesImageFile) || mComboBoxImageFile.IsNull()) return String();
  String path;
  if (const RCPtr<LControlFactory> factory = PartPanelFactory(); !factory.IsNull()) {
    factory->ResolvePath(path, mComboBoxImageFile->GetText());
  }
  return path;
}

// Changing a range keeps the normalised value, so the user values move: 50 in a range of 0 to 99
// would become 5050 in 0 to 9999. Callers therefore write the values again afterwards.
void LPartEditPanel::SetNoImageRanges() {
  SetEditorRange(mUpDownWidth, 1.0, kPartLimit);
  SetEditorRange(mUpDownHeight, 1.0, kPartLimit);
  SetEditorRange(mUpDownX, 0.0, kPartLimit);
  SetEditorRange(mUpDownY, 0.0, kPartLimit);
}

void LPartEditPanel::ShowPartNames(const String &name) {
  StringArrayT<wchar_t, char> names;
  LVisualPartDescriptor::GetAll(names, false);
  ShowNamesInCombo(mComboTextBoxPartName, names, name);
}

void LPartEditPanel::SelectImageRow(const String &fileName) {
  SelectComboRow(mComboBoxImageFile, fileName);
}

ZRRESULT LPartEditPanel::SetPart(const ConstRCPtr<LVisualPartDescriptor> &shown) {
  // While this scope lasts, OnChildChanged still updates the sections and the colorizer's optional
  // state, but returns before it refits, reloads or sends a value change. Showing a part is thus
  // not reported as an edit.
  const CEditorUpdateScope updating(mUpdating);
  const RCPtr<LControl> self(this);
  // Null shows the default part; if that cannot be made either, the children stay as they were.
  const ConstRCPtr<LVisualPartDescriptor> part = shown.IsNull() ? DefaultPart() : shown;
  if (part.IsNull()) return S_OK;
  // The ranges a part shown before fitted to its image would clamp this part's values.
  SetNoImageRanges();
  SetEditorValue(mUpDownWidth, part->GetWidth());
  SetEditorValue(mUpDownHeight, part->GetHeight());
  ShowPartNames(part->GetName());
  // The row number is the resize type itself, here and in GetPart, so the rows must stand in the
  // order of the ResizeType values.
  if (!mComboBoxResizeType.IsNull()) mComboBoxResizeType->SetSelectedIndex(part->GetResize());
  if (!mColorizorPanel.IsNull()) {
    mColorizorPanel->SetColorizer(part->GetColorizer(), 0, part->GetAlphaModulation());
  }
  // A fill's image reference is all zeros: its offset shows 0. The switch first, so that the
  // colorizer is not forced on for an image meanwhile.
  const ImageFileRef &image = part->GetImage();
  SetEditorSwitch(mButtonUsesImageFile, !image.file.IsEmpty());
  SetEditorValue(mUpDownX, image.x);
  SetEditorValue(mUpDownY, image.y);
  if (!image.file.IsEmpty()) {
    // Outside an update, choosing a row sets the offset to 0 and the size to the whole image.
    // Under mUpdating that is skipped, and FitToImage limits the part's own values to the image
    // instead.
    SelectImageRow(GetFileNameFromPath(image.file));
    FitToImage();
  }
  if (!mColorizorPanel.IsNull()) {
    mColorizorPanel->SetColorizerOptional(IsEditorSwitchOn(mButtonUsesImageFile));
  }
  // OnExpandCollapse does not test mUpdating, so it does its work within this scope. With the
  // switch already off, the other branch closes the sections itself rather than rely on a
  // notification.
  if (IsEditorSwitchOn(mButtonExpandCollapse)) {
    // Its own notification closes the sections.
    SetEditorSwitch(mButtonExpandCollapse, false);
  } else {
    UpdateSubPanels(false);
  }
  return S_OK;
}

ZRRESULT LPartEditPanel::GetPart(ConstRCPtr<LVisualPartDescriptor> &out) {
  const RCPtr<LControl> self(this);
  const String path = ChosenImagePath();
  const int32_t width = EditorIntegerOf(mUpDownWidth);
  const int32_t height = EditorIntegerOf(mUpDownHeight);
  ConstRCPtr<LColorizer> colorizer;
  float alphaModulation = 1.0f;
  if (!mColorizorPanel.IsNull()) mColorizorPanel->GetColorizer(colorizer, alphaModulation);
  const int32_t row = mComboBoxResizeType.IsNull() ? -1 : mComboBoxResizeType->GetSelectedIndex();
  // No selected row, or no combo box, gives -1 and falls back to stretching.
  const ResizeType resize = row < 0 ? kResizeStretch : row;
  RCPtr<LVisualPartDescriptor> part;
  if (!path.IsEmpty()) {
    ImageFileRef image;
    image.file = path;
    image.x = EditorIntegerOf(mUpDownX);
    image.y = EditorIntegerOf(mUpDownY);
    // With an image, the size boxes describe the piece that begins at the offset; in the other
    // branch the same two numbers are the size of the fill.
    image.width = width;
    image.height = height;
    LVisualPartDescriptor::CreateFromImage(part, image, resize, colorizer, alphaModulation,
                                           ImageFileRef());
  } else {
    LVisualPartDescriptor::CreateFromColorizer(part, colorizer, {width, height}, resize,
                                               alphaModulation, ImageFileRef());
  }
  // Null when no part could be made. The method returns S_OK even then, so a caller has to test
  // the pointer and not the result.
  out = ConstRCPtr<LVisualPartDescriptor>(part.Get());
  if (!part.IsNull() && !mComboTextBoxPartName.IsNull()) {
    // Writing the name must not count as choosing one: under mUpdating, OnChildChanged does not
    // load a part by it.
    const CEditorUpdateScope updating(mUpdating);
    mComboTextBoxPartName->SetText(part->GetName());
  }
  return S_OK;
}

void LPartEditPanel::FitToImage() {
  // Declared before the silence, so that this reference is released after it and the panel still
  // exists while the handlers are given back.
  const RCPtr<LControl> self(this);
  // Without this, each write below could come back through OnChildChanged, which calls this method
  // again and sends a value change for a half-fitted state.
  const CPartValueSilence silence(mHandlerTable,
                                  {&mUpDownWidth, &mUpDownHeight, &mUpDownX, &mUpDownY});
  // Read before a range changes, because a new range moves the user values; the writes at the end
  // put them back.
  int32_t x = EditorIntegerOf(mUpDownX);
  int32_t y = EditorIntegerOf(mUpDownY);
  int32_t width = EditorIntegerOf(mUpDownWidth);
  int32_t height = EditorIntegerOf(mUpDownHeight);
  const SizeT<int32_t> image = ImageSize(ChosenImagePath());
  if (image.width > 0 && image.height > 0) {
    // The offset first, so that the rest of the image is what the size may take.
    x = std::clamp(x, 0, image.width - 1);
    y = std::clamp(y, 0, image.height - 1);
    SetEditorRange(mUpDownX, 0.0, image.width - 1);
    SetEditorRange(mUpDownY, 0.0, image.height - 1);
    SetEditorRange(mUpDownWidth, 1.0, image.width - x);
    SetEditorRange(mUpDownHeight, 1.0, image.height - y);
    SetEditorValue(mUpDownWidth, width);
    SetEditorValue(mUpDownHeight, height);
    // Takes over what the boxes kept within the new ranges, so that the writes below do not ask
    // again for a size that does not fit.
    width = EditorIntegerOf(mUpDownWidth);
    height = EditorIntegerOf(mUpDownHeight);
  } else {
    // No image, or one that cannot be loaded: the ranges of a fill, the values kept.
    SetNoImageRanges();
  }
  SetEditorValue(mUpDownWidth, width);
  SetEditorValue(mUpDownHeight, height);
  SetEditorValue(mUpDownX, x);
  SetEditorValue(mUpDownY, y);
}

ZRRESULT LPartEditPanel::SetCollapsed(bool collapsed) {
  const RCPtr<LControl> self(this);
  if (!collapsed) {
    OpenEditorSection(mPanelHeader, true);
    OpenEditorSection(mPanelNameCollapseButton, true);
    // Collapsing leaves the expand button as it is, so reopening brings back the sections that its
    // state and the two switches call for.
    UpdateSubPanels(IsEditorSwitchOn(mButtonExpandCollapse));
    return S_OK;
  }
  OpenEditorSection(mPanelHeader, false);
  OpenEditorSection(mPanelNameCollapseButton, false);
  for (const RCPtr<LPanel> *section :
       {&mPaneImageSettingsHeader, &mPanelImageSettingsEditor, &mPanelResizeType, &mPanelPartSize,
        &mPanelAlphaMaskSettingsHeader, &mPanelAlphaMaskSetingsEditor}) {
    OpenEditorSection(*section, false);
  }
  if (!mColorizorPanel.IsNull()) mColorizorPanel->SetCollapsed(true);
  return S_OK;
}

void LPartEditPanel::UpdateSubPanels(bool expanded) {
  for (const RCPtr<LPanel> *section :
       {&mPaneImageSettingsHeader, &mPanelImageSettingsEditor, &mPanelResizeType, &mPanelPartSize,
        &mPanelAlphaMaskSettingsHeader, &mPanelAlphaMaskSetingsEditor}) {
    OpenEditorSection(*section, expanded);
  }
  // The section headers stay open so that their switches can be reached; an editor whose switch is
  // off closes again. With the image switch off and the mask switch on, the image editor closes
  // and the mask editor stays open.
  if (expanded) {
    if (!IsEditorSwitchOn(mButtonUsesAlphaMask))
      OpenEditorSection(mPanelAlphaMaskSetingsEditor, false);
    if (!IsEditorSwitchOn(mButtonUsesImageFile))
      OpenEditorSection(mPanelImageSettingsEditor, false);
  }
  if (!mColorizorPanel.IsNull()) mColorizorPanel->SetCollapsed(!expanded);
}

NHRESULT LPartEditPanel::OnChildChanged(const NotificationDistributorRCPtr &sender,
                                        const ConstNotificationRCPtr &) {
  const RCPtr<LControl> self(this);
  const bool usesImage = IsEditorSwitchOn(mButtonUsesImageFile);
  // A fill needs its colorizer, while an image can do without one. This and the sections must also
  // follow while SetPart writes, so both come before the mUpdating tests.
  if (!mColorizorPanel.IsNull()) mColorizorPanel->SetColorizerOptional(usesImage);
  if (IsEditorSender(sender, mButtonUsesImageFile.Get()) ||
      IsEditorSender(sender, mButtonUsesAlphaMask.Get())) {
    UpdateSubPanels(IsEditorSwitchOn(mButtonExpandCollapse));
    if (mUpdating) return 1;
    // The ranges follow whether an image is used: a fill is not bound by the last image.
    FitToImage();
    if (usesImage && !mColorizorPanel.IsNull()) {
      const RCPtr<LButton> &colorizerSwitch = mColorizorPanel->GetEnabledSwitch();
      // An image takes the place of the fill: its colorizer goes unless it is compulsory.
      if (!colorizerSwitch.IsNull() && colorizerSwitch->IsEnabled(true)) {
        colorizerSwitch->SetChecked(false);
      }
    }
  }
  if (mUpdating) return 1;
  if (IsEditorSender(sender, mComboBoxImageFile.Get())) {
    // A newly chosen image starts out whole: for 64 x 32, the offset becomes 0, 0 and the size 64
    // x 32. Each size range is set before its value, since a value written first would be held to
    // the former bounds and then moved by the new range. An image that cannot be loaded goes to
    // FitToImage, which keeps the values.
    const SizeT<int32_t> image = ImageSize(ChosenImagePath());
    if (image.width > 0 && image.height > 0) {
      const CPartValueSilence silence(mHandlerTable,
                                      {&mUpDownWidth, &mUpDownHeight, &mUpDownX, &mUpDownY});
      SetEditorValue(mUpDownX, 0);
      SetEditorValue(mUpDownY, 0);
      SetEditorRange(mUpDownWidth, 1.0, image.width);
      SetEditorValue(mUpDownWidth, image.width);
      SetEditorRange(mUpDownHeight, 1.0, image.height);
      SetEditorValue(mUpDownHeight, image.height);
    } else {
      FitToImage();
    }
  }
  if (IsEditorSender(sender, mUpDownWidth.Get()) || IsEditorSender(sender, mUpDownHeight.Get()) ||
      IsEditorSender(sender, mUpDownX.Get()) || IsEditorSender(sender, mUpDownY.Get())) {
    // An offset change alters how much of the image is left for the size: in an image 64 wide,
    // moving x from 0 to 48 limits the width to 16.
    FitToImage();
  }
  if (IsEditorSender(sender, mComboTextBoxPartName.Get())) {
    const RCPtr<LVisualPartDescriptor> found =
        LVisualPartDescriptor::FindByName(mComboTextBoxPartName->GetText(), true);
    // When the search gives null, SetPart shows the default part.
    SetPart(ConstRCPtr<LVisualPartDescriptor>(found.Get()));
  } else {
    // Shows the name of the part the children now describe.
    ConstRCPtr<LVisualPartDescriptor> part;
    GetPart(part);
  }
  // Sent after the children have settled and any scope opened by SetPart or GetPart has ended, so
  // a client that calls GetPart from its handler gets the finished part.
  Distribute(LNotification::Create(kNidValueChange));
  return 1;
}

NHRESULT LPartEditPanel::OnExpandCollapse(const NotificationDistributorRCPtr &,
                                          const ConstNotificationRCPtr &) {
  const RCPtr<LControl> self(this);
  UpdateSubPanels(IsEditorSwitchOn(mButtonExpandCollapse));
  return 1;
}

NHRESULT LPartEditPanel::OnRenameMenu(const NotificationDistributorRCPtr &,
                                      const ConstNotificationRCPtr &notification) {
  // Without a descriptor or a name box there is nothing to rename. The method returns 0 on each
  // way out, whether or not a name was changed.
  if (GetDescriptor().IsNull() || mComboTextBoxPartName.IsNull()) return 0;
  if (!IsMenuCommand(notification, kNidRenameComponent)) return 0;
  const RCPtr<LControl> self(this);
  const String current = mComboTextBoxPartName->GetText();
  StringArrayT<wchar_t, char> taken;
  LVisualPartDescriptor::GetAll(taken, true);
  String newName;
  if (!AskNewComponentName(kPartKind, current, taken, newName)) return 0;
  // S_OK alone counts as renamed; another success code is treated like a refusal.
  const bool renamed = LVisualPartDescriptor::Rename(current, newName) == S_OK;
  // Refilling the list may change the selected row. Under mUpdating, OnChildChanged then neither
  // loads a part over the edited values nor sends a value change.
  const CEditorUpdateScope updating(mUpdating);
  // A refused name is not shown: the part keeps the name it had.
  ShowPartNames(renamed ? newName : current);
  return 0;
}

}  // namespace ZR
