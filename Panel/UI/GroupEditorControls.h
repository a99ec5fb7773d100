#pragma once
// What the three group editors (drum, scaled keyboard, chromatic keyboard) share: showing a
// group's anchor values in their rows, buttons and pickers, writing one edit to every pad of the
// group, and the handlers that make those writes. The fader editor holds its note to the top
// note with the same rule.
//
// Stored values are not trusted: a file or the controller can hold any byte in a note, octave or
// channel. A value that no row stands for selects no row and clears the combo box's text, so
// that no earlier row stays on show; nothing is written back for it, and it stays stored. A row
// that shows nothing writes nothing either.
//
// Reads and writes go to the application's one engine and never reach a pad above 63 (those
// ids belong to the faders and the global settings). User-interface thread only.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "Panel/UI/PadGroups.h"
#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/Notification/NotificationHandler.h"
#include "ZRFramework/ObjectBase/Exceptions.h"
#include "ZRFramework/ObjectBase/Variant.h"

namespace ZR {

class LButton;
class LColorSelectionPanel;
class LComboBox;
class LLabel;

// Rows of the group editors' combo boxes: base notes C to B, octaves -2 to 8, channels 1 to 16.
inline constexpr int32_t kGroupNoteRows = 12;
inline constexpr int32_t kGroupOctaveRows = 11;
inline constexpr int32_t kGroupChannelRows = 16;
// A pad plays base note + 12 x octave, at most 127: the top octave ("8") reaches G only.
inline constexpr int32_t kGroupTopOctaveRow = 10;
inline constexpr int32_t kGroupTopOctaveHighestNote = 7;

// The named child as the class, or a raised "Runtime Error : Null Pointer : Child Control Not
// Found" naming the function, the source file and the line given (the caller's own).
template <class T>
RCPtr<T> RequireGroupEditorChild(const LControl &panel, const wchar_t *name,
                                 const char *function, const char *file, int line) {
  RCPtr<T> child(dynamic_cast<T *>(panel.GetChild(name).Get()));
  if (child.IsNull()) {
    RaiseError(ErrorKind::Runtime, "Null Pointer : Child Control Not Found", function, file, line);
  }
  return child;
}

// Sets the flag for the life of the guard, and clears it on every way out.
class CGroupUpdatingScope {
 public:
  explicit CGroupUpdatingScope(bool &flag) : mFlag(flag) { mFlag = true; }
  ~CGroupUpdatingScope() { mFlag = false; }
  CGroupUpdatingScope(const CGroupUpdatingScope &) = delete;
  CGroupUpdatingScope &operator=(const CGroupUpdatingScope &) = delete;

 private:
  bool &mFlag;
};

// The pad's parameter at the offset from the engine; an empty value (read as 0) for a pad above
// 63 or without an engine.
Variant ReadGroupPadParam(int32_t pad, uint32_t offset);

// The row the value selects in rows first .. first + rows - 1, or -1 when no row stands for it.
int32_t GroupRowOf(const Variant &value, int32_t first, int32_t rows);
// Selects the row; for -1 selects none and clears the text.
void ShowGroupRow(LComboBox &combo, int32_t row);

// The anchor's values on the controls every group editor has: base note, octave, poly state
// (and the poly button's text), channel, routing and on colour. A channel of 0 is a pad without
// a channel: every pad of the list that has none is given the anchor's channel, or channel 1
// when the anchor has none the list shows; a pad's own channel stays.
struct SGroupCommonControls {
  LComboBox &baseNote;
  LComboBox &octave;
  LComboBox &channel;
  LButton &poly;
  LButton &usb;
  LButton &midi;
  LButton &cv;
  LColorSelectionPanel &onColour;
};
void ShowGroupCommonValues(const SGroupCommonControls &controls, int32_t anchor,
                           const PadList &pads);
// The anchor's base note and octave on the two combo boxes.
void ShowGroupRoot(LComboBox &baseNote, LComboBox &octave, int32_t anchor);
// The picker shows the colour stored at the pad's offset.
void ShowGroupColour(LColorSelectionPanel &picker, int32_t pad, uint32_t offset);
// The label's own "LABEL" text with its first "%d" replaced by the group number (the byte's
// low five bits). The text is the descriptor's: it is never used as a format.
void ShowGroupTitle(LLabel &label, uint8_t groupByte);

// The root note of the two combo boxes, 12 x octave row + note row; -1 when either shows none.
int32_t SelectedGroupRoot(const LComboBox &baseNote, const LComboBox &octave);
// Keeps a note the user has just picked at most G8, the top note, as the pad editor does: a note
// past G picked at the top octave becomes G; the top octave picked with a note past G goes back
// to octave 7. topOctaveHighestNoteRow is G's row in the note list (kGroupTopOctaveHighestNote
// for the group editors; the fader editor's list starts with "Off"). Selecting the corrected
// row wakes the lists' handlers again.
void LimitPickedNote(LComboBox &note, LComboBox &octave, bool octavePicked,
                     int32_t topOctaveHighestNoteRow);
// Gives the pads the notes root, root + 1, ... in list order (a note past 127 plays 127).
void WriteRisingGroupNotes(const PadList &pads, int32_t root);

// Writes the channel row + 1 to every pad; nothing while the box shows no row.
void WriteGroupChannel(const LComboBox &channel, const PadList &pads);
// The poly button's "LABEL_ON" or "LABEL_OFF" text for the state.
void ShowGroupPolyText(LButton &poly, bool on);
// Writes the poly state (1 when the button is on, else 0) to every pad; the button then reads
// its "LABEL_ON" or "LABEL_OFF" text.
void WriteGroupPoly(LButton &poly, const PadList &pads);
// Writes the routing bits of the three buttons that are on to every pad.
void WriteGroupRouting(const LButton &usb, const LButton &midi, const LButton &cv,
                       const PadList &pads);
// Writes the picker's colour to the offset of every pad of the list.
void WriteGroupColour(const LColorSelectionPanel &picker, uint32_t offset, const PadList &pads);

// The first and the last pad of the list, and the list without them (the root pads and the
// scale pads of a keyboard).
PadList GroupEndPads(const PadList &pads);
PadList GroupInnerPads(const PadList &pads);

// ---- The handlers ----

// What decides whether an editor writes an edit: only once it shows a whole group of its size,
// and never while it fills its controls from one (which wakes the very handlers that write).
// Refers to the editor's own members; the handlers of the root's lists set updating while they
// correct or re-read those lists.
struct SGroupEditState {
  const PadList &pads;
  bool &updating;
  int32_t groupSize;

