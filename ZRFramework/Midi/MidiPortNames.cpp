// The comm object's rules for port names: numbering repeated names, splitting the number off
// again, finding a port by (part of) its name, and choosing the listed port a name stands for.
#include <string_view>

#include "ZRFramework/Midi/MidiComm.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

// The number at the start of text as the C library's wide atoi reads it: blanks, a sign, digits;
// 0 when there are none.
int32_t ReadNumber(std::wstring_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == L' ' || (text[i] >= L'\t' && text[i] <= L'\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
  int32_t value = 0;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
    // Cannot overflow here: the callers pass one or two characters, so the value stays at 99 or
    // below.
    value = value * 10 + static_cast<int32_t>(text[i] - L'0');
  }
  return negative ? -value : value;
}

// The view borrows the string's storage, so the string must outlive it; the callers keep lowered
// copies in named locals for this reason.
std::wstring_view View(const String &text) {
  return std::wstring_view(text.GetData(), static_cast<size_t>(text.GetLength()));
}

}  // namespace

// Gathers equal names at the place of the first one, so the order can differ from the input: "A",
// "B", "A" becomes "A (1)", "A (2)", "B".
Array<String> LMidiComm::MakeUniquePortNames(const IArray<String> &names) {
  std::vector<String> rest;
  for (int32_t i = 0; i < names.GetCount(); ++i) rest.push_back(*names.GetConstPtrAt(i));
  Array<String> unique;
  size_t next = 0;
  while (next < rest.size()) {
    const String name = rest[next++];
    int32_t repeats = 0;
    for (size_t i = next; i < rest.size();) {
      if (rest[i] == name) {
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
        ++repeats;
      } else {
        ++i;
      }
    }
    if (repeats == 0) {
      unique.AddItem(name);
      continue;
    }
    // repeats leaves out the first occurrence, hence the + 1: three equal names give repeats 2 and
    // the numbers 1 to 3.
    for (int32_t number = 1; number <= repeats + 1; ++number) {
      unique.AddItem(name + String::Format(L" (%d)", number));
    }
  }
  return unique;
}

// Undoes the numbering for one or two digits and makes the index zero-based: "Synth (2)" gives
// "Synth" and 1, "Synth (12)" gives "Synth" and 11. Other names come back whole with index 0.
void LMidiComm::SplitPortNameIndex(const String &name, String &base, int32_t &index) {
  const std::wstring_view text = View(name);
  const size_t length = text.size();
  if (length >= 4 && text[length - 3] == L'(' && text[length - 1] == L')') {
    index = ReadNumber(text.substr(length - 2, 1)) - 1;
    base = name.Mid(0, static_cast<uint32_t>(length - 4));
    return;
  }
  if (length >= 5 && text[length - 4] == L'(' && text[length - 1] == L')') {
    index = ReadNumber(text.substr(length - 3, 2)) - 1;
    base = name.Mid(0, static_cast<uint32_t>(length - 5));
    return;
  }
  base = name;
  index = 0;
}

// Returns the number of names containing wanted, with index at the shortest, or 1 at once for an
// exact match. For "Piano 2" and "Piano", "pia" returns 2 with index 1, while "piano" returns 1
// with index 1. No match leaves index at -1.
int32_t LMidiComm::FindMidiPortByName(const IArray<String> &names, const String &wanted,
                                      int32_t &index) {
  const String lowerWanted = wanted.ToLower();
  index = -1;
  int32_t candidates = 0;
  int32_t bestLength = 0;
  for (int32_t i = 0; i < names.GetCount(); ++i) {
    const String lowerName = names.GetConstPtrAt(static_cast<uint32_t>(i))->ToLower();
    if (View(lowerName).find(View(lowerWanted)) == std::wstring_view::npos) continue;
    if (lowerName == lowerWanted) {
      index = i;
      return 1;
    }
    ++candidates;
    // The strict comparison keeps the earlier of two equally short names.
    if (candidates == 1 || lowerName.GetLength() < bestLength) {
      index = i;
      bestLength = lowerName.GetLength();
    }
  }
  return candidates;
}

bool LMidiComm::ChooseListedPort(const std::vector<MidiPortInfo> &ports, const String &portName,
                                 MidiPortInfo &chosen) {
  String base;
  int32_t wantedIndex = 0;
  SplitPortNameIndex(portName, base, wantedIndex);
  const String lowerBase = base.ToLower();
  int32_t seen = 0;
  for (const MidiPortInfo &port : ports) {
    const String lowerName = String(port.name.c_str()).ToLower();
    const std::wstring_view name = View(lowerName);
    const size_t at = name.find(View(lowerBase));
    // The base must end the listed name, so "Synth" does not take "Synth Pro". Ports that fail
    // this are not counted in seen, so "Synth (2)" means the second matching port, not the second
    // port listed.
    if (at == std::wstring_view::npos || at + lowerBase.GetLength() != name.size()) continue;
    if (seen++ == wantedIndex) {
      chosen = port;
      return true;
    }
  }
  return false;
}

}  // namespace ZR
