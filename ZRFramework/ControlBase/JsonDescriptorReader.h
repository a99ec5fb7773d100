#pragma once
// Reads the JSON application descriptor into the skin model: the shared components of each
// document (colorizers, visual parts, non-client lists, looks), the control skins with their
// child controls, layouts, fonts, string tables and create parameters, the application skins
// (inline, or from application skin documents), control documents of skins kept in files of
// their own, and finally the application descriptor.
//
// Each load is one guarded block: any failure inside it ends the load with E_FAIL and leaves the
// caller's out values as they were; the reason goes to the debug output (and, when the caller
// asks for it, into its text). What the reading registered in the skin model stays registered
// as long as something refers to it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ZRFramework/ControlBase/ApplicationDescriptor.h"
#include "ZRFramework/ControlBase/Colorizer.h"
#include "ZRFramework/ControlBase/ControlDescriptor.h"
#include "ZRFramework/ControlBase/ControlSkinKey.h"
#include "ZRFramework/ControlBase/JsonSupport.h"
#include "ZRFramework/ControlBase/LookDescriptor.h"
#include "ZRFramework/ControlBase/NonClientList.h"
#include "ZRFramework/ControlBase/SkinDescriptor.h"
#include "ZRFramework/ControlBase/SkinTreeBudget.h"
#include "ZRFramework/ControlBase/StringTable.h"
#include "ZRFramework/ControlBase/VisualPartDescriptor.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Utilities/Graphics/Bitmap.h"
#include "ZRFramework/Utilities/Storage/RCPtrArray.h"
#include "ZRFramework/Utilities/Storage/StringArrayT.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

// What one load has read: each application skin document and each control document is read and
// parsed once, known by the file it resolves to (its path with "." and empty components taken
// out), and what came of it is handed out again; the control documents being read (a control skin
// that contains itself, directly or through other documents, is refused instead of read
// forever); what the load has reached of the bounds of a skin tree (SkinTreeLimits.h), across its
// documents: the application document, its application skin documents (the editors' skin among
// them) and the control documents they name share one.
struct ControlDocumentCache {
  using String = StringT<wchar_t, char>;
  // A control document's file, the class and skin names it was asked for, and the suffixes its
  // own external children are found with. The file is found without regard to case, so names
  // that differ only in case find one file; the skin read is named after the names asked for
  // (its identity, its children's slots), and each spelling gets a reading of its own.
  using DocumentKey = std::tuple<String, String, String, std::vector<String>>;
  struct SControlDocument {
    // The skin read, or null with the reason it failed for.
    RCPtr<LSkinDescriptor> skin;
    std::string failure;
  };
  std::map<DocumentKey, SControlDocument> documents;
  std::set<ControlSkinKey> reading;
  // Control skins being read inside one another.
  size_t openSkins = 0;
  // How deep the tree below each control skin read (or handed out) in this load reaches, the
  // skin itself counting 1.
  std::map<const LSkinDescriptor *, size_t> skinDepths;
  CSkinTreeBudget budget;
  // The application skin documents read in this load, by their files: the skin, or null for one
  // that failed.
  std::map<String, RCPtr<LAppSkin>> appSkinDocuments;
  // The file each application skin name met in this load resolved to (empty: none), by the
  // folder and the name as written: a name given again is not looked for in the folders again.
  std::map<std::pair<String, String>, String> appSkinFiles;
};

class JsonDescriptorReader {
 public:
  using String = StringT<wchar_t, char>;
  using StringArray = StringArrayT<wchar_t, char>;
  using Descriptors = RCPtrArray<LControlDescriptor, 1, 0>;

