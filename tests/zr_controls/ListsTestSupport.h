#pragma once
// What the list tests share: the list fixture's host and the rows' texts.
#include <string>
#include <vector>

#include "ZRFramework/Controls/ListBox.h"
#include "ZRFramework/Utilities/Storage/StringArrayT.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"
#include "tests/zr_controls/ControlsTestSupport.h"

namespace ZR::Testing {

// Whether the row's item control lies wholly inside the list's visible client area.
inline bool IsRowFullyShown(const LListBox &list, int32_t row) {
  const RCPtr<LListBoxItem> item = list.GetItemControl(list.GetItemControlIndex(row));
  if (item.IsNull() || !item->IsShown(true)) return false;
  const RectT<double> client =
      list.GetLook(-1).IsNull()
          ? RectT<double>{0, 0, list.GetRect().width, list.GetRect().height}
          : list.GetClientInsets(-1);
  const double top = list.GetRootPosition().y + client.y;
  const double y = item->GetRootPosition().y;
  return y >= top && y + item->GetRect().height <= top + client.height;
}

class ListsTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    LoadFixture("listBox");
  }

  // A list of the fixture's host: "list" (200 x 200, rows of 20, a vertical bar 10 wide),
  // "fixedList", "editList".
  RCPtr<LListBox> OpenList(const wchar_t *name = L"list") {
    const RCPtr<LControl> host = OpenRoot(L"host");
    if (host.IsNull()) return nullptr;
    mHost = host;
    return RCPtr<LListBox>(dynamic_cast<LListBox *>(host->GetChild(name).Get()));
  }

  // Rows "row 0", "row 1", ...
  static void Fill(LListBox &list, int32_t count) {
    std::vector<StringT<wchar_t, char>> texts;
    for (int32_t i = 0; i < count; ++i) texts.push_back(StringT<wchar_t, char>::Format(L"row %d", i));
    ASSERT_GE(list.SetItems(StringArrayT<wchar_t, char>(texts)), 0);
  }
  static void SetTexts(LListBox &list, const std::vector<std::wstring> &texts) {
    std::vector<StringT<wchar_t, char>> strings;
    for (const std::wstring &text : texts) strings.emplace_back(text.c_str());
    ASSERT_GE(list.SetItems(StringArrayT<wchar_t, char>(strings)), 0);
  }
  static std::string RowText(const LListBox &list, int32_t row) {
    const ConstRCPtr<LTaggableObject> data = list.GetItemData(row);
    return data.IsNull() ? std::string("<null>") : ToUtf8(data->ToString());
  }
  static std::vector<int32_t> Selected(LListBox &list) {
    std::vector<int32_t> rows;
    const Array<uint32_t> &selected = list.GetSelectedRows();
    for (int32_t i = 0; i < selected.GetCount(); ++i) {
      rows.push_back(static_cast<int32_t>(*selected.GetConstPtrAt(static_cast<uint32_t>(i))));
    }
    return rows;
  }
  // The centre of the item control that shows the row, in window coordinates.
  static PointT<int32_t> RowCentre(const LListBox &list, int32_t row) {
    const RCPtr<LListBoxItem> item = list.GetItemControl(list.GetItemControlIndex(row));
    if (item.IsNull()) {
      ADD_FAILURE() << "row " << row << " is not shown";
      return {-1, -1};
    }
    return CentreOf(*item);
  }

  RCPtr<LControl> mHost;
};

}  // namespace ZR::Testing
