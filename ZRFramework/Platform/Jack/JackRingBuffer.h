#pragma once
// A single-producer single-consumer byte queue between the JACK process callback and a thread of
// ours, over JACK's lock-free ring buffer. Data goes in as records (a fixed header and a body)
// that become visible to the reader whole or not at all. Neither side allocates or locks.
#include <jack/ringbuffer.h>

#include <cstddef>
#include <cstdint>

namespace ZR {

class LJackRingBuffer {
 public:
  // size is rounded up to a power of two by JACK.
  explicit LJackRingBuffer(size_t size);
  ~LJackRingBuffer();
  LJackRingBuffer(const LJackRingBuffer &) = delete;
  LJackRingBuffer &operator=(const LJackRingBuffer &) = delete;

  bool IsValid() const { return mRing != nullptr; }

  // Writer side: the header and the body as one record; nothing when they do not fit.
  bool Write(const void *header, size_t headerSize, const uint8_t *body, size_t bodySize);
  size_t WriteSpace() const;

  // Reader side.
  size_t ReadSpace() const;
  // Copies size bytes without taking them; false when fewer are readable.
  bool Peek(void *destination, size_t size) const;
  // Takes size bytes (the caller has seen that they are readable); destination may be null to
  // skip them.
  void Read(void *destination, size_t size);

 private:
  jack_ringbuffer_t *mRing;
};

}  // namespace ZR
