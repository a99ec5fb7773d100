// Fuzz target of importing a string-table spreadsheet (UTF-16 little-endian text) into an
// application descriptor with two skins. Whatever the sheet holds, the import either refuses
// it and changes nothing, or replaces only entries that were there: no table gains or loses an
// id, and no more rows are replaced or skipped than the sheet has lines.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "ZRFramework/ControlBase/ApplicationDescriptor.h"
#include "ZRFramework/ControlBase/StringTable.h"
#include "ZRFramework/Controls/StringTableSpreadsheet.h"

namespace {

using String = ZR::StringT<wchar_t, char>;

void Check(bool condition) {
  if (!condition) std::abort();
}

ZR::RCPtr<ZR::LAppSkin> MakeSkin(const wchar_t *name) {
  ZR::LStringTable::EntryMap entries;
  ZR::NamedMap title;
  title.translations[9] = L"Title";
  title.translations[7] = L"Titel";
  entries[L"APP_TITLE"] = title;
  ZR::NamedMap hint;
  hint.helpText = L"a \\ b";
  hint.translations[9] = L"line\none";
  entries[L"HINT"] = hint;
  ZR::RCPtr<ZR::LStringTable> table;
  ZR::LStringTable::Create(table, entries);
  ZR::AppSkinName skinName;
  skinName.name = name;
  return ZR::LAppSkin::Create(skinName, nullptr, table, ZR::LAppSkin::Descriptors());
}

std::vector<String> Ids(const ZR::LApplicationDescriptor &descriptor) {
  std::vector<String> ids;
  for (int32_t s = 0; s < descriptor.GetAppSkins().GetCount(); ++s) {
    const auto &skin = *descriptor.GetAppSkins().GetConstPtrAt(static_cast<uint32_t>(s));
    for (const auto &[id, entry] : skin->GetStringTable()->GetEntries()) ids.push_back(id);
  }
  return ids;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  ZR::LApplicationDescriptor::AppSkins skins;
  skins.AddItem(MakeSkin(L"Default"));
  skins.AddItem(MakeSkin(L"Dark"));
  const ZR::RCPtr<ZR::LApplicationDescriptor> descriptor =
      ZR::LApplicationDescriptor::Create(L"TRX88 Project Editor", skins);
  const std::vector<String> before = Ids(*descriptor);
  const std::string sheetBefore = ZR::MakeStringTableSpreadsheet(*descriptor);

  ZR::SStringTableImportCounts counts;
  counts.replaced = -1;
  const ZRRESULT result =
      ZR::ImportStringTableSpreadsheet(*descriptor, std::span<const uint8_t>(data, size), counts);
  Check(Ids(*descriptor) == before);
  size_t lines = 0;
  for (size_t i = 0; i + 1 < size; i += 2) lines += data[i] == '\n' && data[i + 1] == 0;
  // Every row after the header is replaced or skipped once; a row ends at a line feed or at the
  // end of the text, and a quoted cell can hold line feeds, so there are no more rows than
  // line feeds.
  Check(counts.replaced >= 0 && counts.otherApplication >= 0 && counts.notARow >= 0 && counts.noEntry >= 0);
  Check(static_cast<size_t>(counts.replaced) + static_cast<size_t>(counts.Skipped()) <= lines);
  if (result < 0) {
    Check(counts.replaced == 0 && counts.Skipped() == 0 &&
          ZR::MakeStringTableSpreadsheet(*descriptor) == sheetBefore);
  }
  return 0;
}
