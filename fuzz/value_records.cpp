// Value records from untrusted bytes (project files come from other people): the reader, the
// array walk, ordering and the text dump must never crash or read outside the bytes, and whatever
// the reader makes of the bytes must survive writing and reading again unchanged.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ZRFramework/ObjectBase/Variant.h"
#include "ZRFramework/ObjectBase/VariantEx.h"
#include "ZRFramework/ObjectBase/VariantSerialization.h"

namespace {

using ZR::Variant;
using ZR::VariantEx;
using Bytes = std::vector<uint8_t>;

void Check(bool ok, const char *what) {
  if (!ok) {
    std::fprintf(stderr, "value_records: %s\n", what);
    std::abort();
  }
}

Bytes DataOf(const Variant &value) {
  uint32_t size = 0;
  const auto *data = static_cast<const uint8_t *>(value.GetConstData(size));
  return data == nullptr ? Bytes() : Bytes(data, data + size);
}

// Type and bytes; IsEqual would call two NaNs different.
bool SameValue(const Variant &a, const Variant &b) {
  return a.GetType() == b.GetType() && a.GetSize() == b.GetSize() && DataOf(a) == DataOf(b);
}

Bytes RecordOf(const Variant &value) {
  Variant array;
  array.SetArray(&value, 1);
  return DataOf(array);
}

// Writes the value and reads it back: it must read back the same, and write the same again.
void CheckRoundTrip(const Variant &value) {
  const Bytes record = RecordOf(value);
  Variant again;
  Check(again.FromBytes(record.data(), record.size()) == S_OK, "a written record is rejected");
  Check(SameValue(value, again), "a written record reads back different");
  Check(RecordOf(again) == record, "a value read back writes different bytes");
  VariantEx ex;
  Check(ex.FromBytes(record.data(), record.size()) == S_OK, "a VariantEx rejects the record");
  Check(SameValue(value, ex), "a VariantEx reads the record back different");
}

volatile uint64_t gSink;

void ReadEverything(const Variant &value) {
  uint64_t sum = value.GetBool() + static_cast<uint64_t>(value.GetInt8()) + value.GetUInt8() +
                 static_cast<uint64_t>(value.GetInt16()) + value.GetUInt16() +
                 static_cast<uint64_t>(value.GetInt32()) + value.GetUInt32() +
                 static_cast<uint64_t>(value.GetInt64()) + value.GetUInt64();
  const double d = value.GetDouble();
  const float f = value.GetFloat();
  sum += (d == d) + (f == f) + value.IsNegative();
  gSink = sum;
}

void Exercise(const Variant &value) {
  ReadEverything(value);
  const VariantEx ex(value);
  ReadEverything(ex);
  gSink = static_cast<uint64_t>(ex.ToString(0).GetLength());
  Check(!value.IsLess(value), "a value comes before itself");
  CheckRoundTrip(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // The bytes as one record.
  Variant value;
  const ZRRESULT result = value.FromBytes(data, size);
  Check(result == S_OK || result == E_FAIL, "the reader answers something else");
  Exercise(value);

  // The bytes as the data of an array: every element, read one by one.
  if (size <= 0xFFFFFFFFu - ZR::kValueRecordHeaderSize) {
    Bytes record(ZR::kValueRecordHeaderSize);
    ZR::WriteValueRecordWord(record.data(), static_cast<uint32_t>(size + record.size()));
    ZR::WriteValueRecordWord(record.data() + 4, ZR::kValueRecordFormat);
    ZR::WriteValueRecordWord(record.data() + 8, static_cast<uint32_t>(ZR::VariantType::Array));
    record.insert(record.end(), data, data + size);
    Variant array;
    const ZRRESULT arrayResult = array.FromBytes(record.data(), record.size());
    Check(arrayResult == S_OK && array.GetType() == ZR::VariantType::Array,
          "array data is not read as an array");
    Check(DataOf(array) == Bytes(data, data + size), "array data is not kept as it is");

    const uint32_t count = array.GetArrayCount();
    Check(count <= size / ZR::kValueRecordHeaderSize + 1, "more elements than the data can hold");
    Variant element, previous;
    for (uint32_t i = 0; i < count; ++i) {
      const int32_t found = array.GetArrayElement(i, element);
      Check(found == 0 || found == -1, "element access answers something else");
      Exercise(element);
      gSink = element.IsLess(previous) + previous.IsLess(element);
      previous = element;
    }
    Check(array.GetArrayElement(count, element) == -1, "an element past the count is found");
    Check(element.GetType() == ZR::VariantType::Empty, "a missing element is not empty");
    Exercise(array);
    gSink = array.IsLess(value) + value.IsLess(array);
  }
  return 0;
}
