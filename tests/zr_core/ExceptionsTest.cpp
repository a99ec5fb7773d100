/*
 * Raises errors in the ways the framework offers and compares their text exactly, so that a change
 * of wording, separator or blank fails here. The Throw functions must give exceptions that can be
 * caught both as ExceptionBase and as std::exception, and the ZR_RAISE macros must join kind,
 * detail, function, path and line into one message. The last tests take the parts of such messages
 * alone: the shortened source path and the spelling of type names.
 */
#include "ZRFramework/ObjectBase/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace ZR {
namespace {

// E_FAIL is negative as a signed 32-bit code, so it is written from its unsigned value. Small
// codes get no leading zeros: 31 is 1f.
TEST(ResultToString, WritesLowerCaseHexOfTheUnsignedCode) {
  EXPECT_EQ(ResultToString(E_FAIL), "ZRRESULT = 80004005");
  EXPECT_EQ(ResultToString(E_INVALIDARG), "ZRRESULT = 80070057");
  EXPECT_EQ(ResultToString(31), "ZRRESULT = 1f");
  EXPECT_EQ(ResultToString(1), "ZRRESULT = 1");
  EXPECT_EQ(ResultToString(0), "ZRRESULT = 0");
}

struct RaiseCase {
  const char *name;
  std::function<void()> raise;
  const char *text;
  // GoogleTest finds this by the type of its argument and prints the name instead of the bytes of
  // the struct.
  friend void PrintTo(const RaiseCase &c, std::ostream *os) { *os << c.name; }
};

class RaiseFunctions : public ::testing::TestWithParam<RaiseCase> {};

TEST_P(RaiseFunctions, KeepTheTextAndAreStandardExceptions) {
  const RaiseCase &c = GetParam();
  // Each raise is caught once, so it runs twice: first to read GetText through the framework's
  // base, then to read what through the standard one.
  try {
    c.raise();
    FAIL() << "nothing raised";
  } catch (const ExceptionBase &e) {
    EXPECT_STREQ(e.GetText(), c.text);
  }
  try {
    c.raise();
  } catch (const std::exception &e) {
    EXPECT_STREQ(e.what(), c.text);
  }
}

// The text given to ThrowBadAlloc does not reach the exception, which reads "bad allocation". Case
// names become parts of test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    All, RaiseFunctions,
    ::testing::Values(
        RaiseCase{"runtime", [] { ThrowRuntimeError("a"); }, "a"},
        RaiseCase{"runtimeString", [] { ThrowRuntimeErrorString(std::string("b")); }, "b"},
        RaiseCase{"logicText", [] { ThrowLogicErrorText("c"); }, "c"},
        RaiseCase{"logic", [] { ThrowLogicError(std::string("d")); }, "d"},
        RaiseCase{"outOfRange", [] { ThrowOutOfRange("e"); }, "e"},
        RaiseCase{"domain", [] { ThrowDomainError("f"); }, "f"},
        RaiseCase{"invalidArgument", [] { ThrowInvalidArgument("g"); }, "g"},
        RaiseCase{"failedResult", [] { ThrowFailedResult("h"); }, "h"},
        RaiseCase{"badAlloc", [] { ThrowBadAlloc("ignored"); }, "bad allocation"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RaiseFunctions, RuntimeErrorHandlerDoesNotCatchOtherKinds) {
  const std::function<void()> others[] = {
      [] { ThrowLogicErrorText("x"); },
      [] { ThrowOutOfRange("x"); },
      [] { ThrowFailedResult("x"); },
  };
  for (const auto &raise : others) {
    bool caughtAsRuntime = false;
    // Handlers are tried in order, so the one for runtime_error has to stand before the one for
    // its base, std::exception, which would otherwise take everything.
    try {
      raise();
    } catch (const std::runtime_error &) {
      caughtAsRuntime = true;
    } catch (const std::exception &) {
    }
    EXPECT_FALSE(caughtAsRuntime);
  }
}

TEST(RaiseFunctions, CopyOutlivesTheCaughtObject) {
  // Keeps the raised object alive after the first handler has ended, so that the second block can
  // raise it again with its text.
  std::exception_ptr saved;
  try {
    ThrowLogicError(std::string("kept text"));
  } catch (...) {
    saved = std::current_exception();
  }
  try {
    std::rethrow_exception(saved);
  } catch (const std::logic_error &e) {
    const std::logic_error copy = e;
    saved = nullptr;
    EXPECT_STREQ(copy.what(), "kept text");
  }
}

TEST(RaiseError, JoinsKindDetailFunctionRelativePathAndLine) {
  try {
    ZR_RAISE_AT_LINE(Runtime, "Null Pointer : Child Control Not Found", "ZR::LPanel::Initialize",
                     31);
  } catch (const std::runtime_error &e) {
    EXPECT_STREQ(e.what(),
                 "Runtime Error : Null Pointer : Child Control Not Found : ZR::LPanel::Initialize : "
                 "tests/zr_core/ExceptionsTest.cpp : Line 31");
  }
  try {
    // A null detail drops its separator as well, so no empty part is left between kind and
    // function.
    ZR_RAISE_AT_LINE(Logic, nullptr, "ZR::F", 7);
  } catch (const std::logic_error &e) {
    EXPECT_STREQ(e.what(), "Logic Error : ZR::F : tests/zr_core/ExceptionsTest.cpp : Line 7");
  }
  try {
    // The text of the result code takes the place of the detail.
    ZR_RAISE_FAILED_RESULT_AT_LINE(E_FAIL, "ZR::G", 245);
  } catch (const std::exception &e) {
    EXPECT_STREQ(e.what(),
                 "Failed Result : ZRRESULT = 80004005 : ZR::G : tests/zr_core/ExceptionsTest.cpp : "
                 "Line 245");
  }
  try {
    // The expected line is worked out from __LINE__ inside the handler, two lines further down.
    // Keep that distance when editing, or change the subtraction with it.
    ZR_RAISE(OutOfRange, nullptr, "ZR::H");
  } catch (const std::out_of_range &e) {
    const int line = __LINE__ - 2;
    EXPECT_EQ(std::string(e.what()),
              "Out of Range : ZR::H : tests/zr_core/ExceptionsTest.cpp : Line " + std::to_string(line));
  }
}

TEST(RelativeSourcePath, KeepsThePathFromTheTopFolderOn) {
  // The last known top folder in the path wins: a clone below /tmp/tests still gives
  // Panel/UI/B.cpp. A folder must match as a whole name, so myPanel does not count, and a path
  // without a known folder comes back unchanged.
  struct Case {
    const char *file, *expected;
  } cases[] = {
      {"/home/u/trx/ZRFramework/ObjectBase/A.h", "ZRFramework/ObjectBase/A.h"},
      {"../../ZRFramework/ObjectBase/A.h", "ZRFramework/ObjectBase/A.h"},
      {"ZRFramework/ObjectBase/A.h", "ZRFramework/ObjectBase/A.h"},
      {"/tmp/tests/clone/Panel/UI/B.cpp", "Panel/UI/B.cpp"},
      {"/tmp/Panel/clone/DeviceControl/X.cpp", "DeviceControl/X.cpp"},
      {"/tmp/myPanel/z.cpp", "/tmp/myPanel/z.cpp"},
  };
  for (const Case &c : cases) EXPECT_STREQ(RelativeSourcePath(c.file), c.expected) << c.file;
}

namespace sample {
struct Widget {};
template <class A, class B>
struct Box {};
}  // namespace sample

TEST(TypeNames, AreDemangledAndSpelledAsTemplateArguments) {
  // TypeNameOf gives the bare name, while TemplateArgText puts "class" in front of class types,
  // even those declared as struct, and a blank before the star of a pointer. Built-in types such
  // as wchar_t stay as they are.
  EXPECT_EQ(TypeNameOf<sample::Widget>(), "ZR::(anonymous namespace)::sample::Widget");
  EXPECT_EQ(TemplateArgText<sample::Widget *>(), "class ZR::(anonymous namespace)::sample::Widget *");
  EXPECT_EQ(TemplateArgText<wchar_t>(), "wchar_t");
  // Nested arguments are spelled the same way, without a blank after the comma.
  using WidgetBox = sample::Box<sample::Widget, int>;
  using PointerBox = sample::Box<sample::Widget *, int>;
  EXPECT_EQ(TemplateArgText<WidgetBox>(),
            "class ZR::(anonymous namespace)::sample::Box<class ZR::(anonymous "
            "namespace)::sample::Widget,int>");
  // Text that is already spelled this way passes through unchanged, so applying the function twice
  // does no harm.
  EXPECT_EQ(detail::SpellTemplateArguments(TemplateArgText<PointerBox>()),
            TemplateArgText<PointerBox>());
}

}  // namespace
}  // namespace ZR
