// The font-file table over a folder of generated font files: families and their face slots,
// collections, the style texts, the fallback of empty slots, fonts that reach no family, file
// ids outside the table, named pipes passed over; faces opened for FreeType from regular files
// only; and the name reader on damaged files, which skips the damaged font without reading
// outside the file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "ZRFramework/Renderer/FontRenderer/FontFaceFile.h"
#include "ZRFramework/Renderer/FontRenderer/FontFileInfo.h"
#include "ZRFramework/Renderer/FontRenderer/FontNameReader.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"
#include "tests/support/CaughtText.h"
#include "tests/support/NamedPipe.h"
#include "tests/zr_render_gl/FontFileBuilder.h"
#include "tests/zr_render_gl/GLTestSupport.h"

namespace ZR {
namespace {

using Testing::CaughtText;
using Bytes = Testing::CFontFileBuilder::Bytes;
using Testing::CFontFileBuilder;
using Testing::FontNameRecord;
using Testing::WindowsNames;
using String = StringT<wchar_t, char>;

// A folder of font files for one test, removed afterwards; the system font of the services
// is "Beta" for its duration.
class FontFileTableTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the generated name over the six X characters in place, so this must be a
    // writable array and not a pointer to a literal. The folder's name is then read back out of
    // it.
    char pattern[] = "/tmp/zr-font-files-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    mFolder = pattern;
    // The system font lives in services shared by the tests of this program, not in the fixture.
    // TearDown therefore has to put the empty name back, or the next test would inherit "Beta" or
    // whatever a test set in its place.
    Testing::GetGLTestServices().mSystemFontFace = L"Beta";
  }
  void TearDown() override {
    Testing::GetGLTestServices().mSystemFontFace = String();
    std::filesystem::remove_all(mFolder);
  }

