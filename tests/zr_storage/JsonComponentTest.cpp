// The JSON skin storage's own pieces: colour texts, the component files of a skin folder loaded
// by name and cached, the lists of component files and images, and what happens without a skin
// root.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "StorageTestSupport.h"
#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/ControlBase/JsonSkinStorageBackend.h"
#include "ZRFramework/ControlBase/JsonSupport.h"

namespace ZR {
namespace {

using Testing::CTempSkinFolder;
using Testing::W;
using String = StringT<wchar_t, char>;

// Copies the names into a standard vector, which the tests can sort and compare with ==.
std::vector<std::wstring> Names(const StringArrayT<wchar_t, char> &names) {
  std::vector<std::wstring> out;
  for (int32_t i = 0; i < names.GetCount(); ++i) out.push_back(W(*names.GetConstPtrAt(static_cast<uint32_t>(i))));
  return out;
}

TEST(JsonValueTest, ColourTextsGiveTheirChannels) {
  // Two digits give only the alpha and leave the colour black. Six digits give the colour and
  // leave alpha at 0, not 1. Eight digits give both, with alpha last. Digits may be in either
  // case, and 80 is 128, so it becomes 128 / 255, about 0.5.
  struct Case {
    const char *text;
    ColorRGBA expected;
  } const cases[] = {
      {"#FF", {0, 0, 0, 1}},
      {"#FF0000", {1, 0, 0, 0}},
      {"#FF0000FF", {1, 0, 0, 1}},
      {"#ff000080", {1, 0, 0, 128.0f / 255.0f}},
      {"#80", {0, 0, 0, 128.0f / 255.0f}},
  };
  for (const Case &c : cases) {
    const ColorRGBA color = ParseColor(Json(c.text));
    EXPECT_NEAR(color.red, c.expected.red, 1e-6) << c.text;
    EXPECT_NEAR(color.green, c.expected.green, 1e-6) << c.text;
    EXPECT_NEAR(color.blue, c.expected.blue, 1e-6) << c.text;
    EXPECT_NEAR(color.alpha, c.expected.alpha, 1e-6) << c.text;
  }
  // "#FF00" has four digits and "#FF000000F" nine, neither of which is an accepted length. The
  // empty text fails on the missing '#' before its length matters, and the number 7 fails because
  // it is no string.
  struct Failure {
    Json value;
    const char *message;
  } const failures[] = {
      {"#FF00", "[json.exception.type_error.399] unexpected color length"},
      {"#FF000000F", "unexpected color length"},
      {"red", "[json.exception.type_error.1000] color must start with '#'"},
      {"", "color must start with '#'"},
      {"FF0000FF", "color must start with '#'"},
      {7, "type must be string, but is number"},
  };
  for (const Failure &f : failures) {
    try {
      ParseColor(f.value);
      // Unlike FAIL, this records the failure and goes on, so the remaining values are still
      // tried.
      ADD_FAILURE() << f.value.dump() << " was read";
    } catch (const Json::exception &error) {
      // Only part of the message is searched for, so a row may give the bare text or include the
      // exception's id.
      EXPECT_NE(std::string(error.what()).find(f.message), std::string::npos) << error.what();
    }
  }
}

TEST(JsonValueTest, NumbersAreReadWithinTheirTypesRange) {
  // Fractions are cut towards zero, not rounded: 2.9 gives 2 and -2.9 gives -2. A boolean counts
  // as 1 or 0.
  EXPECT_EQ(ToInt32(Json(2.9)), 2);
  EXPECT_EQ(ToInt32(Json(-2.9)), -2);
  EXPECT_EQ(ToInt32(Json(true)), 1);
  EXPECT_EQ(ToInt32(Json(2147483647)), 2147483647);
  EXPECT_EQ(ToFloat(Json(false)), 0.0f);
  EXPECT_EQ(ToUInt32(Json(4294967295u)), 4294967295u);
  // The first two values lie just outside the range on either side, the third far beyond it.
  // Converting such a double to int32_t is undefined in C++, so they have to be refused rather
  // than cast.
  for (const Json &bad : {Json(2147483648.0), Json(-2147483649LL), Json(1e300)}) {
    EXPECT_THROW(ToInt32(bad), Json::type_error) << bad.dump();
  }
  EXPECT_THROW(ToUInt32(Json(-1)), Json::type_error);
  // The largest float is about 3.4e38, so 1e39 fits a double but not a float.
  EXPECT_THROW(ToFloat(Json(1e39)), Json::type_error);
  EXPECT_THROW(ToInt32(Json("1")), Json::type_error);
  // The conversion works one way only: a boolean is accepted as a number, but a number is not
  // accepted as a boolean, and a text is never parsed as a number.
  EXPECT_THROW(ToBool(Json(1)), Json::type_error);
}

// Gives each test an empty skin folder and a backend with an empty cache. The tests call SetFolder
// themselves, some before and some after writing files.
class ComponentFileTest : public ::testing::Test {
 protected:
  // The file name without its extension is the name by which the component is loaded; the JSON
  // itself holds no name.
  void WritePart(const std::string &name, const std::string &json) {
    mRoot.Write("SharedComponents/Parts/" + name + ".vpt", json);
  }
  void WriteLook(const std::string &name, const std::string &json) {
    mRoot.Write("SharedComponents/Looks/" + name + ".lkd", json);
  }

