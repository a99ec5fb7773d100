// The content lint over the program's own descriptor: nothing to report on it as shipped, and
// each mutation of it that breaks what the editor's code relies on reported with its rule and
// the JSON Pointer of the value at fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/JsonSupport.h"
#include "ZRFramework/Platform/EmbeddedResources.h"
#include "tools/content_lint/ContentLint.h"

namespace {

using ZR::Json;
using ZR::ContentLint::Finding;

std::string ProgramDescriptor() {
  const auto bytes = ZR::Platform::FindEmbeddedResource("ZRJSON", "Application.dsc");
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

std::string Describe(const std::vector<Finding> &findings) {
  std::string text;
  for (const Finding &finding : findings) {
    text += finding.rule + " " + finding.pointer + " " + finding.message + "\n";
  }
  return text;
}

// ---- Finding places in the real descriptor by name, so that the table survives edits ----


// The pointer of the "controls" entry of the class (and skin, when given); fails the test when
// there is none.
std::string ControlSkin(const Json &document, const std::string &className, const std::string &skin = {}) {
  const Json &controls = document.at("controls");
  for (size_t i = 0; i < controls.size(); ++i) {
    if (controls[i].value("class", "") == className && (skin.empty() || controls[i].value("skin", "") == skin)) {
      return "/controls/" + std::to_string(i);
    }
  }
  ADD_FAILURE() << "the descriptor has no skin of " << className << " " << skin;
  return "/controls/-";
}

std::string Child(const Json &document, const std::string &owner, const std::string &name) {
  const Json &children = document.at(Json::json_pointer(owner + "/subControls"));
  for (size_t i = 0; i < children.size(); ++i) {
    if (children[i].value("name", "") == name) return owner + "/subControls/" + std::to_string(i);
  }
  ADD_FAILURE() << owner << " has no child " << name;
  return owner + "/subControls/-";
}

std::string TopLevel(const Json &document, const std::string &name) { return Child(document, "/skins/0", name); }

Json &At(Json &document, const std::string &pointer) { return document[Json::json_pointer(pointer)]; }

// The skin entry that a child or top-level control uses.
std::string SkinOf(Json &document, const std::string &control) {
  return ControlSkin(document, At(document, control).at("class").get<std::string>(),
                     At(document, control).at("skin").get<std::string>());
}

Json &Look(Json &document, const std::string &name) {
  for (Json &look : document.at("looks")) {
    if (look.value("name", "") == name) return look;
  }
  ADD_FAILURE() << "no look " << name;
  static Json none;
  return none;
}

struct Mutation {
  const char *what;
  const char *rule;
  // Changes the document; returns the pointer the finding must name.
  std::function<std::string(Json &)> apply;
};

const std::vector<Mutation> &Mutations() {
  static const std::vector<Mutation> kMutations = {
      {"a pad look that is fully transparent", "press-alpha",
       [](Json &d) {
         const std::string pads = ControlSkin(d, "VXEL.CustomPadsPanel");
         const std::string pad = SkinOf(d, Child(d, pads, "pad1"));
         At(d, pad + "/lookList/0") = At(d, pads + "/lookList/0");  // the panel's "Transparent"
         return pad + "/lookList/0";
       }},
      {"a pad panel that takes presses", "pass-through-alpha",
       [](Json &d) {
         const std::string pads = ControlSkin(d, "VXEL.CustomPadsPanel");
         At(d, pads + "/lookList/0") = At(d, ControlSkin(d, "Framework.ComboBox") + "/lookList/0");
         return pads + "/lookList/0";
       }},
      {"a menu title that lets presses through", "press-alpha",
       [](Json &d) {
         const std::string bar = SkinOf(d, Child(d, SkinOf(d, TopLevel(d, "mainControl")), "mainMenu"));
         const std::string title = SkinOf(d, Child(d, bar, "templateMenu"));
         // Its closed look keeps its text (the title's width follows it) over a clear fill.
         Json &look = Look(d, At(d, title + "/lookList/0").get<std::string>());
         look["clientPart"]["name"] = Look(d, At(d, ControlSkin(d, "VXEL.CustomPadsPanel") + "/lookList/0").get<std::string>())
                                          .at("clientPart")
                                          .at("name");
         return title + "/lookList/0";
       }},
      {"a palette square that lets presses through", "press-alpha",
       [](Json &d) {
         const std::string square = SkinOf(d, Child(d, ControlSkin(d, "PresetEditor.ColorComboView.View"),
                                                    "colorLocationLabel"));
         At(d, square + "/lookList/0") = At(d, ControlSkin(d, "VXEL.CustomPadsPanel") + "/lookList/0");
         return square + "/lookList/0";
       }},
      {"a clipped drop-down list", "drop-down",
       [](Json &d) {
         const std::string list = Child(d, ControlSkin(d, "Framework.ComboBox"), "listBox");
         At(d, list + "/layout/clip") = true;
         return list + "/layout/clip";
       }},
      {"a label among the pads", "walked-children",
       [](Json &d) {
         const std::string pads = ControlSkin(d, "VXEL.CustomPadsPanel");
         Json label = At(d, Child(d, pads, "pad1"));
         const std::string labelSkin = ControlSkin(d, "Framework.Label");
         label["name"] = "padCaption";
         label["class"] = "Framework.Label";
         label["skin"] = At(d, labelSkin + "/skin");
         At(d, pads + "/subControls").push_back(label);
         return pads + "/subControls/" + std::to_string(At(d, pads + "/subControls").size() - 1);
       }},
      {"\"LABEL\" among the controller names", "positional-strings",
       [](Json &d) {
         const std::string label = Child(d, ControlSkin(d, "PresetEditor.CCSelector"), "label");
         At(d, label + "/stringTable").push_back({{"id", "LABEL"}, {"strings", {{{"lcid", 9}, {"text", "CC"}}}}});
         return label + "/stringTable";
       }},
      {"a toggle without AUTO_VALUE_SET", "toggle",
       [](Json &d) {
         const std::string button =
             Child(d, ControlSkin(d, "VXEL.ParameterEditView.PadEditPanel"), "sendToMidiButton");
         At(d, button).erase("createParams");
         return button;
       }},
      {"a section whose maximum is 0", "collapsible-section",
       [](Json &d) {
         const std::string section = Child(d, ControlSkin(d, "VXEL.GlobalSettingsDialog"), "cvSources");
         At(d, section + "/layout/yPlacement/maxSize/absOffset") = 0;
         return section + "/layout/yPlacement/maxSize";
       }},
      {"\"sendToMidiButton\" in the global settings", "looked-up-child",
       [](Json &d) {
         const std::string owner = ControlSkin(d, "VXEL.GlobalSettings.SyncDestinations");
         At(d, Child(d, owner, "sendToMIDIButton") + "/name") = "sendToMidiButton";
         return owner + "/subControls";
       }},
      {"pad 12 with tab stop 12", "orders",
       [](Json &d) {
         const std::string pad = Child(d, ControlSkin(d, "VXEL.CustomPadsPanel"), "pad12");
         At(d, pad + "/layout/tabStop") = 12;
         return pad + "/layout/tabStop";
       }},
      {"a dialog look with a text part", "dialog-root",
       [](Json &d) {
         const std::string dialog = SkinOf(d, TopLevel(d, "getPresetDialog"));
         for (const Json &look : d.at("looks")) {
           if (look.contains("text")) {
             At(d, dialog + "/lookList/0") = look.at("name");
             break;
           }
         }
         return dialog + "/lookList/0";
       }},
      {"a font that is not installed", "font-family",
       [](Json &d) {
         At(d, "/skins/0/font/family") = "Arial";
         return std::string("/skins/0/font/family");
       }},
      {"a reference to a later sibling", "sibling-reference",
       [](Json &d) {
         const std::string picker = ControlSkin(d, "PresetEditor.ColorPickerPanel");
         const std::string textBox = Child(d, picker, "textBox");
         const std::string referenced = At(d, textBox + "/layout/xPlacement/position/reference").get<std::string>();
         At(d, Child(d, picker, referenced) + "/layout/lOrder") = 1000;
         return textBox + "/layout/xPlacement/position/reference";
       }},
      {"the device view made before the menu bar", "creation-order",
       [](Json &d) {
         const std::string main = SkinOf(d, TopLevel(d, "mainControl"));
         const std::string view = Child(d, main, "viewDevice");
         At(d, Child(d, main, "mainMenu") + "/layout/lOrder") = At(d, view + "/layout/lOrder").get<int>() + 1;
         return view + "/layout/lOrder";
       }},
      {"an image that is not a resource", "image-missing",
       [](Json &d) {
         Json &parts = d.at("parts");
         for (size_t i = 0; i < parts.size(); ++i) {
           if (parts[i].contains("imageFile")) {
             parts[i]["imageFile"] = "no_such_image.png";
             return "/parts/" + std::to_string(i) + "/imageFile";
           }
         }
         return std::string("/parts/-");
       }},
      {"an application text removed", "string-id",
       [](Json &d) {
         Json &table = At(d, "/skins/0/stringTable");
         for (size_t i = 0; i < table.size(); ++i) {
           if (table[i].value("id", "") == "URL_SUPPORT") {
             table.erase(i);
             break;
           }
         }
         return std::string("/skins/0/stringTable");
       }},
      {"a skin name with \":\"", "colon-name",
       [](Json &d) {
         const std::string tip = TopLevel(d, "toolTip");
         At(d, tip + "/skin") = "PresetEditor.ToolTip:tip";
         return tip + "/skin";
       }},
      {"a pad made as a label", "walked-children",
       [](Json &d) {
         const std::string pad = Child(d, ControlSkin(d, "VXEL.CustomPadsPanel"), "pad5");
         At(d, pad + "/class") = "Framework.Label";
         return pad + "/class";
       }},
      {"an editor of the wrong class", "child-class",
       [](Json &d) {
         const std::string view = ControlSkin(d, "VXEL.ParameterEditView");
         const std::string panel = Child(d, view, "faderPanel");
         At(d, panel + "/class") = "VXEL.ParameterEditView.PadEditPanel";
         At(d, panel + "/skin") = At(d, Child(d, view, "padPanel") + "/skin");
         return panel + "/class";
       }},
      {"a language the descriptor does not offer", "locale",
       [](Json &d) {
         At(d, "/locales") = Json::array({9, 7});
         return std::string("/locales");
       }},
      {"menu titles without their menus", "positional-strings",
       [](Json &d) {
         const std::string menu = Child(d, SkinOf(d, TopLevel(d, "mainControl")), "mainMenu");
         At(d, menu + "/stringTable").push_back({{"id", "MENU_LABEL.02"}, {"strings", {{{"lcid", 9}, {"text", "View"}}}}});
         return menu + "/stringTable";
       }},
  };
  return kMutations;
}

TEST(ContentLint, FindsNothingInTheProgramsDescriptor) {
  const std::string document = ProgramDescriptor();
  ASSERT_FALSE(document.empty()) << "the program holds no application descriptor";
  const auto findings = ZR::ContentLint::Lint(document, ZR::ContentLint::ProgramInputs());
  EXPECT_TRUE(findings.empty()) << Describe(findings);
}

class ContentLintMutation : public testing::TestWithParam<size_t> {};

TEST_P(ContentLintMutation, IsReportedWithItsRuleAndPointer) {
  const Mutation &mutation = Mutations()[GetParam()];
  SCOPED_TRACE(mutation.what);
  const std::string document = ProgramDescriptor();
  ASSERT_FALSE(document.empty());
  Json mutated = Json::parse(document);
  const std::string pointer = mutation.apply(mutated);
  const auto findings = ZR::ContentLint::Lint(mutated.dump(), ZR::ContentLint::ProgramInputs());
  const bool found = std::any_of(findings.begin(), findings.end(), [&](const Finding &finding) {
    return finding.rule == mutation.rule && finding.pointer == pointer;
  });
  EXPECT_TRUE(found) << "expected " << mutation.rule << " at " << pointer << "; found:\n" << Describe(findings);
}

INSTANTIATE_TEST_SUITE_P(Table, ContentLintMutation, testing::Range<size_t>(0, Mutations().size()));

TEST(ContentLint, ReportsResourcesTheProgramLoadsButDoesNotHold) {
  ZR::ContentLint::Inputs inputs = ZR::ContentLint::ProgramInputs();
  inputs.resources = {{"ICON", "app_icon_17.png"}};
  const auto findings = ZR::ContentLint::Lint(ProgramDescriptor(), inputs);
  EXPECT_TRUE(std::any_of(findings.begin(), findings.end(), [](const Finding &finding) {
    return finding.rule == "icon-missing" && finding.message.find("app_icon_17.png") != std::string::npos;
  })) << Describe(findings);
}

}  // namespace
