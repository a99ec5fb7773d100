// The application descriptor and the lookups and helpers that work on it: paths, string-table
// collection and lookup, languages, application skins by name, equivalence, and the edit helpers
// of the descriptor editors, on a small application descriptor built here.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/ApplicationDescriptor.h"
#include "tests/support/SkinComponentSourceDouble.h"
#include "tests/zr_skin/SkinTestSupport.h"

namespace ZR::Testing {
namespace {

using String = StringT<wchar_t, char>;

// Each text is entered under language 9 and no other, so an entry made here holds exactly one
// translation. The checks that read `translations.begin()` rely on that.
RCPtr<LStringTable> Table(const std::vector<std::pair<const wchar_t *, const wchar_t *>> &texts) {
  LStringTable::EntryMap entries;
  for (const auto &[id, text] : texts) entries[id].translations[9] = text;
  RCPtr<LStringTable> table;
  LStringTable::Create(table, entries);
  return table;
}

// The suffixes keep the order in which they are given. `Name(L"Main", {L"Large"})` is the name
// that prints as "Main--Large", and with no suffix the text is the bare name.
AppSkinName Name(const wchar_t *name, std::vector<const wchar_t *> suffixes = {}) {
  AppSkinName skinName{name, {}};
  for (const wchar_t *suffix : suffixes) skinName.suffixes.AddItem(suffix);
  return skinName;
}

// The first element has to be the full text of an application skin name, suffixes included, such
// as "Main--Large". The elements after it are control names, from the top-level descriptor
// downwards.
StringArrayT<wchar_t, char> Path(std::vector<const wchar_t *> names) {
  StringArrayT<wchar_t, char> path;
  for (const wchar_t *name : names) path.AddItem(name);
  return path;
}

// "Main": "mainControl" (App.MainView, skin "Std", with the sub-control "fader1") and
// "aboutDialog"; "Main--Large": "mainControl"; "Framework.Skinning" and "framework.skinning": one
// editor dialog each. Every descriptor and skin has a string table.
class ApplicationDescriptorTest : public testing::Test {
 protected:
  // The order matters here. The sub-control list has to be in `mViewSkin` before `mMain` copies
  // that skin, and the descriptors have to exist before the application skins that list them. The
  // application comes last because it takes the finished skins.
  void SetUp() override {
    mViewSkin = LSkinDescriptor::Create(L"Std", L"App.MainView", L"", L"", L"");
    // The third and fourth arguments name the owning class and its skin, which gives the slot
    // "App.MainView:Std:fader1". The first argument is the class of the control itself and plays
    // no part in the slot.
    mFader = new LControlDescriptor(L"Framework.Button", L"fader1", L"App.MainView", L"Std");
    mFader->SetStringTable(Table({{L"FADER_CAPTION", L"Fader"}}));
    RCPtrArray<LControlDescriptor, 1, 0> subs;
    subs.AddItem(mFader);
    mViewSkin->SetSubControls(subs);

    mMain = TopLevel(L"App.MainView", L"mainControl", Table({{L"MAIN_CAPTION", L"Main"}}));
    // From here on `mMain` has a skin of the identity "App.MainView:Std" whose list holds `mFader`
    // itself. That is how the fader is reached from the application.
    mMain->CopyFrom(mViewSkin);
    mAbout = TopLevel(L"App.About", L"aboutDialog", Table({{L"ABOUT_CAPTION", L"About"}}));
    mMainSkin = AppSkin(Name(L"Main"), {mMain, mAbout}, Table({{L"APP_TITLE", L"Editor"}}));
    // This has the same class and control name as `mMain`, but no "Std" skin is copied into it and
    // it has no string table. Tests that count by class include it, those that count by skin do
    // not, and table collection has nothing to take from it.
    mLargeMain = TopLevel(L"App.MainView", L"mainControl", nullptr);
    mLargeSkin = AppSkin(Name(L"Main", {L"Large"}), {mLargeMain}, nullptr);
    mEditorDialog = TopLevel(L"Framework.Dialog", L"dialogControlEditor",
                             Table({{L"EDITOR_ONLY", L"Editor"}}));
    mEditorSkin = AppSkin(Name(L"Framework.Skinning"), {mEditorDialog}, Table({{L"EDITOR_APP", L"x"}}));
    // The control name is the same as in `mEditorDialog` and the skin names differ in case only.
    // The pair shows whether the editor's skin is recognised by its exact spelling.
    mLowerDialog = TopLevel(L"Framework.Dialog", L"dialogControlEditor",
                            Table({{L"LOWER_ONLY", L"Lower"}}));
    mLowerSkin = AppSkin(Name(L"framework.skinning"), {mLowerDialog}, nullptr);

    LApplicationDescriptor::AppSkins skins;
    // The order is relied on below: the equivalence test replaces index 0 for "Main" and index 1
    // for "Main--Large".
    for (const RCPtr<LAppSkin> &skin : {mMainSkin, mLargeSkin, mEditorSkin, mLowerSkin}) skins.AddItem(skin);
    mApplication = LApplicationDescriptor::Create(L"TRX88 Editor", skins);
    // The order differs on purpose from the one used by the equivalence test. Language requests
    // are checked against these three values, so 0x11 counts as not offered.
    mApplication->SetLanguageList({9, 7, 0x0C});
    // The static lookups take no application as an argument. They get to this one through the
    // installed component source, so it has to be set before a test calls them.
    mSource.mApplicationDescriptor = mApplication;
  }

