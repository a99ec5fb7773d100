#pragma once
// A measurement renderer for text-layout tests: every character advances the same number of
// pixels, whatever the font, and every font has the same height. It counts its measurements, so
// that a test can tell when a layout was computed again, and the characters they measured, so
// that it can tell how the work grows with the text.
//
// Fonts keep the metrics of their first measurement for the life of the process: a test binary
// that also measures with a real renderer uses other faces or sizes there.
#include <cstdint>

#include "ZRFramework/Renderer/Font.h"
#include "ZRFramework/Renderer/Renderer.h"

namespace ZR::Testing {

class CFixedAdvanceMeasurementRenderer : public LMeasurementRenderer {
 public:
  explicit CFixedAdvanceMeasurementRenderer(int32_t advance = 10, int32_t height = 20,
                                            int32_t ascent = -16)
      : mAdvance(advance), mHeight(height), mAscent(ascent) {}

  ZRRESULT GetFontMetrics(const ConstRCPtr<LFont> &, int32_t &height, int32_t &ascent,
                          int32_t &descent) override {
    height = mHeight;
    ascent = mAscent;
    descent = mHeight + mAscent;
    return S_OK;
  }

  RectT<float> MeasureText(const StringT<wchar_t, char> &text, const ConstRCPtr<LFont> &) override {
    ++mMeasureCount;
    mMeasuredCharacters += text.GetLength();
    return {0.0f, static_cast<float>(mAscent), static_cast<float>(text.GetLength() * mAdvance),
            static_cast<float>(mHeight)};
  }

  int32_t GetMeasureCount() const { return mMeasureCount; }
  int64_t GetMeasuredCharacters() const { return mMeasuredCharacters; }

 private:
  int32_t mAdvance;
  int32_t mHeight;
  int32_t mAscent;
  int32_t mMeasureCount = 0;
  int64_t mMeasuredCharacters = 0;
};

}  // namespace ZR::Testing
