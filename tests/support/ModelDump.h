/*
 * Walks an application descriptor from the top down and writes one indented line for each item it
 * meets. Application goes through the skins, AppSkin through the top controls, and Control through
 * its layout, font, strings, parameters, looks and then its sub controls by calling itself. The
 * methods share one output stream and pass the depth along, so nesting shows only as indentation.
 * Lists are written in the order they are stored, so two models that differ only in order give
 * different texts.
 */
#pragma once
// A text of everything the descriptor writer reads from an application descriptor, so that two
// models can be compared field by field (a difference shows as a differing line). Image files
// are shown as a document names them, so that a model read from the resources and one read
// from a folder compare equal.
#include <cstdio>
#include <sstream>
#include <string>

#include "ZRFramework/ControlBase/ApplicationDescriptor.h"
#include "ZRFramework/ControlBase/DockedPart.h"
#include "ZRFramework/ControlBase/JsonDescriptorWriter.h"
#include "ZRFramework/ControlBase/LookTextDescriptor.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR::Testing {

// Used through Of, which makes a new object for each dump, so neither text nor stream formatting
// carries over from one model to the next.
class CModelDump {
 public:
  // The descriptor must not be null: it is dereferenced without a check.
  static std::string Of(const RCPtr<LApplicationDescriptor> &descriptor) {
    CModelDump dump;
    dump.Application(*descriptor);
    return dump.mOut.str();
  }

 private:
  using String = StringT<wchar_t, char>;

  static std::string T(const String &text) { return ToUtf8(text); }
  // Seventeen significant digits tell any two different finite doubles apart, so even a difference
  // in the last bit shows; 0.1 is written as 0.10000000000000001. The longest such number takes 24
  // characters, well within the buffer.
  static std::string F(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
  }
  // Starts a line with two spaces per level, six at depth 3, and returns the stream for the rest.
  // The caller must write the line end itself.
  std::ostream &Line(int depth) { return mOut << std::string(static_cast<size_t>(depth) * 2, ' '); }

  void Application(const LApplicationDescriptor &descriptor) {
    Line(0) << "application " << T(descriptor.GetName()) << " languages";
    for (const uint32_t language : descriptor.GetLanguages()) mOut << " " << language;
    mOut << "\n";
    const LApplicationDescriptor::AppSkins &skins = descriptor.GetAppSkins();
    // The first star gives the counted pointer held in the list, the second the skin it points to.
    // The loops over controls and docked parts do the same and therefore need entries that are not
    // null.
    for (int32_t i = 0; i < skins.GetCount(); ++i) AppSkin(**skins.GetConstPtrAt(static_cast<uint32_t>(i)));
  }

  void AppSkin(const LAppSkin &skin) {
    Line(1) << "skin " << T(skin.GetName().ToString()) << "\n";
    Font(2, skin.GetFont(), true);
    Table(2, skin.GetStringTable());
    const LAppSkin::Descriptors &children = skin.GetDescriptors();
    for (int32_t i = 0; i < children.GetCount(); ++i) Control(2, **children.GetConstPtrAt(static_cast<uint32_t>(i)));
  }

  // The layout and the skin must be present, as they are dereferenced unchecked. Font, string
  // table, parameters and look list may be null.
  void Control(int depth, const LControlDescriptor &control) {
    Line(depth) << "control " << T(control.GetControlName()) << " class " << T(control.GetClassName())
                << " inherits " << control.GetFontInheritsFromParent() << "\n";
    Layout(depth + 1, *control.GetLayout());
    Font(depth + 1, control.GetFontDescriptor(), true);
    Table(depth + 1, control.GetStringTable());
    // Missing parameters and an empty set of them both leave no line, so the two compare equal.
    if (!control.GetCreateParams().IsNull()) {
      for (const auto &[id, entry] : control.GetCreateParams()->GetEntries()) {
        Line(depth + 1) << "param " << T(id) << " " << T(entry.typeName) << " " << T(entry.value) << "\n";
      }
    }
    const LSkinDescriptor &skin = *control.GetSkin();
    Line(depth + 1) << "skin " << T(skin.GetClassName()) << "/" << T(skin.GetSkinName()) << " external "
                    << skin.IsStoredExternally() << "\n";
    if (!skin.GetLookList().IsNull()) {
      for (int32_t i = 0; i < skin.GetLookList()->GetCount(); ++i) {
        const RCPtr<LLookDescriptor> &look = *skin.GetLookList()->GetConstPtrAt(static_cast<uint32_t>(i));
        // An empty place in the list gets a line of its own. Without it, a list of nothing and
        // then look A would read the same as a list of A alone.
        if (look.IsNull()) {
          Line(depth + 2) << "look none\n";
        } else {
          Look(depth + 2, *look);
        }
      }
    }
    const ControlDescriptorList &children = skin.GetSubControls();
    // Sub controls belong to the skin, so they go one level below its line, beside the looks. The
    // depth grows by two with each generation of controls.
    for (int32_t i = 0; i < children.GetCount(); ++i) Control(depth + 2, **children.GetConstPtrAt(static_cast<uint32_t>(i)));
  }

  void Layout(int depth, const LLayoutDescriptor &layout) {
    Line(depth) << "layout clip " << layout.clip << " z " << layout.zOrder << " order " << layout.layoutOrder
                << " tab " << layout.tabStop << " visible " << layout.visible << "\n";
    // The two axes get separate lines, so a change in one leaves the other's line equal.
    Axis(depth + 1, "x", layout.anchorX, layout.dockedX, layout.positionX, layout.sizeX, layout.minSizeX, layout.maxSizeX);
    Axis(depth + 1, "y", layout.anchorY, layout.dockedY, layout.positionY, layout.sizeY, layout.minSizeY, layout.maxSizeY);
  }

