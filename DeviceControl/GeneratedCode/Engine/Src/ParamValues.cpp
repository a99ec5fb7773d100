/*
 * Builds and reads three kinds of list, each kept as an array of small arrays inside a Variant:
 * values as [value, id, extra], ranges as [first, count] and descriptors as [id, extra]. Members
 * are known only by position, so writers and readers must agree on the order. Readers check an
 * element's member count before decoding it and report a missing element and a badly shaped one
 * with different codes. Ranges can be expanded into descriptors, one for each id they cover.
 */
#include "DeviceControl/GeneratedCode/Engine/Inc/ParamValues.h"

#include <vector>

#include "ZRFramework/ObjectBase/VariantSerialization.h"
#include "ZRFramework/Utilities/Storage/TextFormat.h"

namespace ZR {

namespace detail {

// The array's shape is not checked here, so callers compare the member count first. Outputs are
// filled by position.
void DecodeArrayMembers(const Variant &array, Variant *const *outputs, uint32_t count) {
  ValueRecordWalker walker(array);
  for (uint32_t i = 0; i < count; ++i) {
    // Decode empties the output first, also when no record is left.
    walker.Decode(*outputs[i]);
    walker.Next();
  }
}

int32_t DecodeParamValueElement(const Variant &element, Variant &value, int32_t &id,
                                Variant &extra) {
  value.DetachValue();
  id = -1;
  // On a bad shape value is empty and id is -1, but extra keeps what it held, because it is
  // emptied only after this test.
  if (element.GetType() != VariantType::Array || element.GetArrayCount() != 3) {
    return kParamListBadShape;
  }
  Variant idMember;
  extra.DetachValue();
  Variant *const outputs[] = {&value, &idMember, &extra};
  DecodeArrayMembers(element, outputs, 3);
  id = idMember.GetInt32();
  return 0;
}

}  // namespace detail

namespace {

// Element index of list into element: 0, or -4 when the list has no such element, or -7 when
// the element is not an array of exactly members members.
int32_t ReadElement(const Variant &list, uint32_t index, uint32_t members, Variant &element) {
  if (list.GetArrayElement(index, element) != 0) return kParamListMissing;
  if (element.GetType() != VariantType::Array || element.GetArrayCount() != members) {
    return kParamListBadShape;
  }
  return 0;
}

}  // namespace

StringT<wchar_t, char> ParamDescriptorToString(const ParamDescriptor &descriptor) {
  // The id is made unsigned before it is widened: -1 is passed as 4294967295, where sign extension
  // would give 18446744073709551615. The extra is not part of the text.
  const std::wstring text = ZR::FromUInt64(static_cast<uint32_t>(descriptor.id), -1);
  return StringT<wchar_t, char>(text.c_str());
}

// ---- ParamValues ----

ParamValues::ParamValues() { SetArray(static_cast<const Variant *>(nullptr), 0); }

int32_t ParamValues::SetFromParamValue(const ParamDescriptor &descriptor, const Variant &value) {
  const Variant id(descriptor.id);
  const Variant *const members[] = {&value, &id, &descriptor.extra};
  Variant element;
  element.SetArrayOfPointers(members, 3);
  SetArray(&element, 1);
  return 0;
}

int32_t ParamValues::SetParamValues(const ParamValue *values, uint32_t count) {
  // A refusal keeps the old content, so this cannot be used to empty a list; assigning a new
  // ParamValues does that. Order and duplicates are stored as given.
  if (values == nullptr || count == 0) return kParamListMissing;
  std::vector<Variant> elements(count);
  for (uint32_t i = 0; i < count; ++i) {
    const Variant id(values[i].id);
    const Variant *const members[] = {&values[i].value, &id, &values[i].extra};
    elements[i].SetArrayOfPointers(members, 3);
  }
  SetArray(elements.data(), count);
  return 0;
}

int32_t ParamValues::GetParamValue(uint32_t index, Variant &value, int32_t &id,
                                   Variant &extra) const {
  value.DetachValue();
  id = -1;
  Variant element;
  // Returns before extra is touched, so extra means something only when the result is 0.
  if (GetArrayElement(index, element) != 0) return kParamListMissing;
  return detail::DecodeParamValueElement(element, value, id, extra);
}

// ---- ParamValuesReader ----

bool ParamValuesReader::Next(Variant &value, int32_t &id, Variant &extra, int32_t &result) {
  if (!mWalker.AtRecord()) return false;
  Variant element;
  mWalker.Decode(element);
  // The walker moves on before the element is judged, so a malformed one is reported through
  // result and the next call continues after it. Only false ends the walk.
  mWalker.Next();
  result = detail::DecodeParamValueElement(element, value, id, extra);
  return true;
}

// ---- ParamRanges ----

ParamRanges::ParamRanges() { SetArray(static_cast<const Variant *>(nullptr), 0); }

int32_t ParamRanges::SetRanges(const ParamRange *ranges, uint32_t count) {
  // Only the array as a whole is checked. Ranges with a zero or negative count are stored as they
  // are and dropped later by SetFromRanges.
  if (ranges == nullptr || count == 0) return kParamListMissing;
  std::vector<Variant> elements(count);
  for (uint32_t i = 0; i < count; ++i) {
    const Variant members[] = {Variant(ranges[i].first), Variant(ranges[i].count)};
    elements[i].SetArray(members, 2);
  }
  SetArray(elements.data(), count);
  return 0;
}

int32_t ParamRanges::GetRange(uint32_t index, ParamRange &out) const {
  Variant element;
  const int32_t result = ReadElement(*this, index, 2, element);
  // A missing element resets out, while a badly shaped one leaves it as it was.
  if (result == kParamListMissing) out = ParamRange{};
  if (result != 0) return result;
  Variant first;
  Variant count;
  Variant *const outputs[] = {&first, &count};
  detail::DecodeArrayMembers(element, outputs, 2);
  out.first = first.GetInt32();
  out.count = count.GetInt32();
  return 0;
}

// ---- ParamDescriptors ----

ParamDescriptors::ParamDescriptors() { SetArray(static_cast<const Variant *>(nullptr), 0); }

ParamDescriptors::ParamDescriptors(const ParamRange &range) : ParamDescriptors() {
  ParamRanges ranges;
  // Going through a one-element list gives a single range the same treatment as many, so a count
  // of 0 or less ends in an empty list.
  ranges.SetRanges(&range, 1);
  SetFromRanges(ranges);
}

int32_t ParamDescriptors::SetFromRanges(const ParamRanges &ranges) {
  std::vector<ParamRange> read;
  uint64_t total = 0;
  const uint32_t rangeCount = ranges.GetArrayCount();
  for (uint32_t i = 0; i < rangeCount; ++i) {
    ParamRange range;
    // Unreadable and empty ranges are skipped without an error. Ranges {10, 3}, {20, 0} and {30,
    // 2} give a total of 5 and the ids 10, 11, 12, 30, 31.
    if (ranges.GetRange(i, range) != 0 || range.count <= 0) continue;
    read.push_back(range);
    // The total must equal the number of writes in the second pass, which indexes elements without
    // a bounds check. It is 64 bits wide because three ranges of 2147483647 already exceed 32
    // bits.
    total += static_cast<uint32_t>(range.count);
  }
  std::vector<Variant> elements(static_cast<size_t>(total));
  size_t next = 0;
  const Variant emptyExtra;
  for (const ParamRange &range : read) {
    // A range starting at 2147483647 with count 2 gives 2147483647 and then -2147483648.
    for (int32_t k = 0; k < range.count; ++k) {
      // Ids wrap like the 32-bit words they are, rather than overflow.
      const Variant id(
          static_cast<int32_t>(static_cast<uint32_t>(range.first) + static_cast<uint32_t>(k)));
      // An empty extra makes a descriptor address the whole cell in LParamCache.
      const Variant *const members[] = {&id, &emptyExtra};
      elements[next++].SetArrayOfPointers(members, 2);
    }
  }
  // With no usable range this stores an empty list, so earlier content never survives.
  SetArray(elements.data(), static_cast<uint32_t>(elements.size()));
  return 0;
}

int32_t ParamDescriptors::GetParamDescriptor(uint32_t index, int32_t &id, Variant &extra) const {
  // Both outputs are reset before anything can fail, so each error leaves extra empty and id at
  // -1.
  extra.DetachValue();
  id = -1;
  Variant element;
  const int32_t result = ReadElement(*this, index, 2, element);
  if (result != 0) return result;
  Variant idMember;
  Variant *const outputs[] = {&idMember, &extra};
  detail::DecodeArrayMembers(element, outputs, 2);
  id = idMember.GetInt32();
  return 0;
}

}  // namespace ZR