  // As the descriptor storage makes it: filed under its application skin before it takes a skin.
  static RCPtr<LControlDescriptor> TopLevel(const wchar_t *className, const wchar_t *name,
                                            const RCPtr<LStringTable> &table) {
    // The descriptor starts under "Main" whatever skin it will end up in. `mLargeMain` shows the
    // effect: it is made as "-App-:Main:mainControl" and is found as
    // "-App-:Main--Large:mainControl" once the fixture is complete.
    RCPtr<LControlDescriptor> descriptor(new LControlDescriptor(className, name, L"", L"Main"));
    descriptor->SetStringTable(table);
    return descriptor;
  }

  static RCPtr<LAppSkin> AppSkin(const AppSkinName &name,
                                 const std::vector<RCPtr<LControlDescriptor>> &descriptors,
                                 const RCPtr<LStringTable> &table) {
    LAppSkin::Descriptors list;
    for (const RCPtr<LControlDescriptor> &descriptor : descriptors) list.AddItem(descriptor);
    return LAppSkin::Create(name, nullptr, table, list);
  }

  // The keys are returned in the iteration order of the map, so a comparison with a literal list
  // checks the order as well as the content.
  static std::vector<std::wstring> Keys(const ControlStringTableMap &tables) {
    std::vector<std::wstring> keys;
    for (const auto &[identifier, table] : tables) keys.push_back(W(identifier->ToString()));
    return keys;
  }

