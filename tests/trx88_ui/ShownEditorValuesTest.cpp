// Whatever changes the project behind a shown editor, the editor ends showing the engine's
// values: a project opened from a file, a project fetched from the controller, one value, or a
// list of values announced at once. Each editor is opened as the user opens it (the group's
// button, a pad, a fader button) on a project whose values differ from the next one's; the
// group byte stays the same across the change, so that the grid has no group to rebuild.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "Panel/UI/DriverCommon/PresetFileFormat.h"
#include "Panel/UI/PresetEditorCommon/NumberBoxTextSelector.h"
#include "ZRFramework/Controls/ComboMenu.h"
#include "ZRFramework/Controls/MainMenu.h"
#include "ZRFramework/Controls/NumericUpDown.h"
#include "ZRFramework/Controls/PopupMenu.h"
#include "ZRFramework/Platform/FileDialogBackend.h"
#include "tests/support/ScriptedFileDialogBackend.h"
#include "tests/support/TempFolder.h"
#include "tests/trx88_ui/GroupEditorsTestSupport.h"

namespace ZR::Testing {
namespace {

namespace fs = std::filesystem;
using Project = Trx88Wire::ProjectBytes;

// The rows of the "File" menu the changes come through.
constexpr int32_t kFileMenu = 0;
constexpr int32_t kGetProjectRow = 1;
constexpr int32_t kOpenProjectRow = 3;
constexpr int32_t kSaveProjectRow = 4;
// The controller's slot the fetched project comes from.
constexpr int32_t kFetchedSlot = 3;

constexpr int32_t kFaderShown = 2;
constexpr int32_t kPadShown = 5;

// What the editors' rows read.
const char *const kNoteRows[] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};
std::string OctaveRow(int32_t row) { return std::to_string(row - 2); }
std::string ChannelRow(int32_t row) { return "Channel " + std::to_string(row + 1); }
std::string NoteRow(int32_t row) {
  return row >= 0 && row < 12 ? kNoteRows[row] : "row " + std::to_string(row);
}
std::string FaderNoteRow(int32_t row) { return row == 0 ? "Off" : NoteRow(row - 1); }

int32_t FaderId(uint32_t offset) {
  return kFirstFaderOffset + kFaderParamCount * kFaderShown + static_cast<int32_t>(offset);
}

enum class EShown { kDrum, kScaled, kChromatic, kPad, kFader };

const char *ShownEditorName(EShown shown) {
  switch (shown) {
    case EShown::kDrum: return "drum group editor";
    case EShown::kScaled: return "scaled keyboard editor";
    case EShown::kChromatic: return "chromatic keyboard editor";
    case EShown::kPad: return "pad editor";
    case EShown::kFader: return "fader editor";
  }
  return "?";
}

// A group editor's group, anchored where the grid puts it, with the pad whose off colour the
// keyboards' scale picker shows.
struct SGroupOfEditor {
  EGroupEditor editor;
  int32_t anchor;
  uint8_t groupByte;
  int32_t scalePad;  // -1 for the drum group, which has no such picker
};
const SGroupOfEditor kGroups[] = {
    {EGroupEditor::kDrum, 18, 0x63, -1},
    {EGroupEditor::kScaled, 24, 0x42, 25},
    {EGroupEditor::kChromatic, 16, 0x23, 25},
};
const SGroupOfEditor *GroupOf(EShown shown) {
  switch (shown) {
    case EShown::kDrum: return &kGroups[0];
    case EShown::kScaled: return &kGroups[1];
    case EShown::kChromatic: return &kGroups[2];
    default: return nullptr;
  }
}

void SetByte(Project &project, int32_t id, uint8_t value) {
  const uint8_t bytes[] = {value};
  Trx88Wire::SetProjectValue(project, id, bytes);
}
uint8_t ByteOf(const Project &project, int32_t id) {
  return Trx88Wire::GetProjectValue(project, id).at(0);
}

// A project with valid values that differ from seed to seed, no group but the shown editor's,
// notes no editor has to hold back (below the top octave) and, for the scaled keyboard, the
// eight pads playing a scale of the editor's list. Two layouts: the first plays E on channel 10
// (the major scale from E3 on the scaled keyboard), the second G on channel 3 (Dorian from G2).
struct SCaseProject {
  Project bytes;
  const char *scale;  // the scaled keyboard's scale row
};
SCaseProject MakeCaseProject(uint32_t seed, EShown shown, bool second) {
  SCaseProject made{Trx88Wire::MakePatternProject(seed), second ? "Dorian" : "Major"};
  Project &p = made.bytes;
  for (int32_t pad = 0; pad < kPadCount; ++pad) {
    SetByte(p, PadParamId(pad, kPadParamGroupByte), 0);
    const int32_t octave = PadParamId(pad, kPadParamOctave);
    if (ByteOf(p, octave) > 9) SetByte(p, octave, 9);
  }
  for (int32_t fader = 0; fader < 8; ++fader) {
    const int32_t octave = kFirstFaderOffset + kFaderParamCount * fader + 5;
    if (ByteOf(p, octave) > 9) SetByte(p, octave, 9);
  }
  const SGroupOfEditor *group = GroupOf(shown);
  if (group == nullptr) return made;
  SetByte(p, PadParamId(group->anchor, kPadParamGroupByte), group->groupByte);
  SetByte(p, PadParamId(group->anchor, kPadParamMidiChannel), second ? 3 : 10);
  const auto play = [&p](int32_t pad, int32_t note) {
    SetByte(p, PadParamId(pad, kPadParamBaseNote), static_cast<uint8_t>(note % 12));
    SetByte(p, PadParamId(pad, kPadParamOctave), static_cast<uint8_t>(note / 12));
  };
  if (group->editor == EGroupEditor::kScaled) {
    const int majorFromE3[] = {52, 54, 56, 57, 59, 61, 63, 64};
    const int dorianFromG2[] = {43, 45, 46, 48, 50, 52, 53, 55};
    for (int32_t i = 0; i < 8; ++i) {
      play(group->anchor + i, second ? dorianFromG2[i] : majorFromE3[i]);
    }
  } else {
    play(group->anchor, second ? 43 : 52);
  }
  return made;
}

// The project's values as a project file holds them.
std::vector<uint8_t> ProjectFileBytes(const Project &project) {
  Array<ParamValue> values;
  for (int id = 0; id < Trx88Wire::kProjectValueCount; ++id) {
    values.AddItem(ParamValue(ParamDescriptor(id), ProjectVariant(project, id)));
  }
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(WritePresetFile(values, GetPresetFileDeviceIds(0), bytes));
  return bytes;
}

class ShownEditorValuesTest : public GroupEditorsTest {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<Platform::LScriptedFileDialogBackend>();
    mFileDialogs = backend.get();
    Platform::SetFileDialogBackend(std::move(backend));
    GroupEditorsTest::SetUp();
    mServices.mOnWindowByName = [this](LRootWindow &window, CFakeWindowServices &native) {
      native.mIdlePass = [this] { AppIdle(); };
      native.mModalPassLimit = 3;
      native.mModalStep = [this, &window] {
        auto *dialog = dynamic_cast<LDialog *>(window.GetRootControl().Get());
        ASSERT_NE(dialog, nullptr);
        if (mDialogScript) mDialogScript(*dialog);
      };
    };
  }
  void TearDown() override {
    mServices.mOnWindowByName = nullptr;
    GroupEditorsTest::TearDown();
    Platform::SetFileDialogBackend(nullptr);
  }

