/*
 * Turns short control texts into changes of an LTrx88Emulator. Each entry point cuts its text into
 * pieces, checks them and builds the new values in locals, and calls the emulator's setters only
 * once the whole text has passed. A text that fails therefore leaves the emulator as it was,
 * returns false and puts a message in error, which is not touched on success. The pieces are views
 * into the caller's text, which has to stay alive during the call.
 */
#include "tests/support/trx88_emulator/EmulatorControlText.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

namespace ZR {

using namespace Trx88Wire;

namespace {

// A whole decimal number within [0, highest].
std::optional<uint64_t> ParseNumber(std::string_view text, uint64_t highest) {
  uint64_t value = 0;
  const char *end = text.data() + text.size();
  // from_chars skips no leading space or plus sign, and a minus sign fails for an unsigned type.
  // It stops at the first character that is no digit, so last != end is what refuses "12x". A
  // number too large for 64 bits comes back as an error code.
  const auto [last, code] = std::from_chars(text.data(), end, value);
  if (text.empty() || code != std::errc() || last != end || value > highest) {
    return std::nullopt;
  }
  return value;
}

// Splits "name=value" (value empty and hasValue false when there is no "=").
struct Item {
  std::string_view name;
  std::string_view value;
  bool hasValue = false;
};

Item SplitItem(std::string_view text) {
  // Only the first "=" splits: "a=b=c" gives the name "a" and the value "b=c".
  const size_t equals = text.find('=');
  if (equals == std::string_view::npos) {
    return {text, {}, false};
  }
  return {text.substr(0, equals), text.substr(equals + 1), true};
}

// A bare name means on. The result is nullopt for a value other than 1 or 0, and "silent=" with
// nothing after the sign counts as such.
std::optional<bool> ParseSwitch(const Item &item) {
  if (!item.hasValue) {
    return true;
  }
  if (item.value == "1") {
    return true;
  }
  if (item.value == "0") {
    return false;
  }
  return std::nullopt;
}

// Applies one item to the knobs; false for an item it does not know or a bad value.
bool ApplyKnobItem(const Item &item, Trx88ReplyKnobs &knobs) {
  if (item.name == "default" && !item.hasValue) {
    // This also undoes earlier items of the same text: "delay=20,default,chunk=7" ends with the
    // defaults and a chunk size of 7.
    knobs = {};
    return true;
  }
  if (item.name == "silent" || item.name == "clock") {
    const std::optional<bool> on = ParseSwitch(item);
    if (!on) {
      return false;
    }
    (item.name == "silent" ? knobs.silent : knobs.clockBetweenChunks) = *on;
    return true;
  }
  if (item.name == "delay" || item.name == "duplicates" || item.name == "chunk") {
    // A bare "delay" needs no test of hasValue, since its value is empty and ParseNumber refuses
    // empty text. The limits also keep each number within the type it is cast to below.
    const uint64_t highest = item.name == "delay" ? 600000 : item.name == "duplicates" ? 16 : 65536;
    const std::optional<uint64_t> value = ParseNumber(item.value, highest);
    if (!value) {
      return false;
    }
    if (item.name == "delay") {
      knobs.delayMs = static_cast<uint32_t>(*value);
    } else if (item.name == "duplicates") {
      knobs.duplicates = static_cast<int>(*value);
    } else {
      knobs.chunkSize = static_cast<size_t>(*value);
    }
    return true;
  }
  if (item.name == "malformed" && item.hasValue) {
    std::string_view kind = item.value;
    // LTrx88Emulator::Answer takes a negative offset to mean the byte that identifies the kind of
    // reply, so a plain "header" leaves -1 here.
    int offset = -1;
    const size_t at = kind.find('@');
    if (at != std::string_view::npos) {
      // "header@5" gives the offset 5 and shrinks kind to "header". "short@5" is refused, because
      // an offset has a meaning only for the wrong header byte.
      const std::optional<uint64_t> value = ParseNumber(kind.substr(at + 1), 65535);
      if (!value || kind.substr(0, at) != "header") {
        return false;
      }
      offset = static_cast<int>(*value);
      kind = kind.substr(0, at);
    }
    if (kind == "none") {
      knobs.malformation = Trx88Malformation::kNone;
    } else if (kind == "short") {
      knobs.malformation = Trx88Malformation::kTooShort;
    } else if (kind == "long") {
      knobs.malformation = Trx88Malformation::kTooLong;
    } else if (kind == "header") {
      knobs.malformation = Trx88Malformation::kWrongHeaderByte;
    } else {
      return false;
    }
    knobs.wrongByteOffset = offset;
    return true;
  }
  return false;
}

// Gives at least one part, even for empty text, and keeps empty parts: "a,,b" becomes "a", "" and
// "b". ApplyKnobItem refuses an empty part, so "project:" and a trailing comma are errors.
std::vector<std::string_view> SplitList(std::string_view text) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) {
      return parts;
    }
    start = comma + 1;
  }
}

std::string Quoted(std::string_view text) {
  // Only printable ASCII is echoed back, so that a bad argument cannot play with a terminal.
  std::string quoted = "\"";
  for (char c : text.substr(0, 80)) {
    quoted += c >= 0x20 && c < 0x7F ? c : '?';
  }
  return quoted + (text.size() > 80 ? "...\"" : "\"");
}

}  // namespace

