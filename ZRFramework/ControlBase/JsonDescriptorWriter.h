#pragma once
// Writes the application descriptor held in memory back as the JSON documents of a skin folder:
// the application document into "AppSkins", the "Framework.Skinning" application skin as a
// document of its own in "SharedComponents/Skins", and every control skin kept in a file of its
// own as "AppSkins/<class>/<skin>.skn". Each document holds exactly the components and control
// skins its own controls use, so that it reads back on its own.
//
// The files of a save are written inside the skin tree only and replaced together (see
// SkinTreeFiles.h): a save that fails while writing replaces none of them.
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "ZRFramework/ControlBase/ApplicationDescriptor.h"
#include "ZRFramework/ControlBase/Colorizer.h"
#include "ZRFramework/ControlBase/ControlDescriptor.h"
#include "ZRFramework/ControlBase/ControlSkinKey.h"
#include "ZRFramework/ControlBase/JsonSupport.h"
#include "ZRFramework/ControlBase/LookDescriptor.h"
#include "ZRFramework/ControlBase/NonClientList.h"
#include "ZRFramework/ControlBase/SkinDescriptor.h"
#include "ZRFramework/ControlBase/SkinTreeFiles.h"
#include "ZRFramework/ControlBase/VisualPartDescriptor.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class JsonDescriptorWriter {
 public:
  using String = StringT<wchar_t, char>;
  using SavedControls = std::set<ControlSkinKey>;

  // Bit 0 of the include flag: control skins kept in files of their own are listed in a
  // document's "controls" too, and their children collected.
  static constexpr int32_t kIncludeSeparateControls = 1;
  // Where an application skin document goes.
  static constexpr int32_t kAppSkinsFolder = 0;
  static constexpr int32_t kSharedSkinsFolder = 1;

  // The whole save, the application document named name last. 0, or E_FAIL for any failure
  // (nothing replaced), kSkinTreeWrittenInPart when only some files could be replaced, with its
  // reason in errorText when asked for.
  static ZRRESULT SaveApplicationDescriptor(const RCPtr<LApplicationDescriptor> &descriptor,
                                            const String &baseFolder, const String &name,
                                            int32_t includeFlags, std::string *errorText = nullptr);
  // The same save staged into files, for a caller that adds files of its own before it commits
  // them all: 0, or E_FAIL with the reason (then the caller abandons what was staged).
  static ZRRESULT StageApplicationDescriptor(const RCPtr<LApplicationDescriptor> &descriptor,
                                             const String &baseFolder, const String &name,
                                             int32_t includeFlags, LSkinTreeFiles &files,
                                             std::string *errorText = nullptr);
  // One skin document, and one control skin kept in a file of its own, staged into files: 0, or
  // E_FAIL with the reason in errorText when asked for.
  static ZRRESULT SaveSkinFile(const RCPtr<LAppSkin> &appSkin, const String &baseFolder,
                               int32_t folderKind, int32_t includeFlags, SavedControls &saved,
                               LSkinTreeFiles &files, std::string *errorText = nullptr);
  static ZRRESULT SaveControlDescriptorFile(const RCPtr<LSkinDescriptor> &skin,
                                            const String &className, const String &baseFolder,
                                            SavedControls &saved, LSkinTreeFiles &files,
                                            std::string *errorText = nullptr);
  // Stages the file with the bytes; a runtime error "cannot write <path>: <reason>" when that
  // fails. Missing folders inside the tree are made.
  static void WriteFile(LSkinTreeFiles &files, const String &path, const std::string &bytes);

  // The image name a document stores: a resource name without its "::", else the file name
  // without its folder (either separator).
  static String MakeImageReference(const String &file);
  // The text with each of < > : " / \ | ? * turned into "#", for file and folder names.
  static String MakeSafeFileName(const String &text);
  // A document as text: one tab per level, UTF-8 unescaped, invalid UTF-8 refused.
  static std::string ToText(const Json &document);

 private:
  JsonDescriptorWriter(const String &baseFolder, int32_t includeFlags, SavedControls &saved,
                       LSkinTreeFiles &files)
      : mBaseFolder(baseFolder), mIncludeFlags(includeFlags), mSavedControls(saved), mFiles(files) {}

  Json WriteApplication(const RCPtr<LApplicationDescriptor> &descriptor);
  Json WriteAppSkins(const RCPtr<LApplicationDescriptor> &descriptor);
  Json WriteAppSkin(const RCPtr<LAppSkin> &appSkin);
  Json WriteSkinFileRoot(const RCPtr<LAppSkin> &appSkin);
  Json WriteSkinDescriptor(const RCPtr<LSkinDescriptor> &skin);
  void WriteSharedComponents(Json &document);
  Json WriteColorizers();
  Json WriteParts();
  Json WriteNonClientLists();
  Json WriteLooks();
  Json WriteControls();
  static Json WriteColorizer(const LColorizer &colorizer);
  static Json WritePart(const LVisualPartDescriptor &part);
  static Json WriteNonClientPartList(const LNonClientList &list);
  static Json WriteDockedPart(const LDockedPart &part);
  static Json WriteLook(const LLookDescriptor &look);
  static Json WriteLookText(const LLookTextDescriptor &text);
  static Json WriteLookList(const RCPtr<LookList> &looks);
  Json WriteControl(const LControlDescriptor &control);
  Json WriteSubControls(const RCPtrArray<LControlDescriptor, 1, 0> &children, bool collect);
  Json WriteSubControl(const RCPtr<LControlDescriptor> &child, bool collect);
  static Json WriteLayout(const LLayoutDescriptor &layout);
  static Json WritePlacement(float anchor, bool docked, const PositionPlacement &position,
                             const SizePlacement &size, const LimitPlacement &minSize,
                             const LimitPlacement &maxSize);
  static Json WriteAppFont(const RCPtr<LFontDescriptor> &font);
  static Json WriteFont(const RCPtr<LFontDescriptor> &font, bool inherits);
  static Json WriteStringTable(const RCPtr<LStringTable> &table);
  static Json WriteCreateParams(const RCPtr<LCreateParamTable> &params);

  void ClearComponentMaps();
  void CollectControl(const RCPtr<LControlDescriptor> &control);
  bool RegisterControlSkin(const RCPtr<LControlDescriptor> &control);
  void CollectLooks(const RCPtr<LookList> &looks);
  void FinishDocument();
  void CollectLookComponents();
  void CollectNonClientParts();
  void CollectPartColorizers();

  std::map<String, ConstRCPtr<LColorizer>> mColorizers;
  std::map<String, ConstRCPtr<LVisualPartDescriptor>> mParts;
  std::map<String, ConstRCPtr<LNonClientList>> mNonClientLists;
  std::map<String, ConstRCPtr<LLookDescriptor>> mLooks;
  std::map<ControlSkinKey, ConstRCPtr<LControlDescriptor>> mControls;
  String mBaseFolder;
  int32_t mIncludeFlags;
  SavedControls &mSavedControls;
  LSkinTreeFiles &mFiles;
};

}  // namespace ZR