  // Declared before the backend, so it is destroyed after it and the folder outlives its user.
  CTempSkinFolder mRoot;
  JsonSkinStorageBackend mBackend;
};

TEST_F(ComponentFileTest, PartFilesLoadAsNamedPartsOrNotAtAll) {
  WritePart("Image", R"({"width": 4, "height": 2, "resize": "tile", "imageFile": "knob.png", "imageLocX": 1,
                        "imageLocY": 2})");
  WritePart("Colour", R"({"width": 3, "height": 3, "resize": "center",
                         "colorizer": {"type": "linearGradient", "color": "#FF0000FF"}})");
  mBackend.SetFolder(mRoot.Folder());
  const RCPtr<LVisualPartDescriptor> image = mBackend.LoadPart(L"Image");
  ASSERT_FALSE(image.IsNull());
  EXPECT_EQ(W(image->GetName()), L"Image");
  EXPECT_TRUE(image->GetColorizer().IsNull());
  // The file has no colorizerAlphaMod, so this is the default.
  EXPECT_EQ(image->GetAlphaModulation(), 1.0f);
  EXPECT_EQ(image->GetResize(), kResizeTile);
  // Resolved below the storage folder's images, not tested for existence.
  EXPECT_EQ(W(image->GetImage().file), W(mRoot.Folder()) + L"/Images/knob.png");
  EXPECT_EQ(image->GetImage().x, 1);
  // The JSON gives no separate size for the image: the height of 2 is that of the part.
  EXPECT_EQ(image->GetImage().height, 2);
  const RCPtr<LVisualPartDescriptor> colour = mBackend.LoadPart(L"Colour");
  ASSERT_FALSE(colour.IsNull());
  EXPECT_EQ(colour->GetAlphaModulation(), 1.0f);
  // A linear colorizer without its gradient keys runs to transparent black from (0, 0) to (0, 0).
  EXPECT_EQ(colour->GetColorizer()->GetType(), LColorizer::kLinearGradient);
  // The gradient's end colour is missing from the file and reads as 0 in all four channels.
  EXPECT_EQ(colour->GetColorizer()->GetEndColor().ToARGB(), 0u);