  // A template because position, size and limit placements are different types that share these
  // four members. Kind 1, name "a" and offsets 0.5 and 10 give "1:a:0.5:10".
  template <class P>
  std::string Placement(const P &placement) {
    return std::to_string(static_cast<int>(placement.kind)) + ":" + T(placement.name) + ":" +
           F(placement.relativeOffset) + ":" + F(placement.absoluteOffset);
  }

  void Axis(int depth, const char *name, float anchor, bool docked, const PositionPlacement &position,
            const SizePlacement &size, const LimitPlacement &minSize, const LimitPlacement &maxSize) {
    Line(depth) << name << " anchor " << F(anchor) << " docked " << docked << " position " << Placement(position)
                << " size " << Placement(size) << " min " << Placement(minSize) << " max " << Placement(maxSize)
                << "\n";
  }

  void Font(int depth, const RCPtr<LFontDescriptor> &font, bool) {
    if (font.IsNull()) {
      // A missing font is written out, whereas a missing string table leaves nothing.
      Line(depth) << "font none\n";
      return;
    }
    Line(depth) << "font " << T(font->GetFaceName()) << " " << F(font->GetSize()) << " " << font->GetStyle()
                << " relative " << font->IsSizeRelative() << " overflow " << font->GetXOverflow() << " "
                << font->GetYOverflow() << "\n";
  }

  void Table(int depth, const RCPtr<LStringTable> &table) {
    // A null table thus compares equal to one without entries.
    if (table.IsNull()) return;
    for (const auto &[id, entry] : table->GetEntries()) {
      Line(depth) << "string " << T(id) << " help " << T(entry.helpText) << "\n";
      // The translations go one level below their string's line, so a changed text shows under the
      // id it belongs to.
      for (const auto &[language, text] : entry.translations) Line(depth + 1) << language << " " << T(text) << "\n";
    }
  }

  // The base and its client part must be present. The non-client list and the text are optional
  // and leave no line when null.
  void Look(int depth, const LLookDescriptor &look) {
    const LLookDescriptorBase &base = *look.GetBase();
    Line(depth) << "look " << T(base.GetName()) << "\n";
    Docked(depth + 1, "client", *base.GetClientPart());
    if (!base.GetNonClientList().IsNull()) {
      Line(depth + 1) << "list " << T(base.GetNonClientList()->GetName()) << "\n";
      const LNonClientList::DockedParts &parts = base.GetNonClientList()->GetParts();
      for (int32_t i = 0; i < parts.GetCount(); ++i) Docked(depth + 2, "docked", **parts.GetConstPtrAt(static_cast<uint32_t>(i)));
    }
    if (!base.GetText().IsNull()) {
      // The five numbers for x come first, then the same five for y: relative and absolute start,
      // relative and absolute end, alignment.
      const TextPlacement &p = base.GetText()->GetPlacement();
      Line(depth + 1) << "text " << F(p.x.relativeStart) << " " << p.x.absoluteStart << " " << F(p.x.relativeEnd) << " "
                      << p.x.absoluteEnd << " " << F(p.x.alignment) << " " << F(p.y.relativeStart) << " "
                      << p.y.absoluteStart << " " << F(p.y.relativeEnd) << " " << p.y.absoluteEnd << " "
                      << F(p.y.alignment) << "\n";
      Part(depth + 2, *base.GetText()->GetTextPart());
    }
  }

  // Serves both the client part and the parts of the non-client list; the word in what tells them
  // apart in the text.
  void Docked(int depth, const char *what, const LDockedPart &docked) {
    const DockingInfo &d = docked.GetDocking();
    // Width and height are written next to their flags even when a flag is 0, so a difference in
    // an unused size shows too.
    Line(depth) << what << " " << d.dockedEdges << " " << d.offsetLeft << " " << d.offsetTop << " " << d.offsetRight
                << " " << d.offsetBottom << " w " << d.hasWidth << ":" << d.width << " h " << d.hasHeight << ":"
                << d.height << "\n";
    Part(depth + 1, *docked.GetPart());
  }

  void Part(int depth, const LVisualPartDescriptor &part) {
    Line(depth) << "part " << T(part.GetName()) << " " << part.GetWidth() << "x" << part.GetHeight() << " resize "
                << part.GetResize() << " alpha " << F(part.GetAlphaModulation()) << " image "
                << T(JsonDescriptorWriter::MakeImageReference(part.GetImage().file)) << ":" << part.GetImage().x << ":"
                << part.GetImage().y << " mask " << T(JsonDescriptorWriter::MakeImageReference(part.GetMask().file))
                << ":" << part.GetMask().x << ":" << part.GetMask().y << "\n";
    // A part without a colorizer simply has no line below it.
    if (!part.GetColorizer().IsNull()) {
      const LColorizer &c = *part.GetColorizer();
      // The colours are written in hexadecimal, 255 as ff. The stream keeps that setting until
      // told otherwise, so std::dec must follow, or later integers such as widths and z orders
      // would come out in hexadecimal too. F formats its own text and is not affected.
      Line(depth + 1) << "colorizer " << T(c.GetName()) << " " << c.GetType() << " " << std::hex
                      << c.GetColor().ToARGB() << " " << c.GetEndColor().ToARGB() << std::dec << " "
                      << F(c.GetStart().x) << " " << F(c.GetStart().y) << " " << F(c.GetEnd().x) << " "
                      << F(c.GetEnd().y) << "\n";
    }
  }

  // Collects the whole text; Of takes it out once the walk is done.
  std::ostringstream mOut;
};

}  // namespace ZR::Testing