  CSkinComponentSourceDouble mSource;
  // Declared after `mSource` because members are destroyed in reverse order: the installation ends
  // while the source it points to still exists.
  CAutoSkinComponentSource mInstalled{&mSource};
  RCPtr<LSkinDescriptor> mViewSkin;
  RCPtr<LControlDescriptor> mFader, mMain, mAbout, mLargeMain, mEditorDialog, mLowerDialog;
  RCPtr<LAppSkin> mMainSkin, mLargeSkin, mEditorSkin, mLowerSkin;
  RCPtr<LApplicationDescriptor> mApplication;
};

TEST_F(ApplicationDescriptorTest, TopLevelDescriptorsAreFiledUnderTheirApplicationSkin) {
  EXPECT_EQ(W(mMain->GetIdentifier()->ToString()), L"-App-:Main:mainControl");
  EXPECT_EQ(W(mLargeMain->GetIdentifier()->ToString()), L"-App-:Main--Large:mainControl");
  // The way back from a descriptor to its application skin is set as well, and it leads to the
  // very object that lists the descriptor.
  EXPECT_EQ(mMain->GetSkinDescriptor(), mMainSkin);
  EXPECT_EQ(mLargeMain->GetSkinDescriptor(), mLargeSkin);
  EXPECT_TRUE(mFader->GetSkinDescriptor().IsNull()) << "a sub-control has no application skin";
  EXPECT_EQ(mMainSkin->FindControlIndex(L"aboutDialog"), 1);
  // Control names are compared with case, unlike the application skin names in `FindAppSkin`. A
  // name that is not found gives -1, not an error code.
  EXPECT_EQ(mMainSkin->FindControlIndex(L"AboutDialog"), -1);
  // "-Root-" stands where a control name would be. This identifier is the key under which the
  // skin's own string table is collected, next to those of its controls.
  EXPECT_EQ(W(mMainSkin->MakeRootIdentifier()->ToString()), L"-App-:Main:-Root-");
}

TEST_F(ApplicationDescriptorTest, OwnersAndSlots) {
  EXPECT_EQ(mFader->CollectSkinNames(), mMain) << "the descriptor whose skin lists the slot";
  // `mMain` sits in an application skin and in no skin's sub-control list, so no descriptor owns
  // its slot.
  EXPECT_TRUE(mMain->CollectSkinNames().IsNull());
  // An empty name means "keep the name", so the copy has the slot of `mFader` without being in a
  // list. `FindSubControl` therefore has to go by the slot and return the listed descriptor, not
  // the one it was given.
  const RCPtr<LControlDescriptor> faderCopy = mFader->CreateSubControlDescriptor(L"");
  EXPECT_EQ(LControlDescriptor::FindSubControl(faderCopy), mFader);
  // The same lookup works for a top-level slot, where the answer comes from the application skin
  // instead of a sub-control list.
  EXPECT_EQ(LControlDescriptor::FindSubControl(mMain->CreateSubControlDescriptor(L"")), mMain);
  // With a new name the copy moves to the slot "App.MainView:Std:fader9", which no list holds, so
  // there is nothing to return.
  EXPECT_TRUE(LControlDescriptor::FindSubControl(mFader->CreateSubControlDescriptor(L"fader9")).IsNull());
  EXPECT_EQ(mMain->FindByIdentifier(mFader->GetIdentifier()), mFader);
  EXPECT_EQ(mMain->FindByClassAndSkin(L"App.MainView", L"Std"), mMain);
}

TEST_F(ApplicationDescriptorTest, PathsFromApplicationSkinDown) {
  struct Case {
    std::vector<const wchar_t *> path;
    ZRRESULT result;
    std::vector<LControlDescriptor *> chain;
  };
  // On failure the chain keeps what was found before the step that failed: "Main", "mainControl",
  // "fader2" ends with `mMain` alone. The skin name is matched with case, so "main" finds nothing.
  // A path without a control name is an invalid argument, not a failed search.
  const Case cases[] = {
      {{L"Main", L"mainControl"}, S_OK, {mMain.Get()}},
      {{L"Main", L"mainControl", L"fader1"}, S_OK, {mMain.Get(), mFader.Get()}},
      {{L"Main--Large", L"mainControl"}, S_OK, {mLargeMain.Get()}},
      {{L"Main", L"mainControl", L"fader2"}, E_FAIL, {mMain.Get()}},
      {{L"Main", L"nothing"}, E_FAIL, {}},
      {{L"main", L"mainControl"}, E_FAIL, {}},
      {{L"Main"}, E_INVALIDARG, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::vector<std::wstring>(c.path.begin(), c.path.end())));
    RCPtrArray<LControlDescriptor, 1, 0> chain;
    // The chain starts with a descriptor that belongs to none of the expected results. It has to
    // be gone after the call, also when the call fails.
    chain.AddItem(mAbout);
    EXPECT_EQ(LApplicationDescriptor::FindControlDescriptorByPath(Path(c.path), chain), c.result);
    std::vector<LControlDescriptor *> found;
    // Raw pointers are collected so that the comparison is by object. An equal copy in the chain
    // would not pass.
    for (int32_t i = 0; i < chain.GetCount(); ++i) found.push_back(chain.GetConstPtrAt(i)->Get());
    EXPECT_EQ(found, c.chain);
  }
}

TEST_F(ApplicationDescriptorTest, StringTableCollectionSkipsTheEditorsSkinExactly) {
  ControlStringTableMap tables;
  // The return value counts conflicts, not collected tables: five tables come back here and the
  // result is 0.
  EXPECT_EQ(mApplication->CollectControlDescriptors(tables, true), 0);
  const std::vector<std::wstring> keys = Keys(tables);
  // "Main" gives its own table under "-Root-" and those of its two controls. "framework.skinning"
  // has no table itself, so only its dialog appears. "Main--Large" has no table at any level and
  // gives no key, and "Framework.Skinning" is left out although both of its tables exist.
  EXPECT_EQ(keys, (std::vector<std::wstring>{L"-App-:Main:-Root-", L"-App-:Main:aboutDialog",
                                             L"-App-:Main:mainControl",
                                             L"-App-:framework.skinning:dialogControlEditor",
                                             L"App.MainView:Std:fader1"}));

  std::set<String> ids;
  // The set is refilled, not added to, so this entry must not survive the call. Unlike the table
  // collection, the ids do include those of "Framework.Skinning": EDITOR_APP and EDITOR_ONLY.
  ids.insert(L"stale");
  mApplication->CollectStringIds(ids);
  EXPECT_EQ(ids, (std::set<String>{L"ABOUT_CAPTION", L"APP_TITLE", L"EDITOR_APP", L"EDITOR_ONLY",
                                   L"FADER_CAPTION", L"LOWER_ONLY", L"MAIN_CAPTION"}));
}

TEST_F(ApplicationDescriptorTest, OneSlotWithTwoTablesIsACountedConflictThatMergeResolves) {
  // A second descriptor of the slot "fader1" (a copy in another skin's list), first with a table
  // over the same entries, then with an equal one, then with a different one.
  const RCPtr<LControlDescriptor> twin = mFader->CreateSubControlDescriptor(L"");
  RCPtrArray<LControlDescriptor, 1, 0> subs;
  subs.AddItem(twin);
  // `mAbout` needs a skin before it can hold a sub-control list. The twin keeps the identifier
  // "App.MainView:Std:fader1" in this foreign list, so the collection meets the same slot twice.
  mAbout->CopyFrom(LSkinDescriptor::Create(L"Std", L"App.About", L"", L"", L""));
  mAbout->GetSkin()->SetSubControls(subs);
  ControlStringTableMap tables;
  // The copy made its own table over the entries of the original. Shared entries are no conflict,
  // even though the table objects differ.
  EXPECT_EQ(mApplication->CollectControlDescriptors(tables, false), 0);

  twin->SetStringTable(Table({{L"FADER_CAPTION", L"Fader"}}));
  // Equal texts in separate entries already count as one conflict. With false as the second
  // argument the collection reports it and changes nothing.
  EXPECT_EQ(mApplication->CollectControlDescriptors(tables, false), 1);
  EXPECT_FALSE(twin->GetStringTable() == mFader->GetStringTable());
  // The conflict is still counted in the call that resolves it. The next call returns 0, because
  // both tables then refer to the same entries.
  EXPECT_EQ(mApplication->CollectControlDescriptors(tables, true), 1);
  EXPECT_FALSE(twin->GetStringTable() == mFader->GetStringTable()) << "each holder keeps a table of its own";
  EXPECT_TRUE(twin->GetStringTable()->SharesEntriesWith(*mFader->GetStringTable())) << "equal tables share entries";
  EXPECT_EQ(mApplication->CollectControlDescriptors(tables, false), 0);

  twin->SetStringTable(Table({{L"FADER_CAPTION", L"Other"}}));
  // Merging is limited to tables with equal content. "Fader" against "Other" is counted, and
  // neither text is given up.
  EXPECT_EQ(mApplication->CollectControlDescriptors(tables, true), 1);
  EXPECT_FALSE(twin->GetStringTable() == mFader->GetStringTable()) << "different tables stay";
}

TEST_F(ApplicationDescriptorTest, StringTableSlotOfAnIdentifier) {
  // Addresses are compared because the result is a reference to the holder's own table pointer,
  // not a copy of it. The root identifier leads to the pointer in the application skin, a
  // control's identifier to the one in its descriptor.
  EXPECT_EQ(&mApplication->FindControlDescriptor(mMainSkin->MakeRootIdentifier()),
            &mMainSkin->GetStringTable());
  EXPECT_EQ(&mApplication->FindControlDescriptor(mFader->GetIdentifier()), &mFader->GetStringTable());
  // The dialog does have a table. It is not found because it belongs to "Framework.Skinning", the
  // skin that the table collection passes over too.
  EXPECT_TRUE(mApplication->FindControlDescriptor(mEditorDialog->GetIdentifier()).IsNull());
  EXPECT_TRUE(mApplication->FindControlDescriptor(mLargeMain->GetIdentifier()).IsNull())
      << "a slot without a table is passed over";
  EXPECT_TRUE(mApplication->FindControlDescriptor(LControlIdentifier::Create(L"X", L"Y", L"z")).IsNull());
}

TEST_F(ApplicationDescriptorTest, LanguagesFallBackToThePrimaryLanguageThenEnglish) {
  struct Case {
    uint32_t language;
    uint32_t second;
    ZRRESULT result;
    uint32_t current;
    uint32_t secondApplied;
  };
  // A request is reduced to its primary language, the low ten bits: 0x0C07 gives 7 and 0x040C
  // gives 0x0C. The first language must then be in the list, otherwise 9 is set and E_FAIL
  // returned. The second is reduced but not looked up: 0x0411 is applied as 0x11 with S_OK.
  const Case cases[] = {
      {7, 9, S_OK, 7, 9},
      {0x0407, 9, S_OK, 7, 9},        // German (Germany): German
      {0x0411, 9, E_FAIL, 9, 9},      // Japanese: not offered
      {0x0C07, 0x040C, S_OK, 7, 0x0C},
      {0x0C, 0x0411, S_OK, 0x0C, 0x11},
  };
  // The cases run on one application, so each starts with the languages of the one before. The
  // third expects 9 after the second has left 7, which shows that a failed request sets the
  // fallback and does not keep the old language.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.language);
    EXPECT_EQ(mApplication->SetLanguages(c.language, c.second), c.result);
    EXPECT_EQ(mApplication->GetCurrentLanguage(), c.current);
    // One table from each level is checked: sub-control, top-level control, application skin, and
    // a dialog of the editor's skin. The languages reach that last one although the table
    // collection skips it.
    for (const RCPtr<LStringTable> &table :
         {mFader->GetStringTable(), mMain->GetStringTable(), mMainSkin->GetStringTable(),
          mEditorDialog->GetStringTable()}) {
      EXPECT_EQ(table->GetCurrentLanguage(), c.current);
      EXPECT_EQ(table->GetSecondLanguage(), c.secondApplied);
    }
  }
}

