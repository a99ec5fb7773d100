// The content lint's rules that need the program's control classes: what a child's class makes,
// and what the looks of controls show at each pixel once the windows are laid out.
#include <algorithm>
#include <exception>
#include <optional>
#include <tuple>
#include <set>

#include "Panel/UI/DescriptorNames.h"
#include "ZRFramework/ControlBase/Control.h"
#include "ZRFramework/ControlBase/ControlFactory.h"
#include "ZRFramework/ControlBase/JsonDescriptorReader.h"
#include "ZRFramework/ControlBase/Look.h"
#include "ZRFramework/ControlBase/RootWindow.h"
#include "ZRFramework/Controls/Button.h"
#include "ZRFramework/Controls/ComboBox.h"
#include "ZRFramework/Controls/ComboMenu.h"
#include "ZRFramework/Controls/ComboView.h"
#include "ZRFramework/Controls/Dropper.h"
#include "ZRFramework/Controls/Label.h"
#include "ZRFramework/Controls/ListBox.h"
#include "ZRFramework/Controls/ListBoxItem.h"
#include "ZRFramework/Controls/MainMenu.h"
#include "ZRFramework/Controls/NumericUpDown.h"
#include "ZRFramework/Controls/Panel.h"
#include "ZRFramework/Controls/PopupMenu.h"
#include "ZRFramework/Controls/ScrollView.h"
#include "ZRFramework/Controls/Scrollbar.h"
#include "ZRFramework/Controls/Slider.h"
#include "ZRFramework/Controls/TextBox.h"
#include "ZRFramework/Controls/ToolTip.h"
#include "ZRFramework/System/WindowOSServices.h"
#include "tools/content_lint/ContentRules.h"

