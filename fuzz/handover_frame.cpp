// Fuzz target of the hand-over frame reader: whatever a peer sends, fed in pieces whose sizes
// the input's first byte picks, the reader takes no byte past its frame, gives the same verdict
// as for the bytes in one piece, a complete frame is exactly one the sender could have made, and
// a cut one carries exactly as much as a frame may and counts more.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "ZRFramework/Platform/HandOverFrame.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using ZR::Platform::LHandOverFrameReader;
  if (size == 0) return 0;
  const size_t piece = data[0] % 16 + 1;
  ++data;
  --size;

  LHandOverFrameReader whole;
  const size_t takenWhole = whole.Feed(data, size);
  Check(takenWhole <= size);

  LHandOverFrameReader pieces;
  size_t taken = 0;
  for (size_t at = 0; at < size; at += piece) {
    const size_t took = pieces.Feed(data + at, std::min(piece, size - at));
    taken += took;
    if (took < std::min(piece, size - at)) {
      Check(pieces.GetState() != LHandOverFrameReader::State::NeedMore);
      break;
    }
  }
  Check(pieces.GetState() == whole.GetState());
  Check(pieces.GetPayload() == whole.GetPayload());
  Check(taken == takenWhole);

  if (whole.GetState() == LHandOverFrameReader::State::Complete) {
    const std::string &payload = whole.GetPayload();
    Check(!payload.empty() && payload.size() <= ZR::Platform::kHandOverMaxPayload);
    Check(payload.back() == '\0');
    Check(takenWhole == ZR::Platform::kHandOverHeaderSize + payload.size());
    const std::vector<uint8_t> again = ZR::Platform::EncodeHandOverFrame(
        std::string_view(payload.data(), payload.size() - 1));
    Check(again.size() == takenWhole && std::equal(again.begin(), again.end(), data));
  } else if (whole.GetState() == LHandOverFrameReader::State::Cut) {
    const std::string &payload = whole.GetPayload();
    Check(payload.size() == ZR::Platform::kHandOverMaxPayload && payload.back() == '\0');
    Check(whole.GetSentSize() > payload.size());
    Check(takenWhole == ZR::Platform::kHandOverHeaderSize + payload.size());
  } else {
    Check(whole.GetPayload().empty());
  }
  return 0;
}
