// What a window's controls paint is weighed at load: panels stacked over a window, each covering
// it, are refused past kMaxWindowPaintedAreas times the window's area, in the JSON descriptor
// and in the XML skins alike, with the same words naming the document. A window the user may
// resize is weighed at the largest size it can take, one of a fixed size at its own; a panel
// weighs what it covers of the window, and one of a transparent colour nothing.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "StorageTestSupport.h"
#include "ZRFramework/ControlBase/SkinTreeLimits.h"

namespace ZR::Testing {
namespace {

// A window "main" whose own look covers it, and panels over it.
struct SStackedPanels {
  // The window's size, fixed (its limits equal to it) or one the user may resize.
  int32_t windowWidth = 1190;
  int32_t windowHeight = 725;
  bool fixedWindow = false;
  size_t panels = 0;
  // A panel's size, or 0 to fill the window's client area whatever its size; where it starts.
  int32_t panelWidth = 0;
  int32_t panelHeight = 0;
  int32_t panelX = 0;
  bool transparentPanels = false;
};

std::string JsonAxis(int32_t size, bool fixed, int32_t position = 0, bool fill = false) {
  const std::string limit = std::to_string(fixed ? size : 0);
  return R"({"position": {"reference": "client", "relOffset": 0, "absOffset": )" + std::to_string(position) +
         R"(, "anchor": 0, "docked": false}, "size": {"reference": ")" + (fill ? "client" : "self") +
         R"(", "relOffset": )" + (fill ? "1" : "0") + R"(, "absOffset": )" + std::to_string(fill ? 0 : size) +
         R"(}, "minSize": {"reference": "self", "relOffset": 0, "absOffset": )" + limit +
         R"(}, "maxSize": {"reference": "self", "relOffset": 0, "absOffset": )" + limit + "}}";
}

std::string JsonLayout(const std::string &x, const std::string &y) {
  return R"({"clip": true, "zOrder": 0, "lOrder": 0, "tabStop": 0, "visible": true, "xPlacement": )" + x +
         R"(, "yPlacement": )" + y + "}";
}

