/*
 * Runs the dialog that edits the global settings, exchanges them with the controller and keeps
 * them in files. The parameter engine holds the values: a control's change is written to it, and
 * values handed to the dialog for showing are put into the controls under the mShowing flag so
 * that they are not written back. A send reads the engine into a block; a get waits on the capture
 * object, and the block it keeps is applied to the engine in a later idle pass. Initialize must
 * have run before the handlers, and receiving must be stopped before the dialog goes.
 */
#include "Panel/UI/GlobalSettingsDialog.h"

#include <cmath>
#include <span>
#include <string_view>

#include "Panel/Engine/PresetEditorCommon/MidiManager.h"
#include "Panel/Engine/PresetEditorCommon/MidiNoteNames.h"
#include "Panel/Engine/PresetEditorCommon/PresetEditorServices.h"
#include "Panel/UI/DescriptorNames.h"
#include "Panel/UI/EditorUIServices.h"
#include "Panel/UI/PresetEditorCommon/DescriptorNameChecks.h"
#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/ControlBase/ControlParams.h"
#include "ZRFramework/Controls/ListBox.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/Midi/MidiDeviceStatusChecker.h"
#include "ZRFramework/Midi/MidiNotificationNames.h"
#include "ZRFramework/Notification/NotificationCenterManager.h"
#include "ZRFramework/ObjectBase/WrapperStringable.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/System/AutoBusyIndicator.h"
#include "ZRFramework/System/IniFileManager.h"
#include "ZRFramework/System/WindowAppServices.h"
#include "ZRFramework/Threads/Clock.h"
#include "ZRFramework/Utilities/Storage/TextTemplate.h"

