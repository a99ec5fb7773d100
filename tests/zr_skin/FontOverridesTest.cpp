// A font descriptor laid over the font a control inherits: what it sets replaces the inherited
// value, a relative size scales it, and what it leaves open stays as inherited.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ZRFramework/ControlBase/FontDescriptor.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR::Testing {
namespace {

// The inherited font of every case: "Base Face", bold, 10, clip, wrap.
RCPtr<LFontDescriptor> InheritedFont() {
  RCPtr<LFontDescriptor> font = LFontDescriptor::Create();
  font->SetFaceName(L"Base Face");
  font->SetStyle(1);
  font->SetSize(10.0f);
  font->SetXOverflow(LFontDescriptor::kOverflowClip);
  font->SetYOverflow(LFontDescriptor::kOverflowWrap);
  return font;
}

struct OverrideCase {
  const char *name;
  std::function<void(LFontDescriptor &)> set;
  const char *face;
  int32_t style;
  float size;
  int32_t xOverflow;
  int32_t yOverflow;
};

TEST(FontOverridesTest, SetValuesReplaceTheInheritedOnesAndARelativeSizeScalesIt) {
  const OverrideCase cases[] = {
      {"relative 1.5 over 10", [](LFontDescriptor &f) { f.SetSize(1.5f); f.SetSizeRelative(true); },
       "Base Face", 1, 15.0f, 0, 2},
      {"absolute 12", [](LFontDescriptor &f) { f.SetSize(12.0f); }, "Base Face", 1, 12.0f, 0, 2},
      {"size 0 keeps 10", [](LFontDescriptor &f) { f.SetSizeRelative(true); }, "Base Face", 1, 10.0f,
       0, 2},
      {"nothing set", [](LFontDescriptor &) {}, "Base Face", 1, 10.0f, 0, 2},
      {"face, style, overflows",
       [](LFontDescriptor &f) {
         f.SetFaceName(L"Own Face");
         f.SetStyle(2);
         f.SetXOverflow(LFontDescriptor::kOverflowExpand);
         f.SetYOverflow(LFontDescriptor::kOverflowClip);
       },
       "Own Face", 2, 10.0f, 1, 0},
  };
  for (const OverrideCase &c : cases) {
    SCOPED_TRACE(c.name);
    RCPtr<LFontDescriptor> own = LFontDescriptor::Create();
    c.set(*own);
    const RCPtr<LFontDescriptor> base = InheritedFont();
    const std::string baseBefore = ToUtf8(base->ToString());
    RCPtr<LFontDescriptor> result;
    own->ApplyOverrides(result, ConstRCPtr<LFontDescriptor>(base.Get()));
    ASSERT_FALSE(result.IsNull());
    EXPECT_NE(result.Get(), base.Get());
    EXPECT_EQ(ToUtf8(result->GetFaceName()), c.face);
    EXPECT_EQ(result->GetStyle(), c.style);
    EXPECT_FLOAT_EQ(result->GetSize(), c.size);
    EXPECT_EQ(result->GetXOverflow(), c.xOverflow);
    EXPECT_EQ(result->GetYOverflow(), c.yOverflow);
    // The inherited font is never changed.
    EXPECT_EQ(ToUtf8(base->ToString()), baseBefore);
  }
}

TEST(FontOverridesTest, WithoutABaseTheOverridesLieOverADefaultFont) {
  RCPtr<LFontDescriptor> own = LFontDescriptor::Create();
  own->SetSize(2.0f);
  own->SetSizeRelative(true);
  own->SetStyle(1);
  RCPtr<LFontDescriptor> result;
  own->ApplyOverrides(result, nullptr);
  ASSERT_FALSE(result.IsNull());
  EXPECT_EQ(result->GetStyle(), 1);
  // Twice an open size is still an open size.
  EXPECT_FLOAT_EQ(result->GetSize(), 0.0f);
  EXPECT_TRUE(result->GetFaceName().IsEmpty());
}

}  // namespace
}  // namespace ZR::Testing