// The members of a document of the window's control skins, and the window in its list of
// top-level controls.
std::string JsonMembers(const SStackedPanels &tree) {
  const bool fill = tree.panelWidth == 0;
  const std::string panelLayout = JsonLayout(JsonAxis(tree.panelWidth, false, tree.panelX, fill),
                                             JsonAxis(tree.panelHeight, false, 0, fill));
  std::string panels;
  for (size_t i = 0; i < tree.panels; ++i) {
    panels += (i == 0 ? "" : ", ") + std::string(R"({"name": "p)") + std::to_string(i) +
              R"(", "class": "Stack.Panel", "skin": "Default", "layout": )" + panelLayout + "}";
  }
  return R"("colorizers": [{"name": "Red", "type": "solid", "color": "#FF0000FF"},
                   {"name": "Clear", "type": "solid", "color": "#FF000000"}],
    "parts": [{"name": "Fill", "width": 2, "height": 2, "resize": "stretch", "colorizer": "Red"},
              {"name": "Glass", "width": 2, "height": 2, "resize": "stretch", "colorizer": "Clear"}],
    "looks": [{"name": "Plain", "clientPart": {"name": "Fill", "offsetLeft": 0, "offsetTop": 0,
                                               "offsetRight": 0, "offsetBottom": 0}},
              {"name": "Clear", "clientPart": {"name": "Glass", "offsetLeft": 0, "offsetTop": 0,
                                               "offsetRight": 0, "offsetBottom": 0}}],
    "controls": [{"class": "Stack.Window", "skin": "Default", "lookList": ["Plain"], "subControls": [)" +
         panels + R"(]},
                 {"class": "Stack.Panel", "skin": "Default", "lookList": [")" +
         (tree.transparentPanels ? "Clear" : "Plain") + R"("]}],
    "subControls": [{"name": "main", "class": "Stack.Window", "skin": "Default", "layout": )" +
         JsonLayout(JsonAxis(tree.windowWidth, tree.fixedWindow), JsonAxis(tree.windowHeight, tree.fixedWindow)) +
         "}]";
}

// The application document of the window alone, or with a skin of its own document.
std::string JsonWindow(const SStackedPanels &tree, const std::string &otherSkin = "") {
  std::string members = JsonMembers(tree);
  const std::string list = R"("subControls": )";
  members.replace(members.rfind(list), list.size(), R"("skins": [{"name": "Default", "subControls": )");
  return R"({"version": 2, "name": "Stacked", )" + members + "}" +
         (otherSkin.empty() ? "" : R"(, {"name": ")" + otherSkin + R"("})") + "]}";
}

std::string XmlAxis(const char *axis, int32_t size, bool fixed, int32_t position = 0, bool fill = false) {
  const std::string a(axis);
  std::string text = fill ? " " + a + "SizeToControl='Client' " + a + "SizeRel='1'"
                          : " " + a + "SizeToControl='Self' " + a + "SizeAbs='" + std::to_string(size) + "'";
  if (position != 0) text += " " + a + "PositionToControl='Client' " + a + "PositionAbs='" + std::to_string(position) + "'";
  if (fixed) {
    text += " " + a + "MinSizeToControl='Self' " + a + "MinSizeAbs='" + std::to_string(size) + "' " + a +
            "MaxSizeToControl='Self' " + a + "MaxSizeAbs='" + std::to_string(size) + "'";
  }
  return text;
}

std::string XmlWindow(const SStackedPanels &tree) {
  const bool fill = tree.panelWidth == 0;
  const std::string panelLook = tree.transparentPanels ? "Clear" : "Plain";
  std::string panels;
  for (size_t i = 0; i < tree.panels; ++i) {
    panels += "<SubControl Class='Stack.Panel' Name='p" + std::to_string(i) + "'" +
              XmlAxis("X", tree.panelWidth, false, tree.panelX, fill) + XmlAxis("Y", tree.panelHeight, false, 0, fill) +
              "><Skin Name='Panel' LookList='" + panelLook + "'/></SubControl>";
  }
  return "<Skins><Colorizers><Colorizer Name='Red' ColorType='Solid' Color='FFFF0000'/>"
         "<Colorizer Name='Clear' ColorType='Solid' Color='00FF0000'/></Colorizers>"
         "<Parts><Part Name='Fill' Width='2' Height='2' ResizeType='Stretch' ColorizerName='Red'/>"
         "<Part Name='Glass' Width='2' Height='2' ResizeType='Stretch' ColorizerName='Clear'/></Parts>"
         "<Looks><Look Name='Plain'><ClientPart Name='Fill' OffsetLeft='0' OffsetTop='0' OffsetRight='0' "
         "OffsetBottom='0'/></Look><Look Name='Clear'><ClientPart Name='Glass' OffsetLeft='0' OffsetTop='0' "
         "OffsetRight='0' OffsetBottom='0'/></Look></Looks>"
         "<LookLists><LookList Name='Plain' NumLooks='1'><Look Name='Plain' Index='0'/></LookList>"
         "<LookList Name='Clear' NumLooks='1'><Look Name='Clear' Index='0'/></LookList></LookLists>"
         "<Skin Name='Default'><SubControl Class='Stack.Window' Name='main'" +
         XmlAxis("X", tree.windowWidth, tree.fixedWindow) + XmlAxis("Y", tree.windowHeight, tree.fixedWindow) +
         "><Skin Name='Main' LookList='Plain'/>" + panels + "</SubControl></Skin></Skins>";
}

// The panels that, with the window's own look, cover it as often as a window may be painted.
constexpr size_t kPanelsAtTheBound = kMaxWindowPaintedAreas - 1;

struct SPaintingCase {
  const char *name;
  SStackedPanels tree;
  // The size the refusal names; empty when the tree loads.
  std::string refusedAt;
};

void PrintTo(const SPaintingCase &c, std::ostream *out) { *out << c.name; }

const SPaintingCase kPaintingCases[] = {
    {"PanelsCoveringAResizableWindowAtTheBound", {.panels = kPanelsAtTheBound}, ""},
    {"OnePanelMore", {.panels = kPanelsAtTheBound + 1}, "4096 x 4096"},
    // Panels as large as the window it opens at: a window of that fixed size is covered by each;
    // one the user may make as large as a drawing surface is covered by each a twentieth.
    {"PanelsOfTheWindowsSizeOverAFixedWindow",
     {.fixedWindow = true, .panels = kPanelsAtTheBound + 1, .panelWidth = 1190, .panelHeight = 725},
     "1190 x 725"},
    {"PanelsOfTheWindowsSizeOverAResizableWindow",
     {.panels = kPanelsAtTheBound + 1, .panelWidth = 1190, .panelHeight = 725},
     ""},
    {"PanelsOfATransparentColour", {.panels = 10 * kMaxWindowPaintedAreas, .transparentPanels = true}, ""},
    {"PanelsOutsideTheWindow",
     {.fixedWindow = true, .panels = 10 * kMaxWindowPaintedAreas, .panelWidth = 1190, .panelHeight = 725,
      .panelX = 1190},
     ""},
};

std::string Refusal(const std::string &size, const std::string &document) {
  return "the top-level control main paints more than " + std::to_string(kMaxWindowPaintedAreas) +
         " times the area of its window of " + size + " pixels: " + document;
}

class WindowPaintingBoundTest : public ::testing::TestWithParam<SPaintingCase> {};

TEST_P(WindowPaintingBoundTest, TheJsonDescriptorIsRefusedNamingItsDocument) {
  const SPaintingCase &c = GetParam();
  CTempSkinFolder folder;
  folder.Write("Application.dsc", JsonWindow(c.tree));
  ::testing::internal::CaptureStderr();
  const SFolderLoad load = LoadApplicationFolder(folder);
  ::testing::internal::GetCapturedStderr();
  if (c.refusedAt.empty()) {
    EXPECT_EQ(load.result, S_OK) << load.error;
    return;
  }
  EXPECT_EQ(load.result, E_FAIL);
  EXPECT_EQ(load.error, Refusal(c.refusedAt, "Application.dsc"));
}

TEST_P(WindowPaintingBoundTest, TheXmlSkinsAreRefusedNamingTheirDocument) {
  const SPaintingCase &c = GetParam();
  CTempSkinFolder folder(false);
  folder.Write("Skins.xml", XmlWindow(c.tree));
  const SFolderLoad load = LoadXmlSkinsFolder(folder);
  if (c.refusedAt.empty()) {
    EXPECT_EQ(load.result, S_OK) << load.error;
    return;
  }
  EXPECT_EQ(load.result, E_FAIL);
  EXPECT_EQ(load.error, Refusal(c.refusedAt, folder / "Skins.xml"));
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowPaintingBoundTest, ::testing::ValuesIn(kPaintingCases),
                         [](const ::testing::TestParamInfo<SPaintingCase> &info) { return info.param.name; });

// A window of an application skin document of its own: the document is named and its skin left
// out, and the application loads with its other skins.
TEST(WindowPaintingBoundDocumentTest, AnApplicationSkinDocumentPastTheBoundIsLeftOutNamingIt) {
  CTempSkinFolder folder;
  folder.Write("AppSkins/Stacked.appskin", "{" + JsonMembers({.panels = kPanelsAtTheBound + 1}) + "}");
  folder.Write("Application.dsc", JsonWindow({}, "Stacked"));
  ::testing::internal::CaptureStderr();
  const SFolderLoad load = LoadApplicationFolder(folder);
  const std::string log = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(load.result, S_OK) << load.error;
  EXPECT_EQ(load.descriptor->GetAppSkins().GetCount(), 1);
  EXPECT_NE(log.find(Refusal("4096 x 4096", "Stacked.appskin")), std::string::npos) << log;
}

}  // namespace
}  // namespace ZR::Testing
