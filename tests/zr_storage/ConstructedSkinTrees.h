#pragma once
// Generators of skin trees of a chosen shape and size, which no hand-written skin reaches: deep
// chains of control skins, control skins whose children share the next skin, long look lists,
// deeply nested XML sub-controls. The tests build each shape just past the bound it checks.
#include <cstddef>
#include <string>
#include <vector>

namespace ZR::Testing {

// The layout every generated sub-control has.
inline std::string ConstructedLayout() {
  const std::string axis =
      R"({"position": {"reference": "client", "relOffset": 0, "absOffset": 0, "anchor": 0, "docked": false},)"
      R"( "size": {"reference": "self", "relOffset": 0, "absOffset": 10},)"
      R"( "minSize": {"reference": "self", "relOffset": 0, "absOffset": 0},)"
      R"( "maxSize": {"reference": "self", "relOffset": 0, "absOffset": 0}})";
  return R"({"clip": true, "zOrder": 0, "lOrder": 0, "tabStop": 0, "visible": true, "xPlacement": )" + axis +
         R"(, "yPlacement": )" + axis + "}";
}

inline std::string ConstructedClass(size_t level) { return "Deep.C" + std::to_string(level); }

inline std::string ConstructedSubControl(const std::string &name, const std::string &className) {
  return R"({"name": ")" + name + R"(", "class": ")" + className + R"(", "skin": "Default", "layout": )" +
         ConstructedLayout() + "}";
}

// The members (without the braces around them) of a document whose control skin "Deep.Ci"
// holds `children` sub-controls of "Deep.C(i+1)", down to the last of `levels` skins, which holds
// none. Each control skin's look list has `looks` entries, all of the one look "Plain". The
// control skins are listed from "Deep.C0" on, each before the skins it holds, or the other way
// round. (Made as text: building it as a JSON value of the library's checked kind takes longer
// than reading it.)
inline std::string ConstructedChainMembers(size_t levels, size_t children, size_t looks, bool deepestFirst) {
  std::string lookList = "[";
  for (size_t i = 0; i < looks; ++i) lookList += i == 0 ? R"("Plain")" : R"(, "Plain")";
  lookList += "]";
  std::string text =
      R"("colorizers": [{"name": "Red", "type": "solid", "color": "#FF0000FF"}],)"
      R"( "parts": [{"name": "Fill", "width": 4, "height": 4, "resize": "tile", "colorizer": "Red"}],)"
      R"( "looks": [{"name": "Plain", "clientPart": {"name": "Fill", "offsetLeft": 0, "offsetTop": 0,)"
      R"( "offsetRight": 0, "offsetBottom": 0}}], "controls": [)";
  for (size_t i = 0; i < levels; ++i) {
    const size_t level = deepestFirst ? levels - 1 - i : i;
    if (i > 0) text += ", ";
    text += R"({"class": ")" + ConstructedClass(level) + R"(", "skin": "Default", "lookList": )" + lookList;
    if (level + 1 < levels) {
      text += R"(, "subControls": [)";
      for (size_t child = 0; child < children; ++child) {
        if (child > 0) text += ", ";
        text += ConstructedSubControl("c" + std::to_string(child), ConstructedClass(level + 1));
      }
      text += "]";
    }
    text += "}";
  }
  return text + "]";
}

// The text of a descriptor with one application skin "Default" whose only top-level control,
// "root", is of the control skin "Deep.C0" of the chain above.
inline std::string ConstructedChain(size_t levels, size_t children, size_t looks = 1,
                                    bool deepestFirst = false) {
  return R"({"version": 2, "name": "Constructed", )" +
         ConstructedChainMembers(levels, children, looks, deepestFirst) +
         R"(, "skins": [{"name": "Default", "subControls": [)" +
         ConstructedSubControl("root", ConstructedClass(0)) + "]}]}";
}

// The chain with `windows` top-level controls "w0", "w1", ... of "Deep.C0" in its application skin.
inline std::string ConstructedChainWindows(size_t levels, size_t children, size_t windows) {
  std::string text = R"({"version": 2, "name": "Constructed", )" +
                     ConstructedChainMembers(levels, children, 1, false) +
                     R"(, "skins": [{"name": "Default", "subControls": [)";
  for (size_t window = 0; window < windows; ++window) {
    text += (window == 0 ? "" : ", ") + ConstructedSubControl("w" + std::to_string(window), ConstructedClass(0));
  }
  return text + "]}]}";
}

// The same chain as an application skin document of its own: its only top-level control,
// "root", is of "Deep.C0".
inline std::string ConstructedAppSkinChain(size_t levels, size_t children, size_t looks) {
  return "{" + ConstructedChainMembers(levels, children, looks, false) + R"(, "subControls": [)" +
         ConstructedSubControl("root", ConstructedClass(0)) + "]}";
}

// A descriptor whose application skins are the application skin documents of those names (the
// same name may come again), each named by reference.
inline std::string ConstructedSkinReferences(const std::vector<std::string> &names) {
  std::string text = R"({"version": 2, "name": "Constructed", "skins": [)";
  for (size_t i = 0; i < names.size(); ++i) {
    text += (i == 0 ? R"({"name": ")" : R"(, {"name": ")") + names[i] + R"("})";
  }
  return text + "]}";
}