namespace ZR::ContentLint {

namespace {

// Whether a control is of the framework class that the class name makes, or of one derived
// from it.
bool IsOfClass(const LControl *control, const std::string &className) {
  using Test = bool (*)(const LControl *);
  // Keyed by registered class name, not by C++ type. dynamic_cast also accepts derived types, so a
  // subclass of LButton passes as "Framework.Button".
  static const std::map<std::string, Test> kTests = {
      {"Framework.Button", [](const LControl *c) { return dynamic_cast<const LButton *>(c) != nullptr; }},
      {"Framework.Label", [](const LControl *c) { return dynamic_cast<const LLabel *>(c) != nullptr; }},
      {"Framework.ComboBox", [](const LControl *c) { return dynamic_cast<const LComboBox *>(c) != nullptr; }},
      {"Framework.TextBox", [](const LControl *c) { return dynamic_cast<const LTextBox *>(c) != nullptr; }},
      {"Framework.Slider", [](const LControl *c) { return dynamic_cast<const LSlider *>(c) != nullptr; }},
      {"Framework.NumericUpDown", [](const LControl *c) { return dynamic_cast<const LNumericUpDown *>(c) != nullptr; }},
      {"Framework.ListBox", [](const LControl *c) { return dynamic_cast<const LListBox *>(c) != nullptr; }},
      {"Framework.ListBoxItem", [](const LControl *c) { return dynamic_cast<const LListBoxItem *>(c) != nullptr; }},
      {"Framework.ScrollView", [](const LControl *c) { return dynamic_cast<const LScrollView *>(c) != nullptr; }},
      {"Framework.ScrollBar", [](const LControl *c) { return dynamic_cast<const LScrollbar *>(c) != nullptr; }},
      {"Framework.ScrollChannel", [](const LControl *c) { return dynamic_cast<const LPanel *>(c) != nullptr; }},
      {"Framework.MainMenu", [](const LControl *c) { return dynamic_cast<const LMainMenu *>(c) != nullptr; }},
      {"Framework.ComboMenu", [](const LControl *c) { return dynamic_cast<const LComboMenu *>(c) != nullptr; }},
      {"Framework.PopupMenu", [](const LControl *c) { return dynamic_cast<const LPopupMenu *>(c) != nullptr; }},
      {"Framework.MenuItem", [](const LControl *c) { return dynamic_cast<const LMenuListBoxItem *>(c) != nullptr; }},
      {"Framework.ComboView", [](const LControl *c) { return dynamic_cast<const LComboView *>(c) != nullptr; }},
      {"Framework.ToolTip", [](const LControl *c) { return dynamic_cast<const LToolTip *>(c) != nullptr; }},
      {"Framework.Dropper", [](const LControl *c) { return dynamic_cast<const LDropper *>(c) != nullptr; }},
  };
  const auto found = kTests.find(className);
  // A name without a row in the table gives false, and CheckMadeClass then reports the child. A
  // new "Framework." class expected in DescriptorNames::kClassNames therefore needs a row here.
  return found != kTests.end() && found->second(control);
}

// A native window that is not there: a fixed client area at the screen's origin, 96 DPI, no
// pointer; what the root window asks of it changes nothing but the client area.
class CHeadlessWindow : public IWindowOSServices {
 public:
  // The size given here is what GetClientArea answers until SetClientArea replaces it.
  explicit CHeadlessWindow(SizeT<int32_t> clientSize) : mClientSize(clientSize) {}
  ZRRESULT SetTitle(const StringT<wchar_t, char> &) override { return S_OK; }
  ZRRESULT InvalidateAll() override { return S_OK; }
  ZRRESULT InvalidateArea(const RectT<int32_t> &) override { return S_OK; }
  ZRRESULT GetClientArea(RectT<int32_t> &area) override {
    area = {0, 0, mClientSize.width, mClientSize.height};
    return S_OK;
  }
  PointT<int32_t> &ScreenToClientPoint(PointT<int32_t> &out, const PointT<int32_t> &point) override {
    // Client and screen coordinates are the same because the client area sits at the screen's
    // origin, so both conversions just copy the point.
    out = point;
    return out;
  }
  PointT<int32_t> &ClientToScreenPoint(PointT<int32_t> &out, const PointT<int32_t> &point) override {
    out = point;
    return out;
  }
  ZRRESULT SetClientArea(const RectT<int32_t> &screenArea) override {
    // Only the size is kept. The position is dropped, so the client area still starts at 0, 0 and
    // the point conversions stay true.
    mClientSize = {screenArea.width, screenArea.height};
    return S_OK;
  }
  bool Show(int32_t) override { return true; }
  ZRRESULT Redraw() override { return S_OK; }
  ZRRESULT BringToTop() override { return S_OK; }
  ZRRESULT SetTopMost(bool) override { return S_OK; }
  ZRRESULT EndModal(int32_t) override { return S_OK; }
  // Returns at once, since no events would ever arrive to end a loop.
  int32_t RunModalLoop() override { return -1; }
  bool IsModal() override { return false; }
  bool IsActive() override { return false; }
  bool HasFocus() override { return false; }
  ZRRESULT SetFocus() override { return S_OK; }
  CursorHandle SetCursor(CursorHandle) override { return nullptr; }
  PointT<int32_t> &GetCursorPosition(PointT<int32_t> &out) override {
    // This point lies outside the client area, which starts at 0, 0, so the pointer is over no
    // part of the window.
    out = {-1, -1};
    return out;
  }
  uint32_t GetMouseButtons() override { return 0; }
  NativeWindowHandle GetNativeHandle() override { return nullptr; }
  NativeWindowHandle GetNativeParent() override { return nullptr; }
  void SetCaret(bool, int32_t) override {}
  ZRRESULT GetDpi(uint32_t &dpiX, uint32_t &dpiY) override {
    // 96 DPI is 100 percent scaling, so sizes in the document are not scaled up for the display.
    dpiX = 96;
    dpiY = 96;
    return S_OK;
  }

