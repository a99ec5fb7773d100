// Every default of the 630 parameters against the table written from the parameter tables (whose
// own order is checked where it is compiled).
#include <gtest/gtest.h>

#include "tests/trx88_device/DefaultsTable.h"
#include "tests/trx88_device/ModelTestSupport.h"

namespace trx88_test {
namespace {

using ModuleDefaultsTest = RootFixture;

TEST_F(ModuleDefaultsTest, EveryOwnerAnswersTheDefaultOfTheTable) {
  for (const ExpectedDefault &expected : kExpectedDefaults) {
    const ParameterizedModuleRCPtr owner = root->GetModuleForParamID(expected.id);
    ASSERT_FALSE(owner.IsNull()) << expected.id;
    EXPECT_TRUE(MatchesDefault(owner->GetParamValueDefault(expected.id), expected));
  }
}

TEST_F(ModuleDefaultsTest, RootCachesEveryDefaultAtSetupWithoutReportingThem) {
  EXPECT_TRUE(recorder.notices.empty());
  for (const ExpectedDefault &expected : kExpectedDefaults) {
    Variant value;
    ASSERT_EQ(root->GetParamValueByID(ParamDescriptor(expected.id), value), 0);
    EXPECT_TRUE(MatchesDefault(value, expected));
  }
}

TEST_F(ModuleDefaultsTest, OnlineReadsThroughTheModulesGiveTheSameDefaults) {
  GoOnline();
  for (const ExpectedDefault &expected : kExpectedDefaults) {
    Variant value;
    ASSERT_EQ(root->GetParamValueByID(ParamDescriptor(expected.id), value), 0);
    EXPECT_TRUE(MatchesDefault(value, expected));
  }
}

}  // namespace
}  // namespace trx88_test