  // Idle passes until the engine has nothing more to announce (an editor may repair what it
  // is shown, which comes back once more).
  void Settle() {
    for (int pass = 0; pass < 5; ++pass) {
      AppIdle();
      if (GetApplicationNotificationCenter()->GetQueuedCount() == 0) return;
    }
    ADD_FAILURE() << "the engine kept announcing changes";
  }

  // Chooses a row of a menu of the menu bar with the pointer; the command and the dialog it
  // opens run in the idle pass that follows.
  void ChooseMenu(int32_t menu, int32_t row) {
    auto *bar = dynamic_cast<LMainMenu *>(mMain->GetChild(L"mainMenu").Get());
    ASSERT_NE(bar, nullptr);
    const RCPtr<LComboMenu> title = bar->GetComboMenuAt(menu);
    ASSERT_FALSE(title.IsNull());
    Click(RCPtr<LControl>(title.Get()));
    MainWindow().ProcessLayoutQueue(INT32_MAX);
    const RCPtr<LPopupMenu> popup = title->GetPopupMenu();
    ASSERT_TRUE(popup->IsShown(false));
    const RCPtr<LMenuListBoxItem> item = popup->GetMenuItemControl(popup->GetItemControlIndex(row));
    ASSERT_FALSE(item.IsNull()) << "row " << row;
    ClickAt(CentreOf(*item));
    Settle();
  }