 private:
  SizeT<int32_t> mClientSize;
};

// The main window's client area, against which every top-level control is laid out.
constexpr SizeT<int32_t> kMainClientSize{1190, 725};

using DescriptorLint::CreateDeferredChildren;
using DescriptorLint::ResolveTree;

// Goes by the stored length where Narrow() stops at a terminator. Each character is cut to one
// char, so the result is only faithful for ASCII names.
std::string ToNarrow(const StringT<wchar_t, char> &text) {
  std::string out;
  for (int32_t i = 0; i < text.GetLength(); ++i) out += static_cast<char>(text.GetData()[i]);
  return out;
}

// Runs the live rules once over one document. The JSON index supplies the pointers for findings,
// and the controls made by the factory supply the types, sizes and looks; class, skin and child
// names tie the two sides together. The index, the class map and the findings are held by
// reference and must outlive the object. The factory exists only during Run().
class CLiveRules {
 public:
  CLiveRules(const CDocumentIndex &index, const ClassMap &classes, std::vector<Finding> &findings)
      : mIndex(index), mClasses(classes), mFindings(findings) {}

  void Run(const std::string &document, const std::function<void(LControlFactory &)> &registerClasses,
           LiveChecks checks) {
    // With both halves off, the document is not parsed a second time for nothing.
    if (!checks.childClasses && !checks.windows) return;
    RCPtr<LApplicationDescriptor> descriptor;
    ControlSkinMap skins;
    const std::vector<uint8_t> bytes(document.begin(), document.end());
    // A negative result means failure, and the null test covers a read that gives no descriptor.
    // Both leave nothing from which a factory could be set up.
    if (JsonDescriptorReader::ReadApplicationDocument(descriptor, skins, L"::", L"Application.dsc", bytes) < 0 ||
        descriptor.IsNull()) {
      return;  // the reader's own rule reports why
    }
    // The factory needs the descriptor and the registered classes before either check asks it for
    // a control.
    LControlFactory::Create(mFactory, descriptor->GetName());
    mFactory->SetApplicationDescriptor(descriptor);
    // An empty std::function throws when called, so a caller that has no classes to register may
    // pass one.
    if (registerClasses) registerClasses(*mFactory);
    // Index 0 is the same application skin that AppSkin() reads from the JSON, so the controls
    // made and the pointers reported belong together.
    mFactory->SetCurrentSkinIndex(0);
    if (checks.childClasses) CheckChildClasses(skins);
    if (checks.windows) CreateAndCheckWindows();
    // Drops this object's reference to the factory while the descriptor and the skins it worked
    // with still exist.
    mFactory = nullptr;
  }

 private:
  void Add(const char *rule, const std::string &pointer, const std::string &message) {
    mFindings.push_back({rule, pointer, message});
  }

  // ---- Classes of the children found by name ----

  void CheckChildClasses(const ControlSkinMap &skins) {
    // For each class with listed children, every skin of that class in the document is checked,
    // since each skin has its own child entries. An editor class is compared by name alone. A
    // framework class is checked by making the child, because a different class name may still
    // make a control of a fitting type.
    for (const DescriptorNames::SClassNames &entry : DescriptorNames::kClassNames) {
      const std::string className = Narrow(entry.className);
      for (const Located &skin : mIndex.ControlSkins()) {
        if (TextMember(*skin.value, JsonKey::kClass) != className) continue;
        const std::string skinName = TextMember(*skin.value, JsonKey::kSkin);
        // The parsed counterpart of the JSON skin. It is needed only for framework classes, so a
        // failed lookup does not stop the name comparison below.
        const auto model = skins.find(ControlSkinKey(FromAscii(className), FromAscii(skinName)));
        for (const auto &child : entry.children) {
          // A null class name sets no requirement on the child's type.
          if (child.className == nullptr) continue;
          const Located found = CDocumentIndex::FindChild(skin, Narrow(child.name));
          // A child that the skin lacks is no finding of this rule, which judges only the classes
          // of children that are there.
          if (!found) continue;
          const std::string expected = Narrow(child.className);
          const std::string actual = TextMember(*found.value, JsonKey::kClass);
          // rfind with position 0 can match only at the start: "Framework.Button" gives 0 and goes
          // on to be made, while a name without that prefix gives npos and is compared as text.
          if (expected.rfind("Framework.", 0) != 0) {
            // The code casts to the editor's own class, which only its own name makes.
            if (actual != expected) {
              Add(kChildClassRule, At(found.pointer, JsonKey::kClass),
                  "'" + Narrow(child.name) + "' is used as a '" + expected + "', not a '" + actual + "'");
            }
            continue;
          }
          // Without a parsed skin there is no descriptor to make the child from.
          if (model == skins.end() || model->second.IsNull()) continue;
          CheckMadeClass(model->second, child.name, expected, found);
        }
      }
    }
  }