  // Each entry has one defect, and the part comes back null rather than half filled. "Tile" fails
  // because resize values are compared with their case. In "a/../../b.png" the first step back
  // only undoes "a", while the second leaves the images folder.
  for (const auto &[name, json] : std::vector<std::pair<std::string, std::string>>{
           {"EmptyImage", R"({"width": 1, "height": 1, "resize": "stretch", "imageFile": ""})"},
           {"Neither", R"({"width": 1, "height": 1, "resize": "stretch"})"},
           {"WrongCase", R"({"width": 1, "height": 1, "resize": "Tile", "imageFile": "a.png", "imageLocX": 0,
                            "imageLocY": 0})"},
           {"NoLocation", R"({"width": 1, "height": 1, "resize": "tile", "imageFile": "a.png"})"},
           {"Broken", R"({"width": 1,)"},
           // An image reference that leaves the images folder, as a component name would.
           {"ImageAbove", R"({"width": 1, "height": 1, "resize": "tile", "imageFile": "../Looks/a.png",
                             "imageLocX": 0, "imageLocY": 0})"},
           {"ImageAbsolute", R"({"width": 1, "height": 1, "resize": "tile", "imageFile": "/etc/hostname",
                                "imageLocX": 0, "imageLocY": 0})"},
           {"MaskAbove", R"({"width": 1, "height": 1, "resize": "tile", "colorizer": {"type": "solid",
                            "color": "#FF"}, "maskFile": "a/../../b.png", "maskLocX": 0, "maskLocY": 0})"},
       }) {
    // Every entry has its own name, so a result cached for one cannot answer for another.
    WritePart(name, json);
    EXPECT_TRUE(mBackend.LoadPart(FromUtf8(name)).IsNull()) << name;
  }
  // Names that would leave the parts folder load nothing.
  mRoot.Write("SharedComponents/Escaped.vpt", R"({"width": 1, "height": 1, "resize": "tile",
                                                  "colorizer": {"type": "solid", "color": "#FF"}})");
  // The file written above is a valid part at exactly the place this name leads to, so the null
  // comes from the name and not from a missing or broken file.
  EXPECT_TRUE(mBackend.LoadPart(L"../Escaped").IsNull());
}

TEST_F(ComponentFileTest, LooksLoadTheirComponentsByNameAndAreCachedWhileTheirFileExists) {
  mBackend.SetFolder(mRoot.Folder());
  // Asked for before its file exists. The load further down succeeds only because this miss is not
  // remembered.
  EXPECT_TRUE(mBackend.LoadLook(L"Button").IsNull());
  WritePart("Fill", R"({"width": 2, "height": 2, "resize": "stretch", "colorizer": {"type": "solid",
                        "color": "#00FF00FF"}, "colorizerAlphaMod": 0.5})");
  mRoot.Write("SharedComponents/NonClientLists/Frame.ncl",
              R"({"parts": [{"name": "Fill", "offsetLeft": 2, "width": 0}, {"name": "Fill", "height": 3}]})");
  WriteLook("Button", R"({"clientPart": {"name": "Fill", "offsetLeft": 1, "offsetTop": 2, "offsetRight": 3,
                         "offsetBottom": 4}, "nonClientList": "Frame",
                         "text": {"xAlignment": 0.5, "xRelOffset": [0, 1, 7], "xAbsOffset": [1, -1],
                                  "yAlignment": 0, "yRelOffset": [0, 1], "yAbsOffset": [0, 0], "part": "Fill"}})");
  // Not cached while the file was missing: created now, it loads.
  const RCPtr<LLookDescriptorBase> look = mBackend.LoadLook(L"Button");
  ASSERT_FALSE(look.IsNull());
  EXPECT_EQ(W(look->GetName()), L"Button");
  const DockingInfo &client = look->GetClientPart()->GetDocking();
  // An offset docks its edge: the JSON gives all four, so all four edge bits are set, which makes
  // 15.
  EXPECT_EQ(client.dockedEdges, 15);
  EXPECT_EQ(client.offsetBottom, 4);
  // The JSON lists 0, 1 and 7 as relative offsets. The second is the end, and the surplus third
  // does not make the load fail.
  EXPECT_EQ(look->GetText()->GetPlacement().x.relativeEnd, 1.0f);
  const LNonClientList &frame = *look->GetNonClientList();
  EXPECT_EQ(W(frame.GetName()), L"Frame");
  ASSERT_EQ(frame.GetParts().GetCount(), 2);
  // The two entries are told apart by their docking, so the test does not depend on their order in
  // the list. The one with offsetLeft is docked left, and its width of 0 counts as no width. The
  // other has no offsets and so no docked edge, but its height of 3 is taken.
  for (int32_t i = 0; i < 2; ++i) {
    const DockingInfo &docking = (*frame.GetParts().GetConstPtrAt(static_cast<uint32_t>(i)))->GetDocking();
    if (docking.dockedEdges == kDockLeft) {
      EXPECT_FALSE(docking.hasWidth);
    } else {
      EXPECT_EQ(docking.dockedEdges, 0);
      EXPECT_TRUE(docking.hasHeight);
    }
  }
  // Cached: a changed file is not read again; a removed one is not handed out.
  WriteLook("Button", "not json");
  // The file no longer holds JSON, so getting the same object back proves that it was not read
  // again.
  EXPECT_TRUE(mBackend.LoadLook(L"Button") == look);
  std::filesystem::remove(mRoot / "SharedComponents/Looks/Button.lkd");
  // The existence of the file is checked on each request, before the cache can answer.
  EXPECT_TRUE(mBackend.LoadLook(L"Button").IsNull());
}

