/*
 * Composes error texts and throws them as the framework's exception types. A raise site's kind,
 * detail, function, file and line are joined into one string, with the file cut down to its path
 * below a known top folder, and Raise then picks the throwing function that matches the kind.
 * Result codes take a parallel route with a fixed kind word and an exception class of their own. A
 * separate group of functions turns run-time type information into the spelling that function
 * names inside those texts use.
 */
#include "ZRFramework/ObjectBase/Exceptions.h"

#include <cxxabi.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

namespace ZR {

const char *ExceptionBase::GetText() const {
  // The two bases of Exception<E> are unrelated to each other, so it takes a run-time cross-cast
  // to get from this part to the standard one. The reference form throws std::bad_cast for an
  // object that has no std::exception part.
  return dynamic_cast<const std::exception &>(*this).what();
}

void ThrowRuntimeError(const char *text) { throw Exception<std::runtime_error>(text); }
void ThrowRuntimeErrorString(const std::string &text) {
  throw Exception<std::runtime_error>(text);
}
void ThrowLogicErrorText(const char *text) { throw Exception<std::logic_error>(text); }
void ThrowLogicError(const std::string &text) { throw Exception<std::logic_error>(text); }
void ThrowOutOfRange(const char *text) { throw Exception<std::out_of_range>(text); }
void ThrowDomainError(const char *text) { throw Exception<std::domain_error>(text); }
void ThrowInvalidArgument(const char *text) { throw Exception<std::invalid_argument>(text); }
void ThrowBadAlloc(const char *text) { throw Exception<std::bad_alloc>(text); }
void ThrowFailedResult(const std::string &text) {
  throw Exception<FailedResultException>(text);
}

std::string ResultToString(ZRRESULT code) {
  std::ostringstream out;
  // No padding or 0x prefix is written: E_FAIL comes out as 80004005, S_FALSE as 1.
  out << std::hex << static_cast<uint32_t>(code);
  return "ZRRESULT = " + out.str();
}

// Returns a pointer into file, not a copy, so the result lives only as long as file does. In
// "/src/tests/ZRFramework/a.cpp", "tests/" matches at 5 and "ZRFramework/" at 11, so the result is
// "ZRFramework/a.cpp".
const char *RelativeSourcePath(const char *file) {
  // Our sources live below one of these top folders; a checkout's own path may contain any of
  // the names too, so the match that starts last wins.
  static const char *const kTopFolders[] = {"ZRFramework/", "DeviceControl/", "Panel/",
                                            "tests/",       "fuzz/",          "bench/"};
  const char *best = nullptr;
  for (const char *top : kTopFolders) {
    const size_t length = std::strlen(top);
    for (const char *p = file; (p = std::strstr(p, top)) != nullptr; ++p) {
      // A match must begin a path segment: "mytests/" does not count. p[-1] is read only when p is
      // past the first character.
      const bool atSegmentStart = p == file || p[-1] == '/';
      if (atSegmentStart && (best == nullptr || p > best)) best = p;
      if (p[length] == '\0') break;
    }
  }
  return best != nullptr ? best : file;
}

namespace {

// Whether an argument of a template-argument list, as the demangler writes it, names a class:
// anything that starts like a qualified name other than a built-in type.
bool NamesClassType(const std::string &text, size_t at) {
  // "class" is listed so that a name already spelled out is not prefixed again. Types of several
  // words, such as "unsigned int", are caught by their first word, because the scan stops at the
  // blank.
  static const char *const kBuiltIn[] = {
      "bool",     "char",     "signed", "unsigned", "short",         "int",
      "long",     "float",    "double", "void",     "wchar_t",       "char8_t",
      "char16_t", "char32_t", "const",  "volatile", "class",         "struct",
      "enum",     "true",     "false",  "decltype", "std::nullptr_t"};
  if (at >= text.size()) return false;
  const char first = text[at];
  // Digits and signs fail here, so a number argument such as 16 is no class. The '(' lets
  // "(anonymous namespace)::X" through: the scan then stops at once, and the empty word matches no
  // built-in.
  if (!(first == '_' || first == ':' || first == '(' || (first >= 'A' && first <= 'Z') ||
        (first >= 'a' && first <= 'z'))) {
    return false;
  }
  size_t end = at;
  while (end < text.size() &&
         (text[end] == '_' || text[end] == ':' || (text[end] >= '0' && text[end] <= '9') ||
          (text[end] >= 'A' && text[end] <= 'Z') || (text[end] >= 'a' && text[end] <= 'z'))) {
    ++end;
  }
  const std::string word = text.substr(at, end - at);
  for (const char *builtIn : kBuiltIn) {
    if (word == builtIn) return false;
  }
  return true;
}

const char *KindWord(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::Runtime: return "Runtime Error";
    case ErrorKind::Logic: return "Logic Error";
    case ErrorKind::OutOfRange: return "Out of Range";
    case ErrorKind::Domain: return "Domain Error";
    case ErrorKind::InvalidArgument: return "Invalid Argument";
    case ErrorKind::BadAlloc: return "Bad Alloc";
  }
  return "Runtime Error";
}

std::string JoinText(const char *kind, const char *detail, const char *function, const char *file,
                     int line) {
  std::string text = kind;
  // A null detail drops its separator too; an empty one leaves two separators side by side.
  if (detail != nullptr) text.append(" : ").append(detail);
  text.append(" : ").append(function);
  text.append(" : ").append(RelativeSourcePath(file));
  text.append(" : Line ").append(std::to_string(line));
  return text;
}

// Every case calls a [[noreturn]] function, so no break is needed. The standard classes that keep
// a text copy its characters, so text may die during unwinding.
[[noreturn]] void Raise(ErrorKind kind, const std::string &text) {
  switch (kind) {
    case ErrorKind::Runtime: ThrowRuntimeErrorString(text);
    case ErrorKind::Logic: ThrowLogicError(text);
    case ErrorKind::OutOfRange: ThrowOutOfRange(text.c_str());
    case ErrorKind::Domain: ThrowDomainError(text.c_str());
    case ErrorKind::InvalidArgument: ThrowInvalidArgument(text.c_str());
    case ErrorKind::BadAlloc: ThrowBadAlloc(text.c_str());
  }
  ThrowRuntimeErrorString(text);
}

}  // namespace