  // Widens char by char without decoding, so the text must be ASCII; a multi-byte character would
  // become several wide ones.
  static StringT<wchar_t, char> FromAscii(const std::string &text) {
    std::wstring wide(text.begin(), text.end());
    return StringT<wchar_t, char>(wide.c_str());
  }

  void CheckMadeClass(const RCPtr<LSkinDescriptor> &skin, const wchar_t *name, const std::string &expected,
                      const Located &found) {
    // The position comes from the parsed skin, not from the JSON array, so the two need not be in
    // the same order. A negative index means that the name was not found.
    const int32_t index = skin->FindSubControl(name);
    if (index < 0) return;
    const RCPtr<LControlDescriptor> descriptor = *skin->GetSubControls().GetConstPtrAt(static_cast<uint32_t>(index));
    RCPtr<LControl> made;
    try {
      // The descriptor tree is resolved before the control is made from it. The null argument
      // makes the child on its own, without a root window, which is enough to test its type.
      ResolveTree(*mFactory, descriptor);
      mFactory->CreateControlWithRootWindow(made, descriptor, nullptr);
    } catch (const std::exception &error) {
      // A failure to make the child is reported at its class, and the return keeps the type test
      // from adding a second finding for the same child.
      Add(kChildClassRule, At(found.pointer, JsonKey::kClass), std::string("cannot be made: ") + error.what());
      return;
    }
    // A null result counts as the wrong class, and the test must come first because made.Get()
    // would have no control to examine.
    if (made.IsNull() || !IsOfClass(made.Get(), expected)) {
      Add(kChildClassRule, At(found.pointer, JsonKey::kClass),
          "'" + Narrow(name) + "' is used as a '" + expected + "'; its class makes another control");
    }
    // The control is closed whether or not its type fits; it was made only for the test.
    if (!made.IsNull()) made->Close();
  }

  // ---- Pixels of the looks ----

  // Every top-level control is made as its window makes it, with the children made on demand,
  // and laid out in a window of the main window's size: a control that cannot be made is a
  // finding of the creation rule; the controls that are made have their looks checked.
  void CreateAndCheckWindows() {
    const Located appSkin = mIndex.AppSkin();
    const Json *topLevel = appSkin ? FindMember(*appSkin.value, JsonKey::kSubControls) : nullptr;
    if (topLevel == nullptr || !topLevel->is_array()) return;
    for (size_t i = 0; i < topLevel->size(); ++i) {
      // Built outside the try block so that the handler can name the entry that failed.
      const std::string pointer = At(At(appSkin.pointer, JsonKey::kSubControls), i);
      const StringT<wchar_t, char> name = FromAscii(TextMember((*topLevel)[i], JsonKey::kName));
      // Declared before the root window, which keeps its address, and so destroyed after it. Each
      // top-level control gets a fresh one, so a resize asked for by one control does not change
      // the layout of the next.
      CHeadlessWindow native(kMainClientSize);
      // The renderer is null because the window is only laid out. The look checks ask for single
      // colours and never paint.
      const RCPtr<LRootWindow> window = LRootWindow::Create(RCPtr<LRenderer>(), &native);
      try {
        ResolveTree(*mFactory, mFactory->FindDescriptor(name, nullptr));
        RCPtr<LControl> root;
        mFactory->CreateRootControl(root, name, window, nullptr);
        if (!root.IsNull()) {
          window->SetRootControl(root);
          // Children made on demand must exist before the layout pass; otherwise they would have
          // no laid-out size and the walk would miss them.
          CreateDeferredChildren(root);
          window->ProcessLayoutQueue(INT32_MAX);
          // The walk comes after the layout because CheckLooks takes its pixel range from each
          // control's final size.
          WalkControl(root, nullptr, pointer);
        }
      } catch (const std::exception &error) {
        // Anything thrown while resolving, making or laying out the control ends here as one
        // finding, and the loop goes on with the next control.
        Add(DescriptorLint::kCreationRule, pointer, error.what());
      }
      // Outside the try block, so it also runs after a caught exception, while the native window
      // still exists.
      window->ReleaseInternalReferences();
    }
  }