  std::string Write(const std::string &name, const Bytes &bytes) {
    const std::string path = mFolder + "/" + name;
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file. A Build that follows therefore finds the complete bytes on disk.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  void Build() { ASSERT_EQ(mTable.BuildFromFolder(FromUtf8(mFolder)), S_OK); }
  // Finds a record by walking the table, and returns a null pointer when no family has the name.
  // Tests that go on to use the result rely on the family being there, or check IsNull first.
  RCPtr<LFontFileInfo> Family(const wchar_t *family) const {
    for (int32_t i = 0; i < mTable.GetCount(); ++i) {
      if (mTable.GetRecord(i)->GetFamily() == String(family)) return mTable.GetRecord(i);
    }
    return RCPtr<LFontFileInfo>();
  }
  // Goes the way a renderer would: font to file id, then file id to path. The first step can
  // change the table, because asking for the id of an empty slot fills that slot with its
  // fallback.
  std::string PathOf(const ConstRCPtr<LFont> &font) {
    return ToUtf8(mTable.GetFilePath(mTable.GetFileID(font)));
  }

  std::string mFolder;
  CFontFileTable mTable;
};

TEST_F(FontFileTableTest, FacesLandInTheSlotsOfTheirStyles) {
  const std::string regular =
      Write("Alpha-Regular.ttf", CFontFileBuilder::Font(WindowsNames(u"Alpha", u"Regular")));
  const std::string bold =
      Write("Alpha-Bold.TTF", CFontFileBuilder::Font(WindowsNames(u"Alpha", u"Bold")));
  const std::string italic =
      Write("Alpha-Italic.ttf", CFontFileBuilder::Font(WindowsNames(u"Alpha", u"Italic")));
  const std::string both =
      Write("Alpha-BI.ttf", CFontFileBuilder::Font(WindowsNames(u"Alpha", u"Bold Italic")));
  const std::string light =
      Write("Alpha-Light.ttf", CFontFileBuilder::Font(WindowsNames(u"Alpha Light", u"Light")));
  // The .otf file holds a sound name table of its own, so the count of two below shows that it was
  // left out for its extension. The upper-case .TTF above is accepted.
  Write("Alpha-Other.otf", CFontFileBuilder::Font(WindowsNames(u"Not Listed", u"Regular")));
  Build();
  // Five .ttf files make two families: four faces share the one "Alpha" record, and "Alpha Light"
  // has its own.
  ASSERT_EQ(mTable.GetCount(), 2);
  const RCPtr<LFontFileInfo> alpha = Family(L"Alpha");
  ASSERT_FALSE(alpha.IsNull());
  const struct {
    int32_t style;
    std::string path;
  } cases[] = {{0, regular},
               {LFont::kStyleBold, bold},
               {LFont::kStyleItalic, italic},
               {LFont::kStyleBold | LFont::kStyleItalic, both},
               // Underline and strike-out choose no file.
               {LFont::kStyleBold | LFont::kStyleUnderline | LFont::kStyleStrikeout, bold}};
  for (const auto &c : cases) {
    const RCPtr<LFont> font = LFont::GetFont(L"Alpha", 10, c.style);
    // Each family owns four consecutive ids, and the low two style bits choose among them. With
    // the family at index 1, plain is id 4 and bold italic is 4 + 3 = 7. The mask drops underline
    // and strike-out, so the last case gets the same id as plain bold.
    EXPECT_EQ(mTable.GetFileID(font), alpha->GetIndex() * 4 + (c.style & 3)) << c.style;
    EXPECT_EQ(PathOf(font), c.path) << c.style;
  }
  // Any other style is the regular face of a family of its own name.
  EXPECT_EQ(ToUtf8(Family(L"Alpha Light")->GetPath(LFontFileInfo::kRegular)), light);
}

TEST_F(FontFileTableTest, AnEmptySlotTakesItsFallbackAndKeepsIt) {
  const std::string bold =
      Write("Beta-Bold.ttf", CFontFileBuilder::Font(WindowsNames(u"Beta", u"Bold")));
  Build();
  const RCPtr<LFontFileInfo> beta = Family(L"Beta");
  ASSERT_FALSE(beta.IsNull());
  // This has to be checked before the first lookup. Asking for the regular face writes the bold
  // path into the empty slot, which is what the same check finds after PathOf has run.
  EXPECT_TRUE(beta->GetPath(LFontFileInfo::kRegular).IsEmpty());
  EXPECT_EQ(PathOf(LFont::GetFont(L"Beta", 10, 0)), bold);
  EXPECT_EQ(ToUtf8(beta->GetPath(LFontFileInfo::kRegular)), bold);
  EXPECT_EQ(PathOf(LFont::GetFont(L"Beta", 10, LFont::kStyleItalic)), bold);
}

TEST_F(FontFileTableTest, EveryFontOfACollectionNamesTheCollection) {
  const std::string collection =
      Write("Pair.ttc",
            CFontFileBuilder::Collection(
                {WindowsNames(u"Gamma", u"Regular"), WindowsNames(u"Delta", u"Bold")}, 0x00020000));
  // The single file comes first, so the collection's later Gamma regular replaces it.
  Write("Gamma.ttf", CFontFileBuilder::Font(WindowsNames(u"Gamma", u"Regular")));
  Build();
  // Both fonts of the collection are recorded under the one path of the .ttc file, each in the
  // slot of its own style.
  EXPECT_EQ(ToUtf8(Family(L"Gamma")->GetPath(LFontFileInfo::kRegular)), collection);
  EXPECT_EQ(ToUtf8(Family(L"Delta")->GetPath(LFontFileInfo::kBold)), collection);
}

TEST_F(FontFileTableTest, TheMacintoshAndTheWindowsNamesEachMakeAPair) {
  std::vector<FontNameRecord> records = {{1, 0, 1, u"Eps Mac"},
                                         {1, 0, 2, u"Bold"},
                                         {3, 1033, 1, u"Epsilon"},
                                         {3, 1033, 2, u"Italic"},
                                         // Other languages and names are not read.
                                         {3, 1031, 1, u"Deutsch"},
                                         {3, 1033, 4, u"Full"}};
  const std::string path = Write("Eps.ttf", CFontFileBuilder::Font(records));
  Build();
  // One file yields two families, one for each platform's pair of family and style. A third would
  // mean that the German family name or the name with id 4 had been taken as well.
  ASSERT_EQ(mTable.GetCount(), 2);
  EXPECT_EQ(ToUtf8(Family(L"Eps Mac")->GetPath(LFontFileInfo::kBold)), path);
  EXPECT_EQ(ToUtf8(Family(L"Epsilon")->GetPath(LFontFileInfo::kItalic)), path);
}

TEST_F(FontFileTableTest, AFaceOfAnotherCaseIsNoFamilyAndGetsTheSystemFonts) {
  Write("Alpha.ttf", CFontFileBuilder::Font(WindowsNames(u"Alpha", u"Regular")));
  Write("Beta.ttf", CFontFileBuilder::Font(WindowsNames(u"Beta", u"Regular")));
  Build();
  // A size of its own: fonts are shared without regard to case, and "Alpha" 10 exists.
  const int32_t id = mTable.GetFileID(LFont::GetFont(L"alpha", 10.25f, 0));
  // The expected id is slot 0, the regular face, of the system font "Beta". Had the lookup ignored
  // case, it would have been the first id of "Alpha" instead.
  EXPECT_EQ(id, Family(L"Beta")->GetIndex() * 4);
}

TEST_F(FontFileTableTest, AFontThatReachesNoFamilyRaises) {
  Write("Alpha.ttf", CFontFileBuilder::Font(WindowsNames(u"Alpha", u"Regular")));
  Build();
  // The lookup tries the font's own face and then the system font, so both must be missing from
  // the table before it raises.
  Testing::GetGLTestServices().mSystemFontFace = L"Nowhere Either";
  // The whole text is compared, including the source path and the line number that it carries.
  EXPECT_EQ(CaughtText([&] { mTable.GetFileID(LFont::GetFont(L"Nowhere", 10, 0)); }),
            "Runtime Error : ZR::LFontFileInfo::GetFileID : "
            "ZRFramework/Renderer/FontRenderer/FontFileInfo.cpp : Line 469");
}

TEST_F(FontFileTableTest, FileIdsOutsideTheTableHaveNoPath) {
  Write("Alpha.ttf", CFontFileBuilder::Font(WindowsNames(u"Alpha", u"Regular")));
  Build();
  EXPECT_FALSE(mTable.GetFilePath(0).IsEmpty());
  // One family makes 0 to 3 the valid ids, so 4 is the first one past the end. The negative ids
  // need their own check: -1 / 4 is 0 in C++, so a test of the quotient alone would take -1 for
  // family 0.
  for (const int32_t id : {-1, -4, 4, 5, INT32_MAX})
    EXPECT_TRUE(mTable.GetFilePath(id).IsEmpty()) << id;
}

TEST_F(FontFileTableTest, AFolderThatCannotBeReadLeavesTheTableEmpty) {
  Write("Alpha.ttf", CFontFileBuilder::Font(WindowsNames(u"Alpha", u"Regular")));
  Build();
  // The table is filled first on purpose. The failed build must also drop the earlier "Alpha"
  // record and not merely add nothing.
  EXPECT_EQ(mTable.BuildFromFolder(FromUtf8(mFolder + "/missing")), E_FAIL);
  EXPECT_EQ(mTable.GetCount(), 0);
}

TEST_F(FontFileTableTest, ANamedPipeAmongTheFontFilesIsPassedOverWithoutWaiting) {
  const std::string alpha =
      Write("Alpha.ttf", CFontFileBuilder::Font(WindowsNames(u"Alpha", u"Regular")));
  // Opening a pipe for reading normally blocks until someone opens it for writing. Its name ends
  // in .ttf, so the extension does not keep it out; the table has to look at the kind of file
  // before opening it.
  Platform::Testing::CNamedPipe pipe(mFolder + "/Beta.ttf");
  EXPECT_TRUE(pipe.FinishesWithin(Platform::Testing::kNamedPipeLimit, [&] { Build(); }));
  ASSERT_EQ(mTable.GetCount(), 1);
  EXPECT_EQ(ToUtf8(Family(L"Alpha")->GetPath(LFontFileInfo::kRegular)), alpha);
}

// ---- Faces opened for FreeType ----

size_t OpenDescriptorCount() {
  // Linux lists a process's open descriptors in this folder. The iterator holds a descriptor of
  // its own while it counts, so the number is one too high at each call; compare two counts and do
  // not read one as an absolute figure.
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                           std::filesystem::directory_iterator()));
}

