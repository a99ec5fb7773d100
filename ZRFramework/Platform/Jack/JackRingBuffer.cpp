/*
 * Moves records through JACK's ring buffer by way of its vectors, which describe the free or the
 * readable bytes as up to two parts because the region may wrap. Write checks the space, copies
 * and then advances once, so a record appears whole; Peek copies from the front and Read also
 * advances. Around these steps each side announces its own progress to the thread sanitizer and
 * acknowledges the other side's.
 */
#include "ZRFramework/Platform/Jack/JackRingBuffer.h"

#include <algorithm>
#include <cstring>

#include "ZRFramework/Platform/Jack/ThreadSanitizerAnnotations.h"

namespace ZR {

namespace {

// JACK's ring buffer orders its two sides with its own barriers; tell the thread sanitizer that
// data written before an advance is read after it, and space freed before is written after.
inline void AnnounceData(const void *ring) { TsanHandOver(ring); }
inline void SeeData(const void *ring) { TsanSeeHandOver(ring); }
// One byte past the ring's address is a second key for the sanitizer, so that the hand-over of
// space is not mixed up with that of data.
inline void AnnounceSpace(const void *ring) { TsanHandOver(static_cast<const char *>(ring) + 1); }
inline void SeeSpace(const void *ring) { TsanSeeHandOver(static_cast<const char *>(ring) + 1); }

// Copies size bytes from source into the two parts of a write vector, from offset on.
void CopyIn(jack_ringbuffer_data_t *parts, size_t offset, const void *source, size_t size) {
  const auto *from = static_cast<const char *>(source);
  for (int i = 0; i < 2 && size > 0; ++i) {
    // With parts of 10 and 20 bytes, a 6-byte body at offset 8 puts 2 bytes at the end of part 0
    // and 4 at the start of part 1; at offset 12 it skips part 0 and starts at byte 2 of part 1.
    if (offset >= parts[i].len) {
      offset -= parts[i].len;
      continue;
    }
    const size_t n = std::min(size, parts[i].len - offset);
    std::memcpy(parts[i].buf + offset, from, n);
    from += n;
    size -= n;
    offset = 0;
  }
}

void CopyOut(const jack_ringbuffer_data_t *parts, void *destination, size_t size) {
  auto *to = static_cast<char *>(destination);
  for (int i = 0; i < 2 && size > 0; ++i) {
    const size_t n = std::min(size, parts[i].len);
    std::memcpy(to, parts[i].buf, n);
    to += n;
    size -= n;
  }
}

}  // namespace

LJackRingBuffer::LJackRingBuffer(size_t size) : mRing(jack_ringbuffer_create(size)) {}

LJackRingBuffer::~LJackRingBuffer() {
  if (mRing != nullptr) {
    jack_ringbuffer_free(mRing);
  }
}

bool LJackRingBuffer::Write(const void *header, size_t headerSize, const uint8_t *body,
                            size_t bodySize) {
  const size_t total = headerSize + bodySize;
  if (mRing == nullptr || jack_ringbuffer_write_space(mRing) < total) {
    return false;
  }
  SeeSpace(mRing);
  jack_ringbuffer_data_t parts[2];
  jack_ringbuffer_get_write_vector(mRing, parts);
  CopyIn(parts, 0, header, headerSize);
  if (bodySize > 0) {
    CopyIn(parts, headerSize, body, bodySize);
  }
  // Comes before the advance, since the reader may take the bytes as soon as the write position
  // moves.
  AnnounceData(mRing);
  jack_ringbuffer_write_advance(mRing, total);
  return true;
}

size_t LJackRingBuffer::WriteSpace() const {
  return mRing != nullptr ? jack_ringbuffer_write_space(mRing) : 0;
}

size_t LJackRingBuffer::ReadSpace() const {
  return mRing != nullptr ? jack_ringbuffer_read_space(mRing) : 0;
}

bool LJackRingBuffer::Peek(void *destination, size_t size) const {
  if (ReadSpace() < size) {
    return false;
  }
  SeeData(mRing);
  jack_ringbuffer_data_t parts[2];
  jack_ringbuffer_get_read_vector(mRing, parts);
  CopyOut(parts, destination, size);
  return true;
}

void LJackRingBuffer::Read(void *destination, size_t size) {
  if (mRing == nullptr) {
    return;
  }
  // Keeps the advance within the written data: 12 bytes asked with 8 readable takes 8.
  size = std::min(size, jack_ringbuffer_read_space(mRing));
  SeeData(mRing);
  if (destination != nullptr) {
    jack_ringbuffer_data_t parts[2];
    jack_ringbuffer_get_read_vector(mRing, parts);
    CopyOut(parts, destination, size);
  }
  // Only after the copy, because the writer may overwrite these bytes once the read position
  // moves.
  AnnounceSpace(mRing);
  jack_ringbuffer_read_advance(mRing, size);
}

}  // namespace ZR