  // The "controls" entry of the control's own class and skin.
  Located SkinEntry(const LControl &control) const {
    // Leads from a live control back to the JSON: the class and skin names of its descriptor's
    // skin are the key of the "controls" entry. A control without a descriptor or a skin gives an
    // empty result.
    const RCPtr<LControlDescriptor> &descriptor = control.GetDescriptor();
    if (descriptor.IsNull() || descriptor->GetSkin().IsNull()) return {};
    const RCPtr<LSkinDescriptor> &skin = descriptor->GetSkin();
    return mIndex.FindControlSkin(ToNarrow(skin->GetClassName()), ToNarrow(skin->GetSkinName()));
  }

  std::string SkinPointer(const LControl &control) const {
    const Located skin = SkinEntry(control);
    return skin ? skin.pointer : std::string();
  }

  static std::string ClassOf(const LControl *control) {
    // Accepts null so that WalkControl can ask for the class of a root's missing parent; the empty
    // name then equals no panel class. This is the registered name from the descriptor, not the
    // C++ type.
    return control == nullptr || control->GetDescriptor().IsNull() ? std::string()
                                                                     : ToNarrow(control->GetDescriptor()->GetClassName());
  }

  // Visits the control and then its children, depth first. Which check applies depends on the
  // parent's class, the control's name or its type; a null parent marks a top-level control. The
  // pointer is where findings go when the control has no "controls" entry of its own.
  void WalkControl(const RCPtr<LControl> &control, const LControl *parent, const std::string &pointer) {
    const std::string name = ToNarrow(control->GetName());
    const std::string parentClass = ClassOf(parent);
    // Each direct child of these two panels must take presses over its whole area, while the
    // panels themselves are held to the opposite rule further down.
    if (parentClass == Narrow(DescriptorNames::kCustomPadsPanelClass) ||
        parentClass == Narrow(DescriptorNames::kCustomFadersPanelClass)) {
      CheckPress(*control, pointer, {});
    } else if (parent == nullptr && (name == Narrow(DescriptorNames::kDrumGroupButtonName) ||
                                     name == Narrow(DescriptorNames::kScaledGroupButtonName))) {
      CheckPress(*control, pointer, {});
    } else if (parent == nullptr && name == Narrow(DescriptorNames::kChromaticGroupButtonName)) {
      // The three pads of its upper row that are not in the group stay clickable through it.
      CheckPress(*control, pointer, {{0, 0, 46, 46}, {162, 0, 46, 46}, {377, 0, 46, 46}});
    } else if ((parentClass == Narrow(DescriptorNames::kPadPresetsPanelClass) &&
                (name == "chromaticKeyboardLabel" || name == "scaledKeyboardLabel" || name == "drumPadLabel")) ||
               (parentClass == Narrow(DescriptorNames::kDialogAboutClass) && name == "buttonSupport") ||
               // The menu bar's titles ("File", "Help") are made from its template.
               (dynamic_cast<const LMainMenu *>(parent) != nullptr &&
                dynamic_cast<const LComboMenu *>(control.Get()) != nullptr) ||
               (parentClass == Narrow(DescriptorNames::kColorPickerPanelClass) && name == "colorComboView") ||
               (parentClass == Narrow(DescriptorNames::kColorPaletteViewClass) && name == "colorLocationLabel") ||
               dynamic_cast<const LComboBox *>(control.Get()) != nullptr) {
      CheckPress(*control, pointer, {});
    }
    // This looks at the control's own class, where the chain above used the parent's. It stands
    // apart from that chain, so one control can be subject to both checks.
    const std::string className = ClassOf(control.Get());
    if (className == Narrow(DescriptorNames::kCustomPadsPanelClass) ||
        className == Narrow(DescriptorNames::kCustomFadersPanelClass)) {
      CheckPassThrough(*control, pointer);
    }
    const Located ownSkin = SkinEntry(*control);
    for (int32_t i = 0; i < control->GetChildCount(); ++i) {
      const RCPtr<LControl> &child = control->GetChildAt(static_cast<uint32_t>(i));
      // Children are matched by name in the entry of this control's skin. One that is not listed
      // there, such as a child added by code, is reported at the skin itself.
      const Located found = CDocumentIndex::FindChild(ownSkin, ToNarrow(child->GetName()));
      WalkControl(child, control.Get(), found ? found.pointer : ownSkin.pointer);
    }
  }

