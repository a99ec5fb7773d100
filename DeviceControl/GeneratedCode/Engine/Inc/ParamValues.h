#pragma once
// Parameter records and the list forms that carry them.
//
// A parameter is named by a flat signed id (0 to 629 are the controller's; -256 to -129 special
// parameters; other negative ids pseudo-parameters of the device link). The records are what the
// model handles one at a time; the lists are array Variants whose elements are small arrays in a
// fixed member order, the form that crosses to the device-control library and rides in change
// notices:
//
//   ParamValues       element [value, id as Int32, extra]
//   ParamDescriptors  element [id as Int32, extra]
//   ParamRanges       element [first as Int32, count as Int32]
//
// The readers never trust a list: a missing element answers kParamListMissing (-4), an element
// of the wrong shape kParamListBadShape (-7).
#include <cstdint>

#include "ZRFramework/ObjectBase/Variant.h"
#include "ZRFramework/ObjectBase/VariantSerialization.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

inline constexpr int32_t kParamListMissing = -4;
inline constexpr int32_t kParamListBadShape = -7;

// An id and a value carried with it unchanged. Every descriptor the program builds leaves extra
// empty; the parameter cache reads a non-empty extra as a key into a structured value.
struct ParamDescriptor {
  ParamDescriptor() = default;
  explicit ParamDescriptor(int32_t paramId) : id(paramId) {}
  ParamDescriptor(int32_t paramId, const Variant &paramExtra) : id(paramId), extra(paramExtra) {}

  int32_t id = -1;
  Variant extra;
};

struct ParamValue : ParamDescriptor {
  ParamValue() = default;
  explicit ParamValue(int32_t paramId) : ParamDescriptor(paramId) {}
  ParamValue(const ParamDescriptor &descriptor, const Variant &paramValue)
      : ParamDescriptor(descriptor), value(paramValue) {}

  Variant value;
};

struct ParamRange {
  int32_t first = -1;
  int32_t count = 0;
};

// The text of a descriptor in a change notice: its id in unsigned decimal (-1 reads 4294967295).
StringT<wchar_t, char> ParamDescriptorToString(const ParamDescriptor &descriptor);

class ParamValues : public Variant {
 public:
  // An empty list (an Array of size 0).
  ParamValues();

  // The list becomes the one element [value, descriptor.id, descriptor.extra]; answers 0.
  int32_t SetFromParamValue(const ParamDescriptor &descriptor, const Variant &value);
  // The list becomes one element per record, in order; -4 with the list unchanged when values
  // is null or count is 0.
  int32_t SetParamValues(const ParamValue *values, uint32_t count);

  // Element index: 0 with its members in the outputs; -4 when there is no such element, -7 when
  // it is not an array of exactly three members. value is emptied and id set to -1 first; extra
  // is changed only on success.
  int32_t GetParamValue(uint32_t index, Variant &value, int32_t &id, Variant &extra) const;
};

// Reads the elements of a ParamValues list one after the other, in one walk over its records.
// Reading element i with GetParamValue walks the list from its start, which makes a loop over a
// list cost time in the square of its length; every loop over a whole list reads it with this.
// The list must not change while it is read.
class ParamValuesReader {
 public:
  explicit ParamValuesReader(const Variant &list) : mWalker(list) {}

  // False when no element is left (a value that is not an Array has none). Otherwise reads the
  // next element into the outputs exactly as GetParamValue reads it, sets result to what
  // GetParamValue would answer (0, or kParamListBadShape), and moves past it.
  bool Next(Variant &value, int32_t &id, Variant &extra, int32_t &result);

 private:
  ValueRecordWalker mWalker;
};

class ParamRanges : public Variant {
 public:
  ParamRanges();

  // One element [first, count] per record; -4 with the list unchanged when ranges is null or
  // count is 0.
  int32_t SetRanges(const ParamRange *ranges, uint32_t count);

  // Element index: 0; -4 with out set to (-1, 0); -7 (out unchanged) when the element is not an
  // array of exactly two members.
  int32_t GetRange(uint32_t index, ParamRange &out) const;
};

class ParamDescriptors : public Variant {
 public:
  ParamDescriptors();
  // The descriptors of every id of the range.
  explicit ParamDescriptors(const ParamRange &range);

  // One element [id, empty extra] for every id of every range, range after range; a range with
  // a count of 0 or less adds nothing. Answers 0 (an empty list for no ranges).
  int32_t SetFromRanges(const ParamRanges &ranges);

  // Element index: 0 with the id and extra; extra is emptied and id set to -1 first; -4 when
  // there is no such element, -7 when it is not an array of exactly two members.
  int32_t GetParamDescriptor(uint32_t index, int32_t &id, Variant &extra) const;
};

namespace detail {
// Reads one element of a ParamValues list as GetParamValue does: 0, or -7 when element is not an
// array of exactly three members (value emptied and id -1 first; extra changed only on success).
int32_t DecodeParamValueElement(const Variant &element, Variant &value, int32_t &id,
                                Variant &extra);
// Decodes the members of an array value into outputs[0 .. count-1], walking the records once; a
// member whose record cannot be read, or that is missing, leaves its output empty.
void DecodeArrayMembers(const Variant &array, Variant *const *outputs, uint32_t count);
}  // namespace detail

}  // namespace ZR