void RaiseError(ErrorKind kind, const char *detail, const char *function, const char *file,
                int line) {
  Raise(kind, JoinText(KindWord(kind), detail, function, file, line));
}

void RaiseError(ErrorKind kind, const std::string &detail, const char *function, const char *file,
                int line) {
  Raise(kind, JoinText(KindWord(kind), detail.c_str(), function, file, line));
}

void RaiseError(ErrorKind kind, const char *detail, const std::string &function, const char *file,
                int line) {
  Raise(kind, JoinText(KindWord(kind), detail, function.c_str(), file, line));
}

void RaiseFailedResult(ZRRESULT code, const std::string &function, const char *file, int line) {
  ThrowFailedResult(
      JoinText("Failed Result", ResultToString(code).c_str(), function.c_str(), file, line));
}

std::string DemangledTypeName(const std::type_info &type) {
  int status = 0;
  // __cxa_demangle hands out a malloc'ed buffer that the caller must free, hence std::free as the
  // deleter. If demangling fails, the raw type name is returned.
  std::unique_ptr<char, void (*)(void *)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

namespace detail {

// Only what follows '<' or ',' can get "class "; the outermost name is left to the caller.
// "ZR::RCPtr<ZR::LEvent, ZR::LEvent*>" becomes "ZR::RCPtr<class ZR::LEvent,class ZR::LEvent *>".
std::string SpellTemplateArguments(const std::string &text) {
  std::string spelled;
  spelled.reserve(text.size() + 16);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '<' || c == ',') {
      spelled += c;
      while (i + 1 < text.size() && text[i + 1] == ' ') ++i;
      if (NamesClassType(text, i + 1)) spelled += "class ";
    } else if (c == '*' && !spelled.empty() && spelled.back() != ' ' && spelled.back() != '*') {
      spelled += " *";
    } else {
      spelled += c;
    }
  }
  return spelled;
}

}  // namespace detail

}  // namespace ZR
