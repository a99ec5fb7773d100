// Every file a skin tree names is opened as a regular file only, at load and when drawn: a named
// pipe, or a link to one or to a device, in place of a document, an image or a mask is refused at
// once (never waited on for a writer) with a message that names it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "StorageTestSupport.h"
#include "ZRFramework/ControlBase/JsonDescriptorReader.h"
#include "ZRFramework/ControlBase/XMLSkinStorageBackend.h"
#include "ZRFramework/Utilities/Graphics/Bitmap.h"
#include "tests/support/NamedPipe.h"

namespace ZR {
namespace {

using Platform::Testing::CNamedPipe;
using Platform::Testing::kNamedPipeLimit;
using Testing::CTempSkinFolder;
using Testing::SampleDocument;
using Testing::WriteSampleFolder;
using String = StringT<wchar_t, char>;

// What a place made of the file: its result, and its error text and log together.
struct SOutcome {
  bool refused = false;
  std::string text;
};

// A place of the tree where a file is named, with the file's path in the tree and what reading
// the tree there does.
struct SPlace {
  const char *name;
  const char *file;
  // Writes the rest of the tree (the file itself is put in place afterwards).
  std::function<void(const CTempSkinFolder &)> prepare;
  std::function<SOutcome(const CTempSkinFolder &)> read;
};

SOutcome LoadJson(const CTempSkinFolder &folder) {
  RCPtr<LApplicationDescriptor> descriptor;
  ControlSkinMap controlSkins;
  SOutcome outcome;
  outcome.refused = JsonDescriptorReader::LoadApplicationDescriptor(descriptor, controlSkins, folder.Folder(),
                                                                    L"Application.dsc", &outcome.text) < 0;
  return outcome;
}

SOutcome LoadXml(const CTempSkinFolder &folder, bool strings) {
  XmlSkinStorageBackend backend(L"X");
  backend.SetFolder(folder.Folder());
  backend.StartLoad();
  const ZRRESULT result = strings ? backend.LoadStringTables(FromUtf8(folder / "StringTables.xml"),
                                                             FromUtf8(folder / "FrameworkStrings.xml"))
                                  : backend.LoadSkins(FromUtf8(folder / "Skins.xml"));
  return SOutcome{result < 0, backend.GetLastError()};
}

const char *const kXmlPart =
    "<Skins><Parts><Part Name='P' Width='2' Height='2' ResizeType='Stretch' ColorizerName='C' "
    "ImageFile='knob.png' ImageLocX='0' ImageLocY='0'/></Parts></Skins>";

const SPlace kPlaces[] = {
    {"the application document", "Application.dsc", [](const CTempSkinFolder &) {},
     [](const CTempSkinFolder &folder) { return LoadJson(folder); }},
    {"an application skin document", "AppSkins/Referenced.appskin",
     [](const CTempSkinFolder &folder) {
       Json document = SampleDocument();
       document["skins"].push_back({{"name", "Referenced"}});
       WriteSampleFolder(folder, document);
     },
     // The skin is left out and the load goes on: the log names the document.
     [](const CTempSkinFolder &folder) { return LoadJson(folder); }},
    {"a control document", "AppSkins/Sample.Root/Default.skn",
     [](const CTempSkinFolder &folder) {
       Json document = SampleDocument();
       document["skins"][0]["subControls"][0]["storage"] = "external";
       WriteSampleFolder(folder, document);
     },
     [](const CTempSkinFolder &folder) { return LoadJson(folder); }},
    {"an image", "Images/knob.png",
     [](const CTempSkinFolder &folder) {
       Json document = SampleDocument();
       document["parts"][0]["imageFile"] = "knob.png";
       WriteSampleFolder(folder, document);
     },
     [](const CTempSkinFolder &folder) { return LoadJson(folder); }},
    {"a mask", "Images/edge.png",
     [](const CTempSkinFolder &folder) {
       Json document = SampleDocument();
       document["parts"][2]["maskFile"] = "edge.png";
       document["parts"][2]["maskLocX"] = 0;
       document["parts"][2]["maskLocY"] = 0;
       WriteSampleFolder(folder, document);
     },
     [](const CTempSkinFolder &folder) { return LoadJson(folder); }},
    {"the XML skins document", "Skins.xml", [](const CTempSkinFolder &) {},
     [](const CTempSkinFolder &folder) { return LoadXml(folder, false); }},
    {"the XML string tables", "StringTables.xml",
     [](const CTempSkinFolder &folder) { folder.Write("FrameworkStrings.xml", "<D/>"); },
     [](const CTempSkinFolder &folder) { return LoadXml(folder, true); }},
    {"an XML image", "Images/knob.png", [](const CTempSkinFolder &folder) { folder.Write("Skins.xml", kXmlPart); },
     [](const CTempSkinFolder &folder) { return LoadXml(folder, false); }},
    {"an XML mask", "Images/edge.png",
     [](const CTempSkinFolder &folder) {
       folder.Write("Skins.xml",
                    "<Skins><Colorizers><Colorizer Name='C' ColorType='Solid' Color='FF0000'/></Colorizers>"
                    "<Parts><Part Name='P' Width='2' Height='2' ResizeType='Stretch' ColorizerName='C' "
                    "ColorizerMaskFile='edge.png' MaskLocX='0' MaskLocY='0'/></Parts></Skins>");
     },
     [](const CTempSkinFolder &folder) { return LoadXml(folder, false); }},
    {"an image drawn", "Images/knob.png", [](const CTempSkinFolder &) {},
     [](const CTempSkinFolder &folder) {
       return SOutcome{LBitmap::LoadCached(FromUtf8(folder / "Images/knob.png")).IsNull(), std::string()};
     }},
};

enum class EKind { kPipe, kLinkToPipe, kLinkToDevice };

TEST(SkinTreeFileKindsTest, APipeOrALinkToOneOrToADeviceIsRefusedAtOnceNamingIt) {
  for (const EKind kind : {EKind::kPipe, EKind::kLinkToPipe, EKind::kLinkToDevice}) {
    for (const SPlace &place : kPlaces) {
      SCOPED_TRACE(std::string(place.name) + (kind == EKind::kPipe         ? ": a named pipe"
                                              : kind == EKind::kLinkToPipe ? ": a link to a named pipe"
                                                                           : ": a link to a device"));
      CTempSkinFolder folder;
      place.prepare(folder);
      const std::string path = folder / place.file;
      std::filesystem::create_directories(std::filesystem::path(path).parent_path());
      std::filesystem::remove(path);
      std::unique_ptr<CNamedPipe> pipe;
      if (kind == EKind::kPipe) {
        pipe = std::make_unique<CNamedPipe>(path);
      } else if (kind == EKind::kLinkToPipe) {
        pipe = std::make_unique<CNamedPipe>(folder / "pipe");
        ASSERT_EQ(symlink(pipe->Path().c_str(), path.c_str()), 0);
      } else {
        ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0);
      }
      SOutcome outcome;
      ::testing::internal::CaptureStderr();
      const auto read = [&] { outcome = place.read(folder); };
      if (pipe) {
        EXPECT_TRUE(pipe->FinishesWithin(kNamedPipeLimit, read)) << "waited on the pipe";
      } else {
        read();
      }
      const std::string said = outcome.text + "\n" + ::testing::internal::GetCapturedStderr();
      EXPECT_NE(said.find(path + ": not a regular file"), std::string::npos) << said;
      // Only what needs the file fails: a load that can go without a document goes on.
      const bool optional = std::string(place.file).find("appskin") != std::string::npos ||
                            std::string(place.file).find(".skn") != std::string::npos;
      EXPECT_EQ(outcome.refused, !optional) << said;
    }
  }
}

}  // namespace
}  // namespace ZR