TEST_F(FontFileTableTest, AFaceIsOpenedFromARegularFileOnlyAndItsFileClosesWithIt) {
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  // A font that FreeType can load glyphs from: the machine's own, as the process table has it.
  const std::string real = ToUtf8(
      LFontFileInfo::GetFilePath(LFontFileInfo::GetFileID(LFont::GetFont(L"DejaVu Sans", 12, 0))));
  ASSERT_FALSE(real.empty());
  // The baseline is taken after FreeType is set up and the path is looked up, so that whatever
  // those steps leave open is not charged to the face.
  const size_t descriptors = OpenDescriptorCount();

  FT_Face face = nullptr;
  ASSERT_EQ(OpenFontFaceFile(library, real, 0, &face), 0);
  EXPECT_STREQ(face->family_name, "DejaVu Sans");
  ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 16), 0);
  ASSERT_EQ(FT_Load_Char(face, 'W', FT_LOAD_RENDER), 0) << "glyphs are read through the file";
  EXPECT_GT(face->glyph->bitmap.width, 0u);
  // FreeType reads glyphs from the file on demand, so exactly one descriptor stays open for as
  // long as the face lives. FT_Done_Face must give it back.
  EXPECT_EQ(OpenDescriptorCount(), descriptors + 1);
  FT_Done_Face(face);
  EXPECT_EQ(OpenDescriptorCount(), descriptors);

  Platform::Testing::CNamedPipe pipe(mFolder + "/Pipe.ttf");
  const std::string damaged = Write("Damaged.ttf", Bytes(40, 0x5A));
  // Three ways to fail: a file that is not regular, a regular file that holds no font, and no file
  // at all.
  for (const std::string &path : {pipe.Path(), damaged, mFolder + "/Missing.ttf"}) {
    SCOPED_TRACE(path);
    // On the first pass the pointer still refers to the face released above. Clearing it here is
    // what lets the null check below show that a failed open leaves no face behind.
    face = nullptr;
    FT_Error error = 0;
    EXPECT_TRUE(pipe.FinishesWithin(Platform::Testing::kNamedPipeLimit,
                                    [&] { error = OpenFontFaceFile(library, path, 0, &face); }));
    EXPECT_NE(error, 0);
    EXPECT_EQ(face, nullptr);
    EXPECT_EQ(OpenDescriptorCount(), descriptors) << "nothing is left open";
  }
  FT_Done_FreeType(library);
}

