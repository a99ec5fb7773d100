// The content lint over the program's own descriptor.
#include <gtest/gtest.h>

#include "ZRFramework/Platform/EmbeddedResources.h"

namespace {

TEST(ContentLintResources, TheApplicationDescriptorIsEmbedded) {
  const auto descriptor = ZR::Platform::FindEmbeddedResource("ZRJSON", "Application.dsc");
  ASSERT_TRUE(descriptor.has_value());
  EXPECT_FALSE(descriptor->empty());
}

}  // namespace
