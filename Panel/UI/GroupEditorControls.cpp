#include "Panel/UI/GroupEditorControls.h"

#include <optional>

#include "Panel/Engine/PresetEditorCommon/PresetEditorServices.h"
#include "Panel/UI/ChromaticKeyboardEditPanel.h"
#include "Panel/UI/ColorSelectionPanel.h"
#include "ZRFramework/ControlBase/ControlNotificationNames.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/Label.h"
#include "ZRFramework/Utilities/Storage/TextTemplate.h"

namespace ZR {

namespace {

using GroupText = StringT<wchar_t, char>;

Variant GroupByteValue(int32_t value) { return Variant(static_cast<uint8_t>(value)); }

}  // namespace

Variant ReadGroupPadParam(int32_t pad, uint32_t offset) {
  Variant value;
  if (pad < 0 || pad >= kPadCount || offset >= static_cast<uint32_t>(kParamsPerPad)) return value;
  const RCPtr<LPresetEditorAppEngine> engine = GetAppEngine();
  if (!engine.IsNull()) engine->GetParamValue(ParamDescriptor(PadParamId(pad, offset)), value);
  return value;
}

int32_t GroupRowOf(const Variant &value, int32_t first, int32_t rows) {
  const int64_t row = int64_t{value.GetInt32()} - first;
  return row >= 0 && row < rows ? static_cast<int32_t>(row) : -1;
}

void ShowGroupRow(LComboBox &combo, int32_t row) {
  combo.SetSelectedIndex(row);
  if (row < 0) combo.SetText(GroupText());
}

void ShowGroupCommonValues(const SGroupCommonControls &controls, int32_t anchor,
                           const PadList &pads) {
  ShowGroupRoot(controls.baseNote, controls.octave, anchor);
  const bool polyOn = ReadGroupPadParam(anchor, kPadParamPolyMode).GetInt32() != 0;
  controls.poly.SetChecked(polyOn);
  // The button's text names its state: a group shown with poly on must not read "Off".
  ShowGroupPolyText(controls.poly, polyOn);

  // A pad of the group without a channel (0) plays on the group's: the anchor's, or channel 1
  // when the anchor has none the list can show. Every pad of the group is looked at, since the
  // anchor's channel tells nothing of the others: a drop writes 0 to every pad of its group, and
  // the pad editor, bound to one pad while hidden, may give that pad channel 1 before this editor
  // reads the group. A pad that has a channel keeps it.
  const Variant stored = ReadGroupPadParam(anchor, kPadParamMidiChannel);
  const Variant groupChannel =
      GroupRowOf(stored, 1, kGroupChannelRows) >= 0 ? stored : GroupByteValue(1);
  PadList withoutChannel;
  for (int32_t i = 0; i < pads.GetCount(); ++i) {
    const int32_t pad = pads.GetConstData()[i];
    if (ReadGroupPadParam(pad, kPadParamMidiChannel).GetInt32() == 0) withoutChannel.AddItem(pad);
  }
  if (withoutChannel.GetCount() > 0) {
    SetParamForPads(kPadParamMidiChannel, groupChannel, withoutChannel);
  }
  const Variant &shown = stored.GetInt32() == 0 ? groupChannel : stored;
  ShowGroupRow(controls.channel, GroupRowOf(shown, 1, kGroupChannelRows));

  const int32_t routing = ReadGroupPadParam(anchor, kPadParamRouting).GetInt32();
  controls.usb.SetChecked((routing & kPadRouteUsb) != 0);
  controls.midi.SetChecked((routing & kPadRouteMidi) != 0);
  controls.cv.SetChecked((routing & kPadRouteCv) != 0);

  ShowGroupColour(controls.onColour, anchor, kPadParamOnColor);
}

void ShowGroupRoot(LComboBox &baseNote, LComboBox &octave, int32_t anchor) {
  ShowGroupRow(baseNote,
               GroupRowOf(ReadGroupPadParam(anchor, kPadParamBaseNote), 0, kGroupNoteRows));
  ShowGroupRow(octave,
               GroupRowOf(ReadGroupPadParam(anchor, kPadParamOctave), 0, kGroupOctaveRows));
}

void ShowGroupColour(LColorSelectionPanel &picker, int32_t pad, uint32_t offset) {
  picker.SetRealValue(VariantToColor(ReadGroupPadParam(pad, offset)));
}

void ShowGroupTitle(LLabel &label, uint8_t groupByte) {
  GroupText pattern;
  label.GetStringTableText(pattern, L"LABEL");
  // Descriptor text: through the checked formatter, never as a printf format.
  label.SetText(FormatTextTemplate(pattern, {int32_t{groupByte & kGroupNumberMask}}));
}

int32_t SelectedGroupRoot(const LComboBox &baseNote, const LComboBox &octave) {
  const int32_t note = baseNote.GetSelectedIndex();
  const int32_t octaveRow = octave.GetSelectedIndex();
  if (note < 0 || note >= kGroupNoteRows || octaveRow < 0 || octaveRow >= kGroupOctaveRows) {
    return -1;
  }
  return 12 * octaveRow + note;
}

void LimitPickedNote(LComboBox &note, LComboBox &octave, bool octavePicked,
                     int32_t topOctaveHighestNoteRow) {
  if (octave.GetSelectedIndex() != kGroupTopOctaveRow ||
      note.GetSelectedIndex() <= topOctaveHighestNoteRow) {
    return;
  }
  if (octavePicked) {
    octave.SetSelectedIndex(kGroupTopOctaveRow - 1);
  } else {
    note.SetSelectedIndex(topOctaveHighestNoteRow);
  }
}

void WriteRisingGroupNotes(const PadList &pads, int32_t root) {
  if (root < 0) return;
  PadNotePairs pairs;
  for (int32_t k = 0; k < pads.GetCount(); ++k) {
    // At most 131 + 15: the note stays within a byte, and the writer plays it as 127.
    pairs.AddItem(Pair<unsigned int, unsigned char>(pads.GetConstData()[k],
                                                    static_cast<unsigned char>(root + k)));
  }
  ApplyPadNotes(pairs);
}

void WriteGroupChannel(const LComboBox &channel, const PadList &pads) {
  const int32_t row = channel.GetSelectedIndex();
  if (row < 0 || row >= kGroupChannelRows) return;
  SetParamForPads(kPadParamMidiChannel, GroupByteValue(row + 1), pads);
}

void ShowGroupPolyText(LButton &poly, bool on) {
  GroupText text;
  poly.GetStringTableText(text, on ? L"LABEL_ON" : L"LABEL_OFF");
  poly.SetText(text);
}

void WriteGroupPoly(LButton &poly, const PadList &pads) {
  const bool on = poly.IsOn();
  SetParamForPads(kPadParamPolyMode, GroupByteValue(on ? 1 : 0), pads);
  ShowGroupPolyText(poly, on);
}

void WriteGroupRouting(const LButton &usb, const LButton &midi, const LButton &cv,
                       const PadList &pads) {
  int32_t bits = 0;
  if (usb.IsOn()) bits |= kPadRouteUsb;
  if (midi.IsOn()) bits |= kPadRouteMidi;
  if (cv.IsOn()) bits |= kPadRouteCv;
  SetParamForPads(kPadParamRouting, GroupByteValue(bits), pads);
}

void WriteGroupColour(const LColorSelectionPanel &picker, uint32_t offset, const PadList &pads) {
  Variant colour;
  ColorToVariant(picker.GetColorNumber(), colour);
  SetParamForPads(offset, colour, pads);
}

PadList GroupEndPads(const PadList &pads) {
  PadList ends;
  if (pads.GetCount() == 0) return ends;
  ends.AddItem(pads.GetConstData()[0]);
  if (pads.GetCount() > 1) ends.AddItem(pads.GetConstData()[pads.GetCount() - 1]);
  return ends;
}

PadList GroupInnerPads(const PadList &pads) {
  PadList inner;
  for (int32_t i = 1; i + 1 < pads.GetCount(); ++i) inner.AddItem(pads.GetConstData()[i]);
  return inner;
}

ZRRESULT ShowEditedGroup(LControl &panel, PadPresetType kind, uint32_t anchorPad, bool ready,
                         PadList &pads, bool &updating, const SGroupEdits &edits,
                         const std::function<ZRRESULT()> &andThen) {
  const auto anchor = static_cast<unsigned char>(anchorPad);
  if (!IsGroupAnchor(kind, anchor)) return E_INVALIDARG;
  if (!ready) return E_FAIL;
  const RCPtr<LControl> self(&panel);
  CGroupUpdatingScope updatingScope(updating);

  const uint8_t groupByte = ReadGroupPadParam(anchor, kPadParamGroupByte).GetUInt8();
  if (GroupKindOf(groupByte) != kind) return E_FAIL;
  MakeGroupPadList(kind, anchor, pads);

  ShowGroupCommonValues(edits.controls, anchor, pads);
  for (const SGroupOffColour &off : edits.offColours) {
    if (off.shownFrom < pads.GetCount()) {
      ShowGroupColour(off.picker, pads.GetConstData()[off.shownFrom], kPadParamOffColor);
    }
  }
  ShowGroupTitle(edits.title, groupByte);
  return andThen ? andThen() : S_OK;
}

std::vector<SGroupEditHandler> MakeGroupEditHandlers(LControl &panel, const SGroupEditState &state,
                                                     const SGroupEdits &edits) {
  const SGroupCommonControls &c = edits.controls;
  LControl *const owner = &panel;
  std::vector<SGroupEditHandler> handlers;
  const auto add = [&](LControl &sender, const wchar_t *notification, std::function<void()> write) {
    handlers.push_back({NotificationDistributorRCPtr(&sender), notification,
                        [owner, state, write = std::move(write)] {
                          if (!state.MayWrite()) return;
                          const RCPtr<LControl> self(owner);
                          write();
                        }});
  };
  // A root pick is corrected before it is written (no root past G8: above it every pad plays
  // 127), and the lists then show the anchor's note as written: what they show is what the pads
  // play.
  const auto writeNotes = [&baseNote = c.baseNote, &octave = c.octave, state,
                           writeNotes = edits.writeNotes](std::optional<bool> octavePicked) {
    if (octavePicked.has_value()) {
      CGroupUpdatingScope correcting(state.updating);
      LimitPickedNote(baseNote, octave, *octavePicked, kGroupTopOctaveHighestNote);
    }
    writeNotes();
    // While one list shows no row nothing is written, and the pick in the other stays for the
    // user to complete the root with.
    if (SelectedGroupRoot(baseNote, octave) < 0 || state.pads.GetCount() == 0) return;
    CGroupUpdatingScope rereading(state.updating);
    ShowGroupRoot(baseNote, octave, state.pads.GetConstData()[0]);
  };
  add(c.baseNote, kNidSelectionChange, [writeNotes] { writeNotes(false); });
  add(c.octave, kNidSelectionChange, [writeNotes] { writeNotes(true); });
  if (edits.furtherNoteList != nullptr) {
    add(*edits.furtherNoteList, kNidSelectionChange, [writeNotes] { writeNotes(std::nullopt); });
  }
  add(c.channel, kNidSelectionChange, [&channel = c.channel, state] {
    WriteGroupChannel(channel, state.pads);
  });
  // The text follows the toggle (showing a group sets it too), whether or not it is written.
  handlers.push_back({NotificationDistributorRCPtr(&c.poly), kNidValueChange,
                      [owner, state, &poly = c.poly] {
                        if (state.updating) return;
                        const RCPtr<LControl> self(owner);
                        WriteGroupPoly(poly, state.MayWrite() ? state.pads : PadList());
                      }});
  for (LButton *button : {&c.usb, &c.midi, &c.cv}) {
    add(*button, kNidValueChange, [&usb = c.usb, &midi = c.midi, &cv = c.cv, state] {
      WriteGroupRouting(usb, midi, cv, state.pads);
    });
  }
  add(c.onColour, kNidValueChange, [&picker = c.onColour, state] {
    WriteGroupColour(picker, kPadParamOnColor, state.pads);
  });
  for (const SGroupOffColour &off : edits.offColours) {
    add(off.picker, kNidValueChange, [&picker = off.picker, padsOf = off.padsOf, state] {
      WriteGroupColour(picker, kPadParamOffColor,
                       padsOf == nullptr ? state.pads : padsOf(state.pads));
    });
  }
  return handlers;
}

}  // namespace ZR
