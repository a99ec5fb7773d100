#pragma once
// The framework's exceptions. Every text joins with " : " the kind, an optional detail, the
// raising function's name, the source path relative to the checkout and "Line <n>".
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <type_traits>

#include "ZRFramework/ObjectBase/ResultCodes.h"

namespace ZR {

struct ExceptionBase {
  virtual ~ExceptionBase() = default;
  // The text of the exception: what() of its standard-exception part.
  virtual const char *GetText() const;
};

template <class E>
class Exception : public E, public ExceptionBase {
 public:
  explicit Exception(const char *text) : E(text) {}
  explicit Exception(const std::string &text) : E(text) {}
  Exception(const Exception &) = default;
};

// std::bad_alloc carries no text of its own: the raise site's text is dropped.
template <>
class Exception<std::bad_alloc> : public std::bad_alloc, public ExceptionBase {
 public:
  explicit Exception(const char *) {}
  explicit Exception(const std::string &) {}
  Exception(const Exception &) = default;
  const char *what() const noexcept override { return "bad allocation"; }
};

class FailedResultException : public std::exception {
 public:
  explicit FailedResultException(std::string message) : mMessage(std::move(message)) {}
  FailedResultException(const FailedResultException &) = default;
  const char *what() const noexcept override { return mMessage.c_str(); }

 private:
  std::string mMessage;
};

[[noreturn]] void ThrowRuntimeError(const char *text);
[[noreturn]] void ThrowRuntimeErrorString(const std::string &text);
[[noreturn]] void ThrowLogicErrorText(const char *text);
[[noreturn]] void ThrowLogicError(const std::string &text);
[[noreturn]] void ThrowOutOfRange(const char *text);
[[noreturn]] void ThrowDomainError(const char *text);
[[noreturn]] void ThrowInvalidArgument(const char *text);
[[noreturn]] void ThrowBadAlloc(const char *text);
[[noreturn]] void ThrowFailedResult(const std::string &text);

// "ZRRESULT = " followed by the code in lower-case hexadecimal, as an unsigned 32-bit value.
std::string ResultToString(ZRRESULT code);

enum class ErrorKind { Runtime, Logic, OutOfRange, Domain, InvalidArgument, BadAlloc };

// The part of a compiler-recorded source path from the checkout's top folder on, so that texts
// never carry the path of the machine that built the program.
const char *RelativeSourcePath(const char *file);

// Builds the joined text and raises the exception of the kind. detail may be null (no detail).
[[noreturn]] void RaiseError(ErrorKind kind, const char *detail, const char *function,
                             const char *file, int line);
[[noreturn]] void RaiseError(ErrorKind kind, const std::string &detail, const char *function,
                             const char *file, int line);
[[noreturn]] void RaiseError(ErrorKind kind, const char *detail, const std::string &function,
                             const char *file, int line);
// Raises "Failed Result : ZRRESULT = <hex> : <function> : <file> : Line <n>".
[[noreturn]] void RaiseFailedResult(ZRRESULT code, const std::string &function, const char *file,
                                    int line);

// The demangled name of a type, as run-time type information names it ("ZR::LEvent").
std::string DemangledTypeName(const std::type_info &type);
template <class T>
std::string TypeNameOf() {
  return DemangledTypeName(typeid(T));
}
namespace detail {
// A demangled type name as function names in error texts spell it: "class " before every class
// type, also inside template-argument lists, no blank after a comma, " *" for a pointer.
// Applying it twice changes nothing.
std::string SpellTemplateArguments(const std::string &text);
}  // namespace detail

// A template argument as error texts spell it inside a function name: class types carry
// "class " in front ("class ZR::LEvent", "class ZR::LWrapper<class ZR::ParamValues,class
// ZR::LRefCountedObject>"), other types their plain name ("wchar_t").
template <class T>
std::string TemplateArgText() {
  if constexpr (std::is_pointer_v<T>) {
    return TemplateArgText<std::remove_pointer_t<T>>() + " *";
  } else if constexpr (std::is_class_v<T>) {
    return "class " + detail::SpellTemplateArguments(TypeNameOf<T>());
  } else {
    return detail::SpellTemplateArguments(TypeNameOf<T>());
  }
}

}  // namespace ZR

// Raise sites name the function as the error texts spell it; the line is the site's own unless
// a text fixes it.
#define ZR_RAISE(kind, detail, function) \
  ::ZR::RaiseError(::ZR::ErrorKind::kind, detail, function, __FILE__, __LINE__)
#define ZR_RAISE_AT_LINE(kind, detail, function, line) \
  ::ZR::RaiseError(::ZR::ErrorKind::kind, detail, function, __FILE__, line)
#define ZR_RAISE_FAILED_RESULT(code, function) \
  ::ZR::RaiseFailedResult(code, function, __FILE__, __LINE__)
#define ZR_RAISE_FAILED_RESULT_AT_LINE(code, function, line) \
  ::ZR::RaiseFailedResult(code, function, __FILE__, line)
