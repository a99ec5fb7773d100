// The standard class table: each skin class name once, and every one of them known to a
// factory after registration with the function the table gives.
#include <gtest/gtest.h>

#include <cwchar>
#include <set>
#include <string>

#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/Controls/StandardControlClasses.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR::Testing {
namespace {

TEST(StandardControlClassesTest, RegistrationGivesEveryClassItsCreateFunction) {
  ControlFactoryRCPtr factory;
  LControlFactory::Create(factory, L"Tests");
  ASSERT_EQ(RegisterStandardControlClasses(*factory), S_OK);
  std::set<std::wstring> names;
  for (const SControlClass &entry : GetStandardControlClasses()) {
    const std::string name = ToUtf8(entry.skinClassName, std::wcslen(entry.skinClassName));
    EXPECT_TRUE(names.insert(entry.skinClassName).second) << name << " is listed twice";
    ControlCreateFunction function = nullptr;
    EXPECT_GE(factory->GetControlCreateFunction(entry.skinClassName, function), 0) << name;
    EXPECT_EQ(function, entry.create) << name;
  }
}

}  // namespace
}  // namespace ZR::Testing