namespace ZR {

namespace {

constexpr const char kInitialize[] = "ZR::LGlobalSettingsDialog::Initialize";
constexpr const char kChildNotFound[] = "Null Pointer : Child Control Not Found";

// The lines that the error texts of Initialize carry. They are part of the texts, so they stay
// as they are wherever the code that raises them moves.
struct InitializeErrorLines {
  static constexpr int kButtonOK = 48;
  static constexpr int kVelocityCurvePanel = 49;
  static constexpr int kVelocityCurveList = 50;
  static constexpr int kLedBrightnessList = 52;
  static constexpr int kCurrentModeList = 53;
  static constexpr int kSyncSourceList = 54;
  static constexpr int kMidiCapture = 61;
  static constexpr int kVelocityCurveChange = 62;
  static constexpr int kLedBrightnessChange = 63;
  static constexpr int kCurrentModeChange = 64;
  static constexpr int kSendToMidiChange = 66;
  static constexpr int kSendToUsbChange = 67;
  static constexpr int kSyncSourceChange = 69;
  static constexpr int kCVSourceChange = 77;
  static constexpr int kCVChannelChange = 79;
  static constexpr int kShowCVSettingsChange = 85;
  static constexpr int kDrumNoteChange = 99;
  static constexpr int kShowDrumSettingsChange = 116;
  static constexpr int kSendClick = 120;
  static constexpr int kGetClick = 122;
  static constexpr int kSaveClick = 124;
  static constexpr int kLoadClick = 126;
};

// One row per MIDI note, 0 to 127, so that a row's index in a drum note list is the note number
// itself.
constexpr int32_t kNoteCount = 128;

// The settings Get's boxes: its failures in words of their own.
constexpr const wchar_t kGetSettingsCaption[] =
    L"LABEL_GET_GLOBAL_SETTINGS_FAILED_ERROR_MESSAGE_CAPTION";
constexpr const wchar_t kGetSettingsFailedText[] =
    L"LABEL_GET_GLOBAL_SETTINGS_FAILED_MIDI_ERROR_MSGBOX_TEXT";
constexpr const wchar_t kGetSettingsNoReplyText[] =
    L"LABEL_GET_GLOBAL_SETTINGS_NO_REPLY_ERROR_MSGBOX_TEXT";
// Checked while compiling, so a text name that is not listed stops the build instead of turning up
// as a missing text when an error box is shown.
static_assert(DescriptorNameChecks::ListsApplicationText(kGetSettingsCaption));
static_assert(DescriptorNameChecks::ListsApplicationText(kGetSettingsFailedText));
static_assert(DescriptorNameChecks::ListsApplicationText(kGetSettingsNoReplyText));

constexpr const wchar_t kFileFilter[] =
    L"TRX88 Global Settings (*.TRX88GlobalSettings)|*.TRX88GlobalSettings|All Files (*.*)|*.*";
constexpr const wchar_t kDefaultExtension[] = L"*.TRX88GlobalSettings";
constexpr const wchar_t kOpenTitle[] = L"Select Global Settings File";
constexpr const wchar_t kSaveTitle[] = L"Select Save Location";
constexpr const wchar_t kUserSettingsFolderKey[] = L"PresetLastFolderPath";
constexpr int32_t kUserSettingsFile = 1;
constexpr int32_t kUserPresetsFolder = 7;

using String = StringT<wchar_t, char>;

// The names of the children looked up, taken from the descriptor's table of names, so that the
// content lint checks the very names the code uses: a name missing from the table does not
// compile.
constexpr const wchar_t *ChildName(std::span<const DescriptorNames::SChildName> children,
                                   std::wstring_view name) {
  for (const DescriptorNames::SChildName &child : children) {
    if (std::wstring_view(child.name) == name) return child.name;
  }
  // Reached while a constant is being evaluated, a throw is a compile error. This holds only as
  // long as the results are kept in constexpr variables, as below.
  throw "a child the descriptor's table of names does not list";
}

namespace Names = DescriptorNames;
constexpr const wchar_t *kButtonOKName = ChildName(Names::kGlobalSettingsDialogChildren, L"buttonOK");
constexpr const wchar_t *kVelocityCurvePanelName =
    ChildName(Names::kGlobalSettingsDialogChildren, L"velocityCurvePanel");
constexpr const wchar_t *kLedBrightnessName =
    ChildName(Names::kGlobalSettingsDialogChildren, L"ledBrightness");
constexpr const wchar_t *kCurrentModeName =
    ChildName(Names::kGlobalSettingsDialogChildren, L"currentMode");
constexpr const wchar_t *kSyncSourceName =
    ChildName(Names::kGlobalSettingsDialogChildren, L"syncSource");
constexpr const wchar_t *kSyncDestinationsName =
    ChildName(Names::kGlobalSettingsDialogChildren, L"syncDestinations");
constexpr const wchar_t *kShowCVSettingsName =
    ChildName(Names::kGlobalSettingsDialogChildren, L"showCVSettingsButton");
constexpr const wchar_t *kCVSourcesName = ChildName(Names::kGlobalSettingsDialogChildren, L"cvSources");
constexpr const wchar_t *kShowDrumSettingsName =
    ChildName(Names::kGlobalSettingsDialogChildren, L"showDrumSettingsButton");
constexpr const wchar_t *kDrumNotesName = ChildName(Names::kGlobalSettingsDialogChildren, L"drumNotes");
constexpr const wchar_t *kButtonSendName = ChildName(Names::kGlobalSettingsDialogChildren, L"buttonSend");
constexpr const wchar_t *kButtonGetName = ChildName(Names::kGlobalSettingsDialogChildren, L"buttonGet");
constexpr const wchar_t *kButtonSaveName = ChildName(Names::kGlobalSettingsDialogChildren, L"buttonSave");
constexpr const wchar_t *kButtonLoadName = ChildName(Names::kGlobalSettingsDialogChildren, L"buttonLoad");
constexpr const wchar_t *kSettingListName = ChildName(Names::kSettingPanelChildren, L"comboBox");
constexpr const wchar_t *kSendToMidiName = ChildName(Names::kSyncDestinationsChildren, L"sendToMIDIButton");
constexpr const wchar_t *kSendToUsbName = ChildName(Names::kSyncDestinationsChildren, L"sendToUSBButton");
constexpr const wchar_t *kCVRowLabelName = ChildName(Names::kCvSourceChildren, L"label");
constexpr const wchar_t *kCVSourceListName = ChildName(Names::kCvSourceChildren, L"sourceComboBox");
constexpr const wchar_t *kCVChannelListName = ChildName(Names::kCvSourceChildren, L"channelComboBox");
constexpr const wchar_t *kDrumRowLabelName = ChildName(Names::kDrumNoteChildren, L"label");
constexpr const wchar_t *kDrumNoteListName = ChildName(Names::kDrumNoteChildren, L"comboBox");

[[noreturn]] void RaiseChildNotFound(int line) {
  ZR_RAISE_AT_LINE(Runtime, kChildNotFound, kInitialize, line);
}

// Negative results are failures; zero and positive ones pass. The line becomes part of the raised
// error's text.
void Check(ZRRESULT result, int line) {
  if (result < 0) ZR_RAISE_FAILED_RESULT_AT_LINE(result, kInitialize, line);
}

// Gives null both for a null control and for one of another type, so callers need only one check.
RCPtr<LComboBox> AsComboBox(const RCPtr<LControl> &control) {
  return RCPtr<LComboBox>(dynamic_cast<LComboBox *>(control.Get()));
}
RCPtr<LButton> AsButton(const RCPtr<LControl> &control) {
  return RCPtr<LButton>(dynamic_cast<LButton *>(control.Get()));
}
RCPtr<LControl> SenderControl(const NotificationDistributorRCPtr &sender) {
  return RCPtr<LControl>(dynamic_cast<LControl *>(sender.Get()));
}

// The child of a child, or null when either is missing.
RCPtr<LControl> GrandChild(const LControl &control, const wchar_t *child, const wchar_t *name) {
  const RCPtr<LControl> &parent = control.GetChild(child);
  return parent.IsNull() ? RCPtr<LControl>() : parent->GetChild(name);
}

// The row a value names in a list of count rows; -1 for a value that is not a whole number of
// 0 to count - 1 (the value read as a plain number, so 256 is not taken for 0).
int32_t RowOfValue(const Variant &value, int32_t count) {
  // A value that is not a scalar has no number to read, so it names no row.
  if (detail::ScalarSize(value.GetType()) == 0) return -1;
  const double number = value.GetDouble();
  // Written as a negated comparison so that NaN is refused as well. With 128 rows, 127 is
  // accepted, while 128, -1 and 2.5 each give -1.
  if (!(number >= 0) || number >= count || number != std::floor(number)) return -1;
  return static_cast<int32_t>(number);
}

bool IsOn(const Variant &value) {
  return detail::ScalarSize(value.GetType()) != 0 && value.GetDouble() != 0;
}

// A row label's text: the "%d" of its own format replaced by the row number, through the
// checked formatter, so that no text can make it read an argument that is not there.
String RowLabel(const LControl &label, int32_t number) {
  String format;
  label.GetStringTableText(format, L"LABEL");
  return FormatTextTemplate(format, {number});
}

// Expands the panel while its toggle is on and collapses it while it is off.
void ShowPanelAsToggled(const RCPtr<LControl> &panel, const RCPtr<LControl> &toggle) {
  if (toggle.IsNull() || panel.IsNull()) return;
  // The toggle's value is read as a number and split at the middle, the same threshold the toggle
  // handlers use when they write 0 or 1.
  if (toggle->GetValue() >= 0.5) {
    panel->BeginExpand(1);
  } else {
    panel->BeginCollapse(1);
  }
}

String NoteText(int32_t note) {
  return MidiNoteToString(static_cast<uint8_t>(note), L"%s (%d)", true, -2);
}

// Without the editor services the result is an empty string, so callers need no check of their
// own.
String AppText(const wchar_t *id) {
  IPresetEditorServices *services = GetPresetEditorServices();
  return services == nullptr ? String() : services->GetAppSettingString(id);
}

// The folder the file dialogs open in: the one stored after the last save, else the user
// presets.
String InitialFolder() {
  // The fallback is worked out first because each way out needs it: no services, no settings
  // store, a failed read, and as the default handed to the read itself.
  String fallback;
  if (IEditorUIServices *ui = GetEditorUIServices()) fallback = ui->GetFolder(kUserPresetsFolder);
  IApplicationServices *services = GetApplicationServices();
  if (services == nullptr) return fallback;
  IIniFileManager *store = services->GetIniFileManager();
  IniFileInfo *file = services->GetSettingsFile(kUserSettingsFile);
  if (store == nullptr || file == nullptr) return fallback;
  String folder;
  if (store->GetString(file, kUserSettingsFolderKey, fallback, folder) < 0) return fallback;
  return folder;
}

}  // namespace

LGlobalSettingsDialog::LGlobalSettingsDialog(const RCPtr<LControl> &parent, const String &name)
    : LDialog(parent, name), IGlobalSettings(kGlobalSettingsParamCount) {}

// The capture is detached before anything is torn down. Detach waits for a delivery that is
// storing a block, so the MIDI thread is done with the capture's state by the time the modules are
// released.
LGlobalSettingsDialog::~LGlobalSettingsDialog() {
  // Normally stopped when the dialog closed or was released; never a delivery after this.
  if (!mCapture.IsNull()) mCapture->Detach();
  ReleaseChildren(mCVSourceModules);
  ReleaseChildren(mDrumNoteModules);
  ReleaseChildren(mCVChannelModules);
}

void LGlobalSettingsDialog::ReceiveNotification(const NotificationDistributorRCPtr &sender,
                                                const ConstNotificationRCPtr &notification) {
  // The dialog's own handlers get a notification first, and only once the dialog is created. What
  // they do not take goes on to the base class, which must still see it for the ordinary dialog
  // behaviour.
  if (IsCreated() && DispatchAtLevel(mHandlerTable, sender, notification)) return;
  LDialog::ReceiveNotification(sender, notification);
}

ZRRESULT LGlobalSettingsDialog::UnregisterNotification(
    const NotificationDistributorRCPtr &distributor, NotificationID id) {
  // The handler table keeps its own entries beside the base class's registration, so both must be
  // dropped for the same distributor and id.
  if (!mHandlerTable.IsNull()) mHandlerTable->RemoveHandler(distributor, id);
  return LDialog::UnregisterNotification(distributor, id);
}

// Builds the dialog in a fixed order: find the children, start the MIDI capture, connect handlers,
// fill the rows and labels, create the modules, and only then ask the engine for the current
// values. The later steps use members the earlier ones set. A required child that is missing, or a
// registration that fails, raises an error with its number from InitializeErrorLines.
ZRRESULT LGlobalSettingsDialog::Initialize() {
  using Lines = InitializeErrorLines;
  const ZRRESULT baseResult = LDialog::Initialize();
  mHandlerTable = new LNotificationHandler<LGlobalSettingsDialog>(this);
  if (mHandlerTable.IsNull()) return baseResult;

  // A control of the wrong type is treated like a missing one, because the cast gives null in both
  // cases.
  mButtonOK = AsButton(GetChild(kButtonOKName));
  if (mButtonOK.IsNull()) RaiseChildNotFound(Lines::kButtonOK);
  mVelocityCurvePanel = GetChild(kVelocityCurvePanelName);
  if (mVelocityCurvePanel.IsNull()) RaiseChildNotFound(Lines::kVelocityCurvePanel);
  mVelocityCurveList = AsComboBox(mVelocityCurvePanel->GetChild(kSettingListName));
  if (mVelocityCurveList.IsNull()) RaiseChildNotFound(Lines::kVelocityCurveList);
  mLedBrightnessList = AsComboBox(GrandChild(*this, kLedBrightnessName, kSettingListName));
  if (mLedBrightnessList.IsNull()) RaiseChildNotFound(Lines::kLedBrightnessList);
  mCurrentModeList = AsComboBox(GrandChild(*this, kCurrentModeName, kSettingListName));
  if (mCurrentModeList.IsNull()) RaiseChildNotFound(Lines::kCurrentModeList);
  mSyncSourceList = AsComboBox(GrandChild(*this, kSyncSourceName, kSettingListName));
  if (mSyncSourceList.IsNull()) RaiseChildNotFound(Lines::kSyncSourceList);
  mSendToMidiButton = AsButton(GrandChild(*this, kSyncDestinationsName, kSendToMidiName));
  mSendToUsbButton = AsButton(GrandChild(*this, kSyncDestinationsName, kSendToUsbName));

  // Captured MIDI reaches a receiver of its own, never the dialog (see the header).
  IWindowAppServices *windowServices = GetWindowAppServices();
  // The function holds only the services pointer and not the dialog. It runs on the MIDI thread,
  // where the dialog must not be touched, and the capture may outlive the dialog while a delivery
  // still holds a reference to it.
  mCapture = LGlobalSettingsCapture::Create([windowServices] {
    if (windowServices != nullptr) windowServices->WakeIdle();
  });
  const RCPtr<LMidiManager> manager = GetMidiManager();
  const RCPtr<LMidiCommInterface> comm = manager.IsNull() ? nullptr : manager->GetMidiComm();
  // Without a MIDI manager (a program that has none, such as a check of the descriptor) there is
  // nothing to receive, and the values and files can still be edited.
  if (!comm.IsNull()) {
    Check(mCapture->Attach(NotificationDistributorRCPtr(comm.Get())), Lines::kMidiCapture);
    // Set only after the registration succeeded. StopReceiving uses the flag to end idle
    // processing exactly when it was begun here.
    mReceiving = true;
    // The idle pass that takes a received block is asked for here, on this thread, for as long
    // as the dialog receives; the capture wakes it when a block arrives.
    BeginIdleProcessing(IdleTiming::kOnWake);
  }

  using Self = LGlobalSettingsDialog;
  // Connects one handler to one sender and notification, and raises an error carrying the given
  // line if the registration fails. The handler is moved into the table, which is what keeps it
  // from then on.
  const auto add = [this](auto handler, LControl *sender, const wchar_t *name, int line) {
    Check(mHandlerTable->AddHandler(std::move(handler), NotificationDistributorRCPtr(sender), name),
          line);
  };
  // A list writes its selected row, a toggle its state, to the parameter of the id.
  const auto writeRow = [this](int32_t id) {
    // The list is taken from the notification's sender, so the handler needs to remember only the
    // id. That lets the single settings and the rows of both panels share this one function.
    return [this, id](const NotificationDistributorRCPtr &sender, const ConstNotificationRCPtr &) {
      WriteSelectedRow(SenderControl(sender), id);
    };
  };
  const auto writeToggle = [this](int32_t id) {
    return [this, id](const NotificationDistributorRCPtr &sender, const ConstNotificationRCPtr &) {
      if (const RCPtr<LControl> toggle = SenderControl(sender); !toggle.IsNull()) {
        WriteValue(id, toggle->GetValue() >= 0.5 ? 1 : 0);
      }
    };
  };
  // A toggle expands its section while it is on and collapses it while it is off.
  const auto showAsToggled = [](const RCPtr<LControl> &section) {
    // The section is held by reference, so the argument must be a member of the dialog and not a
    // local: the handler runs long after Initialize has returned.
    return [&section](const NotificationDistributorRCPtr &sender, const ConstNotificationRCPtr &) {
      ShowPanelAsToggled(section, SenderControl(sender));
    };
  };
  add(writeRow(GlobalSettingsID::kCurve), mVelocityCurveList.Get(), kNidSelectionChange,
      Lines::kVelocityCurveChange);
  add(writeRow(GlobalSettingsID::kLed), mLedBrightnessList.Get(), kNidSelectionChange,
      Lines::kLedBrightnessChange);
  add(writeRow(GlobalSettingsID::kMode), mCurrentModeList.Get(), kNidSelectionChange,
      Lines::kCurrentModeChange);
  add(writeToggle(GlobalSettingsID::kSyncToMidi), mSendToMidiButton.Get(), kNidValueChange,
      Lines::kSendToMidiChange);
  add(writeToggle(GlobalSettingsID::kSyncToUsb), mSendToUsbButton.Get(), kNidValueChange,
      Lines::kSendToUsbChange);
  add(writeRow(GlobalSettingsID::kSyncSource), mSyncSourceList.Get(), kNidSelectionChange,
      Lines::kSyncSourceChange);

  mCVSourcesPanel = GetChild(kCVSourcesName);
  if (!mCVSourcesPanel.IsNull()) {
    // The row's position decides its parameters: row 2 writes ids 600 and 624 and is labelled 3.
    // SetParamValue finds the lists by the same index, so they must be added in row order.
    for (int32_t i = 0; i < mCVSourcesPanel->GetChildCount(); ++i) {
      const RCPtr<LControl> row = mCVSourcesPanel->GetChildAt(static_cast<uint32_t>(i));
      const RCPtr<LComboBox> source = AsComboBox(row->GetChild(kCVSourceListName));
      mCVSourceLists.AddItem(source);
      add(writeRow(GlobalSettingsID::kFirstCVSource + i), source.Get(), kNidSelectionChange,
          Lines::kCVSourceChange);
      const RCPtr<LComboBox> channel = AsComboBox(row->GetChild(kCVChannelListName));
      mCVChannelLists.AddItem(channel);
      add(writeRow(GlobalSettingsID::kFirstCVChannel + i), channel.Get(), kNidSelectionChange,
          Lines::kCVChannelChange);
      if (const RCPtr<LControl> &label = row->GetChild(kCVRowLabelName); !label.IsNull()) {
        label->SetText(RowLabel(*label, i + 1));
      }
    }
  }
  mShowCVSettingsButton = AsButton(GetChild(kShowCVSettingsName));
  add(showAsToggled(mCVSourcesPanel), mShowCVSettingsButton.Get(), kNidValueChange, Lines::kShowCVSettingsChange);
  // Switched on only after the handler above is connected, so that a value change raised by this
  // call finds the handler that expands the section.
  mShowCVSettingsButton->SetChecked(true);

  mDrumNotesPanel = GetChild(kDrumNotesName);
  if (!mDrumNotesPanel.IsNull()) {
    for (int32_t i = 0; i < mDrumNotesPanel->GetChildCount(); ++i) {
      // The row order is asked for explicitly because index i becomes id 606 + i and label i + 1.
      // Another order would tie the notes to different rows.
      const RCPtr<LControl> row = mDrumNotesPanel->GetChildAt(static_cast<uint32_t>(i), kOrderDrawing);
      const RCPtr<LComboBox> notes = AsComboBox(row->GetChild(kDrumNoteListName));
      mDrumNoteLists.AddItem(notes);
      add(writeRow(GlobalSettingsID::kFirstDrumNote + i), notes.Get(), kNidSelectionChange,
          Lines::kDrumNoteChange);
      if (const RCPtr<LControl> &label = row->GetChild(kDrumRowLabelName); !label.IsNull()) {
        label->SetText(RowLabel(*label, i + 1));
      }
      // All rows at once: one list update rather than one per row.
      const RCPtr<LComboBox::DataArray> rows(new LComboBox::DataArray());
      // Rows are added in note order without gaps, since the selected row is written to the
      // parameter as the note.
      for (int32_t note = 0; note < kNoteCount; ++note) {
        rows->AddItem(RCPtr<LTaggableObject>(LStringableString::Create(NoteText(note))));
      }
      notes->SetItemsFromArray(rows);
      notes->SetSelectedIndex(0);
    }
  }
  mShowDrumSettingsButton = AsButton(GetChild(kShowDrumSettingsName));
  add(showAsToggled(mDrumNotesPanel), mShowDrumSettingsButton.Get(), kNidValueChange, Lines::kShowDrumSettingsChange);
  mShowDrumSettingsButton->SetChecked(true);

  mButtonSend = GetChild(kButtonSendName);
  // The four click handlers are member functions that take no arguments; they work from the
  // dialog's own state.
  add(&Self::SendSettingsToDevice, mButtonSend.Get(), kNidLeftClick, Lines::kSendClick);
  mButtonGet = GetChild(kButtonGetName);
  add(&Self::GetSettingsFromDevice, mButtonGet.Get(), kNidLeftClick, Lines::kGetClick);
  mButtonSave = GetChild(kButtonSaveName);
  add(&Self::SaveSettingsToFile, mButtonSave.Get(), kNidLeftClick, Lines::kSaveClick);
  mButtonLoad = GetChild(kButtonLoadName);
  add(&Self::LoadSettingsFromFile, mButtonLoad.Get(), kNidLeftClick, Lines::kLoadClick);

  mPresetManager = LPresetManager::Create();

  // Each pass adds one source module and one channel module, so both arrays have the same length
  // and one index names the same CV output in either.
  for (int32_t i = 0; i < kCVSourceCount; ++i) {
    mCVSourceModules.AddItem(LGlobalCVSourceSettings::Create());
    mCVChannelModules.AddItem(LGlobalCVChannelSettings::Create());
  }
  for (int32_t i = 0; i < kDrumNoteCount; ++i) {
    mDrumNoteModules.AddItem(LGlobalDrumNoteSettings::Create());
  }

  // Sending and getting start disabled without a MIDI manager or open ports. Later changes of the
  // connection are followed by OnMidiConnectionStatusChanged.
  const bool portsOpen = !manager.IsNull() && manager->ArePortsOpen();
  mButtonSend->SetEnabled(portsOpen);
  mButtonGet->SetEnabled(portsOpen);

  // Reports all 38 values as changed so that the controls come to show what the engine holds. It
  // must stay after the lists, their rows and the modules are in place: a value that arrives
  // earlier finds no row to select.
  if (const RCPtr<LPresetEditorAppEngine> engine = GetAppEngine(); !engine.IsNull()) {
    engine->NotifyParamValuesChanged(
        ParamDescriptors(ParamRange{kFirstGlobalSettingsParamID, kGlobalSettingsValueCount}));
  }

  mHandlerTable->AddHandler(&Self::OnMidiConnectionStatusChanged,
                            NotificationDistributorRCPtr(GetApplicationNotificationCenter().Get()),
                            kNidMidiInputDeviceConnectionStatusChanged);

  // The dialogs move on to a folder only once a file there was written or read.
  mFileDialog = RCPtr<LFileDialog>(
      new LFileDialog(InitialFolder(), LFileDialog::EFolderFollows::kKeptChoice));
  return S_OK;
}

// May be called more than once, as closing and releasing the dialog both do. The capture is
// detached first, so no further wake is asked for once the idle processing ends, and the flag
// keeps that from being ended twice.
void LGlobalSettingsDialog::StopReceiving() {
  if (!mCapture.IsNull()) mCapture->Detach();
  if (mReceiving) {
    mReceiving = false;
    EndIdleProcessing(IdleTiming::kOnWake);
  }
}

void LGlobalSettingsDialog::OnDialogClosed() {
  StopReceiving();
  LDialog::OnDialogClosed();
}

ZRRESULT LGlobalSettingsDialog::ReleaseInternalReferences() {
  // Covers a dialog that is released without having been closed. It runs before the base class
  // lets go of its references.
  StopReceiving();
  return LDialog::ReleaseInternalReferences();
}

void LGlobalSettingsDialog::OnIdle() {
  LDialog::OnIdle();
  // Most idle passes find nothing pending and stop here. Taking the block clears the pending flag,
  // so one dump is applied once.
  if (mCapture.IsNull() || !mCapture->TakeReceivedBlock(mReceiveBlock)) return;
  ApplySettingsBlock(mReceiveBlock);
}

// ==== The exchange ====

void LGlobalSettingsDialog::BuildSettingsBlock(GlobalSettingsBlock &block) {
  GlobalSettingsValues values{};
  if (const RCPtr<LPresetEditorAppEngine> engine = GetAppEngine(); !engine.IsNull()) {
    for (int32_t i = 0; i < kGlobalSettingsValueCount; ++i) {
      Variant value;
      engine->GetParamValue(ParamDescriptor(kFirstGlobalSettingsParamID + i), value);
      values[static_cast<size_t>(i)] = value.GetUInt8();
    }
  }
  block = MakeGlobalSettingsBlock(values);
}

// Writes go straight to the engine and not through the controls, so mShowing does not hold them
// back. They are made in the order GetGlobalSettingsWrites lists them, and a CV channel it left
// out keeps its present value.
void LGlobalSettingsDialog::ApplySettingsBlock(const GlobalSettingsBlock &block) {
  const RCPtr<LPresetEditorAppEngine> engine = GetAppEngine();
  if (engine.IsNull()) return;
  Array<ParamValue> writes;
  GetGlobalSettingsWrites(block, writes);
  for (int32_t i = 0; i < writes.GetCount(); ++i) {
    const ParamValue &write = writes.GetConstData()[i];
    engine->SetParamValue(ParamDescriptor(write.id), write.value);
  }
}

// Repeats the question while it fails, up to kFirmwareTries times with a pause after each failure.
// The usable flag counts only when the result is not negative; a result of zero or more means the
// question was answered, even if the answer is that the firmware cannot be used.
int32_t LGlobalSettingsDialog::CheckFirmware(const RCPtr<LMidiManager> &manager, bool &usable) {
  usable = false;
  if (manager.IsNull()) return E_FAIL;
  for (int32_t attempt = 0; attempt < kFirmwareTries; ++attempt) {
    const int32_t result = manager->IsDeviceFirmwareVersionUseable(usable);
    if (result >= 0) return result;
    Sleep(kFirmwareRetryPauseMs);
  }
  return E_FAIL;
}

// The shared way into both exchanges. It gives E_FAIL when the firmware question got no answer, -2
// when the firmware is not usable, and otherwise whatever the action returns. The action runs only
// after CheckFirmware has refused a null manager, which is why the callers' lambdas use the
// manager without a check.
int32_t LGlobalSettingsDialog::AfterFirmwareCheck(const RCPtr<LMidiManager> &manager,
                                                  const std::function<int32_t()> &action) {
  // Lasts until this function returns, so it has ended before the callers show a message box.
  CAutoBusyIndicator busy(" ");
  bool usable = false;
  if (CheckFirmware(manager, usable) < 0) return E_FAIL;
  if (!usable) return -2;
  return action();
}

int32_t LGlobalSettingsDialog::SendAfterFirmwareCheck(const MidiMessage &message,
                                                      const SBoxTexts &tooOld,
                                                      const SBoxTexts &failed) {
  const RCPtr<LMidiManager> manager = GetMidiManager();
  const int32_t result =
      AfterFirmwareCheck(manager, [&] { return manager->SendMidiMessage(message); });
  // Tested before the general failure, because -2 is negative too and would otherwise show the
  // wrong text.
  if (result == -2) {
    ShowBox(tooOld.text, tooOld.caption);
  } else if (result < 0) {
    ShowBox(failed.text, failed.caption);
  }
  return result;
}

int32_t LGlobalSettingsDialog::SendSettingsToDevice() {
  // Holds a reference for the length of the call, so that the dialog is not deleted under the
  // running method if its other owners let go of it during the exchange or while a box is open.
  const RCPtr<LControl> self(this);
  // The dump is complete before the firmware check begins, so what is sent is the settings as they
  // were at the click.
  BuildSettingsBlock(mSendBlock);
  MidiMessage dump;
  BuildGlobalSettingsDump(mSendBlock, dump);
  // No controller, or a dump that could not be sent: either way nothing reached it.
  return SendAfterFirmwareCheck(dump,
                                {L"LABEL_SEND_PRESET_FAILED_FW_COMPATIBILITY_ERROR_MSGBOX_TEXT",
                                 L"LABEL_SEND_GLOBAL_SETTINGS_FAILED_ERROR_MSGBOX_CAPTION"},
                                {L"LABEL_SEND_PRESET_FAILED_MIDI_ERROR_MSGBOX_TEXT",
                                 L"LABEL_SEND_PRESET_FAILED_MSGBOX_CAPTION"});
}

// Sends the request and waits for the dump, up to kGetTries times. It returns 0 once a block is
// kept, the send's own result at once if sending fails, and -3 if every request went out and none
// was answered. The block itself stays in the capture for OnIdle to take.
int32_t LGlobalSettingsDialog::RequestSettings(LMidiManager &manager, const MidiMessage &request) {
  if (mCapture.IsNull()) return E_FAIL;
  for (int32_t attempt = 0; attempt < kGetTries; ++attempt) {
    // The window opens before the request goes out, since the answer can arrive on the MIDI thread
    // before the send has returned.
    mCapture->BeginAwaiting();
    const int32_t sent = manager.SendMidiMessage(request);
    // The wait's result is not used, because EndAwaiting below gives the final answer. This blocks
    // the user-interface thread, so no idle pass can take the block between its arrival and that
    // check.
    if (sent >= 0) mCapture->WaitForBlock(LMidiManager::kReplyWaitMs);
    // From here on a dump changes nothing until the next request: an answer that comes after
    // the box has said there was none must not change what the dialog shows. One kept after
    // the wait ran out but before this is the answer all the same: the next request would drop
    // it, and after the last one the box would say none came while the next idle pass applied
    // it.
    const bool answered = mCapture->EndAwaiting();
    if (sent < 0) return sent;
    if (answered) return 0;
    Sleep(kGetRetryPauseMs);
  }
  return -3;
}

// Asks for the settings and reports what went wrong, if anything. The two special codes are tested
// before the general negative case: -2 comes from the firmware check and -3 from RequestSettings
// when no answer came.
int32_t LGlobalSettingsDialog::GetSettingsFromDevice() {
  const RCPtr<LControl> self(this);
  MidiMessage request;
  BuildGlobalSettingsRequest(request);
  const RCPtr<LMidiManager> manager = GetMidiManager();
  const int32_t result =
      AfterFirmwareCheck(manager, [&] { return RequestSettings(*manager, request); });
  // A dump that came is applied in the next idle pass; a failure is said, in the settings' own
  // words.
  if (result == -2) {
    ShowBox(L"LABEL_GET_PRESET_FAILED_FW_COMPATIBILITY_ERROR_MSGBOX_TEXT", kGetSettingsCaption);
  } else if (result == -3) {
    // The controller took the request and never answered it: the values shown stay.
    ShowBox(kGetSettingsNoReplyText, kGetSettingsCaption);
  } else if (result < 0) {
    ShowBox(kGetSettingsFailedText, kGetSettingsCaption);
  }
  return E_FAIL;
}

// Takes the names of texts, not the texts themselves; both are looked up here. Without the
// application services nothing is shown.
void LGlobalSettingsDialog::ShowBox(const wchar_t *textId, const wchar_t *captionId) {
  if (IApplicationServices *services = GetApplicationServices()) {
    services->ShowMessageBox(AppText(textId), AppText(captionId), MB_OK | MB_ICONERROR);
  }
}

// ==== Files ====

int32_t LGlobalSettingsDialog::ShowOpenDialog(String &path) {
  if (mFileDialog.IsNull()) return E_FAIL;
  const int32_t result = mFileDialog->ShowOpenDialog(kFileFilter, kDefaultExtension, kOpenTitle,
                                                     false);
  if (result >= 0) path = mFileDialog->GetFilePath();
  return result;
}

int32_t LGlobalSettingsDialog::ShowSaveDialog(String &path) {
  if (mFileDialog.IsNull()) return E_FAIL;
  const int32_t result = mFileDialog->ShowSaveDialog(
      kFileFilter, String(L"*.") + String(L"TRX88GlobalSettings"), kSaveTitle, -1);
  if (result >= 0) path = mFileDialog->GetFilePath();
  return result;
}

int32_t LGlobalSettingsDialog::LoadSettingsFromFile() {
  const RCPtr<LControl> self(this);
  String path;
  const int32_t chosen = ShowOpenDialog(path);
  if (chosen < 0 || mPresetManager.IsNull()) return chosen;
  Array<ParamRange> ranges;
  // A first id and a count: 592 and 38 cover ids 592 to 629, which limits the load to the global
  // settings. Saving uses the same range.
  ranges.AddItem(ParamRange{kFirstGlobalSettingsParamID, kGlobalSettingsValueCount});
  const int32_t result = mPresetManager->LoadPresetFile(path, ranges);
  // A file that could not be loaded leaves the remembered folder alone. Each failure code from -1
  // to -5 then has its own message.
  if (result >= 0) mFileDialog->KeepChosenFolder();
  switch (result) {
    case -1: ShowPresetFileOlderMessage(); break;
    case -2: ShowPresetFileNewerMessage(); break;
    case -3: ShowPresetFileCorruptMessage(); break;
    case -4: ShowPresetFileWrongDeviceMessage(); break;
    case -5: ShowPresetFileTranslationFailureMessage(); break;
    default: break;
  }
  return result;
}

int32_t LGlobalSettingsDialog::SaveSettingsToFile() {
  const RCPtr<LControl> self(this);
  String path;
  const int32_t chosen = ShowSaveDialog(path);
  // A dialog that ends with a negative result stops here without a message, as nothing has been
  // attempted yet.
  if (chosen < 0) return chosen;
  // Starts as a failure, so that a missing preset manager is reported to the user like a save that
  // went wrong.
  int32_t result = E_FAIL;
  if (!mPresetManager.IsNull()) {
    Array<ParamRange> ranges;
    ranges.AddItem(ParamRange{kFirstGlobalSettingsParamID, kGlobalSettingsValueCount});
    result = mPresetManager->SavePresetFile(path, ranges);
  }
  // A save that did not happen is said, not passed over: the user would otherwise take the old
  // file (or none) for the settings. Its folder is not remembered, neither for the next dialog
  // nor for the next start.
  if (result < 0) {
    ShowBox(L"LABEL_SAVE_PRESET_FAILED_MSGBOX_TEXT", L"LABEL_SAVE_PRESET_FAILED_MSGBOX_CAPTION");
  } else {
    mFileDialog->KeepChosenFolder();
    // Also puts the folder into the user settings, where InitialFolder finds it the next time the
    // dialog is created.
    StorePresetLastFolderPath(*mFileDialog);
  }
  return result;
}

// ==== Showing values ====

void LGlobalSettingsDialog::ShowRow(const RCPtr<LComboBox> &list, const Variant &value) {
  if (list.IsNull()) return;
  const RCPtr<LListBox> &rows = list->GetListBox();
  // A list without a list box counts as having no rows, so every value ends in the empty display.
  // With three rows, a value of 2 selects the last one and 3 clears the list.
  const int32_t row = RowOfValue(value, rows.IsNull() ? 0 : rows->GetItemCount());
  if (row >= 0) {
    list->SetSelectedIndex(row);
  } else {
    // No row for it: nothing selected and no text left from an earlier value.
    list->SetSelectedIndex(-1);
    list->SetText(String());
  }
}

// Shows ids 592 to 597 in the dialog's own controls and hands 598 to 629 to the module responsible
// for them. Other ids change nothing.
int32_t LGlobalSettingsDialog::SetParamValueLocal(const ParamDescriptor &descriptor,
                                                  const Variant &value, bool fromDevice) {
  const RCPtr<LControl> self(this);
  const int32_t id = descriptor.id;
  if (id >= GlobalSettingsID::kFirstCVSource && id <= GlobalSettingsID::kLast) {
    ParameterizedModuleRCPtr module;
    // The three ranges follow one another, so only upper bounds are tested: 600 goes to CV source
    // 2, 610 to drum note 4 and 623 to CV channel 1. Reordering the tests would send ids to the
    // wrong module.
    if (id < GlobalSettingsID::kFirstDrumNote) {
      module = GetCVSourceModule(id - GlobalSettingsID::kFirstCVSource);
    } else if (id < GlobalSettingsID::kFirstCVChannel) {
      module = GetDrumNoteModule(id - GlobalSettingsID::kFirstDrumNote);
    } else {
      module = GetCVChannelModule(id - GlobalSettingsID::kFirstCVChannel);
    }
    if (!module.IsNull()) module->SetParamValueLocal(descriptor, value, fromDevice);
    return 0;
  }
  // While the flag is set, WriteValue ignores the change notifications these calls raise, so a
  // shown value is not written back to the engine. The earlier state is restored instead of
  // cleared, so that a call nested in another one does not lift the outer protection.
  const bool wasShowing = mShowing;
  mShowing = true;
  switch (id) {
    case GlobalSettingsID::kMode: ShowRow(mCurrentModeList, value); break;
    case GlobalSettingsID::kSyncSource: ShowRow(mSyncSourceList, value); break;
    case GlobalSettingsID::kLed: ShowRow(mLedBrightnessList, value); break;
    case GlobalSettingsID::kCurve: ShowRow(mVelocityCurveList, value); break;
    case GlobalSettingsID::kSyncToUsb:
      if (!mSendToUsbButton.IsNull()) mSendToUsbButton->SetChecked(IsOn(value));
      break;
    case GlobalSettingsID::kSyncToMidi:
      if (!mSendToMidiButton.IsNull()) mSendToMidiButton->SetChecked(IsOn(value));
      break;
    default: break;
  }
  mShowing = wasShowing;
  return 0;
}

// Shows the values of the CV and drum rows, ids 598 to 629; the single settings below 598 are
// shown by SetParamValueLocal and pass through here without effect.
int32_t LGlobalSettingsDialog::SetParamValue(const ParamDescriptor &descriptor,
                                             const Variant &value, bool) {
  const RCPtr<LControl> self(this);
  const int32_t id = descriptor.id;
  const bool wasShowing = mShowing;
  mShowing = true;
  if (id >= GlobalSettingsID::kFirstCVSource && id < GlobalSettingsID::kFirstDrumNote) {
    const int32_t index = id - GlobalSettingsID::kFirstCVSource;
    // The lists come from the rows the panel really has, which may be fewer than the ids allow, so
    // a value without a row is skipped.
    if (index < mCVSourceLists.GetCount()) ShowRow(mCVSourceLists.GetConstData()[index], value);
  } else if (id >= GlobalSettingsID::kFirstDrumNote && id < GlobalSettingsID::kFirstCVChannel) {
    const int32_t index = id - GlobalSettingsID::kFirstDrumNote;
    if (index < mDrumNoteLists.GetCount()) {
      const RCPtr<LComboBox> list = mDrumNoteLists.GetConstData()[index];
      ShowRow(list, value);
      const int32_t note = RowOfValue(value, kNoteCount);
      if (!list.IsNull()) {
        // The tooltip begins with the plain number, so note 36 starts with "36 " followed by the
        // note's text. A value that is no note from 0 to 127 clears the tooltip, so that none is
        // left from an earlier value.
        list->SetToolTipText(note < 0 ? String()
                                      : String::Format(L"%d ", note) + NoteText(note));
      }
    }
  } else if (id >= GlobalSettingsID::kFirstCVChannel && id <= GlobalSettingsID::kLast) {
    const int32_t index = id - GlobalSettingsID::kFirstCVChannel;
    if (index < mCVChannelLists.GetCount()) ShowRow(mCVChannelLists.GetConstData()[index], value);
  }
  mShowing = wasShowing;
  return 0;
}

RCPtr<IGlobalCVSourceSettings> LGlobalSettingsDialog::GetCVSourceModule(int32_t index) {
  // An index outside the array gives null, which callers must check for. The other two lookups
  // below behave the same way.
  if (index < 0 || index >= mCVSourceModules.GetCount()) return nullptr;
  return RCPtr<IGlobalCVSourceSettings>(mCVSourceModules.GetConstData()[index].Get());
}

RCPtr<IGlobalDrumNoteSettings> LGlobalSettingsDialog::GetDrumNoteModule(int32_t index) {
  if (index < 0 || index >= mDrumNoteModules.GetCount()) return nullptr;
  return RCPtr<IGlobalDrumNoteSettings>(mDrumNoteModules.GetConstData()[index].Get());
}

RCPtr<IGlobalCVChannelSettings> LGlobalSettingsDialog::GetCVChannelModule(int32_t index) {
  if (index < 0 || index >= mCVChannelModules.GetCount()) return nullptr;
  return RCPtr<IGlobalCVChannelSettings>(mCVChannelModules.GetConstData()[index].Get());
}

// ==== Handlers ====

void LGlobalSettingsDialog::WriteValue(int32_t id, uint8_t value) {
  // Breaks the circle between showing and editing: putting a value into a control can raise the
  // same change notification as the user does, and without this check it would be written to the
  // engine again.
  if (mShowing) return;
  if (const RCPtr<LPresetEditorAppEngine> engine = GetAppEngine(); !engine.IsNull()) {
    engine->SetParamValue(ParamDescriptor(id), Variant::FromByte(value));
  }
}

void LGlobalSettingsDialog::WriteSelectedRow(const RCPtr<LControl> &sender, int32_t id) {
  const RCPtr<LComboBox> list = AsComboBox(sender);
  if (list.IsNull()) return;
  const int32_t row = list->GetSelectedIndex();
  // No selection, -1, writes nothing, so a list cleared by ShowRow leaves the parameter as it is.
  // The upper limit keeps the cast from wrapping, as row 256 would become 0.
  if (row < 0 || row > 0xFF) return;
  WriteValue(id, static_cast<uint8_t>(row));
}

NHRESULT LGlobalSettingsDialog::OnMidiConnectionStatusChanged(
    const NotificationDistributorRCPtr &, const ConstNotificationRCPtr &notification) {
  const auto *status = notification.IsNull()
                           ? nullptr
                           : dynamic_cast<const LMidiDeviceConnectionStatusChangedNotification *>(
                                 notification->GetPayload().Get());
  if (status == nullptr || mButtonSend.IsNull() || mButtonGet.IsNull()) return 1;
  // Status 0 enables both buttons and status 1 disables them; any other status leaves them as they
  // are.
  if (status->GetStatus() == 0 || status->GetStatus() == 1) {
    const bool present = status->GetStatus() == 0;
    mButtonSend->SetEnabled(present);
    mButtonGet->SetEnabled(present);
  }
  return 1;
}

}  // namespace ZR
