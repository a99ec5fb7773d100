// The sizes a skin tree sets, checked where they are read, by the JSON and the XML reader alike: a
// part (its image's and its mask's cut-outs with it) or a window larger than a drawing surface
// can be, and a gradient part without pixels, are refused at load naming the part or the window
// and the document, before any bitmap of them is made; a side of 0 or less of an image's cut-out
// stands for the whole image.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "StorageTestSupport.h"
#include "ZRFramework/Utilities/Graphics/PixelBuffer.h"

namespace ZR {
namespace {

using Testing::CTempSkinFolder;
using Testing::SampleDocument;
using Testing::WriteSampleFolder;

// The JSON test and XmlSkinsOfSize each switch over this to decide which size a case replaces. A
// new value needs a branch in both: without one, the documents keep the sample's sizes and the
// case tests nothing.
enum class SizedThing { kGradient, kImageCut, kMaskCut, kWindow };

// One case serves both readers, so it holds sizes and the common part of the message only; each
// test adds the name that its own reader gives.
struct SSizeCase {
  const char *name;
  SizedThing thing;
  // Signed, as some cases ask for negative sides.
  int64_t width;
  int64_t height;
  // What the refusal says before the document's name; null: the tree loads.
  const char *refused;
};

// The messages spell out the numbers: 2^30 appears as 1073741824, 2^29 as 536870912, and the limit
// as 32767, so a change of kLargestSurfaceSide means changing these texts too. The limit holds for
// each side, not the area: a window of 30000 x 30000 loads, while one of 40000 x 300 does not. For
// a window the sign does not matter, so -40000 is refused as too large, whereas a gradient of -5
// is refused for having no pixels.
const SSizeCase kSizeCases[] = {
    {"gradient of 1073741820 x 268435455", SizedThing::kGradient, 1073741820, 268435455,
     "the part Fill is 1073741820 x 268435455 pixels, larger than a drawing surface can be (32767 a side)"},
    {"gradient 2^30 wide", SizedThing::kGradient, int64_t{1} << 30, 16,
     "the part Fill is 1073741824 x 16 pixels, larger than a drawing surface can be (32767 a side)"},
    {"gradient 2^29 high", SizedThing::kGradient, 16, int64_t{1} << 29,
     "the part Fill is 16 x 536870912 pixels, larger than a drawing surface can be (32767 a side)"},
    {"gradient of a negative width", SizedThing::kGradient, -5, 16,
     "the part Fill is filled by a gradient of -5 x 16 pixels, which has no pixels"},
    {"gradient of no height", SizedThing::kGradient, 16, 0,
     "the part Fill is filled by a gradient of 16 x 0 pixels, which has no pixels"},
    {"gradient as wide as a surface may be", SizedThing::kGradient, kLargestSurfaceSide, 1, nullptr},
    {"image cut-out 2^30 wide", SizedThing::kImageCut, int64_t{1} << 30, 2,
     "the part Frame is 1073741824 x 2 pixels, larger than a drawing surface can be (32767 a side)"},
    {"image cut-out of no size: the whole image", SizedThing::kImageCut, 0, 0, nullptr},
    {"image cut-out of a negative size: the whole image", SizedThing::kImageCut, -3, -3, nullptr},
    {"mask cut-out 2^29 high", SizedThing::kMaskCut, 2, int64_t{1} << 29,
     "the part Ink is 2 x 536870912 pixels, larger than a drawing surface can be (32767 a side)"},
    {"window of 30000 x 30000", SizedThing::kWindow, 30000, 30000, nullptr},
    {"window past a surface", SizedThing::kWindow, 40000, 300,
     "the top-level control mainControl asks for a window larger than a drawing surface can be (32767 a side)"},
    {"window 2^30 high", SizedThing::kWindow, 400, int64_t{1} << 30,
     "the top-level control mainControl asks for a window larger than a drawing surface can be (32767 a side)"},
    {"window of a negative width past a surface", SizedThing::kWindow, -40000, 300,
     "the top-level control mainControl asks for a window larger than a drawing surface can be (32767 a side)"},
};

TEST(JsonSkinSizesTest, SizesNoSurfaceCanHoldAreRefusedAtLoadNamingThePartAndTheDocument) {
  for (const SSizeCase &c : kSizeCases) {
    SCOPED_TRACE(c.name);
    // A new folder and a new document for each case keep one case's edits and files out of the
    // next.
    CTempSkinFolder folder;
    Json document = SampleDocument();
    // The sample's parts: 0 "Frame" cuts its image, 1 "Fill" is a gradient, 3 "Ink" one colour.
    Json *sized = nullptr;
    // Points sized at the part whose width and height the case replaces; it stays null for a
    // window.
    switch (c.thing) {
      case SizedThing::kGradient:
        sized = &document["parts"][1];
        break;
      case SizedThing::kImageCut:
        sized = &document["parts"][0];
        break;
      case SizedThing::kMaskCut:
        // The sample's Ink has no mask. With these members its width and height become the size of
        // a cut-out from the mask.
        sized = &document["parts"][3];
        (*sized)["maskFile"] = "sample.png";
        (*sized)["maskLocX"] = 0;
        (*sized)["maskLocY"] = 0;
        break;
      // A window's size is the absolute offset of each axis in its layout, so it is set here and
      // the step after the switch is skipped.
      case SizedThing::kWindow: {
        Json &layout = document["skins"][0]["subControls"][0]["layout"];
        layout["xPlacement"]["size"]["absOffset"] = c.width;
        layout["yPlacement"]["size"]["absOffset"] = c.height;
        break;
      }
    }
    if (sized != nullptr) {
      (*sized)["width"] = c.width;
      (*sized)["height"] = c.height;
    }
    // The loader reads from the folder, so the document is written only once its edits are done.
    WriteSampleFolder(folder, document);

    const Testing::SFolderLoad load = Testing::LoadApplicationFolder(folder);
    if (c.refused == nullptr) {
      EXPECT_EQ(load.result, S_OK) << load.error;
      continue;
    }
    EXPECT_EQ(load.result, E_FAIL);
    // A part's refusal names the document, a window's the folder of the tree.
    const std::string named = c.thing == SizedThing::kWindow ? folder.Path() : std::string("Application.dsc");
    // Searched for within the error, not compared whole, so text around the message does not fail
    // the case.
    EXPECT_NE(load.error.find(std::string(c.refused) + ": " + named), std::string::npos) << load.error;
  }
}

// The sample's sizes as an XML skins document: the same colorizers and parts, one window.
std::string XmlSkinsOfSize(const SSizeCase &c) {
  const auto number = [](int64_t value) { return std::to_string(value); };
  // Sizes that load. A case replaces just one of these strings, so a refusal can come only from
  // the size under test.
  std::string fill = "Width='16' Height='16'";
  std::string frame = "Width='4' Height='4'";
  std::string ink = "Width='1' Height='1'";
  std::string window = "XSizeToControl='Self' XSizeAbs='400' YSizeToControl='Self' YSizeAbs='300'";
  const std::string size = "Width='" + number(c.width) + "' Height='" + number(c.height) + "'";
  switch (c.thing) {
    case SizedThing::kGradient:
      fill = size;
      break;
    case SizedThing::kImageCut:
      frame = size;
      break;
    case SizedThing::kMaskCut:
      // The mask's attributes travel with the size because both belong to the Part element of Ink.
      ink = size + " ColorizerMaskFile='sample.png' MaskLocX='0' MaskLocY='0'";
      break;
    case SizedThing::kWindow:
      window = "XSizeToControl='Self' XSizeAbs='" + number(c.width) + "' YSizeToControl='Self' YSizeAbs='" +
               number(c.height) + "'";
      break;
  }
  // For the case "gradient 2^30 wide", Fill is written with Width='1073741824' Height='16', while
  // Frame stays 4 x 4, Ink 1 x 1 and the window 400 x 300.
  return "<Skins><Colorizers>"
         "<Colorizer Name='Fade' ColorType='LinearGradient' Color='FF1C2428' GradientEndColor='FF20161C' "
         "GradientStartX='0' GradientStartY='0' GradientEndX='0' GradientEndY='1'/>"
         "<Colorizer Name='Black' ColorType='Solid' Color='FF000000'/>"
         "</Colorizers><Parts>"
         "<Part Name='Frame' " + frame + " ResizeType='Stretch' ImageFile='sample.png' ImageLocX='0' ImageLocY='0'/>"
         "<Part Name='Fill' " + fill + " ResizeType='Tile' ColorizerName='Fade'/>"
         "<Part Name='Ink' " + ink + " ResizeType='Stretch' ColorizerName='Black'/>"
         "</Parts><Skin Name='Default'>"
         "<SubControl Class='Sample.Root' Name='mainControl' " + window + "><Skin Name='Default'/></SubControl>"
         "</Skin></Skins>";
}

TEST(XmlSkinSizesTest, SizesNoSurfaceCanHoldAreRefusedAtLoadNamingThePartAndTheDocument) {
  for (const SSizeCase &c : kSizeCases) {
    SCOPED_TRACE(c.name);
    CTempSkinFolder folder(false);
    folder.Write("Skins.xml", XmlSkinsOfSize(c));
    // Frame names this image in every case, and Ink names it as its mask in the mask cases.
    folder.Write("sample.png", Testing::SampleResource(L"GDIPLUS", L"SAMPLE_PNG"));
    const Testing::SFolderLoad load = Testing::LoadXmlSkinsFolder(folder);
    if (c.refused == nullptr) {
      EXPECT_EQ(load.result, S_OK) << load.error;
      continue;
    }
    EXPECT_EQ(load.result, E_FAIL);
    // Here the whole error is compared, and parts and windows alike name the skins document. The /
    // binds tighter than the +, so the path is joined before it is appended.
    EXPECT_EQ(load.error, std::string(c.refused) + ": " + folder / "Skins.xml");
  }
}

}  // namespace
}  // namespace ZR