  RCPtr<LControl> EditView() { return View()->GetChild(L"parameterEditView"); }
  RCPtr<LControl> ShownPanel(EShown shown) {
    const SGroupOfEditor *group = GroupOf(shown);
    if (group != nullptr) return Panel(group->editor);
    return EditView()->GetChild(shown == EShown::kPad ? L"padPanel" : L"faderPanel");
  }

  // Opens the editor the way the user does: a group's editor comes with its group's button,
  // which the grid checks when the group appears; the pad and fader editors with a click on
  // their button.
  void OpenEditor(EShown shown) {
    const RCPtr<LControl> strip = View()->GetChild(L"customFadersPanel");
    const RCPtr<LControl> grid = View()->GetChild(L"customPadsPanel");
    if (shown == EShown::kPad) {
      Click(grid->GetChild(String::Format(L"pad%d", kPadShown + 1)));
    } else if (shown == EShown::kFader) {
      Click(strip->GetChild(String::Format(L"fader%dButton", kFaderShown + 1)));
    }
    Settle();
    ASSERT_TRUE(ShownPanel(shown)->IsShown(true)) << ShownEditorName(shown) << " is not shown";
  }

  // ---- What the editor shows against what the engine holds ----

  uint8_t HeldByte(int32_t id) { return Stored(id).GetUInt8(); }
  void StoreValue(int32_t id, const Variant &value) {
    ASSERT_GE(mEngine->SetParamValue(ParamDescriptor(id), value), 0) << id;
  }

  template <class T>
  RCPtr<T> ChildOf(EShown shown, const wchar_t *name) {
    RCPtr<T> child(dynamic_cast<T *>(ShownPanel(shown)->GetChild(name).Get()));
    EXPECT_FALSE(child.IsNull()) << ShownEditorName(shown) << " has no " << Narrow(name);
    return child;
  }

  // Each control whose text or state differs from the engine's value, as "control: shows ...,
  // the engine holds ...".
  class CComparison {
   public:
    CComparison(ShownEditorValuesTest &test, EShown shown) : mTest(test), mShown(shown) {}

