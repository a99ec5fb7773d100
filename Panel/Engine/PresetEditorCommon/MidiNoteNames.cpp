/*
 * Turns a MIDI note number into display text: the remainder by 12 picks the name, the quotient
 * plus the offset gives the octave, and the caller's format joins the two.
 */
#include "Panel/Engine/PresetEditorCommon/MidiNoteNames.h"

namespace ZR {

namespace {

// Both spellings the callers may ask for name the notes with sharps.
constexpr const wchar_t *kSharpNames[12] = {L"C",  L"C#", L"D",  L"D#", L"E",  L"F",
                                            L"F#", L"G",  L"G#", L"A",  L"A#", L"B"};
constexpr const wchar_t *kOtherNames[12] = {L"C",  L"C#", L"D",  L"D#", L"E",  L"F",
                                            L"F#", L"G",  L"G#", L"A",  L"A#", L"B"};

}  // namespace

StringT<wchar_t, char> MidiNoteToString(uint8_t note, const StringT<wchar_t, char> &format,
                                        bool sharps, int8_t octaveOffset) {
  const wchar_t *name = (sharps ? kSharpNames : kOtherNames)[note % 12];
  // A byte divided by 12 is at most 21, so the narrowing changes nothing until octaveOffset
  // exceeds 106.
  const auto octave = static_cast<int8_t>(note / 12 + octaveOffset);
  return StringT<wchar_t, char>::Format(format.GetData(), name, static_cast<int>(octave));
}

}  // namespace ZR