TEST_F(ApplicationDescriptorTest, ApplicationSkinsMatchByNameAndSuffixesWithoutCase) {
  LApplicationDescriptor::AppSkins &skins = mApplication->GetAppSkins();
  const RCPtr<LAppSkin> upper = AppSkin(Name(L"MAIN"), {}, nullptr);
  // `GetAppSkins` returns the live array, so the addition is seen by the lookups at once. Both
  // "Main" and "MAIN" now match "main", and the later entry wins.
  skins.AddItem(upper);
  EXPECT_EQ(mApplication->FindAppSkin(Name(L"main")), upper) << "the last that matches";
  EXPECT_EQ(mApplication->FindAppSkin(Name(L"main", {L"LARGE"})), mLargeSkin);
  EXPECT_TRUE(mApplication->FindAppSkin(Name(L"Main", {L"Small"})).IsNull());
  // The number of suffixes has to agree. "Main--Large" is not accepted as a partial match for a
  // request with a further suffix.
  EXPECT_TRUE(mApplication->FindAppSkin(Name(L"Main", {L"Large", L"Dark"})).IsNull());
}

TEST_F(ApplicationDescriptorTest, EquivalenceOfTwoApplicationDescriptors) {
  // The copy holds the same application skin objects except where `change` replaces one, so each
  // case differs in a single point. The language list is given in another order, and the first
  // expectation shows that this does not count.
  const auto copyOf = [&](const std::function<void(LApplicationDescriptor::AppSkins &)> &change) {
    LApplicationDescriptor::AppSkins skins(mApplication->GetAppSkins());
    change(skins);
    RCPtr<LApplicationDescriptor> copy = LApplicationDescriptor::Create(L"TRX88 Editor", skins);
    copy->SetLanguageList({0x0C, 7, 9});
    return copy;
  };
  EXPECT_TRUE(LControlDescriptor::IsEquivalent(mApplication, copyOf([](auto &) {})));
  EXPECT_TRUE(LControlDescriptor::IsEquivalent(mApplication, copyOf([&](auto &skins) {
    // The new skin holds the same `mLargeMain` object, which leaves the spelling of name and
    // suffix as the difference under test.
    skins.GetData()[1] = AppSkin(Name(L"MAIN", {L"large"}), {mLargeMain}, nullptr);
  }))) << "names and suffixes without case";
  EXPECT_FALSE(LControlDescriptor::IsEquivalent(mApplication, copyOf([&](auto &skins) {
    skins.GetData()[0] = AppSkin(Name(L"Main"), {mMain, mAbout}, nullptr);
  }))) << "a table against none";
  EXPECT_FALSE(LControlDescriptor::IsEquivalent(mApplication, copyOf([&](auto &skins) {
    // Name and table are kept and only "aboutDialog" is dropped, so the difference has to be found
    // in the descriptors.
    skins.GetData()[0] = AppSkin(Name(L"Main"), {mMain}, mMainSkin->GetStringTable());
  })));
  EXPECT_FALSE(LControlDescriptor::IsEquivalent(mApplication, copyOf([&](auto &skins) {
    // Suffixes are compared as a whole: "Large" does not match "Larger" although it is its
    // beginning.
    skins.GetData()[1] = AppSkin(Name(L"Main", {L"Larger"}), {mLargeMain}, nullptr);
  })));
  const RCPtr<LApplicationDescriptor> otherLanguages = copyOf([](auto &) {});
  // The list still has three languages, so comparing the counts would not be enough. One value
  // differs, 0x10 in place of 0x0C.
  otherLanguages->SetLanguageList({9, 7, 0x10});
  EXPECT_FALSE(LControlDescriptor::IsEquivalent(mApplication, otherLanguages));
}

