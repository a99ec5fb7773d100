// Releasing a descriptor tree far deeper than any skin: each level (a control descriptor, its
// skin, the skin's sub-control list) is let go of without the release of the next one nesting
// inside it, so that the tree goes on a thread whose stack holds a few dozen levels at most.
#include <gtest/gtest.h>

#include <pthread.h>

#include <cstddef>

#include "ZRFramework/ControlBase/ControlDescriptor.h"
#include "ZRFramework/ControlBase/SkinDescriptor.h"

namespace ZR {
namespace {

// A chain of control descriptors, each one's skin holding the next.
RCPtr<LControlDescriptor> MakeDescriptorChain(size_t levels) {
  RCPtr<LControlDescriptor> below;
  for (size_t level = 0; level < levels; ++level) {
    RCPtr<LSkinDescriptor> skin = LSkinDescriptor::Create(L"Default", L"Deep", L"", L"", L"");
    if (!below.IsNull()) {
      RCPtrArray<LControlDescriptor, 1, 0> children;
      children.AddItem(below);
      skin->SetSubControls(children);
    }
    RCPtr<LControlDescriptor> descriptor(new LControlDescriptor(L"Deep", L"n", L"", L""));
    descriptor->CopyFrom(skin);
    below = descriptor;
  }
  return below;
}

// Runs the work on a thread of its own with a stack of the given size, and waits for it.
template <class F>
bool RunWithStack(size_t stackSize, F &work) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  pthread_attr_setstacksize(&attributes, stackSize);
  pthread_t thread;
  const int created = pthread_create(
      &thread, &attributes,
      [](void *argument) -> void * {
        (*static_cast<F *>(argument))();
        return nullptr;
      },
      &work);
  pthread_attr_destroy(&attributes);
  return created == 0 && pthread_join(thread, nullptr) == 0;
}

TEST(DeepTreeReleaseTest, ADeepDescriptorTreeIsReleasedWithoutALevelOfStackPerLevel) {
  constexpr size_t kLevels = 5000;
  constexpr size_t kStack = 256 * 1024;
  RCPtr<LControlDescriptor> top = MakeDescriptorChain(kLevels);
  const int32_t skinsBefore = LSkinDescriptor::List::GetInstance().GetCount();
  auto release = [&top] { top = nullptr; };
  ASSERT_TRUE(RunWithStack(kStack, release));
  EXPECT_TRUE(top.IsNull());
  // Every level went.
  EXPECT_EQ(LSkinDescriptor::List::GetInstance().GetCount(), skinsBefore - static_cast<int32_t>(kLevels));
}

}  // namespace
}  // namespace ZR
