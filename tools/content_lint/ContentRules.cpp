// The content lint's rules that read the document alone.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <set>

#include "Panel/UI/DescriptorNames.h"
#include "ZRFramework/ControlBase/FrameworkStrings.h"
#include "ZRFramework/Renderer/Font.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"
#include "tools/content_lint/ContentRules.h"

namespace ZR::ContentLint {

namespace {

using DescriptorNames::ELookup;
using DescriptorNames::SClassNames;

// The number is written without padding, so 7 gives the prefix, "7" and the suffix; a child named
// with "07" would not be found. CheckNumbered and CheckExact both build their names here, so they
// always mean the same children.
std::string NumberedName(const DescriptorNames::SNumberedChildren &numbered, int32_t n) {
  return Narrow(numbered.prefix) + std::to_string(n) + Narrow(numbered.suffix);
}

// A null pointer and a value of another type both read as the fallback, so callers can pass the
// result of a lookup straight in. A number written as a string counts as absent too.
double NumberOr(const Json *value, double fallback) {
  return value != nullptr && value->is_number() ? value->get<double>() : fallback;
}

// Folds ASCII letters by hand so that the result does not depend on the process locale. "True" and
// "TRUE" pass; an empty text, "1" or a text with a space around the word does not.
bool IsTrue(const std::string &text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  return lower == "true";
}

// "PREFIX.nn" with two decimal digits: nn, else -1.
int32_t TwoDigitIndex(const std::string &id, const std::string &prefix) {
  // The length is compared first, which keeps the two character reads below inside the text.
  // "ITEM.7" and "ITEM.007" both give -1 here.
  if (id.size() != prefix.size() + 2 || id.compare(0, prefix.size(), prefix) != 0) return -1;
  const char a = id[prefix.size()];
  const char b = id[prefix.size() + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
  // "ITEM.07" gives 0 * 10 + 7 = 7, so a valid result lies in 0 to 99 and can never be mistaken
  // for the -1 of a malformed id.
  return (a - '0') * 10 + (b - '0');
}

// Runs the rules that need nothing but the parsed document. It keeps references to the caller's
// index, class map and findings, so it must not outlive them; CheckDocumentRules makes one for a
// single call. The checks only append findings, and most read a missing control or value as either
// a default or another check's matter.
class CDocumentRules {
 public:
  CDocumentRules(const CDocumentIndex &index, const ClassMap &classes, std::vector<Finding> &findings)
      : mIndex(index), mClasses(classes), mFindings(findings) {}

  // The checks share no state besides the list of findings, so their order decides only the order
  // of the report. A new check belongs in this list, and its rule must also be known to IsOwnRule,
  // or asking for that rule alone would run the descriptor lint as well.
  void Run() {
    CheckLocales();
    WalkValues(mIndex.Document(), "");
    CheckLookLists();
    CheckTopLevel();
    CheckLookedUpChildren();
    CheckDropDowns();
    CheckPositionalStrings();
    CheckSections();
    CheckDialogs();
    CheckCreationOrder();
    CheckStringIds();
  }

 private:
  void Add(const char *rule, const std::string &pointer, const std::string &message) {
    mFindings.push_back({rule, pointer, message});
  }

  // Leads from the class name in the document to the framework class behind it, so that a rule
  // about a framework class also covers the editor's classes that stand on it. An unregistered
  // name gives an empty text, which equals none of the framework names compared below and counts
  // as one look in LooksUsedBy.
  std::string FrameworkClassOf(const std::string &className) const {
    const auto found = mClasses.find(className);
    return found == mClasses.end() ? std::string() : found->second;
  }

  // ---- The format ----

  void CheckLocales() {
    const Json *locales = FindMember(mIndex.Document(), JsonKey::kLocales);
    // The whole array is compared, so a missing member, a bare 9 and a list with a second language
    // are all reported.
    if (locales == nullptr || *locales != Json::array({9})) {
      Add(kLocaleRule, "/locales", "the descriptor offers English (9) and nothing else: [9]");
    }
  }

  // Every value: numbers within 32 bits, languages, names without ":", font families.
  void WalkValues(const Json &value, const std::string &pointer) {
    // Visits the document depth first and extends the JSON Pointer at each step, so a finding at
    // any depth can name its exact place.
    if (value.is_number()) {
      const double number = value.get<double>();
      // Both limits are exact as doubles: 2147483647 passes and 2147483648 is reported. Fractions
      // within the range pass as well.
      if (!std::isfinite(number) || number < INT32_MIN || number > INT32_MAX ||
          (value.is_number_unsigned() && value.get<uint64_t>() > INT32_MAX)) {
        Add(kNumberRule, pointer, "the number " + value.dump() + " is outside the 32-bit range");
      }
      return;
    }
    if (value.is_array()) {
      for (size_t i = 0; i < value.size(); ++i) WalkValues(value[i], At(pointer, i));
      return;
    }
    if (!value.is_object()) return;
    for (const auto &[key, member] : value.items()) {
      const std::string memberPointer = At(pointer, key);
      // Applies to a language at any depth, since the walk meets every object. Only numbers are
      // judged here.
      if (key == JsonKey::kLcid && member.is_number() && member.get<double>() != 9) {
        Add(kLocaleRule, memberPointer, "a text in language " + member.dump() + ": the descriptor is English only (9)");
      }
      if ((key == JsonKey::kClass || key == JsonKey::kSkin) && member.is_string() &&
          member.get<std::string>().find(':') != std::string::npos) {
        Add(kColonRule, memberPointer, "'" + member.get<std::string>() + "': class and skin names hold no ':'");
      }
      // The font's own members are still walked afterwards, so the numbers inside it get the range
      // check too.
      if (key == JsonKey::kFont && member.is_object()) CheckFont(member, memberPointer);
      WalkValues(member, memberPointer);
    }
    // Picks out the skins themselves: 7 is the length of "/skins/", so "/skins/4" has no further
    // slash and qualifies, while "/skins/4/layout" does not. Only a skin's own name falls under
    // the colon rule here; the names of children and other parts do not.
    if (pointer.rfind("/skins/", 0) == 0 && pointer.find('/', 7) == std::string::npos) {
      const std::string name = TextMember(value, JsonKey::kName);
      if (name.find(':') != std::string::npos) {
        Add(kColonRule, At(pointer, JsonKey::kName), "'" + name + "': skin names hold no ':'");
      }
    }
  }

  void CheckFont(const Json &font, const std::string &pointer) {
    const std::string family = TextMember(font, JsonKey::kFamily);
    // A font that names no family is not a finding; only a named family can be missing.
    if (family.empty()) return;
    if (!LFont::IsFontInstalled(FromUtf8(family))) {
      Add(kFontRule, At(pointer, JsonKey::kFamily), "the font family '" + family + "' is not installed");
    }
  }

  void CheckLookLists() {
    for (const Located &skin : mIndex.ControlSkins()) {
      const std::string className = TextMember(*skin.value, JsonKey::kClass);
      // The number of looks follows from the framework class, not from the name in the document,
      // so an editor class built on a button is held to a button's count.
      const int32_t used = LooksUsedBy(FrameworkClassOf(className));
      const Json *list = FindMember(*skin.value, JsonKey::kLookList);
      const size_t count = list != nullptr && list->is_array() ? list->size() : 0;
      // A missing list counts as empty. A button skin with 10 entries falls short of 14 and gets
      // this one finding; its single entries are then not examined.
      if (count < static_cast<size_t>(used)) {
        Add(kLookListRule, At(skin.pointer, JsonKey::kLookList),
            "'" + className + "' uses " + std::to_string(used) + " looks, the list fills " + std::to_string(count));
        continue;
      }
      // From here on the list is at least as long as needed, so the second bound decides. Entries
      // past the looks the class uses may be empty without a finding.
      for (size_t i = 0; i < count && i < static_cast<size_t>(used); ++i) {
        if (!(*list)[i].is_string()) {
          Add(kLookListRule, At(At(skin.pointer, JsonKey::kLookList), i), "look " + std::to_string(i) + " is empty");
        }
      }
    }
  }

  // ---- Top-level controls ----

  void CheckTopLevel() {
    for (const auto &expected : DescriptorNames::kTopLevelControls) {
      const Located control = mIndex.FindTopLevel(Narrow(expected.name));
      if (!control) continue;  // the descriptor lint reports a missing one
      const std::string className = TextMember(*control.value, JsonKey::kClass);
      const std::string skinName = TextMember(*control.value, JsonKey::kSkin);
      if (className != Narrow(expected.className)) {
        Add(kTopLevelRule, At(control.pointer, JsonKey::kClass),
            "'" + Narrow(expected.name) + "' is made as '" + Narrow(expected.className) + "', not '" + className + "'");
      }
      if (skinName != Narrow(expected.skinName)) {
        Add(kTopLevelRule, At(control.pointer, JsonKey::kSkin),
            "'" + Narrow(expected.name) + "' has the skin '" + Narrow(expected.skinName) + "', not '" + skinName + "'");
      }
    }
    // These three group buttons are named one by one because their being radio buttons shows only
    // in the program's code, not in the document.
    CheckNotAutoValue(DescriptorNames::kDrumGroupButtonName);
    CheckNotAutoValue(DescriptorNames::kScaledGroupButtonName);
    CheckNotAutoValue(DescriptorNames::kChromaticGroupButtonName);
  }

  // Buttons whose code makes them radio buttons that set their own value.
  void CheckNotAutoValue(const wchar_t *topLevelName) {
    const Located control = mIndex.FindTopLevel(Narrow(topLevelName));
    if (control) CheckNoAutoValue(control);
  }

  void CheckNoAutoValue(const Located &control) {
    // The mere presence of a value is the fault, whatever it says: "false" is reported just like
    // "true", because the code owns this switch.
    if (!CDocumentIndex::CreateParam(*control.value, "AUTO_VALUE_SET").empty()) {
      Add(kToggleRule, At(control.pointer, JsonKey::kCreateParams),
          "the code sets this button's switches itself: no \"AUTO_VALUE_SET\"");
    }
  }

  // ---- Children the code finds ----

  void CheckLookedUpChildren() {
    // Every skin of a listed class is checked, so a class with two skins needs its children in
    // both. The class name is compared as the document writes it, not through the framework class
    // behind it.
    for (const SClassNames &entry : DescriptorNames::kClassNames) {
      const std::string className = Narrow(entry.className);
      for (const Located &skin : mIndex.ControlSkins()) {
        if (TextMember(*skin.value, JsonKey::kClass) != className) continue;
        for (const auto &child : entry.children) {
          const std::string name = Narrow(child.name);
          const Located found = CDocumentIndex::FindChild(skin, name);
          if (!found) {
            // An optional child may be absent without a finding. In either case there is nothing
            // to examine further, so the toggle check below is passed over.
            if (child.lookup != ELookup::kOptional) {
              Add(kChildRule, At(skin.pointer, JsonKey::kSubControls),
                  "'" + className + "' finds no child '" + name + "' in the skin '" +
                      TextMember(*skin.value, JsonKey::kSkin) + "'");
            }
            continue;
          }
          // The flags are a bit set, of which only the toggle bit matters here. A missing
          // parameter reads as not true and is reported, the opposite of CheckNoAutoValue, where a
          // missing one is what is wanted.
          if ((child.flags & DescriptorNames::kToggle) != 0 &&
              !IsTrue(CDocumentIndex::CreateParam(*found.value, "AUTO_VALUE_SET"))) {
            Add(kToggleRule, found.pointer, "the toggle '" + name + "' keeps its own value only with \"AUTO_VALUE_SET\" true");
          }
        }
        // A null prefix marks an entry without numbered children; CheckExact and the code that
        // builds its expected names rely on the same mark.
        if (entry.numbered.prefix != nullptr) CheckNumbered(entry, skin);
        if (entry.exact) CheckExact(entry, skin);
        CheckSpecialChildren(className, skin);
      }
    }
  }

  void CheckNumbered(const SClassNames &entry, const Located &skin) {
    const auto &numbered = entry.numbered;
    // Both ends belong to the range: first 1 and last 16 means sixteen names. A missing child gets
    // one finding and no order findings.
    for (int32_t n = numbered.first; n <= numbered.last; ++n) {
      const std::string name = NumberedName(numbered, n);
      const Located child = CDocumentIndex::FindChild(skin, name);
      if (!child) {
        Add(kWalkedChildrenRule, At(skin.pointer, JsonKey::kSubControls), "no child '" + name + "'");
        continue;
      }
      const std::string childClass = TextMember(*child.value, JsonKey::kClass);
      // A wrong class does not end the examination of this child; its orders are checked all the
      // same, so one run shows both faults.
      if (childClass != Narrow(numbered.className)) {
        Add(kWalkedChildrenRule, At(child.pointer, JsonKey::kClass),
            "'" + name + "' must be a '" + Narrow(numbered.className) + "'");
      }
      CheckNumberedOrders(Narrow(entry.className), *child.value, child.pointer, n);
    }
  }

  void CheckNumberedOrders(const std::string &className, const Json &child, const std::string &pointer, int32_t n) {
    // An order left out of the layout reads as 0. The first pad button, which needs 0 for "lOrder"
    // and "tabStop", may therefore omit them, while the first fader button, which needs 1, may
    // not.
    const double lOrder = NumberOr(CDocumentIndex::LayoutValue(child, JsonKey::kLOrder), 0);
    const double tabStop = NumberOr(CDocumentIndex::LayoutValue(child, JsonKey::kTabStop), 0);
    const double zOrder = NumberOr(CDocumentIndex::LayoutValue(child, JsonKey::kZOrder), 0);
    // Exact comparison is right here: the orders wanted are small whole numbers, which doubles
    // hold without rounding.
    const auto expect = [&](const char *key, double actual, double wanted) {
      if (actual != wanted) {
        Add(kOrderRule, At(At(pointer, JsonKey::kLayout), key),
            std::string("\"") + key + "\" " + Json(actual).dump() + " where the code counts on " + Json(wanted).dump());
      }
    };
    // Pad buttons count "lOrder" and "tabStop" from 0 but "zOrder" from 1: button 5 needs 4, 4 and
    // 5. The code that walks the panel derives the number from these, so renumbering in the
    // document alone breaks it.
    if (className == Narrow(DescriptorNames::kCustomPadsPanelClass)) {
      expect(JsonKey::kLOrder, lOrder, n - 1);
      expect(JsonKey::kTabStop, tabStop, n - 1);
      expect(JsonKey::kZOrder, zOrder, n);
      CheckNoAutoValue({&child, pointer});
    } else if (className == Narrow(DescriptorNames::kCustomFadersPanelClass)) {
      // Fader buttons count all three orders from 1, unlike the pads: button 5 needs 5, 5 and 5.
      expect(JsonKey::kLOrder, lOrder, n);
      expect(JsonKey::kTabStop, tabStop, n);
      expect(JsonKey::kZOrder, zOrder, n);
      // Only a true value is reported; leaving the parameter out, or writing "false", keeps the
      // button focusable.
      if (IsTrue(CDocumentIndex::CreateParam(child, "NOT_FOCUSABLE"))) {
        Add(kOrderRule, At(pointer, JsonKey::kCreateParams), "a fader button must be focusable: its number counts on it");
      }
      CheckNoAutoValue({&child, pointer});
    } else if (className == Narrow(DescriptorNames::kDrumNotesClass)) {
      expect(JsonKey::kZOrder, zOrder, n);
    }
  }

  // Containers that the code walks: the expected children and nothing else, and (for buttons)
  // nothing below them.
  void CheckExact(const SClassNames &entry, const Located &skin) {
    // The allowed names are the listed children, optional ones included, together with the
    // numbered range. This check looks only for children too many; missing ones are reported by
    // CheckLookedUpChildren and CheckNumbered.
    std::set<std::string> expected;
    for (const auto &child : entry.children) expected.insert(Narrow(child.name));
    if (entry.numbered.prefix != nullptr) {
      for (int32_t n = entry.numbered.first; n <= entry.numbered.last; ++n) expected.insert(NumberedName(entry.numbered, n));
    }
    const Json *children = FindMember(*skin.value, JsonKey::kSubControls);
    if (children == nullptr || !children->is_array()) return;
    for (size_t i = 0; i < children->size(); ++i) {
      const Json &child = (*children)[i];
      const std::string name = TextMember(child, JsonKey::kName);
      const std::string pointer = At(At(skin.pointer, JsonKey::kSubControls), i);
      if (expected.count(name) == 0) {
        Add(kWalkedChildrenRule, pointer,
            "'" + Narrow(entry.className) + "' holds only the children its code walks, not '" + name + "'");
        continue;
      }
      // Only a container whose numbered children are buttons has the further rule that nothing
      // lies below its children. The prefix is tested first, so the class name is read only where
      // there are numbered children.
      if (entry.numbered.prefix == nullptr || Narrow(entry.numbered.className) != Narrow(DescriptorNames::kButton)) {
        continue;
      }
      // A child's children stand in its skin, not in the child itself, so the skin has to be found
      // first and the finding points there. Several buttons that share one faulty skin each report
      // it.
      const Located childSkin = mIndex.SkinOf(child);
      const Json *grandChildren = childSkin ? FindMember(*childSkin.value, JsonKey::kSubControls) : nullptr;
      if (grandChildren != nullptr && grandChildren->is_array() && !grandChildren->empty()) {
        Add(kWalkedChildrenRule, At(childSkin.pointer, JsonKey::kSubControls),
            "the buttons of '" + Narrow(entry.className) + "' have no children of their own");
      }
    }
  }

  void CheckSpecialChildren(const std::string &className, const Located &skin) {
    if (className == Narrow(DescriptorNames::kDeviceViewClass)) {
      // The show-colours pair is made a radio pair by the code.
      CheckNoAutoValueChild(skin, "showPadColorsOffButton");
      CheckNoAutoValueChild(skin, "showPadColorsOnButton");
    }
    // Only the main control places the device view, so the origin rule starts from its skin.
    if (className == Narrow(DescriptorNames::kMainControlClass)) CheckViewOrigin(skin);
  }

  void CheckNoAutoValueChild(const Located &skin, const char *name) {
    const Located child = CDocumentIndex::FindChild(skin, name);
    // A missing button is no finding here; this check is only about the switch of one that exists.
    if (child) CheckNoAutoValue(child);
  }

  // The drop point of a group drag is computed from the pointer as if the device view lay at the
  // window's origin without insets.
  void CheckViewOrigin(const Located &mainSkin) {
    const Located view = CDocumentIndex::FindChild(mainSkin, "viewDevice");
    if (!view) return;
    for (const char *axis : {JsonKey::kXPlacement, JsonKey::kYPlacement}) {
      const Json *position = CDocumentIndex::Placement(*view.value, axis, JsonKey::kPosition);
      // An axis without a position is accepted. Where there is one, offsets and anchor left out
      // read as 0, so naming "client" or "parent" alone is enough.
      if (position == nullptr) continue;
      const std::string reference = TextMember(*position, JsonKey::kReference);
      // Any of these values other than 0 moves the view away from the origin: an anchor or a
      // relative offset of 0.5 would shift it by part of a size, and the drop point by as much.
      // All causes on one axis share a single finding.
      if ((reference != "client" && reference != "parent") || NumberOr(FindMember(*position, JsonKey::kRelOffset), 0) != 0 ||
          NumberOr(FindMember(*position, JsonKey::kAbsOffset), 0) != 0 ||
          NumberOr(FindMember(*position, JsonKey::kAnchor), 0) != 0) {
        Add(kViewOriginRule, At(At(At(view.pointer, JsonKey::kLayout), axis), JsonKey::kPosition),
            "\"viewDevice\" lies at 0, 0 of the main control");
      }
    }
    // Insets can come from either side, the main control's looks or the view's own, so both skins
    // are examined. The view may have no skin that can be found, which CheckNoInsets accepts.
    CheckNoInsets(mainSkin);
    CheckNoInsets(mIndex.SkinOf(*view.value));
  }

  void CheckNoInsets(const Located &skin) {
    if (!skin) return;
    const Json *list = FindMember(*skin.value, JsonKey::kLookList);
    if (list == nullptr || !list->is_array()) return;
    // Every look in the list counts, not just the first, since an inset in one of them is enough
    // to shift the content while that look is shown. Right and bottom insets are not tested
    // because they leave the origin where it is.
    for (size_t i = 0; i < list->size(); ++i) {
      const Json *look = mIndex.FindLook(TextOf(&(*list)[i]));
      const Json *client = look != nullptr ? FindMember(*look, JsonKey::kClientPart) : nullptr;
      if (client == nullptr) continue;
      if (NumberOr(FindMember(*client, JsonKey::kOffsetLeft), 0) != 0 ||
          NumberOr(FindMember(*client, JsonKey::kOffsetTop), 0) != 0) {
        Add(kViewOriginRule, At(At(skin.pointer, JsonKey::kLookList), i),
            "the look '" + TextOf(&(*list)[i]) + "' has a left or top inset: drops would land off the pointer");
      }
    }
  }

  // ---- Drop-down parts, popups and tips ----

  void CheckFloating(const Located &control, int32_t minimumZOrder, const std::string &what) {
    // Callers pass the result of a lookup unchecked; a control that was not found gives no finding
    // here.
    if (!control) return;
    const Json *clip = CDocumentIndex::LayoutValue(*control.value, JsonKey::kClip);
    const Json *visible = CDocumentIndex::LayoutValue(*control.value, JsonKey::kVisible);
    const std::string layout = At(control.pointer, JsonKey::kLayout);
    // The value must be written out as the JSON value false. A missing "clip" is reported, and so
    // is the string "false"; "visible" below is held to the same form.
    if (clip == nullptr || *clip != Json(false)) {
      Add(kDropDownRule, At(layout, JsonKey::kClip), what + " is drawn unclipped: \"clip\" false");
    }
    if (visible == nullptr || *visible != Json(false)) {
      Add(kDropDownRule, At(layout, JsonKey::kVisible), what + " starts hidden: \"visible\" false");
    }
    // A missing "zOrder" reads as 0 and so misses every minimum used below. The minimum itself
    // passes: 100 is enough for a combo box's list, 99 is not.
    if (NumberOr(CDocumentIndex::LayoutValue(*control.value, JsonKey::kZOrder), 0) < minimumZOrder) {
      Add(kDropDownRule, At(layout, JsonKey::kZOrder),
          what + " lies above the rest: \"zOrder\" at least " + std::to_string(minimumZOrder));
    }
  }

  void CheckDropDowns() {
    // The minimums form layers: 100 for drop-down parts, 200 for a menu's popup, 300 for the
    // context menu, 400 for the tool tip and 500 for the droppers. Lowering one below its
    // neighbour would let the document hide that part behind another.
    for (const Located &skin : mIndex.ControlSkins()) {
      const std::string className = TextMember(*skin.value, JsonKey::kClass);
      const std::string framework = FrameworkClassOf(className);
      if (framework == "LComboBox") CheckFloating(CDocumentIndex::FindChild(skin, "listBox"), 100, "a combo box's list");
      if (framework == "LComboView") CheckFloating(CDocumentIndex::FindChild(skin, "view"), 100, "a combo view's drop-down");
      if (framework == "LComboMenu") CheckFloating(CDocumentIndex::FindChild(skin, "popupMenu"), 200, "a menu's popup");
    }
    CheckFloating(mIndex.FindTopLevel(Narrow(DescriptorNames::kContextMenuName)), 300, "the context menu");
    CheckFloating(mIndex.FindTopLevel(Narrow(DescriptorNames::kToolTipName)), 400, "the tool tip");
    for (const wchar_t *dropper : {DescriptorNames::kChromaticKeyboardDropperName, DescriptorNames::kScaledKeyboardDropperName,
                                   DescriptorNames::kDrumPadDropperName}) {
      CheckFloating(mIndex.FindTopLevel(Narrow(dropper)), 500, "a dropper");
    }
  }

  // ---- Positional string tables ----

  void CheckPositionalStrings() {
    for (const Located &skin : mIndex.ControlSkins()) {
      const std::string className = TextMember(*skin.value, JsonKey::kClass);
      if (className == Narrow(DescriptorNames::kCCSelectorClass)) {
        if (const Located label = CDocumentIndex::FindChild(skin, "label")) CheckControllerNames(label);
      }
      // Here the list inside a combo box's skin is examined, not the combo box itself. One finding
      // per list is enough, so the loop ends at the first row id.
      if (FrameworkClassOf(className) == "LComboBox") {
        if (const Located list = CDocumentIndex::FindChild(skin, "listBox")) {
          for (const std::string &id : CDocumentIndex::StringIds(*list.value)) {
            if (id.rfind("ITEM.", 0) == 0) {
              Add(kPositionalStringsRule, At(list.pointer, JsonKey::kStringTable),
                  "a combo box's rows are its own: no '" + id + "' in its list");
              break;
            }
          }
        }
      }
      // Rows and menus are read from the string table of each placed child, not of its skin, so
      // the walk goes through the children of every skin. Two combo boxes of the same skin thus
      // have their rows checked separately.
      const Json *children = FindMember(*skin.value, JsonKey::kSubControls);
      if (children == nullptr || !children->is_array()) continue;
      for (size_t i = 0; i < children->size(); ++i) {
        const Json &child = (*children)[i];
        const std::string framework = FrameworkClassOf(TextMember(child, JsonKey::kClass));
        const std::string pointer = At(At(skin.pointer, JsonKey::kSubControls), i);
        if (framework == "LComboBox") CheckRows(child, pointer);
        if (framework == "LMainMenu") CheckMenus(child, pointer);
      }
    }
  }

  // Entry n of the table sorted by id is the name of controller n.
  void CheckControllerNames(const Located &label) {
    std::vector<std::string> ids = CDocumentIndex::StringIds(*label.value);
    // The order in the document does not matter because the table is used sorted by id. The three
    // padded digits make text order equal number order: "TEXT.009" comes before "TEXT.010".
    std::sort(ids.begin(), ids.end());
    std::vector<std::string> expected;
    for (int32_t n = 0; n < 128; ++n) {
      char id[16];
      std::snprintf(id, sizeof id, "TEXT.%03d", n);
      expected.emplace_back(id);
    }
    // Comparing the whole lists catches a missing, an extra and a doubled id alike. Without
    // "TEXT.005", for example, entry 5 would be "TEXT.006" and each later controller would show
    // its neighbour's name.
    if (ids != expected) {
      Add(kPositionalStringsRule, At(label.pointer, JsonKey::kStringTable),
          "the controller names are exactly \"TEXT.000\" to \"TEXT.127\": another id shifts every name");
    }
  }

  void CheckRows(const Json &comboBox, const std::string &pointer) {
    std::set<int32_t> rows;
    for (const std::string &id : CDocumentIndex::StringIds(comboBox)) {
      if (id.rfind("ITEM.", 0) != 0) continue;
      const int32_t row = TwoDigitIndex(id, "ITEM.");
      if (row < 0) {
        Add(kPositionalStringsRule, At(pointer, JsonKey::kStringTable), "'" + id + "' is not a row \"ITEM.nn\"");
        // The first malformed row ends the check, since the gap test below would otherwise judge a
        // set that lacks this row and report a second, misleading fault.
        return;
      }
      rows.insert(row);
    }
    // The set holds distinct numbers in rising order, so starting at 0 with the last plus one
    // equal to the count means no gap. Rows 0, 1 and 3 give 3 + 1 = 4 against a count of 3 and are
    // reported. A combo box without rows passes.
    if (!rows.empty() && (*rows.begin() != 0 || *rows.rbegin() + 1 != static_cast<int32_t>(rows.size()))) {
      Add(kPositionalStringsRule, At(pointer, JsonKey::kStringTable), "the rows \"ITEM.nn\" run from 00 without a gap");
    }
  }

  void CheckMenus(const Json &menuBar, const std::string &pointer) {
    std::set<int32_t> labels;
    std::set<int32_t> groups;
    const std::string table = At(pointer, JsonKey::kStringTable);
    for (const std::string &id : CDocumentIndex::StringIds(menuBar)) {
      if (id.rfind("MENU_LABEL.", 0) == 0) {
        const int32_t index = TwoDigitIndex(id, "MENU_LABEL.");
        if (index < 0) {
          Add(kPositionalStringsRule, table, "'" + id + "' is not \"MENU_LABEL.nn\"");
        } else {
          // A malformed label is reported but not counted, so it can also cause the finding about
          // unequal numbers at the end.
          labels.insert(index);
        }
      } else if (id.rfind("CONTEXT_MENU", 0) == 0) {
        // 12 is the length of "CONTEXT_MENU", and the menu's number runs from there to the dot or,
        // without one, to the end: "CONTEXT_MENU3.05" gives "3".
        const size_t dot = id.find('.');
        const std::string digits = id.substr(12, dot == std::string::npos ? std::string::npos : dot - 12);
        // Only a text made of digits may reach std::stoi, which throws when it finds no number.
        // "CONTEXT_MENU.01" has nothing before its dot and is reported here.
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
          Add(kPositionalStringsRule, table, "'" + id + "' names no menu \"CONTEXT_MENU<n>\"");
        } else {
          // The many entries of one menu share its number and fall together in the set, so its
          // size is the number of menus, not of their items.
          groups.insert(std::stoi(digits));
        }
      }
    }
    const bool labelsRun = labels.empty() || (*labels.begin() == 0 && *labels.rbegin() + 1 == static_cast<int32_t>(labels.size()));
    // Labels must start at 0 and have no gap, while of the menus only the count is compared. Two
    // labels against three menus are reported; a menu bar with neither passes.
    if (!labelsRun || labels.size() != groups.size()) {
      Add(kPositionalStringsRule, table,
          "one \"MENU_LABEL.nn\" per menu \"CONTEXT_MENU<n>\", numbered from 00 without a gap");
    }
  }

  // ---- Sections that close ----

  void CheckSections() {
    for (const Located &skin : mIndex.ControlSkins()) {
      if (TextMember(*skin.value, JsonKey::kClass) != Narrow(DescriptorNames::kGlobalSettingsDialogClass)) continue;
      for (const char *name : {"cvSources", "drumNotes"}) {
        const Located section = CDocumentIndex::FindChild(skin, name);
        if (!section) continue;
        const Json *size = CDocumentIndex::Placement(*section.value, JsonKey::kYPlacement, JsonKey::kSize);
        const Json *minimum = CDocumentIndex::Placement(*section.value, JsonKey::kYPlacement, JsonKey::kMinSize);
        const Json *maximum = CDocumentIndex::Placement(*section.value, JsonKey::kYPlacement, JsonKey::kMaxSize);
        const std::string placement = At(At(section.pointer, JsonKey::kLayout), JsonKey::kYPlacement);
        // Yields the fixed height of a limit given relative to "self", and -1 for one that is
        // missing or refers to something else. As -1 differs from 0 and from every open height, a
        // missing minimum or maximum is reported as well.
        const auto selfValue = [](const Json *limit) {
          return limit != nullptr && TextMember(*limit, JsonKey::kReference) == "self"
                     ? NumberOr(FindMember(*limit, JsonKey::kAbsOffset), 0)
                     : -1.0;
        };
        const double open = selfValue(size);
        // Without a positive open height there is nothing to compare the maximum with, so the
        // section gets this finding alone. With a size of 120, the minimum must be 0 and the
        // maximum 120.
        if (!(open > 0)) {
          Add(kSectionRule, At(placement, JsonKey::kSize), std::string("'") + name + "' has its open height as \"self\" size");
          continue;
        }
        if (selfValue(minimum) != 0) {
          Add(kSectionRule, At(placement, JsonKey::kMinSize), std::string("'") + name + "' closes to 0: \"self\" minimum 0");
        }
        if (selfValue(maximum) != open) {
          Add(kSectionRule, At(placement, JsonKey::kMaxSize),
              std::string("'") + name + "' opens to its height: \"self\" maximum " + Json(open).dump());
        }
      }
    }
  }

  // ---- Dialogs ----

  void CheckDialogs() {
    for (const wchar_t *name : {DescriptorNames::kGetPresetDialogName, DescriptorNames::kSendPresetDialogName,
                                DescriptorNames::kGlobalSettingsDialogName, DescriptorNames::kDialogAboutName}) {
      const Located dialog = mIndex.FindTopLevel(Narrow(name));
      if (!dialog) continue;
      const std::vector<std::string> ids = CDocumentIndex::StringIds(*dialog.value);
      // The title is looked for in the table of the dialog control itself; a "LABEL" held only by
      // its skin does not count.
      if (std::find(ids.begin(), ids.end(), "LABEL") == ids.end()) {
        Add(kDialogRule, dialog.pointer, "a dialog's \"LABEL\" is its window title");
      }
      for (const char *axis : {JsonKey::kXPlacement, JsonKey::kYPlacement}) {
        const std::string placement = At(At(dialog.pointer, JsonKey::kLayout), axis);
        const Json *position = CDocumentIndex::Placement(*dialog.value, axis, JsonKey::kPosition);
        // A relative offset of 0.5 puts the position at the middle of the main window, and the
        // anchor of 0.5 puts the dialog's own middle there. Both are needed on each axis, and 0.5
        // is exact as a double, so plain comparison works.
        if (position == nullptr || TextMember(*position, JsonKey::kReference) != "client" ||
            NumberOr(FindMember(*position, JsonKey::kRelOffset), 0) != 0.5 ||
            NumberOr(FindMember(*position, JsonKey::kAnchor), 0) != 0.5) {
          Add(kDialogRule, At(placement, JsonKey::kPosition), "a dialog is centred on the main window: \"client\" 0.5, anchor 0.5");
        }
        for (const char *limit : {JsonKey::kMinSize, JsonKey::kMaxSize}) {
          const Json *value = CDocumentIndex::Placement(*dialog.value, axis, limit);
          // A limit may be absent; only one that refers to the parent is reported, and each of the
          // two limits gets a finding of its own.
          if (value != nullptr && TextMember(*value, JsonKey::kReference) == "parent") {
            Add(kDialogRule, At(At(placement, limit), JsonKey::kReference),
                "a dialog's window is sized to its laid-out control, not to a parent");
          }
        }
      }
      const Located skin = mIndex.SkinOf(*dialog.value);
      const Json *list = skin ? FindMember(*skin.value, JsonKey::kLookList) : nullptr;
      if (list == nullptr || !list->is_array()) continue;
      for (size_t i = 0; i < list->size(); ++i) {
        const Json *look = mIndex.FindLook(TextOf(&(*list)[i]));
        // The title already appears as the window's title, so no look of the dialog may have a
        // text part, whichever state it is for. List entries that lead to no look are passed over.
        if (look != nullptr && FindMember(*look, JsonKey::kText) != nullptr) {
          Add(kDialogRule, At(At(skin.pointer, JsonKey::kLookList), i),
              "the look '" + TextOf(&(*list)[i]) + "' has a text part: a dialog would draw its title inside");
        }
      }
    }
  }

  // ---- Creation order ----

  // The device view looks for the menu bar in the main control while it is made itself.
  void CheckCreationOrder() {
    for (const Located &skin : mIndex.ControlSkins()) {
      if (TextMember(*skin.value, JsonKey::kClass) != Narrow(DescriptorNames::kMainControlClass)) continue;
      const Located menu = CDocumentIndex::FindChild(skin, "mainMenu");
      const Located view = CDocumentIndex::FindChild(skin, "viewDevice");
      // The order matters only when both controls are in the same main control skin; if either is
      // absent, there is nothing to compare.
      if (!menu || !view) continue;
      const double menuOrder = NumberOr(CDocumentIndex::LayoutValue(*menu.value, JsonKey::kLOrder), 0);
      const double viewOrder = NumberOr(CDocumentIndex::LayoutValue(*view.value, JsonKey::kLOrder), 0);
      // Equal orders are reported too, as they do not settle which is made first. A missing
      // "lOrder" reads as 0, so leaving out both gives 0 against 0 and a finding.
      if (!(menuOrder < viewOrder)) {
        Add(kCreationOrderRule, At(At(view.pointer, JsonKey::kLayout), JsonKey::kLOrder),
            "\"mainMenu\" must exist before \"viewDevice\" is made: a lower \"lOrder\"");
      }
    }
  }

  // ---- The application's texts ----

  void CheckStringIds() {
    const Located appSkin = mIndex.AppSkin();
    if (!appSkin) return;
    // The host reads the skin's table first, then the framework's built-in one.
    const std::vector<std::string> ids = CDocumentIndex::StringIds(*appSkin.value);
    // Only the presence of an id matters, not which table holds it, so both tables go into one
    // set. An id that the framework supplies need not be repeated in the document.
    std::set<std::string> held(ids.begin(), ids.end());
    RCPtr<LStringTable> builtIn;
    GetFrameworkStringTable(builtIn);
    if (!builtIn.IsNull()) {
      for (const auto &[id, entry] : builtIn->GetEntries()) held.insert(ToUtf8(id));
    }
    for (const wchar_t *id : DescriptorNames::kApplicationStringIds) {
      if (held.count(Narrow(id)) == 0) {
        Add(kStringIdRule, At(appSkin.pointer, JsonKey::kStringTable), "the application's table has no '" + Narrow(id) + "'");
      }
    }
  }

  const CDocumentIndex &mIndex;
  const ClassMap &mClasses;
  std::vector<Finding> &mFindings;
};

}  // namespace

// The number of leading entries of a look list that a framework class draws with. A class not
// listed here, including the empty name of an unregistered one, needs a single look. A framework
// class that comes to use more looks must be raised here, or CheckLookLists will accept lists that
// are too short.
int32_t LooksUsedBy(const std::string &frameworkClass) {
  static const std::map<std::string, int32_t> kLooks = {
      {"LButton", 14},      {"LComboBox", 7},           {"LComboView", 7},
      {"LComboMenu", 4},    {"LListBoxItem", 14},       {"LCheckedListBoxItem", 14},
      {"LMenuListBoxItem", 14}, {"LSlider", 3},        {"LTextBox", 12},
  };
  const auto found = kLooks.find(frameworkClass);
  return found == kLooks.end() ? 1 : found->second;
}

// Appends to the findings already collected and applies every rule in this file; Lint drops the
// rules that were not asked for afterwards. The index and class map are needed only during the
// call.
void CheckDocumentRules(const CDocumentIndex &index, const ClassMap &classes, std::vector<Finding> &findings) {
  CDocumentRules(index, classes, findings).Run();
}

}  // namespace ZR::ContentLint
