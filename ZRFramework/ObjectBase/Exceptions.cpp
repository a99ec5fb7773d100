#include "ZRFramework/ObjectBase/Exceptions.h"

#include <cxxabi.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

namespace ZR {

const char *ExceptionBase::GetText() const {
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
  out << std::hex << static_cast<uint32_t>(code);
  return "ZRRESULT = " + out.str();
}

const char *RelativeSourcePath(const char *file) {
  // Our sources live below one of these top folders; a checkout's own path may contain any of
  // the names too, so the match that starts last wins.
  static const char *const kTopFolders[] = {"ZRFramework/", "DeviceControl/", "Panel/",
                                            "tests/",       "fuzz/",          "bench/"};
  const char *best = nullptr;
  for (const char *top : kTopFolders) {
    const size_t length = std::strlen(top);
    for (const char *p = file; (p = std::strstr(p, top)) != nullptr; ++p) {
      const bool atSegmentStart = p == file || p[-1] == '/';
      if (atSegmentStart && (best == nullptr || p > best)) best = p;
      if (p[length] == '\0') break;
    }
  }
  return best != nullptr ? best : file;
}

namespace {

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
  if (detail != nullptr) text.append(" : ").append(detail);
  text.append(" : ").append(function);
  text.append(" : ").append(RelativeSourcePath(file));
  text.append(" : Line ").append(std::to_string(line));
  return text;
}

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
  std::unique_ptr<char, void (*)(void *)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace ZR