// ---- Edit helpers ----

TEST_F(ApplicationDescriptorTest, ACopyOfASkinHasAFontDescriptorsAndATableOfItsOwnOverTheSameEntries) {
  const RCPtr<LFontDescriptor> font = LFontDescriptor::Create();
  font->SetFaceName(L"DejaVu Sans");
  font->SetSize(11.0f);
  mMainSkin->SetFont(font);
  const RCPtr<LAppSkin> copy = LAppSkin::CreateCopy(mMainSkin);
  ASSERT_FALSE(copy.IsNull());
  EXPECT_EQ(W(copy->ToString()), L"Main");
  ASSERT_FALSE(copy->GetFont().IsNull());
  EXPECT_FALSE(copy->GetFont() == font);
  EXPECT_TRUE(copy->GetFont()->IsEqual(font.Get()));
  ASSERT_FALSE(copy->GetStringTable().IsNull());
  EXPECT_FALSE(copy->GetStringTable() == mMainSkin->GetStringTable());
  // Comparing the addresses of the entries shows that the new table object shares them with the
  // source and holds no second copy of the texts.
  EXPECT_EQ(&copy->GetStringTable()->GetEntries(), &mMainSkin->GetStringTable()->GetEntries());
  ASSERT_EQ(copy->GetDescriptors().GetCount(), 2);
  const RCPtr<LControlDescriptor> &main = *copy->GetDescriptors().GetConstPtrAt(0);
  EXPECT_FALSE(main == mMain);
  // The skin inside the descriptor has to be copied too. With a shared skin, the class change
  // further down would also rename the skin of `mMain`.
  EXPECT_FALSE(main->GetSkin() == mMain->GetSkin());
  EXPECT_EQ(W(main->GetIdentifier()->ToString()), L"-App-:Main:mainControl");
  EXPECT_EQ(W((*copy->GetDescriptors().GetConstPtrAt(1))->GetControlName()), L"aboutDialog");

  EXPECT_EQ(main->SetClassName(L"App.OtherView"), S_OK);
  EXPECT_EQ(W(mMain->GetClassName()), L"App.MainView") << "the source is untouched";
  EXPECT_EQ(W(mMain->GetSkin()->GetSkinIdentifier()->ToString()), L"App.MainView:Std");

  // Made a copy of a skin without font, the copy has none either.
  copy->Assign(*mLargeSkin);
  // `Assign` replaces name, font and descriptors together. The list goes from two descriptors to
  // one, which is why it is read again here and `main` is no longer used.
  EXPECT_EQ(W(copy->ToString()), L"Main--Large");
  EXPECT_TRUE(copy->GetFont().IsNull());
  ASSERT_EQ(copy->GetDescriptors().GetCount(), 1);
  EXPECT_EQ(W((*copy->GetDescriptors().GetConstPtrAt(0))->GetIdentifier()->ToString()),
            L"-App-:Main--Large:mainControl");
  EXPECT_TRUE(LAppSkin::CreateCopy(nullptr).IsNull());
}

