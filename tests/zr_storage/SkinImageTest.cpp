// The images of a skin folder's descriptor: one that is missing or is no PNG image ends the load
// with a reason that names the file, instead of a part that draws nothing; the load reads their
// headers only, and refuses a tree whose images hold more pixels than one load may decode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "StorageTestSupport.h"
#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/ControlBase/JsonDescriptorReader.h"
#include "ZRFramework/ControlBase/SkinTreeLimits.h"
#include "ZRFramework/ControlBase/XMLSkinStorageBackend.h"
#include "ZRFramework/Utilities/Graphics/PngDecoder.h"
#include "tests/support/PngBytes.h"

namespace ZR {
namespace {

using Testing::BlankPng;
using Testing::CTempSkinFolder;
using Testing::SampleDocument;
using Testing::SampleResource;
using Testing::WriteSampleFolder;

struct SImageCase {
  const char *name;
  const char *member;   // "imageFile" of the first part or "maskFile" of the third
  const char *file;     // the name the descriptor gives
  const char *content;  // null: the file is not there
  const char *expected; // what the error says; "$" stands for the file's path in the folder
};

TEST(SkinImageTest, AnImageThatIsMissingOrDoesNotDecodeEndsTheLoadNamingItsFile) {
  const std::string png = SampleResource(L"GDIPLUS", L"SAMPLE_PNG");
  const SImageCase cases[] = {
      {"missing image", "imageFile", "knob.png", nullptr, "(/parts/0) image file could not be found: knob.png"},
      {"missing mask", "maskFile", "edge.png", nullptr, "(/parts/2) mask file could not be found: edge.png"},
      {"text as image", "imageFile", "knob.png", "not an image", "(/parts/0) image file could not be decoded: $"},
      {"empty image", "imageFile", "knob.png", "", "(/parts/0) image file could not be decoded: $"},
      {"cut image", "imageFile", "knob.png", "cut", "(/parts/0) image file could not be decoded: $"},
      {"text as mask", "maskFile", "edge.png", "GIF89a", "(/parts/2) mask file could not be decoded: $"},
  };
  for (const SImageCase &c : cases) {
    SCOPED_TRACE(c.name);
    CTempSkinFolder folder;
    Json document = SampleDocument();
    document["parts"][std::string(c.member) == "imageFile" ? 0 : 2][c.member] = c.file;
    WriteSampleFolder(folder, document);
    if (c.content != nullptr) {
      // "cut": the sample image without its second half.
      const std::string content = std::string(c.content) == "cut" ? png.substr(0, png.size() / 2) : c.content;
      folder.Write(std::string("Images/") + c.file, content);
    }
    std::string expected = c.expected;
    const size_t at = expected.find('$');
    if (at != std::string::npos) expected.replace(at, 1, folder / (std::string("Images/") + c.file));

    RCPtr<LApplicationDescriptor> descriptor;
    ControlSkinMap controlSkins;
    std::string error;
    EXPECT_EQ(JsonDescriptorReader::LoadApplicationDescriptor(descriptor, controlSkins, folder.Folder(),
                                                              L"Application.dsc", &error),
              E_FAIL);
    EXPECT_NE(error.find(expected), std::string::npos) << error;
    EXPECT_TRUE(descriptor.IsNull());
  }
}

// ---- The pixel bound ----

// Adds a part to the document that cuts from the image file.
void AddImagePart(Json &document, const std::string &file) {
  Json part = {{"width", 2}, {"height", 2}, {"resize", "stretch"}, {"imageFile", file},
               {"imageLocX", 0}, {"imageLocY", 0}};
  part["name"] = "Big" + std::to_string(document["parts"].size());
  document["parts"].push_back(part);
}

struct SPixelCase {
  const char *name;
  // The files the added parts name, in order; "first:" the file of the first part of the sample,
  // "mask:" the mask of its third, both read before the added parts.
  std::vector<const char *> parts;
  const char *refused;              // the file the refusal names; null: the tree loads
};

TEST(SkinImagePixelsTest, ATreeWhoseImagesHoldMorePixelsThanTheBoundIsRefusedBeforeAnyIsDecoded) {
  // 4096 x 4096: two files pass the bound, one file named by any number of parts does not.
  constexpr uint32_t kSide = 4096;
  static_assert(uint64_t{kSide} * kSide <= kMaxSkinTreeImagePixels);
  static_assert(2 * uint64_t{kSide} * kSide > kMaxSkinTreeImagePixels);
  const std::string big = BlankPng(kSide);
  const SPixelCase cases[] = {
      {"one file named by many parts", {"a.png", "a.png", "a.png", "a.png", "a.png", "a.png"}, nullptr},
      {"one file by two spellings", {"a.png", "./a.png"}, nullptr},
      {"two files past the bound", {"a.png", "a.png", "b.png"}, "b.png"},
      {"the mask of a part past the bound", {"first:a.png", "mask:b.png"}, "b.png"},
  };
  for (const SPixelCase &c : cases) {
    SCOPED_TRACE(c.name);
    CTempSkinFolder folder;
    Json document = SampleDocument();
    for (const char *named : c.parts) {
      const std::string name = named;
      if (name.rfind("first:", 0) == 0) {
        document["parts"][0]["imageFile"] = name.substr(6);
      } else if (name.rfind("mask:", 0) == 0) {
        // The sample's third part takes the file as its mask.
        document["parts"][2]["maskFile"] = name.substr(5);
        document["parts"][2]["maskLocX"] = 0;
        document["parts"][2]["maskLocY"] = 0;
      } else {
        AddImagePart(document, name);
      }
    }
    WriteSampleFolder(folder, document);
    folder.Write("Images/a.png", big);
    folder.Write("Images/b.png", big);

    const uint64_t decodesBefore = GetPngDecodeCount();
    RCPtr<LApplicationDescriptor> descriptor;
    ControlSkinMap controlSkins;
    std::string error;
    const ZRRESULT result = JsonDescriptorReader::LoadApplicationDescriptor(
        descriptor, controlSkins, folder.Folder(), L"Application.dsc", &error);
    EXPECT_EQ(GetPngDecodeCount(), decodesBefore);
    if (c.refused == nullptr) {
      EXPECT_EQ(result, S_OK) << error;
    } else {
      EXPECT_EQ(result, E_FAIL);
      EXPECT_NE(error.find("more than " + std::to_string(kMaxSkinTreeImagePixels) + " pixels with " +
                           folder / (std::string("Images/") + c.refused)),
                std::string::npos)
          << error;
    }
  }
}

// ---- The image shapes of a tree, read by either reader ----

enum class EReader { kJson, kXml };

// The load of a tree whose parts name the image files, in order, by the reader; the files are in
// "Images". Its result and error, and the images decoded meanwhile.
struct SImagesLoad {
  ZRRESULT result = E_FAIL;
  std::string error;
  uint64_t decoded = 0;
};

SImagesLoad LoadTreeNaming(const CTempSkinFolder &folder, EReader reader, const std::vector<std::string> &files) {
  const uint64_t decodesBefore = GetPngDecodeCount();
  SImagesLoad load;
  if (reader == EReader::kJson) {
    Json document = SampleDocument();
    for (const std::string &file : files) AddImagePart(document, file);
    WriteSampleFolder(folder, document);
    RCPtr<LApplicationDescriptor> descriptor;
    ControlSkinMap controlSkins;
    load.result = JsonDescriptorReader::LoadApplicationDescriptor(descriptor, controlSkins, folder.Folder(),
                                                                  L"Application.dsc", &load.error);
  } else {
    std::string skins = "<Skins><Parts>";
    for (size_t i = 0; i < files.size(); ++i) {
      skins += "<Part Name='Big" + std::to_string(i) + "' Width='2' Height='2' ResizeType='Stretch' ImageFile='" +
               files[i] + "' ImageLocX='0' ImageLocY='0'/>";
    }
    folder.Write("Skins.xml", skins + "</Parts><Skin Name='Default'/></Skins>");
    XmlSkinStorageBackend backend(L"X");
    backend.SetFolder(folder.Folder());
    backend.StartLoad();
    load.result = backend.LoadSkins(FromUtf8(folder / "Skins.xml"));
    load.error = backend.GetLastError();
  }
  load.decoded = GetPngDecodeCount() - decodesBefore;
  return load;
}

// Framing and header sound, the image data lying: a header of 8 x 8 over 8.8 MB of data is
// refused at load from its chunks' lengths alone, whichever reader reads the tree; one file
// reached by three hard links counts its pixels once (three counts would pass the bound); image
// data that cannot inflate passes, for only drawing finds it (its parts then draw nothing). No
// load decodes an image.
TEST(SkinImageShapesTest, EachReaderRefusesALyingHeaderAndCountsAFileOnceWhateverNamesIt) {
  constexpr uint32_t kSide = 4096;
  static_assert(3 * uint64_t{kSide} * kSide > kMaxSkinTreeImagePixels);
  const std::string big = BlankPng(kSide);
  const struct {
    const char *name;
    std::vector<std::string> files;
    const char *refusal;  // null: the tree loads
  } cases[] = {
      {"a header of 8 x 8 over 8.8 MB of image data", {"lying.png"},
       "image file could not be decoded: $lying.png: more image data than an image of its size can need"},
      {"three hard links to one image", {"a.png", "b.png", "c.png"}, nullptr},
      {"image data that cannot inflate", {"damaged.png"}, nullptr},
  };
  for (const EReader reader : {EReader::kJson, EReader::kXml}) {
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(reader == EReader::kJson ? "JSON: " : "XML: ") + c.name);
      CTempSkinFolder folder;
      std::filesystem::create_directories(folder / "Images");
      if (c.files[0] == "lying.png") Testing::WriteSparsePng(folder / "Images/lying.png", 8, 8, 8'800'000);
      if (c.files[0] == "damaged.png") folder.Write("Images/damaged.png", Testing::UninflatablePng(8, 8));
      if (c.files[0] == "a.png") {
        folder.Write("Images/a.png", big);
        std::filesystem::create_hard_link(folder / "Images/a.png", folder / "Images/b.png");
        std::filesystem::create_hard_link(folder / "Images/a.png", folder / "Images/c.png");
      }
      const SImagesLoad load = LoadTreeNaming(folder, reader, c.files);
      EXPECT_EQ(load.decoded, 0u);
      if (c.refusal == nullptr) {
        EXPECT_EQ(load.result, S_OK) << load.error;
        continue;
      }
      std::string expected = c.refusal;
      expected.replace(expected.find('$'), 1, folder / "Images/");
      EXPECT_EQ(load.result, E_FAIL);
      EXPECT_NE(load.error.find(expected), std::string::npos) << load.error;
    }
  }
}

