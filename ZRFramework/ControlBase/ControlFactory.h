#pragma once
// The control factory: the one object through which the controls of the user interface come
// into being. It loads the application descriptor (the JSON storage first, the XML storage only
// when that fails) and keeps it for the life of the process, maps skin class names to the create
// functions of the control classes, and answers what the current application skin holds (its
// string table, its font, its top-level descriptors). It is the skin model's source of skin
// components: whoever creates it installs it (SetSkinComponentSource).
//
// Used on the user-interface thread only; it takes no lock.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "ZRFramework/ControlBase/ApplicationDescriptor.h"
#include "ZRFramework/ControlBase/ControlDescriptor.h"
#include "ZRFramework/ControlBase/LayoutDescriptor.h"
#include "ZRFramework/ControlBase/SkinComponentSource.h"
#include "ZRFramework/ControlBase/StringTable.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Utilities/Storage/StringArrayT.h"
#include "ZRFramework/Utilities/Graphics/RectT.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class LControl;
class LRootWindow;
class JsonSkinStorageBackend;
class XmlSkinStorageBackend;

// Makes a control of one class from its descriptor: a child of parent (null for a root
// control), for the root window (null for a child). Returns out.
using ControlCreateFunction = RCPtr<LControl> &(*)(RCPtr<LControl> &out, const RCPtr<LControl> &parent,
                                                   const RCPtr<LControlDescriptor> &descriptor,
                                                   const RCPtr<LRootWindow> &rootWindow);

class LControlFactory;
using ControlFactoryRCPtr = RCPtr<LControlFactory>;

class LControlFactory : public virtual LRefCountedObject, public ISkinComponentSource {
 public:
  using String = StringT<wchar_t, char>;
  using StringArray = StringArrayT<wchar_t, char>;

  // Which storage supplied the descriptor.
  static constexpr int32_t kStorageNone = 0;
  static constexpr int32_t kStorageXml = 1;
  static constexpr int32_t kStorageJson = 2;

  // A factory for the application name; it loads nothing yet.
  static ControlFactoryRCPtr &Create(ControlFactoryRCPtr &out, const String &applicationName);
  ~LControlFactory() override;
  LControlFactory(const LControlFactory &) = delete;
  LControlFactory &operator=(const LControlFactory &) = delete;

  // ---- The application descriptor ----

  // Loads "Application.dsc" from the folder ("::": the resources; the skin root folder instead
  // when one is set), else the XML storage; selects the language (English second) and the first
  // application skin. The result of the storage that decided; negative when both failed, and then
  // there is no descriptor.
  ZRRESULT LoadApplicationDescriptor(const String &folder, uint32_t language);
  // The XML storage's string tables and skins of the folder as the descriptor.
  ZRRESULT ReadApplicationDescriptor(const String &folder, uint32_t language);
  // Writes the descriptor below the skin root folder: E_FAIL while there is none. The storage's
  // result, with the reason of a failure in errorText when asked for.
  ZRRESULT SaveApplicationDescriptor(const RCPtr<LApplicationDescriptor> &descriptor,
                                     std::string *errorText = nullptr);
  // Replaces the held descriptor (the descriptor editors do). Returns 0.
  ZRRESULT SetApplicationDescriptor(const RCPtr<LApplicationDescriptor> &descriptor);
  void GetApplicationDescriptor(RCPtr<LApplicationDescriptor> &out) override;

  // 0 without a descriptor.
  int32_t GetAppSkinCount() const;
  // Stored without a range check; an index out of range answers as if no skin were current.
  // Returns 0.
  ZRRESULT SetCurrentSkinIndex(int32_t index);
  int32_t GetCurrentSkinIndex() const { return mCurrentSkinIndex; }
  // The top-level descriptor of that name (exactly) in the application skin, else in the current
  // one; the shared null pointer when there is none.
  const RCPtr<LControlDescriptor> &FindDescriptor(const String &name, const RCPtr<LAppSkin> &appSkin) const;
  const RCPtr<LControlDescriptor> &GetDescriptor(const String &name, const RCPtr<LAppSkin> &appSkin) const {
    return FindDescriptor(name, appSkin);
  }
  // The string table of the current application skin; null when there is none.
  void GetCurrentStringTable(RCPtr<LStringTable> &out) const;
  // The current application skin's font: E_FAIL without a descriptor or current skin; 1, writing
  // nothing, when the skin has no font; else writes the family when given, the size (9.0 when
  // below 1.0) and the style when given, and returns 1 only when the font sets none of them.
  ZRRESULT GetCurrentAppFont(String &family, float &size, int32_t &style) const;
  // The framework's built-in string table.
  void GetFrameworkStrings(RCPtr<LStringTable> &out) const;

  // ---- Control classes ----