  // The application document of that name in the folder ("::": the resources). 0 with the
  // descriptor and the control skins of the document written; E_FAIL when the document is
  // missing or not valid.
  static ZRRESULT LoadApplicationDescriptor(RCPtr<LApplicationDescriptor> &descriptor,
                                            ControlSkinMap &controlSkins, const String &folder,
                                            const String &name, std::string *errorText = nullptr);
  // The same for a document already read: its bytes, and the folder that its other documents
  // and images are looked up in.
  static ZRRESULT ReadApplicationDocument(RCPtr<LApplicationDescriptor> &descriptor,
                                          ControlSkinMap &controlSkins, const String &folder,
                                          const String &name, const std::vector<uint8_t> &bytes,
                                          std::string *errorText = nullptr);
  // The application skin document of that name (with its extension); the skin is named after
  // the document's file name without extension.
  static ZRRESULT LoadAppSkinDocument(RCPtr<LAppSkin> &appSkin, const String &folder,
                                      const String &name, std::string *errorText = nullptr);
  // The control document of the class and skin that fits the suffixes best, from the skin
  // folder. E_FAIL when there is none or it cannot be read. A document read before in the same
  // load is handed out again as a copy.
  static ZRRESULT LoadControlDocument(RCPtr<LSkinDescriptor> &skin, const String &folder,
                                      const String &className, const String &skinName,
                                      const StringArray &suffixes, ControlDocumentCache &cache,
                                      std::string *errorText = nullptr);

  // What a document name resolves to: "::" and the name in the resource folder; else the first
  // existing file of the folder (then of "AppSkins" below it; for application skin documents
  // also of "SharedComponents/Skins"); empty when there is none, for a name that would leave the
  // folder, and without a folder.
  static String MakeResourceName(const String &folder, const String &name);
  static String MakeAppSkinResourceName(const String &folder, const String &name);
  // An image: the folder, then its "Images" and "SharedComponents/Images" folders.
  static String MakeImageResourceName(const String &folder, const String &name);

 private:
  // ReadApplicationDocument on bytes kept elsewhere.
  static ZRRESULT ReadApplicationBytes(RCPtr<LApplicationDescriptor> &descriptor,
                                       ControlSkinMap &controlSkins, const String &folder,
                                       const String &name, const uint8_t *data, size_t size,
                                       std::string *errorText);
  // LoadAppSkinDocument inside a load, counting towards its bounds. Any failure (a cycle and a
  // tree past the bounds included) is E_FAIL, which leaves the skin out; the load goes on with
  // what the document made before it failed counted, and the document is not read again.
  static ZRRESULT LoadAppSkinDocumentInLoad(RCPtr<LAppSkin> &appSkin, const String &folder,
                                            const String &name, ControlDocumentCache &cache,
                                            std::string *errorText);
  // LoadControlDocument inside a load: a control skin that contains itself is raised, so that it
  // ends the whole load.
  static ZRRESULT LoadControlDocumentInLoad(RCPtr<LSkinDescriptor> &skin, const String &folder,
                                            const String &className, const String &skinName,
                                            const StringArray &suffixes,
                                            ControlDocumentCache &cache, std::string *errorText);

  // The reader lets go of the parts of the document it has read (ReadSharedComponents). The
  // document's name is the one its errors name.
  JsonDescriptorReader(const String &folder, const String &documentName, Json &document,
                       ControlDocumentCache &cache)
      : mFolder(folder), mDocumentName(documentName), mDocument(document), mControlDocuments(cache) {}