TEST_F(ApplicationDescriptorTest, ANewSkinNameRefilesEveryTopLevelDescriptorThatHasAName) {
  const RCPtr<LAppSkin> copy = LAppSkin::CreateCopy(mMainSkin);
  // Without a control name no identifier can be formed. The descriptor is skipped when the skin is
  // renamed, and `SetName` still returns S_OK.
  const RCPtr<LControlDescriptor> unnamed(new LControlDescriptor(L"App.Loose", L"", L"", L""));
  copy->GetDescriptors().AddItem(unnamed);
  EXPECT_EQ(copy->SetName(Name(L"Night", {L"hd"})), S_OK);
  EXPECT_EQ(W(copy->ToString()), L"Night--hd");
  const RCPtr<LControlDescriptor> &main = *copy->GetDescriptors().GetConstPtrAt(0);
  EXPECT_EQ(W(main->GetIdentifier()->ToString()), L"-App-:Night--hd:mainControl");
  // The skin of a descriptor carries the control identifier as well. Both have to change together,
  // and the comparison by pointer shows that they hold the same object.
  EXPECT_EQ(main->GetSkin()->GetControlIdentifier(), main->GetIdentifier());
  EXPECT_EQ(W((*copy->GetDescriptors().GetConstPtrAt(1))->GetIdentifier()->ToString()),
            L"-App-:Night--hd:aboutDialog");
  EXPECT_TRUE(unnamed->GetIdentifier().IsNull()) << "no identifier can be made for it";
  EXPECT_EQ(W(mMain->GetIdentifier()->ToString()), L"-App-:Main:mainControl");
}