  // What a pixel check wants of a look: alpha above 0 everywhere (a press target) or alpha 0
  // everywhere (a control that lets presses through).
  enum class EWanted { kOpaque, kClear };

  // Checks every look the control's class uses at every pixel of the control (the excepted
  // rectangles aside) and reports the first pixel of each look that breaks the rule. Controls
  // of one skin at one size show the same looks, so each (skin, look, size) is checked once.
  void CheckLooks(const LControl &control, const std::string &pointer, EWanted wanted,
                  const std::vector<RectT<int32_t>> &excepted) {
    const std::string name = ToNarrow(control.GetName());
    // Adding 0.5 before the cast rounds to the nearest pixel: 45.5 becomes 46 and 45.4 becomes 45.
    const int32_t width = static_cast<int32_t>(control.GetSize().width + 0.5);
    const int32_t height = static_cast<int32_t>(control.GetSize().height + 0.5);
    const auto framework = mClasses.find(ClassOf(&control));
    const int32_t used = LooksUsedBy(framework == mClasses.end() ? std::string() : framework->second);
    // The smaller count wins. If a class uses 4 looks, a list of 6 has its first 4 checked and a
    // list of 2 has both; the missing ones are not reported here.
    const int32_t looks = std::min(control.GetLookCount(), used);
    const std::string skin = SkinPointer(control);
    const char *rule = wanted == EWanted::kOpaque ? kPressAlphaRule : kPassThroughRule;
    for (int32_t look = 0; look < looks; ++look) {
      const RCPtr<LLook> &drawn = control.GetLook(look);
      if (drawn.IsNull()) continue;
      // The look's number is also its position in the skin's look list, so the finding points at
      // the exact entry. Without a skin entry it falls back to the control's pointer.
      const std::string lookPointer = skin.empty() ? pointer : At(At(skin, JsonKey::kLookList), static_cast<size_t>(look));
      // Entries of one name are one look.
      const ConstRCPtr<LLookDescriptor> &entry = drawn->GetDescriptor();
      // An entry that names a base look and overrides nothing shows exactly that look, so skins
      // sharing it need one check between them. With any override the entry may look different and
      // is known by its own pointer instead.
      const bool plain = !entry.IsNull() && !entry->GetBase().IsNull() && entry->GetClientPartOverride().IsNull() &&
                         entry->GetNonClientListOverride().IsNull() && entry->GetTextOverride().IsNull();
      const std::string lookName = plain ? "look " + ToNarrow(entry->GetBase()->GetName()) : lookPointer;
      // The exceptions enter the key by count only. That is enough for the lists in use, an empty
      // one and one of three rectangles; another list of the same length would need the rectangles
      // themselves in the key.
      const auto key = std::make_tuple(lookName, width, height, static_cast<int32_t>(wanted), excepted.size());
      // insert() gives false for a key already present. The key goes in before the check, so a
      // faulty look is reported once, under the first control that shows it.
      if (!mCheckedLooks.insert(key).second) continue;
      try {
        const auto bad = FindBadPixel(*drawn, width, height, wanted, excepted);
        if (!bad) continue;
        Add(rule, lookPointer,
            "'" + name + "' " + (wanted == EWanted::kOpaque ? "lets a press through" : "takes presses") + " at " +
                std::to_string(bad->x) + ", " + std::to_string(bad->y) + " in look " + std::to_string(look) +
                (wanted == EWanted::kOpaque ? ": alpha 0 where it must take presses (0x01 looks transparent)"
                                            : ": the controls below it must get them (alpha 0)"));
      } catch (const std::exception &error) {
        // A look that throws is reported under the same rule, and the remaining looks are still
        // checked.
        Add(rule, lookPointer, "'" + name + "' cannot answer the colour at a point: " + error.what());
      }
    }
  }

