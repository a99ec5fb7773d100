/*
 * Lays out, as compile-time constants with no functions or mutable state, the tree of controls the
 * editor expects its descriptor to hold. A row of kTopLevelControls gives a control's class,
 * kClassNames leads from that class to its children, and each child's own class can again be a key
 * there. So "mainControl" leads to "viewDevice", that to "customPadsPanel", and that to the run
 * "pad1" to "pad64". The class-name constants stand before the tables that use them and the child
 * tables before kClassNames, because each must be declared before it is used.
 */
#pragma once
// The names the editor's code looks up in the application descriptor, in one place: the
// top-level controls it creates by name, the children each control class finds in its own
// descriptor (with the class a child must be made as), and the ids it reads from the
// application's string table. The screens' code takes its names from here, and the content lint
// proves that the shipped descriptor holds each of them where the code looks.
//
// Class names are the skin class names the factory knows ("Framework.Button"); a child made as a
// class derived from the expected one is fine.
#include <cstdint>
#include <span>

namespace DescriptorNames {

// How the code treats a missing child.
enum class ELookup : uint8_t {
  // The enumerator with value 0, so an SChildName built without a lookup value counts as required,
  // the strictest reading.
  kRequired,     // Initialize raises ("Child Control Not Found" or a null pointer)
  // Used, for example, for the pad and fader panels of the device view. No test in the code
  // catches a missing one, so the descriptor has to be right before the program runs.
  kUnchecked,    // used without a test: as good as required
  // Searching the code for such a name finds no lookup, which doesn't make the child removable.
  // "padPresetsPanel" is the entry that uses this.
  kNotLookedUp,  // never found by name, but needed where it is (a drag, a dialog's wiring)
  // A descriptor may leave such a child out, as with "buttonCancel" in the dialogs or "vBar" in a
  // list box. Code that looks for one has to cope with finding nothing.
  kOptional,     // a feature stays off without it
};

// The child is an on/off switch: its button must keep its own value ("AUTO_VALUE_SET").
inline constexpr uint8_t kToggle = 1;

// One expected child. The tables fill it by position, so a new field belongs at the end with a
// default; put anywhere else, it would shift the values of the existing rows.
struct SChildName {
  // Unique within one parent's table, not across tables: "view" is a palette under the colour
  // combo view but a scroll view under the plain combo view. A search by name has to start from
  // the right parent.
  const wchar_t *name;
  // Test for null before comparing the text; the slider's "thumbEnd" is the entry that leaves the
  // class open.
  const wchar_t *className;  // null: any class
  ELookup lookup;
  // Holds kToggle or nothing. Rows that give three values get 0, so a button without the flag is
  // not required to keep its own value.
  uint8_t flags = 0;
};

// Children numbered first .. last: prefix, the number in decimal, suffix ("fader3Button").
struct SNumberedChildren {
  // Null in a run left as {}, and that is what marks "no numbered children". The numbers can't
  // tell, because first and last are then both 0, which read as an inclusive range would still
  // mean one child.
  const wchar_t *prefix;
  // The runs in kClassNames start at 1, so code that counts from 0 has to add one when it builds a
  // child's name.
  int32_t first;
  // Inclusive, so a run has last - first + 1 children: 64 - 1 + 1 = 64 for the pads, which fills
  // the 8 x 8 grid.
  int32_t last;
  // Follows the number directly, with no separator: "drum", 16 and "Note" give "drum16Note".
  const wchar_t *suffix;
  // One class for the whole run; a run can't mix classes.
  const wchar_t *className;
};

// What one control class needs below it. Each row of kClassNames fills either the named children
// or the numbered run and leaves the other empty.
struct SClassNames {
  // The key a child's className is matched with. Compare the text and not the pointers, because
  // equal string literals need not share an address.
  const wchar_t *className;
  // A view that owns nothing: it points at one of the static arrays below and takes its length
  // from the array's type. Adding a child to an array therefore needs no count changed here.
  std::span<const SChildName> children;
  // Numbered children the code walks by position: with exact set, the control holds them and no
  // other child (and they hold no children of their own).
  SNumberedChildren numbered = {};
  // Also set for the parameter edit view, which has named children and no run. There it means that
  // the five panels are the only children allowed.
  bool exact = false;
};

// A control created by name, with the class it is made as and the skin it wears. The skin is
// separate because controls of one class can look different: the three droppers share kDropper and
// differ in skinName.
struct STopLevelName {
  // Repeated as a constant of its own below the table, for code that needs a single name.
  const wchar_t *name;
  const wchar_t *className;
  const wchar_t *skinName;
};

// ---- Class names ----

inline constexpr const wchar_t *kButton = L"Framework.Button";
inline constexpr const wchar_t *kLabel = L"Framework.Label";
inline constexpr const wchar_t *kComboBox = L"Framework.ComboBox";
inline constexpr const wchar_t *kTextBox = L"Framework.TextBox";
inline constexpr const wchar_t *kSlider = L"Framework.Slider";
inline constexpr const wchar_t *kNumericUpDown = L"Framework.NumericUpDown";
// Found inside a combo box as "listBox", so a combo box on a screen brings the whole chain of list
// box, template item and optional scroll bar with it.
inline constexpr const wchar_t *kListBox = L"Framework.ListBox";
inline constexpr const wchar_t *kListBoxItem = L"Framework.ListBoxItem";
inline constexpr const wchar_t *kScrollView = L"Framework.ScrollView";
inline constexpr const wchar_t *kScrollBar = L"Framework.ScrollBar";
inline constexpr const wchar_t *kScrollChannel = L"Framework.ScrollChannel";
// Head of a chain of templates: the main menu needs a "templateMenu" of class kComboMenu, that a
// "popupMenu", that a "templateItem" of class kMenuItem, and that its hot key label and check box.
inline constexpr const wchar_t *kMainMenu = L"Framework.MainMenu";
inline constexpr const wchar_t *kComboMenu = L"Framework.ComboMenu";
inline constexpr const wchar_t *kPopupMenu = L"Framework.PopupMenu";
inline constexpr const wchar_t *kMenuItem = L"Framework.MenuItem";
inline constexpr const wchar_t *kComboView = L"Framework.ComboView";
inline constexpr const wchar_t *kToolTip = L"Framework.ToolTip";
inline constexpr const wchar_t *kDropper = L"Framework.Dropper";

// The editor's own classes begin with either "PresetEditor." or "VXEL.", with no rule that gives
// one from the other. Take the full string from these constants and don't build it from a prefix.
inline constexpr const wchar_t *kMainControlClass = L"PresetEditor.MainControl";
inline constexpr const wchar_t *kDeviceViewClass = L"PresetEditor.MainControl.DeviceView";
inline constexpr const wchar_t *kParameterEditViewClass = L"VXEL.ParameterEditView";
inline constexpr const wchar_t *kPadEditPanelClass = L"VXEL.ParameterEditView.PadEditPanel";
inline constexpr const wchar_t *kFaderEditPanelClass = L"VXEL.ParameterEditView.FaderEditPanel";
inline constexpr const wchar_t *kDrumGroupEditPanelClass = L"VXEL.ParameterEditView.DrumGroupEditPanel";
inline constexpr const wchar_t *kScaledKeyboardEditPanelClass =
    L"VXEL.ParameterEditView.ScaledKeyboardGroupEditPanel";
inline constexpr const wchar_t *kChromaticKeyboardEditPanelClass =
    L"VXEL.ParameterEditView.ChormaticKeyboardGroupEditPanel";
inline constexpr const wchar_t *kCCSelectorClass = L"PresetEditor.CCSelector";
inline constexpr const wchar_t *kCustomPadsPanelClass = L"VXEL.CustomPadsPanel";
inline constexpr const wchar_t *kCustomFadersPanelClass = L"VXEL.CustomFadersPanel";
inline constexpr const wchar_t *kPadPresetsPanelClass = L"VXEL.PadPresetsPanel";
// First of three nested colour classes: the picker panel holds a colour combo view, whose "view"
// child is the palette with the hue slider.
inline constexpr const wchar_t *kColorPickerPanelClass = L"PresetEditor.ColorPickerPanel";
inline constexpr const wchar_t *kColorComboViewClass = L"PresetEditor.ColorComboView";
inline constexpr const wchar_t *kColorPaletteViewClass = L"PresetEditor.ColorComboView.View";
inline constexpr const wchar_t *kGetPresetDialogClass = L"VXEL.GetPresetDialog";
inline constexpr const wchar_t *kSendPresetDialogClass = L"VXEL.SendPresetDialog";
// Shared by the get and send dialogs, which both hold it under the name "presetSlot". A change to
// its children affects both.
inline constexpr const wchar_t *kPresetSlotClass = L"PresetEditor.Panel.PresetSlot";
inline constexpr const wchar_t *kGlobalSettingsDialogClass = L"VXEL.GlobalSettingsDialog";
// One of four settings classes, with the current mode, sync source and LED brightness, that share
// kSettingPanelChildren and so need just a "comboBox" each.
inline constexpr const wchar_t *kVelocityCurvePanelClass = L"VXEL.VelocityCurvePanel";
inline constexpr const wchar_t *kCurrentModeClass = L"VXEL.GlobalSettings.CurrentMode";
inline constexpr const wchar_t *kSyncSourceClass = L"VXEL.GlobalSettings.SyncSource";
inline constexpr const wchar_t *kSyncDestinationsClass = L"VXEL.GlobalSettings.SyncDestinations";
inline constexpr const wchar_t *kLedBrightnessClass = L"VXEL.GlobalSettings.LEDBrightness";
inline constexpr const wchar_t *kCvSourcesClass = L"VXEL.GlobalSettings.CVSources";
// Class of one numbered child, "cvSource1" to "cvSource8"; the class above it is the container
// that holds these eight and nothing else.
inline constexpr const wchar_t *kCvSourceClass = L"VXEL.GlobalSettings.CVSources.CVSource";
inline constexpr const wchar_t *kDrumNotesClass = L"VXEL.GlobalSettings.DrumNotes";
// Class of one numbered child, "drum1Note" to "drum16Note", inside the container class above.
inline constexpr const wchar_t *kDrumNoteClass = L"VXEL.GlobalSettings.DrumNotes.DrumNote";
inline constexpr const wchar_t *kDialogAboutClass = L"PresetEditor.DialogAbout";

// ---- Top-level controls ----

inline constexpr STopLevelName kTopLevelControls[] = {
    {L"mainControl", kMainControlClass, L"PresetEditor.MainControl.Main"},
    {L"getPresetDialog", kGetPresetDialogClass, L"VXEL.GetPresetDialog.StandardDPI"},
    {L"sendPresetDialog", kSendPresetDialogClass, L"VXEL.SendPresetDialog.StandardDPI"},
    {L"globalSettingsDialog", kGlobalSettingsDialogClass, L"VXEL.GlobalSettingsDialog.StandardDPI"},
    {L"dialogAbout", kDialogAboutClass, L"PresetEditor.DialogAbout.StandardDPI"},
    {L"chromaticKeyboardDropper", kDropper, L"Framework.Dropper.ChromaticKeyboardDropper"},
    // The skin's name is spelt as the code has always spelt it.
    {L"scaledKeyboardDropper", kDropper, L"Framwork.Dropper.ScaledKeyboard"},
    {L"drumPadDropper", kDropper, L"Framework.Dropper.DrumPadDropper"},
    {L"padPresetDrumPadButton", kButton, L"PresetEditor.PresetButton.DrumPad"},
    {L"padPresetScaledKeyboardButton", kButton, L"PresetEditor.PresetButton.ScaleGroup"},
    {L"padPresetChromaticKeyboardButton", kButton, L"PresetEditor.PresetButton.ChromaticKeyboard"},
    {L"contextMenu", kPopupMenu, L"PresetEditor.MainMenu"},
    {L"toolTip", kToolTip, L"PresetEditor.ToolTip"},
};

// These constants write the name column of kTopLevelControls a second time, and nothing compares
// the two at compile time. Rename a control in both places, or the code will ask for a name that
// the table doesn't list.
inline constexpr const wchar_t *kMainControlName = L"mainControl";
inline constexpr const wchar_t *kGetPresetDialogName = L"getPresetDialog";
inline constexpr const wchar_t *kSendPresetDialogName = L"sendPresetDialog";
inline constexpr const wchar_t *kGlobalSettingsDialogName = L"globalSettingsDialog";
inline constexpr const wchar_t *kDialogAboutName = L"dialogAbout";
inline constexpr const wchar_t *kChromaticKeyboardDropperName = L"chromaticKeyboardDropper";
inline constexpr const wchar_t *kScaledKeyboardDropperName = L"scaledKeyboardDropper";
inline constexpr const wchar_t *kDrumPadDropperName = L"drumPadDropper";
// The three group button constants say "Group" where their strings say "padPreset...". The strings
// are what the descriptor has to contain.
inline constexpr const wchar_t *kDrumGroupButtonName = L"padPresetDrumPadButton";
inline constexpr const wchar_t *kScaledGroupButtonName = L"padPresetScaledKeyboardButton";
inline constexpr const wchar_t *kChromaticGroupButtonName = L"padPresetChromaticKeyboardButton";
inline constexpr const wchar_t *kContextMenuName = L"contextMenu";
inline constexpr const wchar_t *kToolTipName = L"toolTip";

// ---- Children per class: the editor's classes ----

inline constexpr SChildName kMainControlChildren[] = {
    {L"viewDevice", kDeviceViewClass, ELookup::kRequired},
    // The device view finds the menu bar in the main control while it is set up itself.
    {L"mainMenu", kMainMenu, ELookup::kOptional},
};

// Uses all four kinds of lookup, so a missing child shows itself differently from row to row: a
// colour button raises during set-up, while the pad or fader panel fails where it is first used.
// The colour buttons carry no kToggle, so they are not required to keep their own value.
inline constexpr SChildName kDeviceViewChildren[] = {
    {L"showPadColorsOffButton", kButton, ELookup::kRequired},
    {L"showPadColorsOnButton", kButton, ELookup::kRequired},
    {L"parameterEditView", kParameterEditViewClass, ELookup::kOptional},
    {L"customPadsPanel", kCustomPadsPanelClass, ELookup::kUnchecked},
    {L"customFadersPanel", kCustomFadersPanelClass, ELookup::kUnchecked},
    // Group drags start in it.
    {L"padPresetsPanel", kPadPresetsPanelClass, ELookup::kNotLookedUp},
};

// One panel per kind of thing that can be edited. The class's row in kClassNames is exact, so a
// further editor needs an entry here and a row for its class as well as the control in the
// descriptor.
inline constexpr SChildName kParameterEditViewChildren[] = {
    {L"padPanel", kPadEditPanelClass, ELookup::kRequired},
    {L"faderPanel", kFaderEditPanelClass, ELookup::kRequired},
    {L"drumGroupPanel", kDrumGroupEditPanelClass, ELookup::kRequired},
    {L"scaledKeyboardPanel", kScaledKeyboardEditPanelClass, ELookup::kRequired},
    {L"chromaticKeyboardPanel", kChromaticKeyboardEditPanelClass, ELookup::kRequired},
};

// The note is split over two lists, baseNoteComboBox and octaveComboBox. The four toggles are the
// poly switch and the three send routes; each is a plain button that must hold its own state.
inline constexpr SChildName kPadEditPanelChildren[] = {
    {L"padNameLabel", kLabel, ELookup::kRequired},
    {L"midiNoteLabel", kLabel, ELookup::kRequired},
    {L"baseNoteComboBox", kComboBox, ELookup::kRequired},
    {L"octaveLabel", kLabel, ELookup::kRequired},
    {L"octaveComboBox", kComboBox, ELookup::kRequired},
    {L"polyOnOffLabel", kLabel, ELookup::kRequired},
    {L"polyModeEnabledButton", kButton, ELookup::kRequired, kToggle},
    {L"midiChannelLabel", kLabel, ELookup::kRequired},
    {L"midiChannelComboBox", kComboBox, ELookup::kRequired},
    {L"padOnColorPanel", kColorPickerPanelClass, ELookup::kRequired},
    {L"padOffColorPanel", kColorPickerPanelClass, ELookup::kRequired},
    {L"sendToMidiButton", kButton, ELookup::kRequired, kToggle},
    {L"sendToUSBButton", kButton, ELookup::kRequired, kToggle},
    {L"sendToCVButton", kButton, ELookup::kRequired, kToggle},
};

// Unlike a single pad, a keyboard has two off colours, one for the root and one for the scale, so
// padOffRootColorPanel and padOffScaleColorPanel stand in place of padOffColorPanel. Code shared
// with the pad panel can't assume the single name.
inline constexpr SChildName kChromaticKeyboardEditPanelChildren[] = {
    {L"groupNameLabel", kLabel, ELookup::kRequired},
    {L"midiNoteLabel", kLabel, ELookup::kRequired},
    {L"baseNoteComboBox", kComboBox, ELookup::kRequired},
    {L"octaveLabel", kLabel, ELookup::kRequired},
    {L"octaveComboBox", kComboBox, ELookup::kRequired},
    {L"midiChannelLabel", kLabel, ELookup::kRequired},
    {L"midiChannelComboBox", kComboBox, ELookup::kRequired},
    {L"polyOnOffLabel", kLabel, ELookup::kRequired},
    {L"polyModeEnabledButton", kButton, ELookup::kRequired, kToggle},
    {L"sendToUSBButton", kButton, ELookup::kRequired, kToggle},
    {L"sendToMidiButton", kButton, ELookup::kRequired, kToggle},
    {L"sendToCVButton", kButton, ELookup::kRequired, kToggle},
    {L"padOnColorPanel", kColorPickerPanelClass, ELookup::kRequired},
    {L"padOffRootColorPanel", kColorPickerPanelClass, ELookup::kRequired},
    {L"padOffScaleColorPanel", kColorPickerPanelClass, ELookup::kRequired},
};

// The chromatic panel's 15 children plus labelScale and comboBoxScale, 17 in all. The poly caption
// is "polyEnabledLabel" here and "polyOnOffLabel" in the other panels, so shared lookup code must
// not take that name for granted.
inline constexpr SChildName kScaledKeyboardEditPanelChildren[] = {
    {L"groupNameLabel", kLabel, ELookup::kRequired},
    {L"midiNoteLabel", kLabel, ELookup::kRequired},
    {L"baseNoteComboBox", kComboBox, ELookup::kRequired},
    {L"octaveLabel", kLabel, ELookup::kRequired},
    {L"octaveComboBox", kComboBox, ELookup::kRequired},
    {L"midiChannelLabel", kLabel, ELookup::kRequired},
    {L"midiChannelComboBox", kComboBox, ELookup::kRequired},
    {L"labelScale", kLabel, ELookup::kRequired},
    {L"comboBoxScale", kComboBox, ELookup::kRequired},
    {L"polyEnabledLabel", kLabel, ELookup::kRequired},
    {L"polyModeEnabledButton", kButton, ELookup::kRequired, kToggle},
    {L"sendToUSBButton", kButton, ELookup::kRequired, kToggle},
    {L"sendToMidiButton", kButton, ELookup::kRequired, kToggle},
    {L"sendToCVButton", kButton, ELookup::kRequired, kToggle},
    {L"padOnColorPanel", kColorPickerPanelClass, ELookup::kRequired},
    {L"padOffRootColorPanel", kColorPickerPanelClass, ELookup::kRequired},
    {L"padOffScaleColorPanel", kColorPickerPanelClass, ELookup::kRequired},
};

// The same children as the pad panel except for the name label, "drumGroupNameLabel" in place of
// "padNameLabel". The order differs, which doesn't matter because they are found by name.
inline constexpr SChildName kDrumGroupEditPanelChildren[] = {
    {L"drumGroupNameLabel", kLabel, ELookup::kRequired},
    {L"midiNoteLabel", kLabel, ELookup::kRequired},
    {L"baseNoteComboBox", kComboBox, ELookup::kRequired},
    {L"octaveLabel", kLabel, ELookup::kRequired},
    {L"octaveComboBox", kComboBox, ELookup::kRequired},
    {L"midiChannelLabel", kLabel, ELookup::kRequired},
    {L"midiChannelComboBox", kComboBox, ELookup::kRequired},
    {L"polyOnOffLabel", kLabel, ELookup::kRequired},
    {L"polyModeEnabledButton", kButton, ELookup::kRequired, kToggle},
    {L"sendToUSBButton", kButton, ELookup::kRequired, kToggle},
    {L"sendToCVButton", kButton, ELookup::kRequired, kToggle},
    {L"sendToMidiButton", kButton, ELookup::kRequired, kToggle},
    {L"padOnColorPanel", kColorPickerPanelClass, ELookup::kRequired},
    {L"padOffColorPanel", kColorPickerPanelClass, ELookup::kRequired},
};

// Has no poly switch, so three toggles and not four, and its note caption is "noteLabel", not
// "midiNoteLabel". Both controller selectors are always required, whatever number numCCsComboBox
// shows.
inline constexpr SChildName kFaderEditPanelChildren[] = {
    {L"faderNameLabel", kLabel, ELookup::kRequired},
    {L"numCCsLabel", kLabel, ELookup::kRequired},
    {L"numCCsComboBox", kComboBox, ELookup::kRequired},
    {L"cc1Label", kLabel, ELookup::kRequired},
    {L"cc1CCSelector", kCCSelectorClass, ELookup::kRequired},
    {L"cc2Label", kLabel, ELookup::kRequired},
    {L"cc2CCSelector", kCCSelectorClass, ELookup::kRequired},
    {L"noteLabel", kLabel, ELookup::kRequired},
    {L"baseNoteComboBox", kComboBox, ELookup::kRequired},
    {L"midiChannelLabel", kLabel, ELookup::kRequired},
    {L"midiChannelComboBox", kComboBox, ELookup::kRequired},
    {L"octaveLabel", kLabel, ELookup::kRequired},
    {L"octaveComboBox", kComboBox, ELookup::kRequired},
    {L"faderStyleComboBox", kComboBox, ELookup::kRequired},
    {L"faderColorPanel", kColorPickerPanelClass, ELookup::kRequired},
    {L"tipColorPanel", kColorPickerPanelClass, ELookup::kRequired},
    {L"sendToMidiButton", kButton, ELookup::kRequired, kToggle},
    {L"sendToUSBButton", kButton, ELookup::kRequired, kToggle},
    {L"sendToCVButton", kButton, ELookup::kRequired, kToggle},
};

// The number field is a composite itself: below "cc1CCSelector" come "numericUpDown" and then its
// text box and two buttons.
inline constexpr SChildName kCCSelectorChildren[] = {
    {L"numericUpDown", kNumericUpDown, ELookup::kRequired},
    // Its string table is positional: entry n is the name of controller n. Without it the
    // numbers show no names.
    {L"label", kLabel, ELookup::kOptional},
};

// One caption for each of the three kinds that also have a dropper and a group button in
// kTopLevelControls. A new kind would need an entry in each of these places.
inline constexpr SChildName kPadPresetsPanelChildren[] = {
    {L"chromaticKeyboardLabel", kLabel, ELookup::kRequired},
    {L"scaledKeyboardLabel", kLabel, ELookup::kRequired},
    {L"drumPadLabel", kLabel, ELookup::kRequired},
};

inline constexpr SChildName kColorPickerPanelChildren[] = {
    {L"poundAndColorLabel", kLabel, ELookup::kRequired},
    {L"textBox", kTextBox, ELookup::kRequired},
    {L"colorComboView", kColorComboViewClass, ELookup::kRequired},
};

// Has the same child name as the framework's combo view, but the child must be the palette class
// and not a scroll view.
inline constexpr SChildName kColorComboViewChildren[] = {
    {L"view", kColorPaletteViewClass, ELookup::kRequired},
};

// Every child but the header is tested during set-up. The hue slider brings the needs of
// kSliderChildren with it.
inline constexpr SChildName kColorPaletteViewChildren[] = {
    {L"colorValueLabel", kLabel, ELookup::kRequired},
    {L"colorValueTextBox", kTextBox, ELookup::kRequired},
    {L"colorSelectionButton", kButton, ELookup::kRequired},
    {L"colorLocationLabel", kLabel, ELookup::kRequired},
    {L"hueSlider", kSlider, ELookup::kRequired},
    // The picker writes its caption into it.
    {L"headerLabel", kLabel, ELookup::kUnchecked},
};

// Matches the send dialog except for the action button, which is "getButton" here and "send"
// there.
inline constexpr SChildName kGetPresetDialogChildren[] = {
    {L"getButton", kButton, ELookup::kRequired},
    {L"presetSlot", kPresetSlotClass, ELookup::kUnchecked},
    {L"buttonCancel", kButton, ELookup::kOptional},
};

inline constexpr SChildName kSendPresetDialogChildren[] = {
    {L"send", kButton, ELookup::kRequired},
    {L"presetSlot", kPresetSlotClass, ELookup::kUnchecked},
    {L"buttonCancel", kButton, ELookup::kOptional},
};

// The slot list is read when the action button is clicked; without it there is no slot.
inline constexpr SChildName kPresetSlotChildren[] = {
    {L"comboBox", kComboBox, ELookup::kUnchecked},
};

// Two toggles stand beside the containers they are named after: showCVSettingsButton with
// cvSources, showDrumSettingsButton with drumNotes. syncDestinations is the one child used without
// a test, and its own two buttons aren't tested either, so nothing in that branch raises when it
// is missing.
inline constexpr SChildName kGlobalSettingsDialogChildren[] = {
    {L"buttonOK", kButton, ELookup::kRequired},
    {L"velocityCurvePanel", kVelocityCurvePanelClass, ELookup::kRequired},
    {L"ledBrightness", kLedBrightnessClass, ELookup::kRequired},
    {L"currentMode", kCurrentModeClass, ELookup::kRequired},
    {L"syncSource", kSyncSourceClass, ELookup::kRequired},
    {L"syncDestinations", kSyncDestinationsClass, ELookup::kUnchecked},
    {L"showCVSettingsButton", kButton, ELookup::kRequired, kToggle},
    {L"cvSources", kCvSourcesClass, ELookup::kRequired},
    {L"showDrumSettingsButton", kButton, ELookup::kRequired, kToggle},
    {L"drumNotes", kDrumNotesClass, ELookup::kRequired},
    {L"buttonSend", kButton, ELookup::kRequired},
    {L"buttonGet", kButton, ELookup::kRequired},
    {L"buttonSave", kButton, ELookup::kRequired},
    {L"buttonLoad", kButton, ELookup::kRequired},
    {L"buttonCancel", kButton, ELookup::kOptional},
};

// The caption and list of one setting of the global settings.
inline constexpr SChildName kSettingPanelChildren[] = {
    {L"comboBox", kComboBox, ELookup::kRequired},
};

// "MIDI" is in capitals here, while the edit panels spell their button "sendToMidiButton". The two
// names are not interchangeable.
inline constexpr SChildName kSyncDestinationsChildren[] = {
    {L"sendToMIDIButton", kButton, ELookup::kUnchecked, kToggle},
    {L"sendToUSBButton", kButton, ELookup::kUnchecked, kToggle},
};

// Needed once per source, so the eight sources together must supply 16 combo boxes. Only the
// caption goes untested.
inline constexpr SChildName kCvSourceChildren[] = {
    {L"label", kLabel, ELookup::kUnchecked},
    {L"sourceComboBox", kComboBox, ELookup::kRequired},
    {L"channelComboBox", kComboBox, ELookup::kRequired},
};

// Needed once per drum note, sixteen times in all, and each copy must have its own combo box.
inline constexpr SChildName kDrumNoteChildren[] = {
    {L"label", kLabel, ELookup::kUnchecked},
    {L"comboBox", kComboBox, ELookup::kRequired},
};

inline constexpr SChildName kDialogAboutChildren[] = {
    {L"buttonSupport", kButton, ELookup::kRequired},
    {L"labelProduct", kLabel, ELookup::kUnchecked},
    {L"labelCopyright", kLabel, ELookup::kUnchecked},
};

// ---- Children per class: the framework's controls as the screens use them ----

inline constexpr SChildName kComboBoxChildren[] = {
    {L"listBox", kListBox, ELookup::kRequired},
};

// The template item is required even for a list that starts empty. A list without "vBar" is valid,
// but one that has it must meet the scroll bar's needs in full.
inline constexpr SChildName kListBoxChildren[] = {
    {L"templateItem", kListBoxItem, ELookup::kRequired},
    {L"vBar", kScrollBar, ELookup::kOptional},
};

// All three parts are required together, and the channel must in turn hold a "thumb" button.
inline constexpr SChildName kScrollBarChildren[] = {
    {L"dec", kButton, ELookup::kRequired},
    {L"inc", kButton, ELookup::kRequired},
    {L"channel", kScrollChannel, ELookup::kRequired},
};

inline constexpr SChildName kScrollChannelChildren[] = {
    {L"thumb", kButton, ELookup::kRequired},
};

// Both thumbs are required, but just the start thumb has to be a button.
inline constexpr SChildName kSliderChildren[] = {
    {L"thumbStart", kButton, ELookup::kRequired},
    {L"thumbEnd", nullptr, ELookup::kRequired},
};

// None of the three is tested before use, so every number field in the descriptor has to be
// complete, those inside the controller selectors included.
inline constexpr SChildName kNumericUpDownChildren[] = {
    {L"textBox", kTextBox, ELookup::kUnchecked},
    {L"buttonUp", kButton, ELookup::kUnchecked},
    {L"buttonDown", kButton, ELookup::kUnchecked},
};

inline constexpr SChildName kMainMenuChildren[] = {
    {L"templateMenu", kComboMenu, ELookup::kRequired},
};

inline constexpr SChildName kComboMenuChildren[] = {
    {L"popupMenu", kPopupMenu, ELookup::kRequired},
};

inline constexpr SChildName kPopupMenuChildren[] = {
    {L"templateItem", kMenuItem, ELookup::kRequired},
};

// Untested, so the template item of every popup menu needs both, even where its entries show no
// hot key or check mark.
inline constexpr SChildName kMenuItemChildren[] = {
    {L"hotKeyLabel", kLabel, ELookup::kUnchecked},
    {L"checkBox", kButton, ELookup::kUnchecked},
};

inline constexpr SChildName kComboViewChildren[] = {
    {L"view", kScrollView, ELookup::kRequired},
};

// Looked up by className, so each class has one row and the order of rows carries no meaning.
// Classes such as kButton, kLabel and kTextBox have no row because nothing is asked of their
// children; a walk down the tree ends there. A new child table has no effect until a row here
// points to it.
inline constexpr SClassNames kClassNames[] = {
    {kMainControlClass, kMainControlChildren},
    {kDeviceViewClass, kDeviceViewChildren},
    {kParameterEditViewClass, kParameterEditViewChildren, {}, true},
    {kPadEditPanelClass, kPadEditPanelChildren},
    {kChromaticKeyboardEditPanelClass, kChromaticKeyboardEditPanelChildren},
    {kScaledKeyboardEditPanelClass, kScaledKeyboardEditPanelChildren},
    {kDrumGroupEditPanelClass, kDrumGroupEditPanelChildren},
    {kFaderEditPanelClass, kFaderEditPanelChildren},
    {kCCSelectorClass, kCCSelectorChildren},
    {kCustomPadsPanelClass, {}, {L"pad", 1, 64, L"", kButton}, true},
    {kCustomFadersPanelClass, {}, {L"fader", 1, 8, L"Button", kButton}, true},
    {kPadPresetsPanelClass, kPadPresetsPanelChildren},
    {kColorPickerPanelClass, kColorPickerPanelChildren},
    {kColorComboViewClass, kColorComboViewChildren},
    {kColorPaletteViewClass, kColorPaletteViewChildren},
    {kGetPresetDialogClass, kGetPresetDialogChildren},
    {kSendPresetDialogClass, kSendPresetDialogChildren},
    {kPresetSlotClass, kPresetSlotChildren},
    {kGlobalSettingsDialogClass, kGlobalSettingsDialogChildren},
    {kVelocityCurvePanelClass, kSettingPanelChildren},
    {kLedBrightnessClass, kSettingPanelChildren},
    {kCurrentModeClass, kSettingPanelChildren},
    {kSyncSourceClass, kSettingPanelChildren},
    {kSyncDestinationsClass, kSyncDestinationsChildren},
    {kCvSourcesClass, {}, {L"cvSource", 1, 8, L"", kCvSourceClass}, true},
    {kCvSourceClass, kCvSourceChildren},
    {kDrumNotesClass, {}, {L"drum", 1, 16, L"Note", kDrumNoteClass}, true},
    {kDrumNoteClass, kDrumNoteChildren},
    {kDialogAboutClass, kDialogAboutChildren},
    {kComboBox, kComboBoxChildren},
    {kListBox, kListBoxChildren},
    {kScrollBar, kScrollBarChildren},
    {kScrollChannel, kScrollChannelChildren},
    {kSlider, kSliderChildren},
    {kNumericUpDown, kNumericUpDownChildren},
    {kMainMenu, kMainMenuChildren},
    {kComboMenu, kComboMenuChildren},
    {kPopupMenu, kPopupMenuChildren},
    {kMenuItem, kMenuItemChildren},
    {kComboView, kComboViewChildren},
};

// ---- The application's string table ----

// Ids the editor reads from the application's string table (the skin's, then the framework's
// built-in one).
inline constexpr const wchar_t *kApplicationStringIds[] = {
    L"CONTROL_PANEL_SETTINGS_FILTER_SEGMENT_1",
    L"CONTROL_PANEL_SETTINGS_FILTER_SEGMENT_2",
    L"LOAD_PRESET_DIALOG_TITLE",
    L"SAVE_PRESET_DIALOG_TITLE",
    L"LABEL_OPEN_USERGUIDE_FILE_FAILED_MSGBOX_TEXT",
    L"LABEL_OPEN_USERGUIDE_FILE_FAILED_MSGBOX_CAPTION",
    L"SETTINGS_FILE_LOAD_CAPTION",
    L"SETTINGS_FILE_LOAD_OLDER_MESSAGE",
    L"SETTINGS_FILE_LOAD_NEWER_MESSAGE",
    L"SETTINGS_FILE_LOAD_CORRUPT_MESSAGE",
    L"SETTINGS_FILE_LOAD_WRONG_DEVICE_MESSAGE",
    L"SETTINGS_FILE_TRANSLATION_FAILURE_MESSAGE",
    // "SUCEESS" and "AVILABLE" are spelt as the code has always spelt them.
    L"LABEL_GET_PRESET_SUCEESS_MSGBOX_CAPTION",
    L"LABEL_GET_PRESET_SUCEESS_MSGBOX_TEXT",
    L"LABEL_GET_PRESET_FAILED_MSGBOX_CAPTION",
    L"LABEL_GET_PRESET_FAILED_DEVICE_NOT_CONNECTED_ERROR_MSGBOX_TEXT",
    L"LABEL_GET_PRESET_FAILED_DEVICE_PORT_NOT_AVILABLE_ERROR_MSGBOX_TEXT",
    L"LABEL_GET_PRESET_FAILED_FW_COMPATIBILITY_ERROR_MSGBOX_TEXT",
    L"LABEL_GET_PRESET_FAILED_MIDI_ERROR_MSGBOX_TEXT",
    L"LABEL_SEND_PRESET_SUCEESS_MSGBOX_CAPTION",
    L"LABEL_SEND_PRESET_SUCEESS_MSGBOX_TEXT",
    L"LABEL_SEND_PRESET_FAILED_MSGBOX_CAPTION",
    L"LABEL_SEND_PRESET_FAILED_DEVICE_NOT_CONNECTED_ERROR_MSGBOX_TEXT",
    L"LABEL_SEND_PRESET_FAILED_DEVICE_PORT_NOT_AVILABLE_ERROR_MSGBOX_TEXT",
    L"LABEL_SEND_PRESET_FAILED_FW_COMPATIBILITY_ERROR_MSGBOX_TEXT",
    L"LABEL_SEND_PRESET_FAILED_MIDI_ERROR_MSGBOX_TEXT",
    L"LABEL_SEND_GLOBAL_SETTINGS_FAILED_ERROR_MSGBOX_CAPTION",
    L"LABEL_GET_GLOBAL_SETTINGS_FAILED_ERROR_MESSAGE_CAPTION",
    L"LABEL_GET_GLOBAL_SETTINGS_FAILED_MIDI_ERROR_MSGBOX_TEXT",
    L"LABEL_GET_GLOBAL_SETTINGS_NO_REPLY_ERROR_MSGBOX_TEXT",
    L"URL_SUPPORT",
    L"LABEL_SAVE_PRESET_FAILED_MSGBOX_CAPTION",
    L"LABEL_SAVE_PRESET_FAILED_MSGBOX_TEXT",
};

}  // namespace DescriptorNames
