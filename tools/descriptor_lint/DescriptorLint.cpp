/*
 * Checks a descriptor's text by rules and reports each breach with a JSON Pointer. Lint first lets
 * the descriptor reader judge the text, then parses it again as plain JSON and hands it to
 * CLinter, so a document that the reader refuses can still get the other findings. CLinter walks
 * components, control skins and application skins, and gathers on the way the classes, string ids
 * and top-level names in use. CheckExpectations compares these with what the caller expects, so it
 * has to run last. ParseExpectations fills those expectations from a line-based text.
 */
#include "tools/descriptor_lint/DescriptorLint.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "ZRFramework/ControlBase/JsonDescriptorReader.h"
#include "ZRFramework/ControlBase/JsonSupport.h"
#include "ZRFramework/System/KeyCode.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR::DescriptorLint {

// Escapes one token of a JSON Pointer, where '/' separates tokens and '~' starts an escape:
// "a/b~c" becomes "a~1b~0c". Working character by character keeps the '~' of a fresh "~1" from
// being escaped again.
std::string EscapePointerToken(const std::string &token) {
  std::string escaped;
  for (const char c : token) {
    if (c == '~') {
      escaped += "~0";
    } else if (c == '/') {
      escaped += "~1";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

namespace {

// A text shorter than the prefix compares unequal, so no length check is needed first.
bool StartsWith(const std::string &text, const std::string &prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// Gives an empty string for a missing member and for one that is not a string, so callers cannot
// tell these from an empty text.
std::string Text(const Json *value) {
  return value != nullptr && value->is_string() ? value->get<std::string>() : std::string();
}

const Json *Member(const Json &value, const char *key) { return FindMember(value, key); }

class CLinter {
 public:
  CLinter(const Json &document, const Expectations &expectations)
      : mDocument(document), mExpectations(expectations) {}

  // Control skins go before application skins, so a class used in both is reported at its control
  // skin. The findings are appended, which keeps the reader's finding in front.
  void Run(std::vector<Finding> &findings) {
    CheckComponents();
    CheckControlSkins();
    CheckAppSkins();
    CheckExpectations();
    findings.insert(findings.end(), mFindings.begin(), mFindings.end());
  }

 private:
  void Add(const char *rule, const std::string &pointer, const std::string &message) {
    mFindings.push_back({rule, pointer, message});
  }

  template <class KeyOf>
  void CheckDuplicates(const Json &array, const std::string &pointer, const char *what, KeyOf keyOf) {
    // Maps each key to the index where it was first seen. emplace leaves an existing entry alone,
    // so for the names a, b, a the finding stands at index 2 and points back to index 0. Elements
    // without a key share the empty one, so the second of them is reported too.
    std::map<std::string, size_t> seen;
    for (size_t i = 0; i < array.size(); ++i) {
      const std::string key = keyOf(array[i]);
      const auto [entry, inserted] = seen.emplace(key, i);
      if (!inserted) {
        Add(kDuplicateRule, At(pointer, i),
            std::string(what) + " '" + key + "' again: only the first at " + At(pointer, entry->second) + " counts");
      }
    }
  }

  void CheckColour(const Json &value, const std::string &pointer) {
    const std::string text = Text(&value);
    // Nine characters are '#' and four pairs for red, green, blue and alpha. Seven characters, as
    // in "#102030", get a message of their own because the alpha pair is what is missing. A value
    // that is not a string arrives here as empty text and is reported.
    if (text.size() == 9 && text[0] == '#') return;
    Add(kColourRule, pointer,
        text.size() == 7 ? "'" + text + "' has no alpha: the colour is fully transparent"
                         : "'" + text + "' is not in the form #RRGGBBAA");
  }

  void CheckImage(const Json &part, const char *key, const std::string &pointer) {
    const Json *file = Member(part, key);
    // The image is optional: without a file name there is nothing to look up.
    if (file == nullptr || !file->is_string()) return;
    if (mExpectations.images.count(file->get<std::string>()) == 0) {
      Add(kImageRule, At(pointer, key), "no image resource '" + file->get<std::string>() + "'");
    }
  }

  static std::string NameOf(const Json &value) { return Text(Member(value, JsonKey::kName)); }

  void CheckComponents() {
    for (const char *kind : {JsonKey::kColorizers, JsonKey::kParts, JsonKey::kNonClientLists, JsonKey::kLooks}) {
      const Json *array = Member(mDocument, kind);
      if (array == nullptr || !array->is_array()) continue;
      // Each kind is checked by itself, so a colorizer and a part may share a name.
      CheckDuplicates(*array, "/" + std::string(kind), "component name", NameOf);
    }
    if (const Json *colorizers = Member(mDocument, JsonKey::kColorizers); colorizers != nullptr && colorizers->is_array()) {
      for (size_t i = 0; i < colorizers->size(); ++i) {
        const Json &colorizer = (*colorizers)[i];
        const std::string pointer = At("/colorizers", i);
        if (Text(Member(colorizer, JsonKey::kType)) == JsonWord::kRadialGradient) {
          Add(kRadialRule, At(pointer, JsonKey::kType), "a radial gradient is read as the solid colour of \"color\"");
        }
        // Absent colours are passed over; only those given are checked for their form.
        for (const char *key : {JsonKey::kColor, JsonKey::kGradientEndColor}) {
          if (const Json *colour = Member(colorizer, key)) CheckColour(*colour, At(pointer, key));
        }
      }
    }
    if (const Json *parts = Member(mDocument, JsonKey::kParts); parts != nullptr && parts->is_array()) {
      for (size_t i = 0; i < parts->size(); ++i) {
        CheckImage((*parts)[i], JsonKey::kImageFile, At("/parts", i));
        CheckImage((*parts)[i], JsonKey::kMaskFile, At("/parts", i));
      }
    }
  }

  // The control skin of the document with that class and skin; null when it has none.
  const Json *FindControlSkin(const std::string &className, const std::string &skinName) const {
    const Json *controls = Member(mDocument, JsonKey::kControls);
    if (controls == nullptr || !controls->is_array()) return nullptr;
    // Returns the first match, in keeping with the duplicate rule that only the first control skin
    // of a class and skin counts. The pointer leads into mDocument.
    for (const Json &control : *controls) {
      if (Text(Member(control, JsonKey::kClass)) == className && Text(Member(control, JsonKey::kSkin)) == skinName) {
        return &control;
      }
    }
    return nullptr;
  }

  void CheckControlSkins() {
    const Json *controls = Member(mDocument, JsonKey::kControls);
    if (controls == nullptr || !controls->is_array()) return;
    // A control skin is identified by class and skin together, so the same class may appear again
    // with another skin.
    CheckDuplicates(*controls, "/controls", "control skin", [](const Json &control) {
      return Text(Member(control, JsonKey::kClass)) + " " + Text(Member(control, JsonKey::kSkin));
    });
    for (size_t i = 0; i < controls->size(); ++i) {
      const Json &control = (*controls)[i];
      // emplace keeps the first place of a class, so CheckExpectations reports an unregistered
      // class once, however often it is used.
      mUsedClasses.emplace(Text(Member(control, JsonKey::kClass)), At("/controls", i));
      if (const Json *children = Member(control, JsonKey::kSubControls)) {
        CheckChildren(*children, At(At("/controls", i), JsonKey::kSubControls), true);
      }
    }
  }

  void CheckAppSkins() {
    const Json *skins = Member(mDocument, JsonKey::kSkins);
    if (skins == nullptr || !skins->is_array()) return;
    for (size_t i = 0; i < skins->size(); ++i) {
      const Json &skin = (*skins)[i];
      const std::string pointer = At("/skins", i);
      if (!skin.is_object()) continue;
      // An inline skin has at least one of these four members. With none of them the entry merely
      // refers to a skin document, and it is left out of mTopLevel so that CheckExpectations does
      // not also report each expected control as missing.
      if (Member(skin, JsonKey::kSuffixes) == nullptr && Member(skin, JsonKey::kFont) == nullptr &&
          Member(skin, JsonKey::kStringTable) == nullptr && Member(skin, JsonKey::kSubControls) == nullptr) {
        Add(kSkinDocumentRule, pointer,
            "'" + NameOf(skin) + "' is read from a skin document, which the resources do not hold");
        continue;
      }
      if (const Json *table = Member(skin, JsonKey::kStringTable)) CheckStringTable(*table, At(pointer, JsonKey::kStringTable));
      if (const Json *children = Member(skin, JsonKey::kSubControls)) {
        // Top-level controls are taken in document order, without sorting by layout order.
        CheckChildren(*children, At(pointer, JsonKey::kSubControls), false);
        for (const Json &child : *children) mTopLevel[i].insert(NameOf(child));
      }
    }
  }

  void CheckStringTable(const Json &table, const std::string &pointer) {
    if (!table.is_array()) return;
    CheckDuplicates(table, pointer, "string id", [](const Json &entry) { return Text(Member(entry, JsonKey::kId)); });
    for (size_t i = 0; i < table.size(); ++i) {
      const Json &entry = table[i];
      const std::string id = Text(Member(entry, JsonKey::kId));
      // Ids from the tables of skins and of child controls go into one set, so an expected string
      // may stand in any of them.
      mStringIds.insert(id);
      const Json *strings = Member(entry, JsonKey::kStrings);
      if (strings == nullptr || !strings->is_array()) continue;
      const std::string stringsPointer = At(At(pointer, i), JsonKey::kStrings);
      // The language is compared by its JSON text, which works for numbers, where Text would give
      // an empty string.
      CheckDuplicates(*strings, stringsPointer, "language", [](const Json &text) {
        const Json *lcid = Member(text, JsonKey::kLcid);
        return lcid != nullptr ? lcid->dump() : std::string();
      });
      bool english = false;
      for (size_t k = 0; k < strings->size(); ++k) {
        const Json &text = (*strings)[k];
        const Json *lcid = Member(text, JsonKey::kLcid);
        if (lcid != nullptr && lcid->is_number() && lcid->get<double>() == 9) english = true;
        // Texts under these ids are key combinations, so each language's text must parse as one. A
        // text is reported when it is empty, or when it has a "VKEY_" name and the parser still
        // gives virtual key 0.
        if (StartsWith(id, "GHK.") || StartsWith(id, "GHK_WIN.") || StartsWith(id, "LHK.")) {
          const std::string keys = Text(Member(text, JsonKey::kText));
          const KeyCode code = ParseKeyCode(FromUtf8(keys));
          if (keys.empty() || (keys.find("VKEY_") != std::string::npos && code.GetVirtualKey() == 0)) {
            Add(kHotKeyRule, At(At(stringsPointer, k), JsonKey::kText), "'" + keys + "' names no key");
          }
        }
      }
      // Reached only when the entry has a strings array; an empty array counts as having no
      // English text.
      if (!english) Add(kEnglishRule, At(pointer, i), "'" + id + "' has no English text (language 9)");
    }
  }

  // Children in the order they are created: by layout order for a control skin's children.
  void CheckChildren(const Json &children, const std::string &pointer, bool byLayoutOrder) {
    if (!children.is_array()) return;
    CheckDuplicates(children, pointer, "sibling name", NameOf);
    // Holds indexes into children in creation order. The children stay where they are, so pointers
    // still show their place in the document.
    std::vector<size_t> order(children.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // A child without a numeric layout order counts as 0.
    const auto layoutOrder = [&children](size_t i) {
      const Json *layout = Member(children[i], JsonKey::kLayout);
      const Json *value = layout != nullptr ? Member(*layout, JsonKey::kLOrder) : nullptr;
      return value != nullptr && value->is_number() ? value->get<double>() : 0.0;
    };
    // The sort must be stable so that children of equal order keep their document order. With the
    // orders 2, none and 1, the indexes 0, 1, 2 become 1, 2, 0, which gives the child at index 0
    // creation position 2.
    if (byLayoutOrder) {
      std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return layoutOrder(a) < layoutOrder(b); });
    }
    std::map<std::string, size_t> position;  // creation position of each first name
    for (size_t k = 0; k < order.size(); ++k) position.emplace(NameOf(children[order[k]]), k);

    for (size_t k = 0; k < order.size(); ++k) {
      const Json &child = children[order[k]];
      const std::string childPointer = At(pointer, order[k]);
      const std::string name = NameOf(child);
      if (name.empty()) Add(kEmptyNameRule, At(childPointer, JsonKey::kName), "a child without a name");
      const std::string className = Text(Member(child, JsonKey::kClass));
      // Joins the classes gathered from the control skins; a class already recorded there keeps
      // its earlier place.
      mUsedClasses.emplace(className, childPointer);
      if (Text(Member(child, JsonKey::kStorage)) == JsonWord::kExternal) {
        Add(kExternalRule, At(childPointer, JsonKey::kStorage),
            "kept in a control document, which the resources do not hold");
      }
      if (const Json *table = Member(child, JsonKey::kStringTable)) CheckStringTable(*table, At(childPointer, JsonKey::kStringTable));
      CheckCreateParams(child, childPointer);
      const Json *layout = Member(child, JsonKey::kLayout);
      // What follows concerns placement alone. Checks that also apply to a child without a layout
      // have to stand above this line.
      if (layout == nullptr) continue;
      // The size limits name children of the control itself, which are listed in its control skin
      // and not among its siblings. Null when the document has no such skin.
      const Json *skin = FindControlSkin(className, Text(Member(child, JsonKey::kSkin)));
      for (const char *axis : {JsonKey::kXPlacement, JsonKey::kYPlacement}) {
        const Json *placement = Member(*layout, axis);
        if (placement == nullptr) continue;
        const std::string placementPointer = At(At(childPointer, JsonKey::kLayout), axis);
        CheckReference(*placement, JsonKey::kPosition, placementPointer, name, k, position, true);
        CheckReference(*placement, JsonKey::kSize, placementPointer, name, k, position, false);
        for (const char *limit : {JsonKey::kMinSize, JsonKey::kMaxSize}) {
          CheckLimit(*placement, limit, placementPointer, skin);
        }
      }
    }
  }

  // Checks that a position or size refers to something that exists by the time this control is
  // created. creation is the control's own place in creation order, and position maps sibling
  // names to theirs.
  void CheckReference(const Json &placement, const char *key, const std::string &pointer, const std::string &self,
                      size_t creation, const std::map<std::string, size_t> &position, bool isPosition) {
    const Json *value = Member(placement, key);
    const Json *referenceValue = value != nullptr ? Member(*value, JsonKey::kReference) : nullptr;
    if (referenceValue == nullptr) return;
    std::string reference = Text(referenceValue);
    const std::string referencePointer = At(At(pointer, key), JsonKey::kReference);
    // These words name no sibling. "self" is accepted for a size only; in a position it is looked
    // up like any sibling name.
    if (reference == "parent" || reference == "client" || (!isPosition && reference == "self")) return;
    for (const char *prefix : {"~WID~", "~HGT~", "~POS~"}) {
      if (!StartsWith(reference, prefix)) continue;
      if (isPosition) {
        Add(kPositionPrefixRule, referencePointer, "'" + reference + "': a position takes a plain sibling name");
        return;
      }
      // Each prefix is five characters long, so "~WID~list" is looked up as "list".
      reference = reference.substr(5);
    }
    // Both numbers are creation positions, not document indexes. If this control is created at 0
    // and the sibling it names at 2, then 2 > 0 and the reference is reported, even if the sibling
    // stands earlier in the document.
    const auto found = position.find(reference);
    if (reference == self) {
      Add(kSiblingRule, referencePointer, "refers to the control itself");
    } else if (found == position.end()) {
      Add(kSiblingRule, referencePointer, "no sibling is named '" + reference + "'");
    } else if (found->second > creation) {
      Add(kSiblingRule, referencePointer, "'" + reference + "' is created later than this control");
    }
  }

  void CheckLimit(const Json &placement, const char *key, const std::string &pointer, const Json *skin) {
    const Json *value = Member(placement, key);
    const std::string reference = value != nullptr ? Text(Member(*value, JsonKey::kReference)) : std::string();
    // An absent limit gives an empty reference, and "self" and "children" are words of their own,
    // so none of them needs a child of that name.
    if (reference.empty() || reference == "self" || reference == "children") return;
    const Json *children = skin != nullptr ? Member(*skin, JsonKey::kSubControls) : nullptr;
    // Without a control skin or a list of children, no name can match and the limit is reported.
    if (children != nullptr && children->is_array()) {
      for (const Json &child : *children) {
        if (NameOf(child) == reference) return;
      }
    }
    Add(kLimitRule, At(At(pointer, key), JsonKey::kReference), "the size limit names no child '" + reference + "'");
  }

  void CheckCreateParams(const Json &child, const std::string &pointer) {
    const Json *params = Member(child, JsonKey::kCreateParams);
    if (params == nullptr || !params->is_array()) return;
    for (size_t i = 0; i < params->size(); ++i) {
      const Json &param = (*params)[i];
      // Parameters of other types are not looked at. The value must be a string: a JSON literal
      // true reads as empty text here and is reported.
      if (Text(Member(param, JsonKey::kType)) != JsonWord::kBool) continue;
      const std::string value = Text(Member(param, JsonKey::kValue));
      if (value != "true" && value != "false") {
        Add(kBooleanRule, At(At(At(pointer, JsonKey::kCreateParams), i), JsonKey::kValue),
            "'" + value + "' is not \"true\" or \"false\"");
      }
    }
  }

  void CheckExpectations() {
    const Json *skins = Member(mDocument, JsonKey::kSkins);
    if (skins != nullptr && skins->is_array()) {
      for (size_t i = 0; i < skins->size(); ++i) {
        // Skips skins that recorded no top-level controls. Testing with count first also keeps the
        // lookup below from adding an empty entry.
        if (mTopLevel.count(i) == 0) continue;
        for (const std::string &name : mExpectations.topLevelControls) {
          if (mTopLevel[i].count(name) == 0) {
            Add(kControlRule, At(At("/skins", i), JsonKey::kSubControls), "no top-level control '" + name + "'");
          }
        }
      }
    }
    // The pointer is empty because a missing string has no place in the document.
    for (const std::string &id : mExpectations.stringIds) {
      if (mStringIds.count(id) == 0) Add(kStringRule, "", "no string table holds '" + id + "'");
    }
    // An empty class list turns the class check off; otherwise each class in use would be reported
    // as unregistered.
    if (mExpectations.classes.empty()) return;
    for (const auto &[className, pointer] : mUsedClasses) {
      if (std::find(mExpectations.classes.begin(), mExpectations.classes.end(), className) ==
          mExpectations.classes.end()) {
        Add(kClassRule, At(pointer, JsonKey::kClass), "class '" + className + "' is not registered");
      }
    }
  }

  // Both references belong to the caller and must outlive the linter.
  const Json &mDocument;
  const Expectations &mExpectations;
  std::vector<Finding> mFindings;
  std::map<std::string, std::string> mUsedClasses;  // first place each class is used
  std::set<std::string> mStringIds;
  std::map<size_t, std::set<std::string>> mTopLevel;  // per inline skin
};

// "[json.exception.type_error.1000] (/a/b) text": the pointer between the parentheses.
std::string PointerOf(const std::string &error) {
  // In "[x] (/a/b) text" the mark "] (" is found at 2 and ") " at 9, so four characters from 5 on
  // are taken: "/a/b". A message without both marks gives an empty pointer.
  const size_t open = error.find("] (");
  if (open == std::string::npos) return std::string();
  const size_t close = error.find(") ", open);
  if (close == std::string::npos) return std::string();
  return error.substr(open + 3, close - open - 3);
}

}  // namespace

std::vector<Finding> Lint(const std::string &document, const Expectations &expectations) {
  std::vector<Finding> findings;
  RCPtr<LApplicationDescriptor> descriptor;
  ControlSkinMap skins;
  std::string error;
  const std::vector<uint8_t> bytes(document.begin(), document.end());
  // A refusal is recorded but does not end the lint, since the checks below need only parsable
  // JSON.
  if (JsonDescriptorReader::ReadApplicationDocument(descriptor, skins, L"::", L"Application.dsc", bytes, &error) < 0) {
    findings.push_back({kReaderRule, PointerOf(error), error});
  }
  Json parsed;
  // Text that is no JSON at all leaves nothing to walk, so the findings so far are returned.
  try {
    parsed = Json::parse(document);
  } catch (const Json::exception &) {
    return findings;
  }
  CLinter(parsed, expectations).Run(findings);
  return findings;
}

// Reads one expectation per line, a kind and a value, and adds it to what expectations already
// holds. Empty lines and those starting with '#' are skipped. An unknown kind stops the reading
// and puts the whole line into error, while entries from earlier lines stay in place.
bool ParseExpectations(const std::string &text, Expectations &expectations, std::string &error) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    // Splits at the first blank only, so a value may contain blanks: "control Main Window" gives
    // the kind "control" and the value "Main Window". A line without a blank is all kind, with an
    // empty value.
    const size_t blank = line.find(' ');
    const std::string kind = line.substr(0, blank);
    const std::string value = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    if (kind == "control") {
      expectations.topLevelControls.push_back(value);
    } else if (kind == "string") {
      expectations.stringIds.push_back(value);
    } else if (kind == "class") {
      expectations.classes.push_back(value);
    } else if (kind == "image") {
      expectations.images.insert(value);
    } else {
      error = line;
      return false;
    }
  }
  return true;
}

}  // namespace ZR::DescriptorLint