  bool MayWrite() const { return !updating && pads.GetCount() == groupSize; }
};

// An off-colour picker, the pads of the group it colours (those padsOf picks, or all of them
// without it) and the position in the group's pad list of the pad whose colour it shows.
struct SGroupOffColour {
  LColorSelectionPanel &picker;
  PadList (*padsOf)(const PadList &pads) = nullptr;
  int32_t shownFrom = 0;
};

// An editor's controls and edits: the common controls, whose channel, poly, routing and
// on-colour edits go to every pad of the group; its off-colour pickers; its title label; and
// writeNotes, the editor's own note layout, which a selection in the base note or octave list
// (or the further list, when there is one) starts.
struct SGroupEdits {
  SGroupCommonControls controls;
  std::vector<SGroupOffColour> offColours;
  LLabel &title;
  LComboBox *furtherNoteList = nullptr;
  std::function<void()> writeNotes;
};

// Shows the group of the kind anchored at the pad (its low 8 bits) on an editor's controls:
// lists the group's pads into pads, shows the anchor's common values, each off-colour picker
// from its pad and the title, then runs andThen, all while updating is set (so that the
// handlers the controls wake write nothing) and the panel is held. E_INVALIDARG for a pad
// where no group of the kind fits, and nothing changes; E_FAIL for an editor not set up
// (ready false) or a pad whose group byte is no group of the kind's, and the editor keeps the
// group it showed; else andThen's result, or 0 without one.
ZRRESULT ShowEditedGroup(LControl &panel, PadPresetType kind, uint32_t anchor, bool ready,
                         PadList &pads, bool &updating, const SGroupEdits &edits,
                         const std::function<ZRRESULT()> &andThen = nullptr);

// One handler of an editor: the control, its notification and the write. The write checks the
// state itself and holds the panel while it runs; the poly button's text follows the toggle
// whenever no group is being shown, also before the first whole group. A pick in the base note
// or octave list is first kept at most G8; after a note write the two lists show what the anchor
// pad holds (a note past 127 is stored as 127, and is shown so).
struct SGroupEditHandler {
  NotificationDistributorRCPtr sender;
  const wchar_t *notification;
  std::function<void()> write;
};
std::vector<SGroupEditHandler> MakeGroupEditHandlers(LControl &panel, const SGroupEditState &state,
                                                     const SGroupEdits &edits);

// Subscribes the editor to its controls through its handler table.
template <class T>
void AddGroupEditHandlers(LNotificationHandler<T> &table, T &panel, const SGroupEditState &state,
                          const SGroupEdits &edits) {
  for (SGroupEditHandler &handler : MakeGroupEditHandlers(panel, state, edits)) {
    table.AddHandler(std::move(handler.write), handler.sender, handler.notification);
  }
}

}  // namespace ZR
