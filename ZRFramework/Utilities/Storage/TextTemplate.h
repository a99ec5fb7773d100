#pragma once
// Texts that come from outside the program (a descriptor's labels: "PAD %d", "%d Docked Parts")
// used as formats. Such a text must never reach printf-style formatting with arguments it does
// not agree with: a conversion could read past them or write through them. Here the arguments
// carry their types, and each conversion of the text is checked against the next argument:
//
// - a conversion that matches the next argument's type is replaced by it, formatted as
//   FormatText formats it (flags, width and precision included): d i u o x X take an integer,
//   e E f F g G a A a floating value, s a text; a size prefix (l, h, I64, ...) is accepted and
//   does not matter;
// - "%%" gives "%";
// - anything else stays as written and takes no argument: a conversion of another type ("%s"
//   for a number), one past the arguments, "%n", "%p", "%c", a width or precision given by "*"
//   or longer than kTextTemplateMaxWidth, and a "%" that ends the text.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

// Widths and precisions beyond this are not formatted: a text cannot make the program build an
// arbitrarily long string.
inline constexpr uint32_t kTextTemplateMaxWidth = 1024;

class TextTemplateArgument {
 public:
  enum class Kind { kSigned32, kUnsigned32, kSigned64, kFloating, kText };

  TextTemplateArgument(int32_t value) : mKind(Kind::kSigned32), mInteger(value) {}
  TextTemplateArgument(uint32_t value) : mKind(Kind::kUnsigned32), mInteger(value) {}
  TextTemplateArgument(int64_t value) : mKind(Kind::kSigned64), mInteger(value) {}
  TextTemplateArgument(double value) : mKind(Kind::kFloating), mFloating(value) {}
  TextTemplateArgument(const wchar_t *text) : mKind(Kind::kText), mText(text != nullptr ? text : L"") {}
  TextTemplateArgument(const std::wstring &text) : mKind(Kind::kText), mText(text) {}
  TextTemplateArgument(const StringT<wchar_t, char> &text)
      : mKind(Kind::kText), mText(text.GetData(), static_cast<size_t>(text.GetLength())) {}

  Kind GetKind() const { return mKind; }
  int64_t GetInteger() const { return mInteger; }
  double GetFloating() const { return mFloating; }
  const std::wstring &GetText() const { return mText; }

 private:
  Kind mKind;
  int64_t mInteger = 0;
  double mFloating = 0.0;
  std::wstring mText;
};

std::wstring FormatTextTemplate(const std::wstring &pattern,
                                std::initializer_list<TextTemplateArgument> arguments);
std::wstring FormatTextTemplate(const wchar_t *pattern,
                                std::initializer_list<TextTemplateArgument> arguments);
StringT<wchar_t, char> FormatTextTemplate(const StringT<wchar_t, char> &pattern,
                                          std::initializer_list<TextTemplateArgument> arguments);

}  // namespace ZR