// ---- The name reader on damaged files ----

std::vector<FontNamePair> ReadNames(const Bytes &bytes) {
  CFontFileMemory memory(bytes.data(), bytes.size());
  return ReadFontNames(memory);
}

// The bytes are taken by value, so the caller's good font stays intact for the next case. The
// patch must fit inside them, since at + i is not checked.
Bytes Damaged(Bytes bytes, size_t at, std::vector<uint8_t> values) {
  for (size_t i = 0; i < values.size(); ++i) bytes[at + i] = values[i];
  return bytes;
}

TEST(FontNameReader, ADamagedFontIsSkippedWholeAndNothingOutsideTheFileIsRead) {
  // The single font's layout: offset table 0..11, table records at 12 (head) and 28 (name: its
  // offset at 36, its length at 40), the name table at 44 (record count at 46, string offset
  // at 48, records from 50 with their length at +8 and offset at +10).
  const Bytes good = CFontFileBuilder::Font(WindowsNames(u"Sound", u"Regular"));
  // The undamaged font must give its one pair first; otherwise the empty results below would prove
  // nothing about the damage.
  ASSERT_EQ(ReadNames(good).size(), 1u);
  EXPECT_EQ(std::wstring(ReadNames(good)[0].family.GetData()), L"Sound");
  // The reader returns the style in lower case, though the file says "Regular".
  EXPECT_EQ(std::wstring(ReadNames(good)[0].style.GetData()), L"regular");

  // The good font is 98 bytes: 44 before the name table, 30 of header and records, and 24 of
  // strings. "Sound" fills 74 to 83 and "Regular" 84 to 97, so cutting 3 bytes breaks only the
  // style. In the last case the font count becomes 0x40000000; times 4 bytes per offset that is 2
  // to the power 32, which wraps to 0 in 32-bit arithmetic and would slip past a careless size
  // check.
  const struct {
    const char *name;
    Bytes bytes;
  } cases[] = {
      {"shorter than its header", Bytes(good.begin(), good.begin() + 10)},
      {"cut inside the table records", Bytes(good.begin(), good.begin() + 40)},
      {"cut inside the strings", Bytes(good.begin(), good.end() - 3)},
      {"an empty tag before the name table", Damaged(good, 12, {0, 0, 0, 0})},
      {"the name table beyond the end", Damaged(good, 36, {0xFF, 0xFF, 0xFF, 0x00})},
      {"more name records than the file holds", Damaged(good, 46, {0xFF, 0xFF})},
      {"strings beyond the end", Damaged(good, 48, {0xFF, 0xF0})},
      {"a string longer than the file", Damaged(good, 58, {0xFF, 0xFF})},
      {"a string offset beyond the end", Damaged(good, 60, {0xFF, 0x00})},
      {"a collection of more fonts than the file holds",
       Damaged(CFontFileBuilder::Collection({WindowsNames(u"Sound", u"Regular")}), 8,
               {0x40, 0, 0, 0})},
  };
  // No pair at all may come back, even where one of the two strings is still whole.
  for (const auto &c : cases) EXPECT_TRUE(ReadNames(c.bytes).empty()) << c.name;
}

