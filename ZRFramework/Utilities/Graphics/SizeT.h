#pragma once
// A width and a height, without a position.
namespace ZR {

template <class T>
struct SizeT {
  T width{};
  T height{};

  bool operator==(const SizeT &) const = default;
};

}  // namespace ZR