TEST_F(ComponentFileTest, ALookWhoseListCannotBeLoadedStaysNull) {
  mBackend.SetFolder(mRoot.Folder());
  WritePart("Fill", R"({"width": 2, "height": 2, "resize": "stretch", "colorizer": {"type": "solid", "color": "#FF"}})");
  WriteLook("Lost", R"({"clientPart": {"name": "Fill", "offsetLeft": 0, "offsetTop": 0, "offsetRight": 0,
                       "offsetBottom": 0}, "nonClientList": "Missing"})");
  // A look that names a list has to get it: the missing file makes the whole look null, although
  // its client part could be loaded.
  EXPECT_TRUE(mBackend.LoadLook(L"Lost").IsNull());
  mRoot.Write("SharedComponents/NonClientLists/Missing.ncl", R"({"parts": [{"name": "Fill"}]})");
  // The list exists by now, but the null from the first attempt is kept. This differs from a look
  // whose own file is missing, which is tried again on the next request.
  EXPECT_TRUE(mBackend.LoadLook(L"Lost").IsNull()) << "a null result is cached like any other";
  // A client part whose part cannot be loaded gives a docked part without a part.
  WriteLook("Partless", R"({"clientPart": {"name": "Nowhere", "offsetLeft": 0, "offsetTop": 0, "offsetRight": 0,
                           "offsetBottom": 0}})");
  // Unlike a missing list, a missing part does not cost the whole look. Code that uses a client
  // part must therefore be ready for a null part inside it.
  const RCPtr<LLookDescriptorBase> partless = mBackend.LoadLook(L"Partless");
  ASSERT_FALSE(partless.IsNull());
  EXPECT_TRUE(partless->GetClientPart()->GetPart().IsNull());
}

TEST_F(ComponentFileTest, ComponentAndImageListsComeFromTheSkinFolder) {
  // The contents are empty objects without a size or an image: listing goes by the file name and
  // does not ask whether a part would load.
  WritePart("B", "{}");
  WritePart("A", "{}");
  mRoot.Write("SharedComponents/Parts/Readme.txt", "");
  mRoot.Write("SharedComponents/Parts/Upper.VPT", "");
  // A folder with the right extension is not listed, nor is the symbolic link made next, although
  // it points at a listed file.
  std::filesystem::create_directories(mRoot / "SharedComponents/Parts/Folder.vpt");
  std::filesystem::create_symlink(mRoot / "SharedComponents/Parts/A.vpt", mRoot / "SharedComponents/Parts/Link.vpt");
  std::vector<std::wstring> parts = Names(mBackend.ListPartFiles());
  // The order in which a directory is read is unspecified, so the names are sorted before they are
  // compared.
  std::sort(parts.begin(), parts.end());
  EXPECT_EQ(parts, (std::vector<std::wstring>{L"A", L"B"}));
  EXPECT_TRUE(Names(mBackend.ListLookFiles()).empty());

  mRoot.Write("Images/b.png", "");
  mRoot.Write("Images/Knob.PNG", "");
  mRoot.Write("SharedComponents/Images/a.png", "");
  mRoot.Write("SharedComponents/Images/b.png", "");
  // The names of both image folders are merged and b.png appears once. Knob.PNG is left out
  // because of its upper-case extension. The result is not sorted here, so its order is checked
  // too.
  EXPECT_EQ(Names(mBackend.GetImageNames()), (std::vector<std::wstring>{L"a.png", L"b.png"}));
  // Both folders hold b.png and the one in Images wins; the shared folder answers only for names
  // that Images lacks, such as a.png below.
  EXPECT_EQ(W(mBackend.ResolvePath(L"b.png")), W(mRoot.Folder()) + L"/Images/b.png");
  EXPECT_EQ(W(mBackend.ResolvePath(L"a.png")), W(mRoot.Folder()) + L"/SharedComponents/Images/a.png");
  EXPECT_TRUE(mBackend.ResolvePath(L"c.png").IsEmpty());
  // Followed literally from Images, this path would reach an existing file. It is refused because
  // it steps out of the folder.
  EXPECT_TRUE(mBackend.ResolvePath(L"../Images/b.png").IsEmpty());
}