    void Row(const wchar_t *combo, int32_t heldRow, const std::string &heldText) {
      const RCPtr<LComboBox> box = mTest.ChildOf<LComboBox>(mShown, combo);
      if (box.IsNull()) return;
      Note(combo, Narrow(box->GetText()) + " (row " + std::to_string(box->GetSelectedIndex()) + ")",
           heldText + " (row " + std::to_string(heldRow) + ")");
    }
    void Toggle(const wchar_t *button, bool held) {
      const RCPtr<LButton> toggle = mTest.ChildOf<LButton>(mShown, button);
      if (toggle.IsNull()) return;
      Note(button, toggle->IsOn() ? "on" : "off", held ? "on" : "off");
    }
    void Colour(const wchar_t *picker, int32_t id) {
      const RCPtr<LColorSelectionPanel> panel = mTest.ChildOf<LColorSelectionPanel>(mShown, picker);
      if (panel.IsNull()) return;
      char held[8];
      std::snprintf(held, sizeof held, "%06X", VariantToColor(mTest.Stored(id)) & 0xFFFFFFu);
      Note(picker, Narrow(panel->GetTextBox()->GetText()), held);
      char number[8];
      std::snprintf(number, sizeof number, "%06X", panel->GetColorNumber() & 0xFFFFFFu);
      Note(picker, std::string("value ") + number, std::string("value ") + held);
    }
    void Number(const wchar_t *selector, int32_t id) {
      const RCPtr<LNumberBoxTextSelector> box =
          mTest.ChildOf<LNumberBoxTextSelector>(mShown, selector);
      if (box.IsNull()) return;
      Note(selector, Narrow(box->GetNumericUpDown()->GetTextBox()->GetText()),
           std::to_string(mTest.HeldByte(id)));
    }
    void Text(const wchar_t *label, const std::string &held) {
      const RCPtr<LControl> control = mTest.ChildOf<LControl>(mShown, label);
      if (control.IsNull()) return;
      Note(label, Narrow(control->GetText()), held);
    }

    const std::vector<std::string> &Disagreements() const { return mDisagreements; }

   private:
    void Note(const wchar_t *control, const std::string &shown, const std::string &held) {
      if (shown != held) {
        mDisagreements.push_back(Narrow(control) + ": shows " + shown + ", the engine holds " +
                                 held);
      }
    }

    ShownEditorValuesTest &mTest;
    EShown mShown;
    std::vector<std::string> mDisagreements;
  };