// The XML skins of a folder stand in for a descriptor that does not load, within the same
// bounds: beside a descriptor refused for the pixels of four images of 8192 x 8192 (8 KB
// each), XML skins naming the four are refused as well, naming the first image past the bound;
// beside the same refused descriptor, XML skins within the bounds load.
TEST(SkinImageShapesTest, XmlSkinsBesideARefusedDescriptorAreHeldToTheSameImageBound) {
  const std::string big = BlankPng(8192);
  for (const bool bigXml : {true, false}) {
    SCOPED_TRACE(bigXml ? "XML skins naming the images" : "XML skins within the bounds");
    CTempSkinFolder folder;
    Json document = SampleDocument();
    std::string parts;
    for (int i = 0; i < 4; ++i) {
      const std::string file = "big" + std::to_string(i) + ".png";
      folder.Write("Images/" + file, big);
      AddImagePart(document, file);
      parts += "<Part Name='Big" + std::to_string(i) + "' Width='4' Height='4' ResizeType='Stretch' ImageFile='" +
               file + "' ImageLocX='0' ImageLocY='0'/>";
    }
    folder.WriteJson("AppSkins/Application.dsc", document);
    folder.Write("Images/sample.png", SampleResource(L"GDIPLUS", L"SAMPLE_PNG"));
    folder.Write("StringTables.xml", "<D/>");
    folder.Write("FrameworkStrings.xml", "<D/>");
    folder.Write("Skins.xml", "<Skins><Parts>" + (bigXml ? parts : std::string()) +
                                  "</Parts><Skin Name='Default'><SubControl Class='X' Name='mainControl'>"
                                  "<Skin Name='Default'/></SubControl></Skin></Skins>");
    ControlFactoryRCPtr factory;
    LControlFactory::Create(factory, L"Constructed");
    ::testing::internal::CaptureStderr();
    const ZRRESULT result = factory->LoadApplicationDescriptor(folder.Folder(), 9);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("more than " + std::to_string(kMaxSkinTreeImagePixels) + " pixels with " +
                       (folder / "Images/big0.png") + ": Application.dsc"),
              std::string::npos)
        << log;
    if (!bigXml) {
      EXPECT_EQ(result, S_OK);
      EXPECT_EQ(factory->GetStorageKind(), LControlFactory::kStorageXml);
      continue;
    }
    EXPECT_LT(result, 0);
    EXPECT_EQ(factory->GetStorageKind(), LControlFactory::kStorageNone);
    EXPECT_NE(log.find("XML skins: the images of the skin tree hold more than " +
                       std::to_string(kMaxSkinTreeImagePixels) + " pixels with " + (folder / "Images/big0.png") +
                       ": " + (folder / "Skins.xml")),
              std::string::npos)
        << log;
  }
}