TEST_F(ApplicationDescriptorTest, RenamingAClassReachesItsDescriptorsAndTheSlotsItOwns) {
  const RCPtr<LControlDescriptor> excluded = mMain->CreateSubControlDescriptor(L"");
  // The three are `mMain`, `mLargeMain` and the copy just made, the existing descriptors of this
  // class. The returned number says how many matched, not how many changed.
  EXPECT_EQ(LControlDescriptor::ReplaceSkinNameInDescriptors(L"App.MainView", L"", {}), 3)
      << "an empty new name changes nothing and still counts";
  EXPECT_EQ(W(mMain->GetClassName()), L"App.MainView");
  EXPECT_EQ(W(mFader->GetIdentifier()->ToString()), L"App.MainView:Std:fader1")
      << "its slot keeps its owner";

  // The copy is left out this time, so two remain. `mFader` is of the class "Framework.Button" and
  // is not counted, yet its slot moves to "App.View" because the renamed class owns it.
  EXPECT_EQ(LControlDescriptor::ReplaceSkinNameInDescriptors(L"App.MainView", L"App.View",
                                                             {excluded.Get()}),
            2);
  EXPECT_EQ(W(mMain->GetClassName()), L"App.View");
  EXPECT_EQ(W(mMain->GetSkin()->GetSkinIdentifier()->ToString()), L"App.View:Std");
  EXPECT_EQ(W(mLargeMain->GetClassName()), L"App.View");
  EXPECT_EQ(W(excluded->GetClassName()), L"App.MainView");
  EXPECT_EQ(W(mFader->GetIdentifier()->ToString()), L"App.View:Std:fader1");
}

TEST_F(ApplicationDescriptorTest, RenamingASkinReachesItsDescriptorsAndSlots) {
  // The old identifier is held here because the renamed skin gets another one. It serves as the
  // search key and afterwards to show that the excluded copy still has it.
  const ConstRCPtr<LSkinIdentifier> standard = mMain->GetSkin()->GetSkinIdentifier();
  const RCPtr<LControlDescriptor> excluded = mMain->CreateSubControlDescriptor(L"");
  // Only `mMain` is counted: the copy has the same skin but is excluded, and `mLargeMain` shares
  // the class without having "Std".
  EXPECT_EQ(LControlDescriptor::ReplaceSkinIdentifierInDescriptors(standard, L"Wide", {excluded.Get()}),
            1);
  EXPECT_EQ(W(mMain->GetSkin()->GetSkinIdentifier()->ToString()), L"App.MainView:Wide");
  EXPECT_EQ(excluded->GetSkin()->GetSkinIdentifier(), standard);
  EXPECT_EQ(W(mFader->GetIdentifier()->ToString()), L"App.MainView:Wide:fader1");
}

