// The content lint over the program's own descriptor: nothing to report on it as shipped, and
// each mutation of it that breaks what the editor's code relies on reported with its rule and
// the JSON Pointer of the value at fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ZRFramework/ControlBase/JsonSupport.h"
#include "ZRFramework/Platform/EmbeddedResources.h"
#include "tools/content_lint/ContentLint.h"

namespace {

using ZR::Json;
using ZR::ContentLint::Finding;

// Yields an empty string when the resource is not embedded, rather than failing here, so each
// caller has to test for that before it parses or lints the text.
std::string ProgramDescriptor() {
  const auto bytes = ZR::Platform::FindEmbeddedResource("ZRJSON", "Application.dsc");
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// The program's descriptor parsed once for every case that mutates a copy of it (a null value
// when the program holds none).
const Json &ProgramDocument() {
  // Built on the first call and const from then on: a case has to copy the document before
  // changing it, or its fault would leak into the cases that run after it.
  static const Json kDocument = [] {
    const std::string text = ProgramDescriptor();
    // Empty text is not valid JSON and would make the parser throw. The null value lets the tests
    // stop at their is_object() assertion instead.
    return text.empty() ? Json() : Json::parse(text);
  }();
  return kDocument;
}

// The program's inputs, asking for the findings of the given rules only (all: none given).
ZR::ContentLint::Inputs InputsFor(std::set<std::string> rules = {}) {
  // Everything but the rule filter stays as the program has it. The set is replaced, not added to,
  // so an empty argument clears the filter and asks for every rule.
  ZR::ContentLint::Inputs inputs = ZR::ContentLint::ProgramInputs();
  inputs.rules = std::move(rules);
  return inputs;
}

// Rule and pointer must both match exactly. The message is left out of the comparison, so its
// wording can change without breaking the mutation cases.
bool HasFinding(const std::vector<Finding> &findings, const std::string &rule, const std::string &pointer) {
  return std::any_of(findings.begin(), findings.end(), [&](const Finding &finding) {
    return finding.rule == rule && finding.pointer == pointer;
  });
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
  // at() throws when the document has no "controls" at all, while value() below reads a missing
  // "class" or "skin" as an empty string, so an incomplete entry is passed over.
  const Json &controls = document.at("controls");
  for (size_t i = 0; i < controls.size(); ++i) {
    // The first match in document order wins. Without a skin name, a class that has several skins
    // therefore yields whichever is listed first.
    if (controls[i].value("class", "") == className && (skin.empty() || controls[i].value("skin", "") == skin)) {
      return "/controls/" + std::to_string(i);
    }
  }
  // ADD_FAILURE records the fault but does not leave the function, so a pointer must still be
  // returned. In JSON Pointer "-" stands for the element after the last one, so it names no
  // existing entry.
  ADD_FAILURE() << "the descriptor has no skin of " << className << " " << skin;
  return "/controls/-";
}

// Searches the direct children only and returns a pointer by index, such as owner +
// "/subControls/3". The pointer stays right while children are appended, but erasing or inserting
// one before it would make it name a different child.
std::string Child(const Json &document, const std::string &owner, const std::string &name) {
  const Json &children = document.at(Json::json_pointer(owner + "/subControls"));
  for (size_t i = 0; i < children.size(); ++i) {
    if (children[i].value("name", "") == name) return owner + "/subControls/" + std::to_string(i);
  }
  ADD_FAILURE() << owner << " has no child " << name;
  return owner + "/subControls/-";
}

// Top-level controls are looked up in the first entry of "skins" only.
std::string TopLevel(const Json &document, const std::string &name) { return Child(document, "/skins/0", name); }

// The non-const operator[] creates an object member that is missing instead of failing. Cases can
// thus set a value the descriptor leaves out, but a misspelt path adds a new value silently, and
// the case then fails only because its finding does not appear.
Json &At(Json &document, const std::string &pointer) { return document[Json::json_pointer(pointer)]; }

// The skin entry that a child or top-level control uses.
std::string SkinOf(Json &document, const std::string &control) {
  // Goes from the place where a control is used to the "controls" entry that defines its skin,
  // matching both class and skin name. A change made through the result reaches every control that
  // shares the skin, whereas a change at the use touches that one control.
  return ControlSkin(document, At(document, control).at("class").get<std::string>(),
                     At(document, control).at("skin").get<std::string>());
}

// A lookList holds names, not looks, so a name read from it is resolved here. The result is a
// reference into the document: writing to it changes the look for every skin that lists it.
Json &Look(Json &document, const std::string &name) {
  for (Json &look : document.at("looks")) {
    if (look.value("name", "") == name) return look;
  }
  ADD_FAILURE() << "no look " << name;
  // Static so that the returned reference outlives the call. It is shared by all failed searches,
  // so what one caller writes into it is seen by the next.
  static Json none;
  return none;
}

// One fault and the finding it must cause. The function both breaks the document and works out the
// pointer, because the value at fault is often not the one changed: an edited look is reported at
// the lookList entry that uses it, and a removed string at its table.
struct Mutation {
  // Also the key for MutationNamed, so rewording it means changing the tests that ask for it by
  // this text.
  const char *what;
  // Used twice: as the only rule the lint is asked for, and as the rule the finding must carry.
  const char *rule;
  // Changes the document; returns the pointer the finding must name.
  std::function<std::string(Json &)> apply;
};

// The table is needed to count the parameterised cases, before any test body runs. Building it
// only stores the functions; the descriptor is not read until one of them is applied.
const std::vector<Mutation> &Mutations() {
  static const std::vector<Mutation> kMutations = {
      {"a pad look that is fully transparent", "press-alpha",
       [](Json &d) {
         // The look list belongs to the skin, so the path runs from the panel's skin to its child
         // "pad1" and on to the skin that child uses. All pads sharing that skin turn transparent
         // with it.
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
         // Each SkinOf and Child pair goes one level down: main control, its skin, the "mainMenu"
         // in it, that menu's skin, "templateMenu", and the title's skin at last.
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
         // Layout is stored with the child inside the combo box's skin, not in the list box's own
         // skin, so no SkinOf step is needed here.
         At(d, list + "/layout/clip") = true;
         return list + "/layout/clip";
       }},
      {"a label among the pads", "walked-children",
       [](Json &d) {
         const std::string pads = ControlSkin(d, "VXEL.CustomPadsPanel");
         // Starting from a copy of a real pad gives the new child a complete layout, so only its
         // name, class and skin differ. It is a copy by value because the push_back below may move
         // the array's elements.
         Json label = At(d, Child(d, pads, "pad1"));
         const std::string labelSkin = ControlSkin(d, "Framework.Label");
         label["name"] = "padCaption";
         label["class"] = "Framework.Label";
         label["skin"] = At(d, labelSkin + "/skin");
         At(d, pads + "/subControls").push_back(label);
         // Taken after the append, so size() - 1 is the index of the new label: with 16 children
         // before, the size is 17 and the pointer ends in 16.
         return pads + "/subControls/" + std::to_string(At(d, pads + "/subControls").size() - 1);
       }},
      {"\"LABEL\" among the controller names", "positional-strings",
       [](Json &d) {
         const std::string label = Child(d, ControlSkin(d, "PresetEditor.CCSelector"), "label");
         // The braces matter: a list made up of key and value pairs becomes an object, and the
         // extra pair around the "lcid" and "text" object makes "strings" an array with one
         // element.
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
         // Differs from the old name only in case, which is enough because names are compared
         // exactly. The finding is expected at the owner's child list, since the child being
         // looked for no longer exists and has no pointer of its own.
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
         // Borrows the first look that has a text part. If the descriptor had none, nothing would
         // change and the case would fail for want of a finding.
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
         // Reads from the descriptor which sibling the text box is placed against, so the case
         // follows a change of that reference. The sibling is then moved late in the order, but
         // the finding belongs to the reference, not to the sibling.
         const std::string referenced = At(d, textBox + "/layout/xPlacement/position/reference").get<std::string>();
         At(d, Child(d, picker, referenced) + "/layout/lOrder") = 1000;
         return textBox + "/layout/xPlacement/position/reference";
       }},
      {"the device view made before the menu bar", "creation-order",
       [](Json &d) {
         const std::string main = SkinOf(d, TopLevel(d, "mainControl"));
         const std::string view = Child(d, main, "viewDevice");
         // One more than the view's order puts the menu bar just after it: a view at 3 gives a
         // menu at 4. Only the menu is changed, yet the view is the control reported.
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
         // The explicit std::string is required: a lambda with a deduced return type needs the
         // same type from each return, and the one in the loop is already a std::string.
         return std::string("/parts/-");
       }},
      {"an application text removed", "string-id",
       [](Json &d) {
         Json &table = At(d, "/skins/0/stringTable");
         for (size_t i = 0; i < table.size(); ++i) {
           if (table[i].value("id", "") == "URL_SUPPORT") {
             // Erasing shifts the later entries and shortens the array, so the loop has to end
             // here. The removed entry has no index any more, which is why the whole table is
             // named below.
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
         // Only the class changes and the skin stays a pad's. Unlike the added label above, which
         // is reported as a whole child, this one is reported at its class value.
         At(d, pad + "/class") = "Framework.Label";
         return pad + "/class";
       }},
      {"an editor of the wrong class", "child-class",
       [](Json &d) {
         const std::string view = ControlSkin(d, "VXEL.ParameterEditView");
         const std::string panel = Child(d, view, "faderPanel");
         At(d, panel + "/class") = "VXEL.ParameterEditView.PadEditPanel";
         // The skin is borrowed from the pad panel along with the class, so that the two still
         // belong together and the fault is the wrong class at this place.
         At(d, panel + "/skin") = At(d, Child(d, view, "padPanel") + "/skin");
         return panel + "/class";
       }},
      {"a language the descriptor does not offer", "locale",
       [](Json &d) {
         At(d, "/locales") = Json::array({9, 7});
         return std::string("/locales");
       }},
      {"a dialog placed at the window's corner", "dialog-root",
       [](Json &d) {
         const std::string dialog = TopLevel(d, "dialogAbout");
         At(d, dialog + "/layout/xPlacement/position/relOffset") = 0.0;
         return dialog + "/layout/xPlacement/position";
       }},
      {"the device view below the menu bar", "view-origin",
       [](Json &d) {
         const std::string view = Child(d, SkinOf(d, TopLevel(d, "mainControl")), "viewDevice");
         At(d, view + "/layout/yPlacement/position/absOffset") = 24;
         return view + "/layout/yPlacement/position";
       }},
      {"a fader button that cannot take the focus", "orders",
       [](Json &d) {
         const std::string fader = Child(d, ControlSkin(d, "VXEL.CustomFadersPanel"), "fader3Button");
         At(d, fader + "/layout/tabStop") = -1;
         return fader + "/layout/tabStop";
       }},
      {"a combo box skin with too few looks", "look-list",
       [](Json &d) {
         const std::string combo = ControlSkin(d, "Framework.ComboBox");
         // Removes the seventh look. erase() with an index throws when the element does not exist,
         // so the skin must list at least seven.
         At(d, combo + "/lookList").erase(6);
         return combo + "/lookList";
       }},
      {"a number beyond 32 bits", "number-range",
       [](Json &d) {
         const std::string pad = Child(d, ControlSkin(d, "VXEL.CustomPadsPanel"), "pad7");
         // This is 2 to the power of 32, one more than the largest unsigned 32-bit value,
         // 4294967295. Cut down to 32 bits it would turn into 0.
         At(d, pad + "/layout/xPlacement/size/absOffset") = 4294967296LL;
         return pad + "/layout/xPlacement/size/absOffset";
       }},
      {"a hot key that names no key", "hot-key",
       [](Json &d) {
         Json &table = At(d, "/skins/0/stringTable");
         for (size_t i = 0; i < table.size(); ++i) {
           if (table[i].value("id", "") == "GHK_WIN.NID_EDIT_COPY_REQ") {
             table[i]["strings"][0]["text"] = "Ctrl+VKEY_COPY";
             return "/skins/0/stringTable/" + std::to_string(i) + "/strings/0/text";
           }
         }
         return std::string("/skins/0/stringTable/-");
       }},
      {"a hot key for another desktop", "hot-key",
       [](Json &d) {
         // The key text is well formed and the fault lies in the id's prefix, so the pointer ends
         // in "/id" where the case above ends in "/text".
         At(d, "/skins/0/stringTable").push_back(
             {{"id", "GHK_MAC.NID_EDIT_COPY_REQ"}, {"strings", {{{"lcid", 9}, {"text", "Cmd+VKEY_C"}}}}});
         return "/skins/0/stringTable/" + std::to_string(At(d, "/skins/0/stringTable").size() - 1) + "/id";
       }},
      {"a pad that keeps its own value", "toggle",
       [](Json &d) {
         const std::string pad = Child(d, ControlSkin(d, "VXEL.CustomPadsPanel"), "pad9");
         // Replaces whatever creation parameters the pad had with this single one. It is the
         // counterpart of the button case above: the same rule reports the parameter missing there
         // and present here.
         At(d, pad)["createParams"] = {{{"id", "AUTO_VALUE_SET"}, {"type", "bool"}, {"value", "True"}}};
         return pad + "/createParams";
       }},
      {"a dropper skin spelt otherwise than the code spells it", "top-level",
       [](Json &d) {
         const std::string dropper = TopLevel(d, "scaledKeyboardDropper");
         // The definition has to be renamed before the use. SkinOf finds it by the name the use
         // still carries, so in the other order the search would fail. With both renamed they
         // still agree, and only the name the code expects is missed.
         At(d, SkinOf(d, dropper) + "/skin") = "Framework.Dropper.ScaledKeyboard";
         At(d, dropper + "/skin") = "Framework.Dropper.ScaledKeyboard";
         return dropper + "/skin";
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

const Mutation &MutationNamed(const std::string &what) {
  for (const Mutation &mutation : Mutations()) {
    if (mutation.what == what) return mutation;
  }
  ADD_FAILURE() << "no mutation " << what;
  // Keeps the returned reference valid. The test has already been marked as failed, so going on
  // with the wrong mutation cannot make it pass.
  return Mutations().front();
}

// The one run of every rule over the program's descriptor as shipped.
TEST(ContentLint, FindsNothingInTheProgramsDescriptor) {
  const std::string document = ProgramDescriptor();
  ASSERT_FALSE(document.empty()) << "the program holds no application descriptor";
  const auto findings = ZR::ContentLint::Lint(document, ZR::ContentLint::ProgramInputs());
  EXPECT_TRUE(findings.empty()) << Describe(findings);
}

// Each case lints for its own rule only: the checks of the other rules (making every window and
// reading its looks' pixels, above all) cannot report it and are left out.
class ContentLintMutation : public testing::TestWithParam<size_t> {};

TEST_P(ContentLintMutation, IsReportedWithItsRuleAndPointer) {
  const Mutation &mutation = Mutations()[GetParam()];
  SCOPED_TRACE(mutation.what);
  // Stops before the mutation runs, since the helpers' at() calls would throw on a null document.
  ASSERT_TRUE(ProgramDocument().is_object());
  Json mutated = ProgramDocument();
  const std::string pointer = mutation.apply(mutated);
  // The changed copy is written back to text because the lint takes a document as text, just as it
  // gets the shipped one.
  const auto findings = ZR::ContentLint::Lint(mutated.dump(), InputsFor({mutation.rule}));
  // Further findings of the same rule are allowed, as one change can break several controls; only
  // the expected one has to be among them.
  EXPECT_TRUE(HasFinding(findings, mutation.rule, pointer))
      << "expected " << mutation.rule << " at " << pointer << "; found:\n" << Describe(findings);
}

// The range leaves its end out, so the indices run from 0 to size - 1 and a new table entry is
// tested without further changes. Cases are numbered by position, so inserting one in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Table, ContentLintMutation, testing::Range<size_t>(0, Mutations().size()));

// Asking for some rules leaves the others' findings out and nothing more: the whole lint reports
// every fault of a descriptor broken in several ways (in the windows' pixels, the document's own
// rules and the descriptor lint's), and a lint asked for one rule reports its fault and no other
// rule's. (A child of the wrong class would stop the main window from being made, and with it
// the check of the pads' pixels: its case in the table stands alone.)
TEST(ContentLint, ReportsTheRulesAskedForAndAllWhenNoneAre) {
  ASSERT_TRUE(ProgramDocument().is_object());
  Json broken = ProgramDocument();
  std::vector<std::pair<std::string, std::string>> faults;  // (rule, pointer)
  for (const char *what :
       {"a pad panel that takes presses", "a font that is not installed", "a hot key that names no key"}) {
    const Mutation &mutation = MutationNamed(what);
    // All three faults go into the same copy. This works because none of these mutations removes
    // or inserts an array element, so the pointers collected earlier still name the right values.
    faults.emplace_back(mutation.rule, mutation.apply(broken));
  }
  const std::string document = broken.dump();

  const auto all = ZR::ContentLint::Lint(document, InputsFor());
  for (const auto &[rule, pointer] : faults) {
    EXPECT_TRUE(HasFinding(all, rule, pointer)) << rule << " at " << pointer << "; found:\n" << Describe(all);
  }
  // The costly checks are not needed for these rules: each lint below is quick.
  for (const char *asked : {"font-family", "hot-key", "child-class"}) {
    SCOPED_TRACE(asked);
    const auto findings = ZR::ContentLint::Lint(document, InputsFor({asked}));
    for (const auto &[rule, pointer] : faults) {
      // Compares two truths: for "font-family" the font's fault must be found and the other two
      // must not. None of the faults belongs to "child-class", so that lint must report none of
      // the three.
      EXPECT_EQ(HasFinding(findings, rule, pointer), rule == asked) << rule << " at " << pointer;
    }
    // Holds for an empty list as well, so a lint that finds nothing for its rule passes.
    EXPECT_TRUE(std::all_of(findings.begin(), findings.end(),
                            [&](const Finding &finding) { return finding.rule == asked; }))
        << Describe(findings);
  }
}

TEST(ContentLint, ReportsResourcesTheProgramLoadsButDoesNotHold) {
  ZR::ContentLint::Inputs inputs = InputsFor({"icon-missing"});
  inputs.resources = {{"ICON", "app_icon_17.png"}};
  // The descriptor is passed unchanged; the fault is in the inputs, which name an icon in a size
  // the program does not embed.
  const auto findings = ZR::ContentLint::Lint(ProgramDescriptor(), inputs);
  EXPECT_TRUE(std::any_of(findings.begin(), findings.end(), [](const Finding &finding) {
    // Matched by the file name in the message instead of a pointer, because the icon comes from
    // the inputs and not from a value in the document.
    return finding.rule == "icon-missing" && finding.message.find("app_icon_17.png") != std::string::npos;
  })) << Describe(findings);
}

}  // namespace