// ---- The bitmaps parts make of their own ----

// A part of the size, recolouring a cut-out of the image, or filled by the gradient "Fade".
Json SizedPart(const std::string &name, int32_t width, int32_t height, const char *image) {
  Json part = {{"name", name}, {"width", width}, {"height", height}, {"resize", "stretch"}};
  if (image != nullptr) {
    part["imageFile"] = image;
    part["imageLocX"] = 0;
    part["imageLocY"] = 0;
    part["colorizer"] = "Red";
  } else {
    part["colorizer"] = "Fade";
  }
  return part;
}

struct SPartPixelsCase {
  const char *name;
  std::vector<Json> parts;  // added to the sample's
  const char *refused;      // the part the refusal names; null: the tree loads
};

TEST(SkinImagePixelsTest, EachBitmapAPartMakesOfItsOwnCountsAgainstTheBoundWithTheImages) {
  // 30,000,000 pixels: within the bound alone, past it with one recoloured copy.
  Testing::SPngEncoding encoding;
  encoding.width = 6000;
  encoding.height = 5000;
  encoding.depth = 1;
  encoding.colorType = PNG_COLOR_TYPE_GRAY;
  std::string large;
  ASSERT_TRUE(Testing::WritePngWithLibpng(
      encoding, std::vector<std::vector<uint8_t>>(5000, std::vector<uint8_t>((6000 + 7) / 8, 0)), &large));
  std::vector<Json> eightCopies;
  for (int i = 0; i < 8; ++i) eightCopies.push_back(SizedPart("Copy" + std::to_string(i), 6000, 5000, "large.png"));
  const SPartPixelsCase cases[] = {
      {"two gradients of 16000 x 16000", {SizedPart("Wide", 16000, 16000, nullptr), SizedPart("Wider", 16000, 16000, nullptr)}, "Wide"},
      {"a gradient of 32767 x 32767", {SizedPart("Widest", 32767, 32767, nullptr)}, "Widest"},
      {"eight parts recolouring one image of 30,000,000 pixels", eightCopies, "Copy0"},
      {"a part recolouring the whole image (no size)", {SizedPart("Whole", 0, 0, "large.png")}, "Whole"},
      {"the image drawn as it is", {Json{{"name", "Plain"}, {"width", 6000}, {"height", 5000}, {"resize", "stretch"},
                                         {"imageFile", "large.png"}, {"imageLocX", 0}, {"imageLocY", 0}}}, nullptr},
      // One colour fills its destination as it is drawn: no bitmap of the part's size is made.
      {"one colour over 32767 x 32767", {Json{{"name", "Flat"}, {"width", 32767}, {"height", 32767},
                                              {"resize", "stretch"}, {"colorizer", "Red"}}}, nullptr},
  };
  for (const SPartPixelsCase &c : cases) {
    SCOPED_TRACE(c.name);
    CTempSkinFolder folder;
    Json document = SampleDocument();
    for (const Json &part : c.parts) document["parts"].push_back(part);
    WriteSampleFolder(folder, document);
    folder.Write("Images/large.png", large);

    const Testing::SFolderLoad load = Testing::LoadApplicationFolder(folder);
    if (c.refused == nullptr) {
      EXPECT_EQ(load.result, S_OK) << load.error;
      continue;
    }
    EXPECT_EQ(load.result, E_FAIL);
    EXPECT_NE(load.error.find("the images and recoloured parts of the skin tree hold more than " +
                              std::to_string(kMaxSkinTreeImagePixels) + " pixels with the part " + c.refused +
                              ": Application.dsc"),
              std::string::npos)
        << load.error;
  }
}