  static std::optional<PointT<int32_t>> FindBadPixel(const LLook &look, int32_t width, int32_t height, EWanted wanted,
                                                     const std::vector<RectT<int32_t>> &excepted) {
    // Scans row by row, so the pixel returned is the topmost bad one and the leftmost in its row.
    // A width or height of 0 leaves nothing to scan and gives no finding.
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        // The top byte of the colour is its alpha: 0x01FFFFFF gives 1 and takes presses, though it
        // can hardly be seen, while 0x00FFFFFF gives 0 and counts as clear.
        const bool clear = (look.GetColorAtPoint(PointT<int32_t>{x, y}) >> 24) == 0;
        // Equal values mean that the pixel is as wanted: clear when kClear is asked for, or not
        // clear when kOpaque is.
        if (clear == (wanted == EWanted::kClear)) continue;
        // Only a bad pixel is compared with the exceptions. The right and bottom edges are
        // exclusive: {377, 0, 46, 46} covers x 377 to 422, and 423 lies outside.
        const bool skipped = std::any_of(excepted.begin(), excepted.end(), [&](const RectT<int32_t> &rect) {
          return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
        });
        if (!skipped) return PointT<int32_t>{x, y};
      }
    }
    return std::nullopt;
  }

  void CheckPress(const LControl &control, const std::string &pointer, const std::vector<RectT<int32_t>> &excepted) {
    CheckLooks(control, pointer, EWanted::kOpaque, excepted);
  }

  void CheckPassThrough(const LControl &control, const std::string &pointer) {
    // No exceptions are passed, so a single pixel with alpha above 0 is enough for a finding.
    CheckLooks(control, pointer, EWanted::kClear, {});
  }

  const CDocumentIndex &mIndex;
  const ClassMap &mClasses;
  std::vector<Finding> &mFindings;
  ControlFactoryRCPtr mFactory;
  // (look, width, height, rule, exceptions) already checked.
  std::set<std::tuple<std::string, int32_t, int32_t, int32_t, size_t>> mCheckedLooks;
};

}  // namespace

void CheckLiveRules(const std::string &document, const CDocumentIndex &index, const ClassMap &classes,
                    const std::function<void(LControlFactory &)> &registerClasses, LiveChecks checks,
                    std::vector<Finding> &findings) {
  // The rules object lasts for this one call, so the record of checked looks starts empty each
  // time. New findings are appended after those already in the list.
  CLiveRules(index, classes, findings).Run(document, registerClasses, checks);
}

}  // namespace ZR::ContentLint
