// Control documents are chosen by the suffixes of the application skin being read: a skin with
// suffixes finds the document that carries them, for its own children and for the children of
// the documents it finds, and a skin without them the plain document.
#include <gtest/gtest.h>

#include <string>

#include "StorageTestSupport.h"
#include "ZRFramework/ControlBase/JsonDescriptorReader.h"

namespace ZR {
namespace {

using Testing::CTempSkinFolder;
using Testing::SampleDocument;
using Testing::W;
using Testing::WriteSampleFolder;

// A button document whose only look is named after the document, so that a child shows which
// document it was read from.
Json ButtonDocument(const char *lookName) {
  Json document = Json::parse(R"({
    "colorizers": [{"name": "Own", "type": "solid", "color": "#102030FF"}],
    "parts": [{"name": "Own", "width": 3, "height": 3, "resize": "stretch", "colorizer": "Own"}],
    "looks": [{"clientPart": {"name": "Own", "offsetLeft": 0, "offsetTop": 0, "offsetRight": 0,
                              "offsetBottom": 0}}]})");
  document["looks"][0]["name"] = lookName;
  document["lookList"] = {lookName};
  return document;
}

// The sample's "ok" button under another name, kept in a control document.
Json ExternalChild(const Json &sample, const char *name, const char *className) {
  for (const Json &child : sample["controls"][0]["subControls"]) {
    if (child["name"] != "ok") continue;
    Json copy = child;
    copy["name"] = name;
    copy["class"] = className;
    copy["storage"] = "external";
    return copy;
  }
  ADD_FAILURE() << "the sample has no ok button";
  return Json();
}

std::wstring LookOf(const RCPtr<LControlDescriptor> &control) {
  if (control.IsNull() || control->GetSkin().IsNull()) return L"(no control)";
  const RCPtr<LLookDescriptor> &look = *control->GetSkin()->GetLookList()->GetConstPtrAt(0);
  return W(look->GetBase()->GetName());
}

RCPtr<LControlDescriptor> FindChild(const RCPtr<LControlDescriptor> &parent, const wchar_t *name) {
  if (parent.IsNull() || parent->GetSkin().IsNull()) return nullptr;
  const int32_t index = parent->GetSkin()->FindSubControl(name);
  if (index < 0) return nullptr;
  return *parent->GetSkin()->GetSubControls().GetConstPtrAt(static_cast<uint32_t>(index));
}

RCPtr<LControlDescriptor> FindTopLevel(const RCPtr<LApplicationDescriptor> &descriptor, const wchar_t *skin,
                                       const wchar_t *name) {
  const LApplicationDescriptor::AppSkins &skins = descriptor->GetAppSkins();
  for (int32_t i = 0; i < skins.GetCount(); ++i) {
    const RCPtr<LAppSkin> &appSkin = *skins.GetConstPtrAt(static_cast<uint32_t>(i));
    if (!(appSkin->GetName().name == StringT<wchar_t, char>(skin))) continue;
    const int32_t index = appSkin->FindControlIndex(name);
    if (index < 0) return nullptr;
    return *appSkin->GetDescriptors().GetConstPtrAt(static_cast<uint32_t>(index));
  }
  return nullptr;
}

TEST(ControlDocumentSuffixTest, EachSkinFindsTheControlDocumentsOfItsOwnSuffixes) {
  CTempSkinFolder folder;
  folder.WriteJson("AppSkins/Sample.Button/Default.skn", ButtonDocument("Plain document"));
  folder.WriteJson("AppSkins/Sample.Button/Default--Small.skn", ButtonDocument("Small document"));
  Json document = SampleDocument();
  // A panel document with the suffix whose own button is kept in a document as well.
  Json panel = ButtonDocument("Small panel");
  // Json::array: a braced list of one Json is a copy of it for one compiler and an array for
  // the other.
  panel["subControls"] = Json::array({ExternalChild(document, "inner", "Sample.Button")});
  folder.WriteJson("AppSkins/Sample.Panel/Default--Small.skn", panel);
  const auto inlineSkin = [&](const char *name, const Json &suffixes) {
    document["skins"].push_back({{"name", name},
                                 {"suffixes", suffixes},
                                 {"subControls", {ExternalChild(document, "button", "Sample.Button"),
                                                  ExternalChild(document, "panel", "Sample.Panel")}}});
  };
  inlineSkin("Small", {"Small"});
  inlineSkin("Large", {"Large"});
  inlineSkin("Both", {"Large", "Small"});
  inlineSkin("None", Json::array());
  // The same skin kept in an application skin document of its own.
  Json skinDocument = {{"suffixes", {"Small"}},
                       {"subControls", Json::array({ExternalChild(document, "button", "Sample.Button")})}};
  folder.WriteJson("AppSkins/Referenced.appskin", skinDocument);
  document["skins"].push_back({{"name", "Referenced"}});
  WriteSampleFolder(folder, document);

  RCPtr<LApplicationDescriptor> descriptor;
  ControlSkinMap controlSkins;
  std::string error;
  ASSERT_EQ(JsonDescriptorReader::LoadApplicationDescriptor(descriptor, controlSkins, folder.Folder(),
                                                            L"Application.dsc", &error),
            0)
      << error;

  struct Case {
    const wchar_t *skin;
    const wchar_t *button;
    const wchar_t *panel;
    const wchar_t *inner;
  };
  // A skin without the suffix gets the plain button and the sample's own panel (there is no
  // plain panel document); the panel document's button follows the skin's suffixes.
  const Case cases[] = {
      {L"Small", L"Small document", L"Small panel", L"Small document"},
      {L"Large", L"Plain document", L"Solid", nullptr},
      {L"Both", L"Small document", L"Small panel", L"Small document"},
      {L"None", L"Plain document", L"Solid", nullptr},
      {L"Referenced", L"Small document", nullptr, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(W(StringT<wchar_t, char>(c.skin)));
    EXPECT_EQ(LookOf(FindTopLevel(descriptor, c.skin, L"button")), c.button);
    if (c.panel == nullptr) continue;
    const RCPtr<LControlDescriptor> panelControl = FindTopLevel(descriptor, c.skin, L"panel");
    EXPECT_EQ(LookOf(panelControl), c.panel);
    if (c.inner != nullptr) {
      EXPECT_EQ(LookOf(FindChild(panelControl, L"inner")), c.inner);
    }
  }
}

}  // namespace
}  // namespace ZR