bool ApplyTrx88KnobsText(std::string_view text, LTrx88Emulator &emulator, std::string &error) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) {
    error = "knobs need KIND:ITEMS, got " + Quoted(text);
    return false;
  }
  const std::string_view kindName = text.substr(0, colon);
  std::vector<Trx88ReplyKind> kinds;
  // "all" passes the three tests and collects every kind, a single kind's name passes one, and an
  // unknown name passes none and leaves kinds empty.
  if (kindName == "all" || kindName == "inquiry") {
    kinds.push_back(Trx88ReplyKind::kInquiryReply);
  }
  if (kindName == "all" || kindName == "project") {
    kinds.push_back(Trx88ReplyKind::kProjectDump);
  }
  if (kindName == "all" || kindName == "settings") {
    kinds.push_back(Trx88ReplyKind::kSettingsDump);
  }
  if (kinds.empty()) {
    error = "unknown reply kind " + Quoted(kindName) + " (all, inquiry, project, settings)";
    return false;
  }
  std::vector<std::pair<Trx88ReplyKind, Trx88ReplyKnobs>> changed;
  for (Trx88ReplyKind kind : kinds) {
    // Starting from the knobs in force lets settings the text does not name keep their values,
    // separately for each kind: after "inquiry:delay=20", the text "all:chunk=7" leaves the delay
    // on the inquiry reply.
    Trx88ReplyKnobs knobs = emulator.GetKnobs(kind);
    for (std::string_view part : SplitList(text.substr(colon + 1))) {
      if (!ApplyKnobItem(SplitItem(part), knobs)) {
        error = "unknown knob or bad value " + Quoted(part);
        return false;
      }
    }
    changed.emplace_back(kind, knobs);
  }
  for (const auto &[kind, knobs] : changed) {
    emulator.SetKnobs(kind, knobs);
  }
  return true;
}

bool ApplyTrx88SlotText(std::string_view text, LTrx88Emulator &emulator, std::string &error) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) {
    error = "a slot needs N:CONTENTS, got " + Quoted(text);
    return false;
  }
  // The range of slots to write, both ends included. "5:zeros" sets both ends to 5.
  int first = 0;
  int last = kSlotCount - 1;
  if (text.substr(0, colon) != "all") {
    const std::optional<uint64_t> slot = ParseNumber(text.substr(0, colon), kSlotCount - 1);
    if (!slot) {
      error = "a slot is 0 to 127 or all, got " + Quoted(text.substr(0, colon));
      return false;
    }
    first = last = static_cast<int>(*slot);
  }
  const Item item = SplitItem(text.substr(colon + 1));
  // Exactly one of these three gets set by good contents: bytes to store, a seed shared by the
  // slots, or the wish to seed each slot with its number. A bad seed or hex of the wrong size sets
  // none of them and so reaches the common error below.
  std::optional<ProjectBytes> fixed;
  std::optional<uint32_t> seed;
  bool seedIsSlot = false;
  if (item.name == "defaults" && !item.hasValue) {
    fixed = MakeDefaultProject();
  } else if (item.name == "zeros" && !item.hasValue) {
    fixed = ProjectBytes{};
  } else if (item.name == "pattern" && !item.hasValue) {
    seedIsSlot = true;
  } else if (item.name == "pattern") {
    const std::optional<uint64_t> value = ParseNumber(item.value, UINT32_MAX);
    if (value) {
      seed = static_cast<uint32_t>(*value);
    }
  } else if (item.name == "hex") {
    const std::optional<std::vector<uint8_t>> bytes = FromHex(item.value);
    // The size has to match before the copy, because the target is a block of fixed size.
    if (bytes && bytes->size() == kProjectSize) {
      fixed.emplace();
      std::copy(bytes->begin(), bytes->end(), fixed->begin());
    }
  }
  if (!fixed && !seed && !seedIsSlot) {
    error = "slot contents are defaults, zeros, pattern, pattern=SEED or hex=<880 bytes>, got " +
            Quoted(text.substr(colon + 1));
    return false;
  }
  for (int slot = first; slot <= last; ++slot) {
    if (fixed) {
      emulator.SetSlot(slot, *fixed);
    } else {
      // "all:pattern" seeds slot 5 with 5 and slot 6 with 6, while "all:pattern=5" seeds both with
      // 5. The check before the loop ensures that seed is set when it is read here.
      emulator.FillSlotWithPattern(slot, seedIsSlot ? static_cast<uint32_t>(slot) : *seed);
    }
  }
  return true;
}

bool ApplyTrx88SettingsText(std::string_view text, LTrx88Emulator &emulator, std::string &error) {
  const Item item = SplitItem(text);
  std::optional<SettingsBytes> block;
  if (item.name == "defaults" && !item.hasValue) {
    block = MakeDefaultSettings();
  } else if (item.name == "pattern") {
    // A bare "pattern" means seed 0, but "pattern=" has an empty value, which ParseNumber refuses.
    const std::optional<uint64_t> seed =
        item.hasValue ? ParseNumber(item.value, UINT32_MAX) : std::optional<uint64_t>(0);
    if (seed) {
      block = MakeSettingsBlock(PatternSettingsValues(static_cast<uint32_t>(*seed)));
    }
  } else if (item.name == "hex") {
    const std::optional<std::vector<uint8_t>> bytes = FromHex(item.value);
    if (bytes && bytes->size() == kSettingsSize) {
      block.emplace();
      std::copy(bytes->begin(), bytes->end(), block->begin());
    }
  }
  if (!block) {
    error = "settings are defaults, pattern, pattern=SEED or hex=<56 bytes>, got " + Quoted(text);
    return false;
  }
  emulator.SetSettings(*block);
  return true;
}

}  // namespace ZR