TEST_F(ApplicationDescriptorTest, EditedDescriptorIsCarriedToEveryDescriptorOfItsSlot) {
  const RCPtr<LControlDescriptor> live = mFader->CreateSubControlDescriptor(L"");
  const RCPtr<LControlDescriptor> spared = mFader->CreateSubControlDescriptor(L"");
  const RCPtr<LControlDescriptor> edited = mFader->CreateSubControlDescriptor(L"");
  edited->SetStringTable(Table({{L"FADER_CAPTION", L"Edited"}}));
  // The current language is set to a value other than the 9 used for the texts, so that the check
  // below can tell whether it is carried over with the entries.
  edited->GetStringTable()->SetCurrentLanguage(7);
  edited->SetLayout(RCPtr<LLayoutDescriptor>(new LLayoutDescriptor()));
  edited->GetLayout()->visible = false;
  edited->SetFontInheritsFromParent(true);
  edited->CopyFrom(LSkinDescriptor::Create(L"Std", L"Framework.Button", L"", L"", L""));

  // Four descriptors share the slot: `mFader`, `live`, `spared` and `edited`. The last two are
  // excluded, the source because it already has the settings, which leaves two.
  EXPECT_EQ(LControlDescriptor::ApplyToDescriptors(mFader->GetIdentifier(), edited,
                                                   {edited.Get(), spared.Get()}),
            2);
  for (const RCPtr<LControlDescriptor> &descriptor : {mFader, live}) {
    EXPECT_FALSE(descriptor->GetStringTable() == edited->GetStringTable()) << "a copy";
    EXPECT_EQ(descriptor->GetStringTable()->Compare(edited->GetStringTable().Get()), 0);
    EXPECT_EQ(descriptor->GetStringTable()->GetCurrentLanguage(), 7u);
    EXPECT_EQ(descriptor->GetStringTable()->GetSecondLanguage(), 9u);
    EXPECT_FALSE(descriptor->GetLayout()->visible);
    EXPECT_TRUE(descriptor->GetFontInheritsFromParent());
    // The edited skin arrives as a copy filed under the target's slot, so descriptor and skin
    // still name the same identifier.
    EXPECT_EQ(descriptor->GetSkin()->GetControlIdentifier(), mFader->GetIdentifier());
  }
  EXPECT_FALSE(mFader->GetStringTable() == live->GetStringTable()) << "a table of its own each";
  EXPECT_EQ(&mFader->GetStringTable()->GetEntries(), &live->GetStringTable()->GetEntries())
      << "over the entries of one prepared table";
  EXPECT_EQ(W(spared->GetStringTable()->GetEntries().begin()->second.translations.begin()->second),
            L"Fader");
}

TEST_F(ApplicationDescriptorTest, EditedSkinKeepsEachLooksOverridesWhereTheIndexStays) {
  DockingInfo client;
  client.dockedEdges = 15;
  // The looks differ in their fill color alone. Each call builds a new base, so a base can be
  // recognised by its pointer after the edit is applied.
  const auto look = [&](uint32_t color) {
    return RCPtr<LLookDescriptor>(new LLookDescriptor(LLookDescriptorBase::Create(
        LDockedPart::Create(FillPart(Solid(color), 2, 2), client), nullptr, nullptr)));
  };
  RCPtr<LookList> current(new LookList());
  current->AddItem(look(0xFF000001));
  // This override belongs to the descriptor in use and is unknown to the edited skin. It is what
  // must survive at index 0.
  current->GetConstPtrAt(0)->Get()->SetTextOverride(EmptyTextDescriptor());
  mMain->GetSkin()->SetLookList(current);

  const RCPtr<LSkinDescriptor> edited = mMain->GetSkin()->CreateCopy(L"", true);
  RCPtr<LookList> editedLooks(new LookList());
  editedLooks->AddItem(look(0xFF000002));
  // An empty place in the list is allowed and has to stay empty. It also keeps the third look at
  // index 2, where the current list has no look to take an override from.
  editedLooks->AddItem(RCPtr<LLookDescriptor>());
  editedLooks->AddItem(look(0xFF000003));
  edited->SetLookList(editedLooks);
  RCPtrArray<LControlDescriptor, 1, 0> subs;
  subs.AddItem(mFader->CreateSubControlDescriptor(L"fader2"));
  edited->SetSubControls(subs);

  const ConstRCPtr<LSkinIdentifier> standard = mMain->GetSkin()->GetSkinIdentifier();
  EXPECT_EQ(LControlDescriptor::ApplySkinToDescriptors(standard, edited, {}), 1);
  const LookList &applied = *mMain->GetSkin()->GetLookList();
  ASSERT_EQ(applied.GetCount(), 3);
  // Index 0 combines both sides: the base comes from the edited skin, the text override from the
  // look that was there before. Index 2 is new and therefore has no override.
  EXPECT_EQ(applied.GetConstPtrAt(0)->Get()->GetBase(), editedLooks->GetConstPtrAt(0)->Get()->GetBase());
  EXPECT_EQ(applied.GetConstPtrAt(0)->Get()->GetTextOverride(), EmptyTextDescriptor());
  EXPECT_TRUE(applied.GetConstPtrAt(1)->IsNull());
  EXPECT_TRUE(applied.GetConstPtrAt(2)->Get()->GetTextOverride().IsNull());
  // The sub-control list is taken over as the same object, not copied, so the applied skin and the
  // edited one share it.
  EXPECT_EQ(mMain->GetSkin()->GetSubControlList(), edited->GetSubControlList());
  EXPECT_EQ(mViewSkin->GetSubControls().GetCount(), 1) << "the registered skin keeps its list";
}

}  // namespace
}  // namespace ZR::Testing