// A descriptor whose only top-level control, "root", is of the control skin "Deep.Pages", which
// holds `pages` sub-controls "p0", "p1", ... of "Deep.C0" that are made only when asked for
// ("DEFER_CREATE"); "Deep.C0" is the top of the chain above.
inline std::string ConstructedDeferredPages(size_t pages, size_t levels, size_t children) {
  std::string members = ConstructedChainMembers(levels, children, 1, false);
  members.pop_back();  // the end of "controls"
  members += R"(, {"class": "Deep.Pages", "skin": "Default", "lookList": ["Plain"], "subControls": [)";
  for (size_t page = 0; page < pages; ++page) {
    std::string entry = ConstructedSubControl("p" + std::to_string(page), ConstructedClass(0));
    entry.pop_back();
    members += (page == 0 ? "" : ", ") + entry +
               R"(, "createParams": [{"id": "DEFER_CREATE", "type": "bool", "value": "true"}]})";
  }
  return R"({"version": 2, "name": "Constructed", )" + members +
         R"(]}], "skins": [{"name": "Default", "subControls": [)" +
         ConstructedSubControl("root", "Deep.Pages") + "]}]}";
}

// A descriptor whose application skin "Default" has the string table `skinStrings` and one
// top-level control, "root", of the one-level chain's "Deep.C0", with the string table
// `rootStrings` (each the text of a JSON array; empty for none).
inline std::string ConstructedStringTables(const std::string &skinStrings, const std::string &rootStrings) {
  std::string root = ConstructedSubControl("root", ConstructedClass(0));
  if (!rootStrings.empty()) {
    root.pop_back();
    root += R"(, "stringTable": )" + rootStrings + "}";
  }
  return R"({"version": 2, "name": "Constructed", )" + ConstructedChainMembers(1, 0, 1, false) +
         R"(, "skins": [{"name": "Default", )" +
         (skinStrings.empty() ? std::string() : R"("stringTable": )" + skinStrings + ", ") +
         R"("subControls": [)" + root + "]}]}";
}

// A descriptor whose application skin "Default" has one top-level control, "root", of the
// control skin "Deep.Fonts", which holds a sub-control "f0", "f1", ... of the one-level chain's
// "Deep.C0" for each font (the text of a JSON object) in turn.
inline std::string ConstructedFonts(const std::vector<std::string> &fonts) {
  std::string members = ConstructedChainMembers(1, 0, 1, false);
  members.pop_back();  // the end of "controls"
  members += R"(, {"class": "Deep.Fonts", "skin": "Default", "lookList": ["Plain"], "subControls": [)";
  for (size_t i = 0; i < fonts.size(); ++i) {
    std::string entry = ConstructedSubControl("f" + std::to_string(i), ConstructedClass(0));
    entry.pop_back();
    members += (i == 0 ? "" : ", ") + entry + R"(, "font": )" + fonts[i] + "}";
  }
  return R"({"version": 2, "name": "Constructed", )" + members +
         R"(]}], "skins": [{"name": "Default", "subControls": [)" + ConstructedSubControl("root", "Deep.Fonts") +
         "]}]}";
}

// An XML skins document whose one skin nests `depth` "SubControl" elements in one another.
inline std::string ConstructedXmlNesting(size_t depth) {
  std::string text = "<Skins><Skin Name='Default'>";
  for (size_t i = 0; i < depth; ++i) text += "<SubControl Class='Deep' Name='n'><Skin Name='Default'/>";
  for (size_t i = 0; i < depth; ++i) text += "</SubControl>";
  return text + "</Skin></Skins>";
}

// An XML skins document with `lists` look lists of `length` entries each.
inline std::string ConstructedXmlLookLists(size_t lists, size_t length) {
  std::string text = "<Skins><LookLists>";
  for (size_t i = 0; i < lists; ++i) {
    text += "<LookList Name='L" + std::to_string(i) + "' NumLooks='" + std::to_string(length) + "'/>";
  }
  return text + "</LookLists></Skins>";
}

}  // namespace ZR::Testing