TEST(SkinImagePixelsTest, TheTreeKeepsWhatItsLoadSpentForItsDrawingToSpendBeside) {
  CTempSkinFolder folder;
  WriteSampleFolder(folder, SampleDocument());
  const std::string sample = SampleResource(L"GDIPLUS", L"SAMPLE_PNG");
  const std::optional<SPngLayout> layout = InspectPng(Testing::BytesOf(sample), sample.size());
  ASSERT_TRUE(layout.has_value());
  const Testing::SFolderLoad load = Testing::LoadApplicationFolder(folder);
  ASSERT_EQ(load.result, S_OK) << load.error;
  const RCPtr<LApplicationDescriptor> &descriptor = load.descriptor;
  ASSERT_FALSE(descriptor->GetPixelBudget().IsNull());
  // Its image, the gradient "Fill" of 16 x 16 and the recoloured cut-out "Masked" of 2 x 2.
  EXPECT_EQ(descriptor->GetPixelBudget()->GetSpent(),
            static_cast<uint64_t>(layout->width) * static_cast<uint64_t>(layout->height) + 256 + 4);
  EXPECT_EQ(descriptor->GetPixelBudget()->GetBound(), kMaxSkinTreePixels);
}

TEST(SkinImagePixelsTest, TheXmlLoadCountsThePartsBitmapsAgainstTheSameBound) {
  const auto skins = [](const std::string &parts) {
    return "<Skins><Colorizers>"
           "<Colorizer Name='Red' ColorType='Solid' Color='FFFF0000'/>"
           "<Colorizer Name='Fade' ColorType='LinearGradient' Color='FF1C2428' GradientEndColor='FF20161C' "
           "GradientStartX='0' GradientStartY='0' GradientEndX='0' GradientEndY='1'/>"
           "</Colorizers><Parts>" + parts + "</Parts><Skin Name='Default'/></Skins>";
  };
  std::string eightCopies;
  for (int i = 0; i < 8; ++i) {
    eightCopies += "<Part Name='Copy" + std::to_string(i) +
                   "' Width='6000' Height='5000' ResizeType='Stretch' ImageFile='large.png' ImageLocX='0' "
                   "ImageLocY='0' ColorizerName='Red'/>";
  }
  const struct {
    const char *name;
    std::string parts;
    const char *refused;
  } cases[] = {
      {"two gradients of 16000 x 16000",
       "<Part Name='Wide' Width='16000' Height='16000' ResizeType='Stretch' ColorizerName='Fade'/>"
       "<Part Name='Wider' Width='16000' Height='16000' ResizeType='Stretch' ColorizerName='Fade'/>",
       "Wide"},
      {"a gradient of 32767 x 32767",
       "<Part Name='Widest' Width='32767' Height='32767' ResizeType='Stretch' ColorizerName='Fade'/>", "Widest"},
      // Past the bound with the first copy once the image itself is counted, else the second.
      {"eight parts recolouring one image of 30,000,000 pixels", eightCopies, "Copy"},
      {"one colour over 32767 x 32767",
       "<Part Name='Flat' Width='32767' Height='32767' ResizeType='Stretch' ColorizerName='Red'/>", nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    CTempSkinFolder folder(false);
    folder.Write("Skins.xml", skins(c.parts));
    const Testing::SFolderLoad load = Testing::LoadXmlSkinsFolder(folder);
    if (c.refused == nullptr) {
      EXPECT_EQ(load.result, S_OK) << load.error;
      continue;
    }
    EXPECT_EQ(load.result, E_FAIL);
    const std::string &error = load.error;
    EXPECT_EQ(error.rfind("the images and recoloured parts of the skin tree hold more than " +
                              std::to_string(kMaxSkinTreeImagePixels) + " pixels with the part " + c.refused,
                          0),
              0U)
        << error;
    const std::string document = ": " + folder / "Skins.xml";
    EXPECT_EQ(error.substr(error.size() - std::min(error.size(), document.size())), document);
  }
}

}  // namespace
}  // namespace ZR