TEST(FontNameReader, ADamagedFontOfACollectionLeavesTheOthersReadable) {
  const Bytes collection = CFontFileBuilder::Collection(
      {WindowsNames(u"First", u"Regular"), WindowsNames(u"Second", u"Bold")});
  // The first font's offset (at 12) beyond the end.
  const std::vector<FontNamePair> pairs = ReadNames(Damaged(collection, 12, {0x7F, 0, 0, 0}));
  // The header is 12 + 2 * 4 = 20 bytes, with the offsets at 12 and 16. Only the first is
  // overwritten, so the second font is still reached through its own.
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(std::wstring(pairs[0].family.GetData()), L"Second");
}

TEST(FontNameReader, UnpairedSurrogatesAndMacintoshTextDecodeSafely) {
  // The lone surrogate is appended as a number because a string literal may not name one. The
  // family stands only on the Windows side and the style only on the Macintosh side, and the
  // reader still joins them into one pair.
  const Bytes font = CFontFileBuilder::Font(
      {{3, 1033, 1, std::u16string(u"Odd") + char16_t(0xD800)}, {1, 0, 2, u"Bold"}});
  const std::vector<FontNamePair> pairs = ReadNames(font);
  ASSERT_EQ(pairs.size(), 1u);
  // The unpaired unit becomes one U+FFFD replacement character, and the letters before it are
  // kept.
  EXPECT_EQ(std::wstring(pairs[0].family.GetData()), std::wstring(L"Odd") + wchar_t(0xFFFD));
  EXPECT_EQ(std::wstring(pairs[0].style.GetData()), L"bold");
}

}  // namespace
}  // namespace ZR
