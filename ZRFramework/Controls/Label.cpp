/*
 * Ties a status text to a look: SetLook applies the look first and goes to the string table only
 * when that succeeded, so look and text change together or not at all.
 */
#include "ZRFramework/Controls/Label.h"

#include <cwchar>

namespace ZR {

namespace {

const wchar_t kLookTextPrefix[] = L"LABEL.LOOK.";

}  // namespace

ZRRESULT LLabel::SetLook(int32_t index, int32_t) {
  const ZRRESULT result = SetLookWeight(static_cast<uint32_t>(index), 1.0f, true);
  if (result < 0) return result;
  const RCPtr<LStringTable> &table = GetStringTable();
  // A label without a string table still changes its look, and reports that result.
  if (table.IsNull()) return result;
  LStringTable::StringPairs pairs;
  table->GetStringsWithPrefix(kLookTextPrefix, pairs);
  const int32_t prefixLength = static_cast<int32_t>(std::wcslen(kLookTextPrefix));
  // The loop runs on after a match, so of "LABEL.LOOK.2" and "LABEL.LOOK.2b" the later pair sets
  // the text.
  for (int32_t i = 0; i < pairs.GetCount(); ++i) {
    const Pair<String, String> &pair = *pairs.GetConstPtrAt(static_cast<uint32_t>(i));
    // Leading digits as the C library reads them: "2", " 2" and "2b" are look 2, "b" is look 0.
    const String number = pair.first.MidToEnd(prefixLength);
    const long parsed = std::wcstol(number.GetData(), nullptr, 10);
    if (parsed == index) SetText(pair.second);
  }
  return result;
}

ZRRESULT LLabel::PostInitialize() {
  SetNotFocusable(true);
  return S_OK;
}

LLabel::String LLabel::GetToolTipText() const {
  if (IsTextTruncated()) return GetText();
  return LControl::GetToolTipText();
}

}  // namespace ZR