  // scale: the scaled keyboard's scale row, or null for a group that plays no scale of the list.
  std::vector<std::string> Disagreements(EShown shown, const char *scale) {
    CComparison compare(*this, shown);
    if (const SGroupOfEditor *group = GroupOf(shown)) {
      const int32_t a = group->anchor;
      const int32_t note = HeldByte(PadParamId(a, kPadParamBaseNote));
      const int32_t octave = HeldByte(PadParamId(a, kPadParamOctave));
      const int32_t channel = HeldByte(PadParamId(a, kPadParamMidiChannel));
      const int32_t routing = HeldByte(PadParamId(a, kPadParamRouting));
      compare.Row(L"baseNoteComboBox", note, NoteRow(note));
      compare.Row(L"octaveComboBox", octave, OctaveRow(octave));
      compare.Row(L"midiChannelComboBox", channel - 1, ChannelRow(channel - 1));
      compare.Toggle(L"polyModeEnabledButton", HeldByte(PadParamId(a, kPadParamPolyMode)) != 0);
      compare.Toggle(L"sendToUSBButton", (routing & kPadRouteUsb) != 0);
      compare.Toggle(L"sendToMidiButton", (routing & kPadRouteMidi) != 0);
      compare.Toggle(L"sendToCVButton", (routing & kPadRouteCv) != 0);
      compare.Colour(L"padOnColorPanel", PadParamId(a, kPadParamOnColor));
      if (group->scalePad < 0) {
        compare.Colour(L"padOffColorPanel", PadParamId(a, kPadParamOffColor));
      } else {
        compare.Colour(L"padOffRootColorPanel", PadParamId(a, kPadParamOffColor));
        compare.Colour(L"padOffScaleColorPanel", PadParamId(group->scalePad, kPadParamOffColor));
      }
      if (group->editor == EGroupEditor::kScaled && scale != nullptr) {
        const RCPtr<LComboBox> scales = ChildOf<LComboBox>(shown, L"comboBoxScale");
        if (!scales.IsNull() && Narrow(scales->GetText()) != scale) {
          compare.Text(L"comboBoxScale", scale);
        }
      }
    } else if (shown == EShown::kPad) {
      const auto id = [](uint32_t offset) { return PadParamId(kPadShown, offset); };
      const int32_t note = HeldByte(id(kPadParamBaseNote));
      const int32_t octave = HeldByte(id(kPadParamOctave));
      const int32_t channel = HeldByte(id(kPadParamMidiChannel));
      const int32_t routing = HeldByte(id(kPadParamRouting));
      compare.Row(L"baseNoteComboBox", note, NoteRow(note));
      compare.Row(L"octaveComboBox", octave, OctaveRow(octave));
      compare.Row(L"midiChannelComboBox", channel - 1, ChannelRow(channel - 1));
      compare.Toggle(L"polyModeEnabledButton", HeldByte(id(kPadParamPolyMode)) != 0);
      compare.Toggle(L"sendToUSBButton", (routing & kPadRouteUsb) != 0);
      compare.Toggle(L"sendToMidiButton", (routing & kPadRouteMidi) != 0);
      compare.Toggle(L"sendToCVButton", (routing & kPadRouteCv) != 0);
      compare.Colour(L"padOffColorPanel", id(kPadParamOffColor));
      compare.Colour(L"padOnColorPanel", id(kPadParamOnColor));
    } else {
      const int32_t type = HeldByte(FaderId(0));
      const int32_t note = HeldByte(FaderId(3));
      const int32_t channel = HeldByte(FaderId(4));
      const int32_t octave = HeldByte(FaderId(5));
      const int32_t routing = HeldByte(FaderId(8));
      const int32_t style = HeldByte(FaderId(9));
      compare.Row(L"numCCsComboBox", type == 2 ? 1 : 0,
                  type == 2 ? "Double (2 CC)" : "Single (1 CC)");
      compare.Number(L"cc1CCSelector", FaderId(1));
      compare.Number(L"cc2CCSelector", FaderId(2));
      compare.Row(L"baseNoteComboBox", note, FaderNoteRow(note));
      compare.Row(L"midiChannelComboBox", channel - 1, ChannelRow(channel - 1));
      compare.Row(L"octaveComboBox", octave, OctaveRow(octave));
      compare.Row(L"faderStyleComboBox", style, style == 1 ? "Pan" : "Volume");
      compare.Colour(L"faderColorPanel", FaderId(6));
      compare.Colour(L"tipColorPanel", FaderId(7));
      compare.Toggle(L"sendToUSBButton", (routing & 1) != 0);
      compare.Toggle(L"sendToMidiButton", (routing & 2) != 0);
      compare.Toggle(L"sendToCVButton", (routing & 4) != 0);
    }
    return compare.Disagreements();
  }

