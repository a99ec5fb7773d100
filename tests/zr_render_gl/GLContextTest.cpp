// The GL context layer without a window: the whole-word extension match, the windowless (EGL)
// context's steps, and GL objects deleted through the context that made them.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>

#include "ZRFramework/Platform/GLContext.h"

namespace ZR {
namespace {

TEST(ExtensionList, NamesCountOnlyAsWholeWords) {
  const char *const list = "GLX_ARB_pixel_format_float GLX_OML_swap_method GLX_SGI_x";
  const struct {
    const char *name;
    bool listed;
  } cases[] = {
      {"GLX_OML_swap_method", true},         // in the middle
      {"GLX_SGI_x", true},                   // at the end
      {"GLX_ARB_pixel_format", false},       // only the start of a longer name
      {"GLX_ARB_pixel_format_float", true},  // at the start
      {"OML_swap_method", false},            // only the end of a name
      {"", false},
      {"GLX_OML_swap_method GLX_SGI_x", false},  // a name never holds a space
  };
  for (const auto &c : cases) EXPECT_EQ(HasExtensionWord(list, c.name), c.listed) << c.name;
  // A partial match earlier does not hide a whole one later.
  EXPECT_TRUE(HasExtensionWord("EXT_ab EXT_a", "EXT_a"));
  EXPECT_FALSE(HasExtensionWord(nullptr, "EXT_a"));
  EXPECT_FALSE(HasExtensionWord("", "EXT_a"));
}

std::unique_ptr<LGLContext> MakeWindowlessContext() {
  std::unique_ptr<LGLContext> context = LGLContext::CreatePlatformContext(nullptr);
  EXPECT_TRUE(context->ChoosePixelFormat(true));
  EXPECT_TRUE(context->CreateContext());
  return context;
}

TEST(WindowlessGLContext, IsMadeCurrentWithoutAWindowAndRefusesOne) {
  std::unique_ptr<LGLContext> context = MakeWindowlessContext();
  EXPECT_TRUE(context->IsWindowless());
  EXPECT_FALSE(context->IsCurrent());

  GLWindowTarget target{reinterpret_cast<void *>(1), 2};
  EXPECT_FALSE(context->SetPixelFormat(reinterpret_cast<void *>(3), target));
  EXPECT_FALSE(target.IsValid());
  EXPECT_FALSE(context->MakeCurrent(&target));
  EXPECT_NE(context->GetLastErrorCode(), 0);
  EXPECT_FALSE(context->GetLastErrorText().empty());

  ASSERT_TRUE(context->MakeCurrent(nullptr));
  EXPECT_TRUE(context->IsCurrent());
  EXPECT_NE(glGetString(GL_VERSION), nullptr);
  context->ReleaseCurrent();
  EXPECT_FALSE(context->IsCurrent());
}

GLuint MakeTexture() {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glBindTexture(GL_TEXTURE_2D, 0);
  return name;
}

TEST(GLObjectOwner, DeletesAtOnceWhenItsContextIsCurrentElseWhenItIsNext) {
  std::unique_ptr<LGLContext> first = MakeWindowlessContext();
  std::unique_ptr<LGLContext> second = MakeWindowlessContext();

  ASSERT_TRUE(first->MakeCurrent(nullptr));
  const std::shared_ptr<CGLObjectOwner> owner = CGLObjectOwner::GetCurrent();
  ASSERT_EQ(owner, first->GetObjectOwner());
  const GLuint kept = MakeTexture();
  const GLuint deleted = MakeTexture();
  owner->DeleteTexture(deleted);
  EXPECT_FALSE(glIsTexture(deleted));

  // The second context has a texture of the same name, which must survive the first's
  // deletion while the second is current.
  ASSERT_TRUE(second->MakeCurrent(nullptr));
  const GLuint other = MakeTexture();
  ASSERT_EQ(other, kept);
  owner->DeleteTexture(kept);
  EXPECT_EQ(owner->GetPendingCount(), 1u);
  EXPECT_TRUE(glIsTexture(other));

  ASSERT_TRUE(first->MakeCurrent(nullptr));
  EXPECT_EQ(owner->GetPendingCount(), 0u);
  EXPECT_FALSE(glIsTexture(kept));
  ASSERT_TRUE(second->MakeCurrent(nullptr));
  EXPECT_TRUE(glIsTexture(other));

  // Once its context is gone, an owner deletes nothing and keeps nothing.
  first.reset();
  owner->DeleteTexture(other);
  EXPECT_EQ(owner->GetPendingCount(), 0u);
  EXPECT_TRUE(glIsTexture(other));
  second->ReleaseCurrent();
  EXPECT_EQ(CGLObjectOwner::GetCurrent(), nullptr);
}

}  // namespace
}  // namespace ZR