  RCPtr<LApplicationDescriptor> ReadApplication();
  void ReadSharedComponents();
  void ReadColorizers(const Json &array);
  std::pair<String, RCPtr<LColorizer>> ReadColorizer(const Json &value);
  void ReadParts(const Json &array);
  std::pair<String, RCPtr<LVisualPartDescriptor>> ReadPart(const Json &value);
  // An image of a skin folder that is there but is no PNG image the decoder takes would draw as
  // an empty part: it is raised, naming the file and why. Its pixels count against the load's
  // bound of image pixels; nothing of it is decoded here.
  void RequireDecodableImage(const String &path, const char *what, const Json &context);
  // Counts the bitmap the part makes of its own against the load's pixels (cut: its image's or,
  // without one, its mask's cut-out).
  void CountPartPixels(const LVisualPartDescriptor &part, const String &name, const ImageFileRef &cut);
  std::pair<String, ConstRCPtr<LNonClientList>> ReadNonClientList(const Json &value);
  ConstRCPtr<LDockedPart> ReadDockedPart(const Json &value);
  void ReadLooks(const Json &array);
  std::pair<String, RCPtr<LLookDescriptor>> ReadLook(const Json &value);
  ConstRCPtr<LDockedPart> ReadClientPart(const Json &value);
  RCPtr<LookList> ReadLookList(const Json &value);
  void ReadControls(Json &array);
  // Reads the control skin of the element, keeps it under the key, and leaves of the element
  // only its class and skin.
  RCPtr<LSkinDescriptor> ReadControlElement(Json &element, const ControlSkinKey &key);
  RCPtr<LSkinDescriptor> ReadControlSkin(const Json &value);
  Descriptors ReadSubControls(const Json &value, const String &ownerClass, const String &ownerSkin);
  RCPtr<LControlDescriptor> ReadSubControl(const Json &value, const String &ownerClass,
                                           const String &ownerSkin);
  RCPtr<LLayoutDescriptor> ReadLayout(const Json &value);
  RCPtr<LStringTable> ReadStringTable(const Json &value);
  RCPtr<LCreateParamTable> ReadCreateParams(const Json &value);
  void ReadAppSkins(const Json &value, LApplicationDescriptor::AppSkins &appSkins);
  RCPtr<LAppSkin> ReadAppSkin(const Json &value);
  // The application skin that the members of value describe (inline or in its own document);
  // its suffixes, read before its children, are the ones control documents are looked up with.
  RCPtr<LAppSkin> ReadAppSkinContent(const String &name, const Json &value);
  RCPtr<LAppSkin> ReadAppSkinDocument(const String &stem);
  RCPtr<LSkinDescriptor> ReadControlDocument(const String &skinName, const String &className);
  RCPtr<LSkinDescriptor> FindControlSkin(const ControlSkinKey &key);
  RCPtr<LSkinDescriptor> LoadExternalControlSkin(const ControlSkinKey &key);
  // The bounds of a skin tree: a skin whose sub-controls are read, how deep the tree below it
  // reaches (its sub-controls' skins read before), the look entries and the descriptors the
  // load makes. Past a bound the whole load ends with an error naming this document.
  // Counts a control skin as open while its sub-controls are read.
  class OpenSkinScope {
   public:
    explicit OpenSkinScope(size_t &openSkins) : mOpenSkins(openSkins) { ++mOpenSkins; }
    OpenSkinScope(const OpenSkinScope &) = delete;
    OpenSkinScope &operator=(const OpenSkinScope &) = delete;
    ~OpenSkinScope() { --mOpenSkins; }

   private:
    size_t &mOpenSkins;
  };
  OpenSkinScope EnterControlSkin();
  size_t GetSkinDepth(const LSkinDescriptor *skin) const;
  // The depth of a tree whose top holds the children; raised past the bound.
  size_t CheckedDepth(const Descriptors &children) const;
  void RecordSkinDepth(const LSkinDescriptor &skin, size_t depth);
  void CountLookEntries(size_t count);
  void CountDescriptors(size_t count);
  [[noreturn]] void RaiseTooLarge(const std::string &what) const;
  // Refuses a text of the document longer than one text of a load may be.
  void RefuseTextPastTheBound(const String &text) const;

  // Component lookups of this document: null when the name is not defined in it.
  template <class Map>
  static typename Map::mapped_type Find(const Map &map, const String &name);

  std::map<String, RCPtr<LColorizer>> mColorizers;
  std::map<String, RCPtr<LVisualPartDescriptor>> mParts;
  std::map<String, ConstRCPtr<LNonClientList>> mNonClientLists;
  std::map<String, RCPtr<LLookDescriptor>> mLooks;
  String mFolder;
  String mDocumentName;
  StringArray mSuffixes;
  Json &mDocument;
  ControlDocumentCache &mControlDocuments;
  ControlSkinMap mControlSkins;
  // The control skins of this document being read.
  std::set<ControlSkinKey> mReading;
  // The elements of the document's control skins that have been read.
  std::set<const Json *> mReadControls;
  // The first element of each key among the document's control skins looked through so far
  // (FindControlSkin), and how many have been: each is looked through once.
  std::map<ControlSkinKey, Json *> mControlElements;
  size_t mScannedControls = 0;
};

}  // namespace ZR
