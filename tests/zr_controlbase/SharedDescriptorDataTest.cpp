// Controls made from one descriptor share what it holds: the entries of its string table and the
// non-client lists of its looks. What a control holds does not grow with them, and a control that
// changes its own table or look leaves the descriptor and its siblings as they were.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/ControlTestSupport.h"

namespace ZR::Testing {
namespace {

// Bytes the C library's allocator has handed out and not taken back.
size_t HeldBytes() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

constexpr size_t kSiblings = 20;

// A look whose non-client list holds `parts` docked parts, all drawing one solid part, each
// 2 by 2 at its own offset from the top left corner.
RCPtr<LLookDescriptor> LookWithParts(size_t parts) {
  RCPtr<LColorizer> colorizer;
  LColorizer::Create(colorizer, ColorRGBA(0xFF102030), LColorizer::kSolid, ColorRGBA(), 0, 0, 0,
                     0);
  RCPtr<LVisualPartDescriptor> part;
  LVisualPartDescriptor::CreateFromColorizer(part, colorizer, {2, 2}, kResizeStretch, 1.0f,
                                             ImageFileRef());
  part->GetVisualPart();  // made once for the descriptor, before anything is counted
  LNonClientList::DockedParts docked;
  for (size_t i = 0; i < parts; ++i) {
    DockingInfo docking;
    docking.dockedEdges = kDockLeft | kDockTop;
    docking.offsetLeft = static_cast<int32_t>(i % 40);
    docking.offsetTop = static_cast<int32_t>(i / 40);
    docked.AddItem(LDockedPart::Create(part, docking));
  }
  const RCPtr<LLookDescriptor> client = SolidLook(0xFF808080, 3);
  return RCPtr<LLookDescriptor>(new LLookDescriptor(LLookDescriptorBase::Create(
      client->GetClientPart(), LNonClientList::Create(docked), nullptr)));
}

// The descriptor of kSiblings children "c0", "c1", ... made from one sub-control descriptor
// `leaf` holds.
struct Family {
  RCPtr<LControlDescriptor> leaf;
  RCPtr<LControlDescriptor> parent;
};

Family MakeFamily(const DescriptorSpec &leafSpec) {
  Family family;
  family.leaf = MakeDescriptor(leafSpec);
  DescriptorSpec parent{L"parent"};
  parent.layout = FixedLayout(0, 0, 400, 400);
  for (size_t i = 0; i < kSiblings; ++i) {
    const std::wstring name = L"c" + std::to_wstring(i);
    parent.children.push_back(family.leaf->CreateSubControlDescriptor(name.c_str()));
  }
  family.parent = MakeDescriptor(parent);
  return family;
}

// A leaf whose table holds `size` entries besides its label, and whose one look has `size`
// non-client parts. The entries' texts are short: the characters of the siblings' tables weigh
// in what a window may make.
DescriptorSpec LeafSpec(size_t size, bool strings, bool parts) {
  DescriptorSpec spec{L"leaf"};
  spec.layout = FixedLayout(0, 0, 80, 40);
  spec.strings[L"LABEL"] = L"Leaf";
  for (size_t i = 0; strings && i < size; ++i) spec.strings[L"TEXT_" + std::to_wstring(i)] = L"t";
  spec.looks = {parts ? LookWithParts(size) : SolidLook(0xFF808080)};
  return spec;
}

class SharedDescriptorDataTest : public ControlBaseTest {
 protected:
  // The bytes the controls of the family hold while they live.
  static size_t BytesOfControls(const Family &family) {
    const size_t before = HeldBytes();
    RCPtr<LTestControl> root = CreateControl(family.parent);
    EXPECT_EQ(root->GetChildCount(), static_cast<int32_t>(kSiblings));
    const size_t held = HeldBytes() - before;
    root->ReleaseInternalReferences();
    return held;
  }
};

TEST_F(SharedDescriptorDataTest, WhatTheControlsHoldDoesNotGrowWithTheDescriptorsData) {
  struct Case {
    const char *what;
    bool strings;
    bool parts;
  };
  const Case cases[] = {{"string-table entries", true, false}, {"non-client parts", false, true}};
  constexpr size_t kSmall = 1;
  constexpr size_t kLarge = 2000;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const Family small = MakeFamily(LeafSpec(kSmall, c.strings, c.parts));
    const Family large = MakeFamily(LeafSpec(kLarge, c.strings, c.parts));
    const size_t smallBytes = BytesOfControls(small);
    const size_t largeBytes = BytesOfControls(large);
    // A copy per control of either would be at least 16 bytes for each of the 1,999 entries or
    // parts more, 20 times over; all the siblings together may not hold as much as one such copy.
    EXPECT_LT(largeBytes, smallBytes + 16 * (kLarge - kSmall))
        << "small " << smallBytes << " large " << largeBytes;
  }
}

TEST_F(SharedDescriptorDataTest, SiblingsHoldTheDescriptorsEntriesAndNonClientList) {
  const Family family = MakeFamily(LeafSpec(3, true, true));
  const LStringTable &leafTable = *family.leaf->GetStringTable();
  const LLookDescriptor &entry = **family.leaf->GetSkin()->GetLookList()->GetConstPtrAt(0);
  const RCPtr<LTestControl> root = CreateControl(family.parent);
  for (size_t i = 0; i < kSiblings; ++i) {
    const RCPtr<LTestControl> sibling = Child(root, (L"c" + std::to_wstring(i)).c_str());
    ASSERT_FALSE(sibling.IsNull());
    EXPECT_EQ(Narrow(sibling->GetText()), "Leaf");
    // Its own table, reading the descriptor's entries with English second.
    EXPECT_NE(sibling->GetStringTable().Get(), &leafTable);
    EXPECT_EQ(&sibling->GetStringTable()->GetEntries(), &leafTable.GetEntries());
    EXPECT_EQ(sibling->GetStringTable()->GetSecondLanguage(), kStringTableEnglish);
    EXPECT_EQ(sibling->GetLook(0)->GetNonClientList().Get(), entry.GetNonClientList().Get());
  }

  // Each places the shared parts at its own size and scale.
  const RCPtr<LLook> &resized = Child(root, L"c0")->GetLook(0);
  const RCPtr<LLook> &sibling = Child(root, L"c1")->GetLook(0);
  sibling->SetSize(80, 40);
  resized->SetSize(80, 40);
  resized->SetScale(2.0f);
  EXPECT_EQ(resized->GetNonClientRects(),
            (std::vector<RectT<int32_t>>{{0, 0, 4, 4}, {2, 0, 4, 4}, {4, 0, 4, 4}}));
  EXPECT_EQ(sibling->GetNonClientRects(),
            (std::vector<RectT<int32_t>>{{0, 0, 2, 2}, {1, 0, 2, 2}, {2, 0, 2, 2}}));
  EXPECT_EQ(entry.GetNonClientList()->GetParts().GetCount(), 3);
  root->ReleaseInternalReferences();
}

TEST_F(SharedDescriptorDataTest, AControlThatChangesItsTableCopiesItFirst) {
  struct Case {
    const char *what;
    std::function<void(LStringTable &)> change;
    const char *label;  // the changed control's label entry afterwards ("" when removed)
  };
  NamedMap changed;
  changed.translations[kStringTableEnglish] = L"Changed";
  const Case cases[] = {
      {"SetEntry", [&](LStringTable &table) { table.SetEntry(L"LABEL", changed); }, "Changed"},
      {"FindOrAddEntry",
       [](LStringTable &table) {
         table.FindOrAddEntry(L"LABEL")->translations[kStringTableEnglish] = L"Filled";
       },
       "Filled"},
      {"RemoveEntry",
       [](LStringTable &table) {
         NamedMap removed;
         table.RemoveEntry(L"LABEL", removed);
       },
       ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const Family family = MakeFamily(LeafSpec(5, true, false));
    const LStringTable &leafTable = *family.leaf->GetStringTable();
    const RCPtr<LTestControl> root = CreateControl(family.parent);
    const RCPtr<LTestControl> changer = Child(root, L"c0");
    const RCPtr<LTestControl> sibling = Child(root, L"c1");
    c.change(*changer->GetStringTable());

    String label;
    changer->GetStringTable()->GetString(L"LABEL", label);
    EXPECT_EQ(Narrow(label), c.label);
    EXPECT_NE(&changer->GetStringTable()->GetEntries(), &leafTable.GetEntries());
    for (const LStringTable *untouched :
         {&leafTable, static_cast<const LStringTable *>(sibling->GetStringTable().Get())}) {
      label = String();
      EXPECT_TRUE(untouched->GetString(L"LABEL", label));
      EXPECT_EQ(Narrow(label), "Leaf");
      EXPECT_EQ(untouched->GetEntries().size(), 6u);
    }
    EXPECT_EQ(&sibling->GetStringTable()->GetEntries(), &leafTable.GetEntries())
        << "the sibling still shares";
    root->ReleaseInternalReferences();
  }
}

}  // namespace
}  // namespace ZR::Testing