  // The ids of the editor's values that the one-value and list changes reach: three in a row
  // (a list of three is announced as one list), and one that only the editor's last control
  // shows.
  static int32_t FirstListId(EShown shown) {
    if (const SGroupOfEditor *group = GroupOf(shown)) {
      // Off colour, on colour and routing: the scaled keyboard's notes stay a scale.
      return PadParamId(group->anchor, kPadParamOffColor);
    }
    return shown == EShown::kPad ? PadParamId(kPadShown, kPadParamBaseNote) : FaderId(3);
  }
  static int32_t SingleId(EShown shown) {
    if (const SGroupOfEditor *group = GroupOf(shown)) {
      return group->scalePad < 0 ? PadParamId(group->anchor, kPadParamMidiChannel)
                                 : PadParamId(group->scalePad, kPadParamOffColor);
    }
    return shown == EShown::kPad ? PadParamId(kPadShown, kPadParamMidiChannel) : FaderId(4);
  }
  // A value for the id that differs from the one it holds and that its control can show.
  Variant OtherValue(int32_t id) {
    const Variant held = Stored(id);
    if (held.GetType() == VariantType::Array) {
      Variant other;
      ColorToVariant(~VariantToColor(held) & 0xFFFFFFu, other);
      return other;
    }
    const bool pad = id < kFirstFaderOffset;
    const uint32_t offset =
        pad ? static_cast<uint32_t>(id % kParamsPerPad)
            : static_cast<uint32_t>((id - kFirstFaderOffset) % kFaderParamCount);
    const uint8_t value = held.GetUInt8();
    if (pad) {
      switch (offset) {
        case kPadParamBaseNote: return Variant::FromByte(static_cast<uint8_t>((value + 5) % 12));
        case kPadParamPolyMode: return Variant::FromByte(value == 0 ? 1 : 0);
        case kPadParamMidiChannel:
          return Variant::FromByte(static_cast<uint8_t>(value % 16 + 1));
        case kPadParamRouting: return Variant::FromByte(static_cast<uint8_t>(value ^ 0x5));
        default: break;
      }
    } else {
      switch (offset) {
        case 3: return Variant::FromByte(static_cast<uint8_t>(value % 12 + 1));  // note
        case 4: return Variant::FromByte(static_cast<uint8_t>(value % 16 + 1));  // channel
        case 5: return Variant::FromByte(static_cast<uint8_t>((value + 4) % 10));  // octave
        default: break;
      }
    }
    ADD_FAILURE() << "no other value for id " << id;
    return held;
  }