TEST(ComponentWithoutRootTest, NothingIsListedOrLoadedWithoutASkinRoot) {
  // The skin root is state shared by the whole process, so this test holds only if no earlier test
  // left one behind. The assertion stops it at once in that case.
  ASSERT_FALSE(SkinUtils::HasSkinRootFolder());
  JsonSkinStorageBackend backend;
  backend.SetFolder(L"::");
  EXPECT_EQ(backend.GetImageNames().GetCount(), 0);
  EXPECT_EQ(backend.ListPartFiles().GetCount(), 0);
  EXPECT_TRUE(backend.ResolvePath(L"sample.png").IsEmpty());
  EXPECT_TRUE(backend.LoadPart(L"Fill").IsNull());
  EXPECT_TRUE(backend.LoadLook(L"Plain").IsNull());
}

TEST(ComponentSourceTest, TheSkinModelFindsComponentFilesThroughTheFactory) {
  // Set up before the factory is created, so that the factory starts with this folder as its root.
  CTempSkinFolder root;
  root.Write("SharedComponents/Parts/FromFile.vpt",
             R"({"width": 5, "height": 5, "resize": "tile", "colorizer": {"type": "solid", "color": "#123456FF"}})");
  ControlFactoryRCPtr factory;
  LControlFactory::Create(factory, L"App");
  // Receives the factory as a plain pointer and is declared after it, so it is destroyed first and
  // does not outlive what it points to.
  const CAutoSkinComponentSource installed(factory.Get());
  // A static lookup that is given no factory: it can reach the file only through the component
  // source installed above.
  const RCPtr<LVisualPartDescriptor> part = LVisualPartDescriptor::FindByName(L"FromFile", true);
  ASSERT_FALSE(part.IsNull());
  EXPECT_EQ(part->GetWidth(), 5);
  StringArrayT<wchar_t, char> names;
  LVisualPartDescriptor::GetAll(names, false);
  EXPECT_NE(Names(names), std::vector<std::wstring>());
  bool listed = false;
  // Only checks that the name is among those listed, since the list may also hold parts that do
  // not come from this folder.
  for (const std::wstring &name : Names(names)) listed = listed || name == L"FromFile";
  EXPECT_TRUE(listed);
}

TEST(JsonBackendTest, AFailedLoadStillReplacesTheKeptControlSkins) {
  ::RegisterSampleDescriptorResources();
  JsonSkinStorageBackend backend;
  String folder;
  // The explicit length of 10 keeps the null character and the text after it inside the string:
  // two colons, the null and seven letters. SetFolder cuts at the null, so "::" is left.
  folder.Assign(L"::\0ignored", 10);
  backend.SetFolder(folder);
  EXPECT_EQ(W(backend.GetFolder()), L"::");
  RCPtr<LApplicationDescriptor> descriptor;
  ASSERT_EQ(backend.LoadApplicationDescriptor(descriptor, L"Application.dsc"), 0);
  EXPECT_EQ(backend.GetControlSkins().size(), 7u);
  // The first load left seven control skins. The failed one clears them instead of keeping them,
  // so after an error the backend does not offer controls from the earlier document.
  EXPECT_EQ(backend.LoadApplicationDescriptor(descriptor, L"Missing.dsc"), E_FAIL);
  EXPECT_TRUE(backend.GetControlSkins().empty());
}

}  // namespace
}  // namespace ZR
