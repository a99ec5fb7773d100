/*
 * Fills the conversions of a pattern with typed arguments, so that the pattern never decides how
 * an argument is read. The scan copies text up to each "%", parses what follows and takes the next
 * argument only if its kind matches; otherwise the "%" stays and the argument waits for a later
 * conversion. A match is rebuilt as a one-conversion format, with the size prefix the argument's
 * own type needs, and handed to FormatText.
 */
#include "ZRFramework/Utilities/Storage/TextTemplate.h"

#include <string_view>
#include <vector>

#include "ZRFramework/Utilities/Storage/TextFormat.h"

namespace ZR {

namespace {

using Kind = TextTemplateArgument::Kind;

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

bool IsOneOf(wchar_t c, std::wstring_view set) { return set.find(c) != std::wstring_view::npos; }

// The size prefixes a conversion may carry, longest first where one begins another.
constexpr std::wstring_view kSizePrefixes[] = {L"I64", L"I32", L"hh", L"ll", L"h", L"l",
                                               L"w",   L"I",   L"z",  L"j",  L"t", L"L"};

// Reads the digits at position; false when there are more than a bounded number can hold or
// the number exceeds the limit.
bool ReadBoundedNumber(std::wstring_view text, size_t &position) {
  uint64_t value = 0;
  while (position < text.size() && IsDigit(text[position])) {
    value = value * 10 + static_cast<uint64_t>(text[position] - L'0');
    // Checked after each digit, so value stays small and cannot overflow: 1024 passes, 1025 fails.
    // No digits at all is a success.
    if (value > kTextTemplateMaxWidth) return false;
    ++position;
  }
  return true;
}

// One conversion after a "%": its flags, width and precision as written (kept for FormatText),
// and the conversion character. False when the text ends inside it or it cannot be formatted
// safely ("*", an oversized number).
struct Conversion {
  // Leaves out the pattern's size prefix, which FormatArgument replaces.
  std::wstring flagsWidthPrecision;
  wchar_t character = 0;
  size_t end = 0;  // just past the conversion character
};

// Fills conversion only on success. A "*" is not a digit, so it ends up as the conversion
// character, which Matches refuses.
bool ParseConversion(std::wstring_view text, size_t start, Conversion &conversion) {
  size_t position = start;
  while (position < text.size() && IsOneOf(text[position], L"-+ #0")) ++position;
  if (!ReadBoundedNumber(text, position)) return false;
  if (position < text.size() && text[position] == L'.') {
    ++position;
    if (!ReadBoundedNumber(text, position)) return false;
  }
  const size_t specEnd = position;
  for (const std::wstring_view prefix : kSizePrefixes) {
    // position never exceeds the text's size, so substr cannot throw; at the end it gives an empty
    // view, which equals no prefix.
    if (text.substr(position, prefix.size()) == prefix) {
      position += prefix.size();
      break;
    }
  }
  if (position >= text.size()) return false;
  conversion.flagsWidthPrecision = std::wstring(text.substr(start, specEnd - start));
  conversion.character = text[position];
  conversion.end = position + 1;
  return true;
}

// Signed and unsigned integers share one set, so -1 as an int32_t under "%u" prints 4294967295.
// "S" is refused because in a wide format it would read a narrow string.
bool Matches(wchar_t conversion, Kind kind) {
  switch (kind) {
    case Kind::kSigned32:
    case Kind::kUnsigned32:
    case Kind::kSigned64:
      return IsOneOf(conversion, L"diuoxX");
    case Kind::kFloating:
      return IsOneOf(conversion, L"eEfFgGaA");
    case Kind::kText:
      return conversion == L's';
  }
  return false;
}

// The prefix follows the argument, not the pattern: "%-5lld" with an int32_t becomes "%-5I32d".
// The casts undo the 64-bit storage so that the passed type is the one I32 reads.
std::wstring FormatArgument(const Conversion &conversion, const TextTemplateArgument &argument) {
  const std::wstring head = L"%" + conversion.flagsWidthPrecision;
  const std::wstring tail(1, conversion.character);
  switch (argument.GetKind()) {
    case Kind::kSigned32:
      return FormatText((head + L"I32" + tail).c_str(), static_cast<int32_t>(argument.GetInteger()));
    case Kind::kUnsigned32:
      return FormatText((head + L"I32" + tail).c_str(), static_cast<uint32_t>(argument.GetInteger()));
    case Kind::kSigned64:
      return FormatText((head + L"I64" + tail).c_str(), argument.GetInteger());
    case Kind::kFloating:
      return FormatText((head + tail).c_str(), argument.GetFloating());
    case Kind::kText:
      // Passed as a terminated string, so text after an embedded zero character is not printed.
      return FormatText((head + L"s").c_str(), argument.GetText().c_str());
  }
  return std::wstring();
}

}  // namespace

std::wstring FormatTextTemplate(const std::wstring &pattern,
                                std::initializer_list<TextTemplateArgument> arguments) {
  const std::wstring_view text(pattern);
  // Pointers suffice because the list's elements outlive this call; they allow access by index.
  const std::vector<const TextTemplateArgument *> pending = [&] {
    std::vector<const TextTemplateArgument *> list;
    for (const TextTemplateArgument &argument : arguments) list.push_back(&argument);
    return list;
  }();
  size_t next = 0;
  std::wstring out;
  size_t position = 0;
  while (position < text.size()) {
    const size_t percent = text.find(L'%', position);
    if (percent == std::wstring_view::npos) {
      out.append(text.substr(position));
      break;
    }
    out.append(text.substr(position, percent - position));
    if (percent + 1 < text.size() && text[percent + 1] == L'%') {
      out.push_back(L'%');
      position = percent + 2;
      continue;
    }
    Conversion conversion;
    // The bound on next is tested before pending[next] is touched.
    if (ParseConversion(text, percent + 1, conversion) && next < pending.size() &&
        Matches(conversion.character, pending[next]->GetKind())) {
      out.append(FormatArgument(conversion, *pending[next]));
      // Advances only on a match: "%s %d" with the single integer 5 gives "%s 5".
      ++next;
      position = conversion.end;
      continue;
    }
    // Left as written: the "%" itself, and the scan goes on after it.
    out.push_back(L'%');
    // Skips the "%" alone, so a conversion inside the rejected part still counts: "%5%d" with 3
    // gives "%53".
    position = percent + 1;
  }
  return out;
}

std::wstring FormatTextTemplate(const wchar_t *pattern,
                                std::initializer_list<TextTemplateArgument> arguments) {
  // A null pattern counts as empty and gives an empty result.
  return FormatTextTemplate(std::wstring(pattern != nullptr ? pattern : L""), arguments);
}

StringT<wchar_t, char> FormatTextTemplate(const StringT<wchar_t, char> &pattern,
                                          std::initializer_list<TextTemplateArgument> arguments) {
  const std::wstring text(pattern.GetData(), static_cast<size_t>(pattern.GetLength()));
  // Only a pointer is handed over, so the result ends at its first zero character.
  return StringT<wchar_t, char>(FormatTextTemplate(text, arguments).c_str());
}

}  // namespace ZR
