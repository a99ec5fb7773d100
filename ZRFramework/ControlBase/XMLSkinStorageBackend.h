#pragma once
// The XML skin storage, which the control factory turns to only when no JSON application
// descriptor loads: string tables from two string-table documents and the skins (colorizers,
// visual parts, non-client lists, looks, look lists and control skins with their children,
// layouts, fonts and create parameters) from a skins document. The documents are the resources
// of type "ZRXML" with the folder "::" (the program carries none) or files of a folder. It
// writes nothing.
//
// Reading is a state machine over the parser's element and text events; what one document
// defines stays known to the documents read after it. Used on the user-interface thread only.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ZRFramework/ControlBase/Colorizer.h"
#include "ZRFramework/ControlBase/ControlDescriptor.h"
#include "ZRFramework/ControlBase/CreateParamTable.h"
#include "ZRFramework/ControlBase/DockedPart.h"
#include "ZRFramework/ControlBase/LookDescriptor.h"
#include "ZRFramework/ControlBase/LookTextDescriptor.h"
#include "ZRFramework/ControlBase/NonClientList.h"
#include "ZRFramework/ControlBase/SkinTreeBudget.h"
#include "ZRFramework/ControlBase/StringTable.h"
#include "ZRFramework/ControlBase/VisualPartDescriptor.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/System/HardenedXmlParser.h"
#include "ZRFramework/Utilities/Storage/StringArrayT.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class XmlSkinStorageBackend final : private IXmlEventHandler {
 public:
  using String = StringT<wchar_t, char>;
  using Attributes = std::map<String, String>;
  // Per "StringTable" key: the text after the bar of its id, and the table.
  using StringTables = std::map<String, std::pair<String, RCPtr<LStringTable>>>;

  explicit XmlSkinStorageBackend(const String &applicationName);
  XmlSkinStorageBackend(const XmlSkinStorageBackend &) = delete;
  XmlSkinStorageBackend &operator=(const XmlSkinStorageBackend &) = delete;
  ~XmlSkinStorageBackend();

  // Stores the folder; a "/" is appended unless it ends in one or is the resource folder "::".
  void SetFolder(const String &folder);
  const String &GetFolder() const { return mFolder; }
  // The path of a skin file or image: below the skin root when one is set; else the folder
  // followed by the name (resources), or the folder, "/" and the name. Empty for a file name
  // that would leave the folder.
  String ResolvePath(const String &name) const;

  // Starts a load: the string tables and the skins parsed after it count against one set of the
  // bounds of a skin tree (SkinTreeLimits.h), every byte of their documents spent on its text.
  void StartLoad();
  // Parses the application string tables, then (when that succeeded) the framework's: the first
  // negative result, or the second result.
  ZRRESULT LoadStringTables(const String &applicationStrings, const String &frameworkStrings);
  // Parses the skins document: 0, or a negative result when it is missing or not well formed.
  ZRRESULT LoadSkins(const String &skinsName);
  // A string-table document by name.
  ZRRESULT ParseResource(const String &name);
  // Runs the parser over the bytes in the current mode (a length of 0: up to the first zero
  // byte). 0 or E_FAIL; a document type declaration is refused, naming the document.
  ZRRESULT Parse(const char *bytes, uint32_t length);

  const StringTables &GetStringTables() const { return mStringTables; }
  // One root control descriptor per top-level "Skin" element, in document order.
  const std::vector<RCPtr<LControlDescriptor>> &GetSkinControls() const { return mSkins; }
  const String &GetApplicationName() const { return mApplicationName; }
  // The image and mask files the last skins document named, sorted.
  StringArrayT<wchar_t, char> GetImageNames() const;
  // Whether the top-level controls of the application skins made from the documents weigh no
  // more together than a load may (RefuseWindowsPastTheWeight); false, with the refusal naming
  // the tree as the last error, when they do.
  bool CheckWindowsWeight(const LApplicationDescriptor::AppSkins &appSkins, const std::string &treeName);
  // Why the last parse or check failed (a document there that cannot be read included); empty
  // after a good one and for a document that is not there.
  const std::string &GetLastError() const { return mLastError; }
  // What the load spent on pixels, which the tree it made keeps (PixelBudget.h).
  const RCPtr<LPixelBudget> &GetPixelBudget() const { return mBudget.GetPixelBudget(); }

  // The element handlers, by element name (exactly spelt) and attributes.
  void XMLStartElement(const String &name, const Attributes &attributes);
  void XMLEndElement(const String &name);

  // Attribute readers: false, leaving out untouched, when the attribute is absent.
  static bool GetStringAttribute(const Attributes &attributes, const wchar_t *name, String &out);
  // True only for "True".
  static bool GetBoolAttribute(const Attributes &attributes, const wchar_t *name, bool &out);
  static bool GetRealAttribute(const Attributes &attributes, const wchar_t *name, float &out);
  // "0x" and up to four hexadecimal digits, else a decimal number read as atoi reads it.
  static bool GetIntAttribute(const Attributes &attributes, const wchar_t *name, int32_t &out);
  // A decimal number read as _wtoi reads it.
  static bool GetDecimalAttribute(const Attributes &attributes, const wchar_t *name, int32_t &out);

 private:
  struct PendingFont {
    String family;
    float size = 0.0f;
    int32_t style = -1;
    bool inheritsFromParent = false;
    bool sizeIsRelative = false;
  };
  // The look whose "Look" element is open: its components are gathered until the element ends.
  struct LookUnderConstruction {
    bool active = false;
    String name;
    ConstRCPtr<LDockedPart> clientPart;
    ConstRCPtr<LNonClientList> nonClientList;
    ConstRCPtr<LLookTextDescriptor> text;
  };

  void OnXmlStartElement(const char *name, const char **attributes) override;
  void OnXmlEndElement(const char *name) override;
  void OnXmlCharacterData(const char *text, int length) override;

  void StartStringTableElement(const String &name, const Attributes &attributes);
  void StartSkinElement(const String &name, const Attributes &attributes);
  void StartSkin(const Attributes &attributes);
  void StartSubControl(const Attributes &attributes);
  void StartLookList(const Attributes &attributes);
  void StartLook(const Attributes &attributes);
  void StartClientPart(const Attributes &attributes);
  void StartTextProperties(const Attributes &attributes);
  void StartNonClientPart(const Attributes &attributes);
  void StartPart(const Attributes &attributes);
  void StartColorizer(const Attributes &attributes);
  void ReadLayoutAndFont(const Attributes &attributes, LControlDescriptor &control);
  void RegisterLook();
  void EndLookConstruction();
  RCPtr<LControlDescriptor> CreateControlDescriptor(const String &className, const String &name,
                                                    const RCPtr<LControlDescriptor> &parent);
  String ResolveImagePath(String &fileName) const;
  // The image or mask file the skins document names, checked and counted as the JSON load checks
  // and counts it (CheckSkinImageFile): one there that cannot be read or decoded, or one past the
  // load's pixels, ends the parse naming the file and the document.
  void RequireUsableImage(const String &path, const char *what);
  // A file of that name larger than the text the load may still parse: true, with the refusal
  // as the last error, before any of it is read.
  bool RefuseFilePastTheText(const String &name);
  // Look entries and descriptors the document makes, bounded (SkinTreeLimits.h).
  void CountLookEntries(size_t count);
  void CountDescriptors(size_t count);
  // The document as its errors name it.
  std::string GetDocumentText() const;
  // Ends the parse with the reason and the document's name.
  [[noreturn]] void RaiseTooLarge(const std::string &what) const;
  // Adds the texts gathered while parsing to their string tables; false when a text would grow
  // past kMaxSkinTreeTextCharacters (that text is left as it was).
  bool AddGatheredTexts();

  std::vector<RCPtr<LControlDescriptor>> mParentStack;
  String mFolder;
  // The document being parsed, which errors name, and its name as they give it.
  String mDocumentName;
  std::string mDocumentText;
  // What the documents of the load have made against the bounds.
  CSkinTreeBudget mBudget;
  String mApplicationName;
  int32_t mCurrentLanguage = -1;
  StringTables mStringTables;
  std::vector<RCPtr<LControlDescriptor>> mSkins;
  int32_t mCurrentSkinIndex = 0;
  bool mSkipRoot = false;
  bool mStringTableMode = false;
  bool mCollectingParameterValue = false;
  RCPtr<LStringTable> mCurrentTable;
  String mCurrentId;
  bool mCollectingText = false;
  // The texts of the string tables as the parser hands them on, a piece at a time (each line,
  // each reference), gathered whole by table, id and language, and added to the tables once the
  // document is parsed: added piece by piece, each piece copied all that came before it.
  std::map<std::tuple<LStringTable *, String, uint32_t>, std::wstring> mGatheredTexts;
  // Where the pieces go until an element starts or ends.
  std::wstring *mGatheringText = nullptr;
  String mCurrentParameterType;
  RCPtr<LControlDescriptor> mCurrentControl;
  LookUnderConstruction mCurrentLook;
  LNonClientList::DockedParts mPendingDockedParts;
  String mNonClientListName;
  RCPtr<LookList> mCurrentLookList;
  RCPtr<LCreateParamTable> mCurrentParameters;
  bool mInsideLooks = false;
  std::map<String, RCPtr<LColorizer>> mColorizers;
  std::map<String, RCPtr<LVisualPartDescriptor>> mParts;
  std::map<String, RCPtr<LLookDescriptor>> mLooks;
  std::map<String, RCPtr<LookList>> mLookLists;
  PendingFont mPendingFont;
  std::map<String, String> mFontTranslations;
  int32_t mFontLanguage = 0;
  std::set<String> mImageNames;
  CHardenedXmlParser *mParser = nullptr;
  std::string mLastError;
};

}  // namespace ZR