  // The project, written to a file of the name, opened through File > Open Project.
  void OpenProject(const Project &project, const char *name) {
    const fs::path path = fs::path(mFolder.Path()) / name;
    const std::vector<uint8_t> bytes = ProjectFileBytes(project);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    mFileDialogs->QueueChosen({path.string()});
    ChooseMenu(kFileMenu, kOpenProjectRow);
    ASSERT_EQ(EngineProject(), project);
  }
  // The project, fetched from the controller's slot through File > Get Project.
  void GetProject(const Project &project) {
    Emulator().SetSlot(kFetchedSlot, project);
    mDialogScript = [this](LDialog &dialog) {
      ChooseSlot(dialog, kFetchedSlot);
      ClickIn(dialog, L"getButton");
    };
    ChooseMenu(kFileMenu, kGetProjectRow);
    mDialogScript = nullptr;
    ASSERT_EQ(EngineProject(), project);
  }
  // The bytes of the file File > Save Project writes.
  std::vector<uint8_t> SaveProject(const char *name) {
    const fs::path saved = fs::path(mFolder.Path()) / name;
    mFileDialogs->QueueChosen({saved.string()});
    ChooseMenu(kFileMenu, kSaveProjectRow);
    std::ifstream in(saved, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }

  Platform::LScriptedFileDialogBackend *mFileDialogs = nullptr;
  Platform::Testing::TempFolder mFolder;
  std::function<void(LDialog &)> mDialogScript;
};

TEST_F(ShownEditorValuesTest, AShownEditorShowsTheEnginesValuesAfterEveryKindOfChange) {
  enum class ESource { kFile, kGet, kOneValue, kList };
  const struct {
    ESource source;
    const char *name;
  } sources[] = {
      {ESource::kFile, "a project opened from a file"},
      {ESource::kGet, "a project fetched from the controller"},
      {ESource::kOneValue, "one value"},
      {ESource::kList, "a list of three values"},
  };
  uint32_t seed = 40;
  for (const EShown shown :
       {EShown::kDrum, EShown::kScaled, EShown::kChromatic, EShown::kPad, EShown::kFader}) {
    for (const auto &source : sources) {
      SCOPED_TRACE(testing::Message() << ShownEditorName(shown) << ", " << source.name);
      seed += 2;
      const SCaseProject first = MakeCaseProject(seed, shown, false);
      const SCaseProject second = MakeCaseProject(seed + 1, shown, true);
      // From a project without groups, whatever the case before left.
      ASSERT_NO_FATAL_FAILURE(SetEngineProject(Trx88Wire::MakeDefaultProject()));
      Settle();
      // The project the editor shows first, and the editor.
      ASSERT_NO_FATAL_FAILURE(SetEngineProject(first.bytes));
      Settle();
      ASSERT_NO_FATAL_FAILURE(OpenEditor(shown));
      ASSERT_EQ(Disagreements(shown, first.scale), std::vector<std::string>{})
          << "before the change";

      const char *scale = first.scale;
      switch (source.source) {
        case ESource::kFile:
          ASSERT_NO_FATAL_FAILURE(OpenProject(second.bytes, "Second.TRX88"));
          scale = second.scale;
          break;
        case ESource::kGet:
          ASSERT_NO_FATAL_FAILURE(GetProject(second.bytes));
          scale = second.scale;
          break;
        case ESource::kOneValue: {
          const int32_t id = SingleId(shown);
          StoreValue(id, OtherValue(id));
          break;
        }
        case ESource::kList: {
          const int32_t firstId = FirstListId(shown);
          for (int32_t id = firstId; id < firstId + 3; ++id) StoreValue(id, OtherValue(id));
          // The three changes come as one list, as the engine announces a range.
          GetApplicationNotificationCenter()->DiscardAll();
          mEngine->NotifyParamValuesChanged(ParamDescriptors(ParamRange{firstId, 3}));
          break;
        }
      }
      Settle();
      EXPECT_TRUE(ShownPanel(shown)->IsShown(true));
      EXPECT_EQ(Disagreements(shown, scale), std::vector<std::string>{});
    }
  }
}

// A file or the controller can hold a note above G8, the highest a user can pick: B8 (note 131) on
// the pad or fader an editor shows. The editor shows B / 8 as stored, not a note of its own, and
// saving the project writes the very bytes that were opened.
TEST_F(ShownEditorValuesTest, ANoteAboveG8IsShownAsStoredAndSavedUnchanged) {
  constexpr uint8_t kB = 11;
  constexpr uint8_t kOctave8 = 10;
  uint32_t seed = 90;
  for (const EShown shown :
       {EShown::kDrum, EShown::kScaled, EShown::kChromatic, EShown::kPad, EShown::kFader}) {
    SCOPED_TRACE(ShownEditorName(shown));
    seed += 2;
    Project project = MakeCaseProject(seed, shown, false).bytes;
    if (shown == EShown::kFader) {
      SetByte(project, FaderId(3), kB + 1);  // the fader's list starts with "Off"
      SetByte(project, FaderId(5), kOctave8);
    } else {
      const SGroupOfEditor *group = GroupOf(shown);
      const int32_t pad = group != nullptr ? group->anchor : kPadShown;
      SetByte(project, PadParamId(pad, kPadParamBaseNote), kB);
      SetByte(project, PadParamId(pad, kPadParamOctave), kOctave8);
    }
    ASSERT_NO_FATAL_FAILURE(SetEngineProject(Trx88Wire::MakeDefaultProject()));
    Settle();
    ASSERT_NO_FATAL_FAILURE(OpenProject(project, "B8.TRX88"));
    ASSERT_NO_FATAL_FAILURE(OpenEditor(shown));

    const RCPtr<LComboBox> octave = ChildOf<LComboBox>(shown, L"octaveComboBox");
    ASSERT_FALSE(octave.IsNull());
    EXPECT_EQ(octave->GetSelectedIndex(), kOctave8);
    EXPECT_EQ(Narrow(octave->GetText()), "8");
    // B8 plays no scale of the list: the scaled keyboard's scale row is left out.
    EXPECT_EQ(Disagreements(shown, nullptr), std::vector<std::string>{});
    EXPECT_EQ(EngineProject(), project);

    EXPECT_EQ(SaveProject("Saved.TRX88"), ProjectFileBytes(project));
  }
}

// Showing values writes none of them back. A project whose fader routes to USB and MIDI with CV
// off (which the fader editor turned on when it showed it), with a message type of 0 (whose row
// reads back as 1), and a pad routed to CV alone after one routed to USB and MIDI: opened or
// fetched, shown in the fader and pad editors, opened or fetched again behind the hidden fader
// editor, and saved, it is saved as it came.
TEST_F(ShownEditorValuesTest, AProjectShownInTheEditorsIsSavedAsItCame) {
  for (const bool fetched : {false, true}) {
    SCOPED_TRACE(fetched ? "fetched from the controller" : "opened from a file");
    Project project = MakeCaseProject(fetched ? 120 : 110, EShown::kFader, false).bytes;
    SetByte(project, FaderId(0), 0);
    SetByte(project, FaderId(8), kPadRouteUsb | kPadRouteMidi);
    SetByte(project, PadParamId(kPadShown - 1, kPadParamRouting), kPadRouteUsb | kPadRouteMidi);
    SetByte(project, PadParamId(kPadShown, kPadParamRouting), kPadRouteCv);
    const auto bring = [&] {
      if (fetched) {
        GetProject(project);
      } else {
        OpenProject(project, "Routed.TRX88");
      }
    };
    ASSERT_NO_FATAL_FAILURE(SetEngineProject(Trx88Wire::MakeDefaultProject()));
    Settle();
    ASSERT_NO_FATAL_FAILURE(bring());
    ASSERT_NO_FATAL_FAILURE(OpenEditor(EShown::kFader));
    EXPECT_EQ(Disagreements(EShown::kFader, nullptr), std::vector<std::string>{});
    Click(View()->GetChild(L"customPadsPanel")->GetChild(String::Format(L"pad%d", kPadShown)));
    Settle();
    ASSERT_NO_FATAL_FAILURE(OpenEditor(EShown::kPad));
    EXPECT_EQ(Disagreements(EShown::kPad, nullptr), std::vector<std::string>{});
    EXPECT_EQ(EngineProject(), project);
    ASSERT_NO_FATAL_FAILURE(bring());
    Settle();
    EXPECT_EQ(EngineProject(), project);
    EXPECT_EQ(SaveProject("Saved.TRX88"), ProjectFileBytes(project));
  }
}

TEST_F(ShownEditorValuesTest, AGroupEditorWhoseGroupIsGoneGivesWayToThePadEditorOfItsAnchor) {
  uint32_t seed = 70;
  for (const EShown shown : {EShown::kDrum, EShown::kScaled, EShown::kChromatic}) {
    SCOPED_TRACE(ShownEditorName(shown));
    const SGroupOfEditor &group = *GroupOf(shown);
    seed += 2;
    ASSERT_NO_FATAL_FAILURE(SetEngineProject(Trx88Wire::MakeDefaultProject()));
    Settle();
    ASSERT_NO_FATAL_FAILURE(SetEngineProject(MakeCaseProject(seed, shown, false).bytes));
    Settle();
    ASSERT_NO_FATAL_FAILURE(OpenEditor(shown));

    // A project without groups: the group editor would go on writing to pads of no group.
    const Project without = MakeCaseProject(seed + 1, EShown::kPad, true).bytes;
    ASSERT_NO_FATAL_FAILURE(OpenProject(without, "Without.TRX88"));

    EXPECT_FALSE(ShownPanel(shown)->IsShown(true));
    const RCPtr<LControl> pad = EditView()->GetChild(L"padPanel");
    EXPECT_TRUE(pad->IsShown(true));
    EXPECT_EQ(Narrow(pad->GetChild(L"padNameLabel")->GetText()),
              "PAD " + std::to_string(group.anchor + 1));
    const int32_t note = HeldByte(PadParamId(group.anchor, kPadParamBaseNote));
    EXPECT_EQ(Narrow(pad->GetChild(L"baseNoteComboBox")->GetText()), NoteRow(note));
  }
}

}  // namespace
}  // namespace ZR::Testing