  // Adds the class unless its name is registered already (the first registration stays).
  // Returns 0.
  ZRRESULT RegisterControlClass(const String &className, ControlCreateFunction function);
  // The create function of the class; an unregistered name raises a runtime error. Returns 0.
  ZRRESULT GetControlCreateFunction(const String &className, ControlCreateFunction &function) const;
  // The create function of the descriptor's class, looked up once and then kept in the
  // descriptor; an unregistered class raises as GetControlCreateFunction does.
  ControlCreateFunction ResolveCreateFunction(const RCPtr<LControlDescriptor> &descriptor) const;
  // A new descriptor for an item control in the base descriptor's skin, under the name, with
  // the layout set.
  RCPtr<LControlDescriptor> &DeriveDescriptor(RCPtr<LControlDescriptor> &out,
                                              const RCPtr<LControlDescriptor> &base,
                                              const RCPtr<LLayoutDescriptor> &layout,
                                              const String &name) const;
  // The same with the layout set only when given, and the create function kept in the new
  // descriptor.
  RCPtr<LControlDescriptor> &DeriveDescriptorWithCreateFunction(RCPtr<LControlDescriptor> &out,
                                                                const RCPtr<LControlDescriptor> &base,
                                                                const RCPtr<LLayoutDescriptor> &layout,
                                                                const String &name,
                                                                ControlCreateFunction function) const;

  // ---- Controls ----

  // A child of the parent made from the sub-control descriptor by its class's create function
  // (resolved once and kept in the descriptor); the new control joins the parent. An
  // unregistered class raises as GetControlCreateFunction does.
  RCPtr<LControl> &CreateControl(RCPtr<LControl> &out, const RCPtr<LControlDescriptor> &descriptor,
                                 const RCPtr<LControl> &parent) const;
  // A root control made from the descriptor for the root window and attached to it.
  RCPtr<LControl> &CreateControlWithRootWindow(RCPtr<LControl> &out,
                                               const RCPtr<LControlDescriptor> &descriptor,
                                               const RCPtr<LRootWindow> &rootWindow) const;
  // The root control of the top-level descriptor of that name (in the application skin, else
  // the current one), shown, attached to the root window; null when there is no such descriptor.
  RCPtr<LControl> &CreateRootControl(RCPtr<LControl> &out, const String &name,
                                     const RCPtr<LRootWindow> &rootWindow,
                                     const RCPtr<LAppSkin> &appSkin) const;
  // Applies the current skin's descriptor of the root control's name to the live control: its
  // result; E_FAIL for null or when the current skin has no descriptor of that name.
  ZRRESULT ReapplyDescriptor(const RCPtr<LControl> &control) const;
  // The string table of the control's child of that name; null when there is no such child.
  RCPtr<LStringTable> &GetChildStringTable(RCPtr<LStringTable> &out, const RCPtr<LControl> &control,
                                           const String &childName) const;

  // ---- Images and skin components ----

  // The image names of the storage that supplied the descriptor; none without one.
  void GetImageNames(StringArray &names) const;
  // The path of an image of the storage that supplied the descriptor; empty without one.
  void ResolvePath(String &path, const String &imageName) const;
  // The JSON storage's component files, whatever storage supplied the descriptor.
  void ListLookFiles(StringArray &names) override;
  void ListNonClientListFiles(StringArray &names) override;
  void ListPartFiles(StringArray &names) override;
  void LoadLook(RCPtr<LLookDescriptorBase> &out, const String &name) override;
  void LoadNonClientList(ConstRCPtr<LNonClientList> &out, const String &name) override;
  void LoadPart(RCPtr<LVisualPartDescriptor> &out, const String &name) override;

  const String &GetName() const { return mName; }
  int32_t GetCurrentLanguage() const { return mCurrentLanguage; }
  int32_t GetStorageKind() const { return mStorageKind; }
  const String &GetSkinRootFolder() const { return mSkinRootFolder; }

 private:
  explicit LControlFactory(const String &applicationName);
  const RCPtr<LAppSkin> *CurrentAppSkin() const;

  String mName;
  int32_t mCurrentLanguage = -1;
  RCPtr<LApplicationDescriptor> mApplicationDescriptor;
  int32_t mCurrentSkinIndex = -1;
  std::map<String, ControlCreateFunction> mClassRegistry;
  int32_t mStorageKind = kStorageNone;
  std::unique_ptr<XmlSkinStorageBackend> mXmlBackend;
  std::unique_ptr<JsonSkinStorageBackend> mJsonBackend;
  String mSkinRootFolder;
};

// The first window rectangle (screen coordinates) of a root control with the layout, placed
// against the screen, the client area and the pointer of the active root window (else the first
// one): 0; E_FAIL without a root window.
ZRRESULT ComputeRootWindowRect(const LLayoutDescriptor &layout, RectT<int32_t> &out);

}  // namespace ZR
