/*
 * Turns an application's list of skin control classes into text: the JSON class list itself, the
 * header that registers the classes with the control factory, the skeleton sources and the header
 * that includes the skeleton headers. The class list links the steps: one writer merges the known
 * descriptors into it, and the others read it back from disk and generate code from its entries.
 * Results below zero mean failure, and the reason goes into an optional error string in which the
 * first message stays. Reading and writing go through the skin tree helpers, which take the skin
 * root folder as the boundary. The registrations have to be written before the skeleton sources,
 * because only that step makes the generated-code folder.
 */
#include "ZRFramework/ControlBase/SkinCodeGenerator.h"

#include <cerrno>
#include <exception>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include "ZRFramework/Application/FrameworkClassRegistrations.h"
#include "ZRFramework/ControlBase/JsonSkinStorageBackend.h"
#include "ZRFramework/ControlBase/JsonSupport.h"
#include "ZRFramework/ControlBase/SkinDescriptor.h"
#include "ZRFramework/ControlBase/SkinTreeFiles.h"
#include "ZRFramework/ControlBase/SkinUtils.h"
#include "ZRFramework/ControlBase/SubControlWalk.h"
#include "ZRFramework/Platform/FileSystem.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR::SkinUtils {

namespace {

using Narrow = StringT<char, wchar_t>;

const char *const kClassListFileName = "Application.classes";
const char *const kRegistrationsFileName = "ControlClassRegistrations.h";
const char *const kAppControlsHeaderFileName = "AppControls_pch.h";
const char *const kSkeletonFolderName = "SkeletonSources";
const char *const kTemplatesFolder = "SharedComponents/SkeletonTemplates";
const char *const kHeaderTemplateName = "HeaderTemplate.h";
const char *const kSourceTemplateName = "SourceTemplate.cpp";
// Skin class names that start with this are left out of the application's class list when it is
// written.
const char *const kFrameworkClassPrefix = "Framework.";
// The class list, the templates and the generated files are small texts; anything larger is
// not one of them and is not read into memory.
constexpr size_t kMaxGeneratorFileSize = 16u * 1024 * 1024;

std::string Utf8Path(const String &path) { return ToUtf8(path); }
std::string AppSkinsPath(const char *name) { return Utf8Path(GetAppSkinsFolder()) + "/" + name; }
std::string GeneratedCodePath(const char *name) {
  return Utf8Path(GetGeneratedCodeFolder()) + "/" + name;
}

// The first message wins: a string that already holds text is left as it is, so a later failure
// cannot hide the one that came before it. A caller that wants a new message must pass an empty
// string; null means that no message is wanted.
void SetError(std::string *errorText, const std::string &text) {
  if (errorText != nullptr && errorText->empty()) *errorText = text;
}

std::string DescribeErrno(const std::string &path, int error) {
  return path + ": " + DescribeSkinTreeError(error, Utf8Path(GetSkinRootFolder()));
}

bool IsIdentifierByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Only ASCII letters, digits and the underscore count, so a name with UTF-8 bytes above 127 fails.
// The empty string and a leading digit fail too: "Main2" passes, "2Main" does not.
bool IsIdentifier(const std::string &text) {
  if (text.empty() || (text[0] >= '0' && text[0] <= '9')) return false;
  for (const char c : text) {
    if (!IsIdentifierByte(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// The name less its first character, whatever that is.
std::string WithoutFirst(const std::string &name) { return name.empty() ? name : name.substr(1); }

// Works on ASCII letters alone and without the locale, so the bytes of a multi-byte UTF-8
// character pass through unchanged.
std::string ToUpperAscii(std::string text) {
  for (char &c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Every occurrence of the placeholder, searched again only after the inserted text, so that a
// value holding a placeholder is never expanded itself.
void ReplaceAll(std::string &text, std::string_view placeholder, std::string_view value) {
  // The placeholder must not be empty: an empty one is found at every position, and with an empty
  // value the loop would never move on.
  size_t at = text.find(placeholder);
  while (at != std::string::npos) {
    text.replace(at, placeholder.size(), value);
    at = text.find(placeholder, at + value.size());
  }
}

// A string member of a JSON object as the library writes it: quoted and escaped.
std::string JsonString(const std::string &value) {
  // With the replace handler, bytes that are not valid UTF-8 become the replacement character; the
  // default handler would throw here. The indent of -1 keeps the value on one line.
  return Json(value).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The file's content when it can be read and is not too large. Only a file inside the skin
// tree is read: a link that leads out of it is refused as a write would be.
std::optional<std::string> ReadTextFile(const std::string &path, int *error = nullptr) {
  // The error output is set only on failure, so callers start it at zero and look at it only when
  // no text came back.
  int found = 0;
  const std::string place = LSkinTreeFiles(Utf8Path(GetSkinRootFolder())).FindFileToRead(path, found);
  if (place.empty()) {
    if (error != nullptr) *error = found;
    return std::nullopt;
  }
  auto bytes = Platform::ReadWholeFile(place, kMaxGeneratorFileSize);
  if (!bytes) {
    if (error != nullptr) *error = bytes.error;
    return std::nullopt;
  }
  return std::string(bytes.value.begin(), bytes.value.end());
}

// Every file and folder the generator makes stays inside the skin tree (SkinTreeFiles.h).
ZRRESULT WriteWholeFile(const std::string &path, const std::string &text, std::string *errorText) {
  // The reason is collected in a local string and passed on through SetError, so that a message
  // the caller already holds is kept.
  std::string reason;
  if (WriteSkinTreeFile(Utf8Path(GetSkinRootFolder()), path, text, &reason) >= 0) return S_OK;
  SetError(errorText, reason);
  return E_FAIL;
}

// 1 when the file holds exactly the text already (it is left alone, time stamp included), else
// the result of writing it.
ZRRESULT WriteWhenChanged(const std::string &path, const std::string &text, std::string *errorText) {
  // A file that is there but cannot be read counts as changed, and the write then reports whatever
  // stands in the way. S_FALSE is not negative, so callers that test for a result below zero take
  // the untouched file as success.
  const std::string present = LSkinTreeFiles(Utf8Path(GetSkinRootFolder())).FindFile(path);
  if (!present.empty() && Platform::FileExists(present)) {
    const std::optional<std::string> current = ReadTextFile(path);
    if (current && *current == text) return S_FALSE;
  }
  return WriteWholeFile(path, text, errorText);
}

ZRRESULT MakeFolder(const String &folder, std::string *errorText) {
  std::string reason;
  if (MakeSkinTreeFolder(Utf8Path(GetSkinRootFolder()), Utf8Path(folder), &reason) >= 0) return S_OK;
  SetError(errorText, reason);
  return E_FAIL;
}

ZRRESULT NoSkinRoot(std::string *errorText) {
  SetError(errorText, "no skin root folder is set");
  return E_FAIL;
}

// The class list for a writer: a file that is not there is an empty list; one that cannot be
// read or is no class list stops the writer, so that a hand-edited list is never replaced
// unread.
ZRRESULT ReadListForWriter(ControlClassList &list, std::string *errorText) {
  // The list is emptied before anything can fail, so the caller never goes on with old entries.
  // Only ENOENT is taken as an empty list; a refused path, a file that is too large or a failed
  // read ends in E_FAIL.
  list.RemoveAll();
  const std::string path = AppSkinsPath(kClassListFileName);
  int error = 0;
  const std::optional<std::string> text = ReadTextFile(path, &error);
  if (!text) {
    if (error == ENOENT) return S_OK;
    SetError(errorText, DescribeErrno(path, error));
    return E_FAIL;
  }
  return ParseApplicationClasses(*text, list, errorText);
}

// The framework class of a framework skin class name, when that class is among the names.
std::string FindFrameworkCodeClass(const String &className, const StringArray &frameworkClassNames) {
  // The first registration with this skin class name decides. If its class is not among the given
  // names the result is empty, and later registrations are not tried.
  for (const SFrameworkClassRegistration &entry : GetFrameworkClassRegistrations()) {
    if (className != String(entry.skinClassName)) continue;
    if (frameworkClassNames.Find(String(entry.className), true, 0) < 0) return std::string();
    return ToUtf8(String(entry.className));
  }
  return std::string();
}

// The texts that the child controls of the descriptor's skin put into the templates.
struct SChildTexts {
  std::string declarations;
  std::string notificationDeclarations;
  std::string definitions;
  std::string notifications;
  std::string notificationMethods;
};

// Builds all five texts in one pass over the direct children of the skin, so that member and
// handler names agree between header and source. For a child whose identifier comes out as
// "okButton" and whose class is LButton, the member is mOkButtonRCPtr, the handler is
// OnOkButtonNotification and the cast is ButtonRCPtr::Downcast. A missing descriptor or skin gives
// empty texts, which simply remove the placeholders.
SChildTexts MakeChildTexts(const ControlClassInfo &entry, const RCPtr<LControlDescriptor> &descriptor,
                           const ControlClassList &list, const StringArray &frameworkClassNames) {
  SChildTexts texts;
  if (descriptor.IsNull() || descriptor->GetSkin().IsNull()) return texts;
  const ControlDescriptorList &children = descriptor->GetSkin()->GetSubControls();
  for (int32_t i = 0; i < children.GetCount(); ++i) {
    const RCPtr<LControlDescriptor> &child = *children.GetConstPtrAt(static_cast<uint32_t>(i));
    if (child.IsNull()) continue;
    ControlClassInfo childInfo;
    // The framework names are passed on here, so a framework control without an entry in the list
    // can get its framework class in place of a made-up one.
    GetControlClassInfo(child->GetClassName(), list, childInfo, &frameworkClassNames);
    // A child whose class the code cannot name gets no member (the export reports the entry).
    if (!IsUsableClassEntry(childInfo)) continue;
    const std::string childName = ToUtf8(child->GetControlName());
    std::string id = MakeIdentifier(childName);
    // Indexing the first character needs no length check, because MakeIdentifier returns at least
    // "_". A first character that is not a lower-case ASCII letter stays as it is.
    if (id[0] >= 'a' && id[0] <= 'z') id[0] = static_cast<char>(id[0] - 'a' + 'A');
    const std::string member = "m" + id + "RCPtr";
    const std::string handler = "On" + id + "Notification";
    texts.declarations += "\tRCPtr<class " + childInfo.codeClass + ">\t\t\t\t" + member + ";\n";
    texts.notificationDeclarations +=
        "\tNHRESULT " + handler +
        "(const NotificationDistributorRCPtr & distributorRCPtr, const ConstNotificationRCPtr & "
        "notificationRCPtr);\n";
    // The lookup uses the control's own name, escaped for a C++ literal, and not the identifier
    // made from it: GetChild is given the name that the skin holds, which may have characters no
    // identifier can have.
    texts.definitions += "\t\tTHROW_IF_NULL(" + member + " = " + WithoutFirst(childInfo.codeClass) +
                         "RCPtr::Downcast(GetChild(_T(\"" +
                         JsonSkinStorageBackend::EscapeLiteral(childName) +
                         "\"))), \"Child Control Not Found\");\n";
    // The handler is qualified with the class being generated, not with the child's class, since
    // the parent declares and defines it.
    texts.notifications += "\t\tVERIFY_SUCCEEDED(mNotificationHandlerRCPtr->RegisterForNotification(&" +
                           entry.codeClass + "::" + handler + ", " + member +
                           ", NID_VALUE_CHANGE)); \n";
    texts.notificationMethods +=
        "NHRESULT " + entry.codeClass + "::" + handler +
        "(const NotificationDistributorRCPtr & distributorRCPtr, const ConstNotificationRCPtr & "
        "notificationRCPtr)\n{\n\treturn NH_FORWARD_TO_BASE;\n}\n\n\n";
  }
  return texts;
}

std::string TemplatePath(const char *name) {
  return Utf8Path(GetSkinRootFolder()) + "/" + kTemplatesFolder + "/" + name;
}

// The template's text; empty with the reason in errorText when there is none to expand.
std::string ReadTemplate(const char *name, std::string *errorText = nullptr) {
  // This exit leaves no reason behind. WriteSkeletonSources checks the root folder itself before
  // it reads a template, so it reports that case on its own.
  if (!HasSkinRootFolder()) return std::string();
  const std::string path = TemplatePath(name);
  int error = 0;
  const std::optional<std::string> text = ReadTextFile(path, &error);
  if (!text) {
    SetError(errorText, "the skeleton template " + DescribeErrno(path, error));
    return std::string();
  }
  // An empty template needs a reason as well, because the expanding functions take empty text as a
  // failure and the caller then reports this message.
  if (text->empty()) SetError(errorText, "the skeleton template " + path + " is empty");
  return *text;
}

// A code class the generated code can name: a C++ identifier, or one qualified with the
// framework's namespace as its own classes are.
bool IsCodeClassName(const std::string &name) {
  // Exactly one leading qualifier is taken off. "ZR::LButton" passes; "ZR::Sub::LButton" fails on
  // the remaining colons, and "ZR::" alone fails because nothing is left.
  const std::string_view qualifier = "ZR::";
  if (name.compare(0, qualifier.size(), qualifier) == 0) return IsIdentifier(name.substr(qualifier.size()));
  return IsIdentifier(name);
}

}  // namespace

// ---- The class list ----

ZRRESULT ParseApplicationClasses(std::string_view text, ControlClassList &list,
                                 std::string *errorText) {
  // The entries are gathered in a local list and handed over only when all of them were read, so a
  // bad third entry leaves the caller with an empty list and not with the first two. A document
  // without "classes" is an empty list and no error, and the "version" member is not looked at.
  list.RemoveAll();
  try {
    const Json root = ParseJsonDocument(std::vector<uint8_t>(text.begin(), text.end()));
    const Json *classes = FindMember(root, "classes");
    if (classes == nullptr) return S_OK;
    ControlClassList read;
    for (const Json &element : ExpectArray(*classes)) {
      ControlClassInfo info;
      info.name = RequiredMember(element, "Name").get<std::string>();
      info.codeClass = RequiredMember(element, "C++ Class").get<std::string>();
      info.baseClass = RequiredMember(element, "C++ Base Class").get<std::string>();
      read.AddItem(info);
    }
    list = read;
    return S_OK;
  } catch (const std::exception &error) {
    SetError(errorText, std::string(kClassListFileName) + ": " + error.what());
    return kClassListInvalid;
  }
}

// Unlike ReadListForWriter, a class list that is not there is a failure here, so that no code is
// generated from a list nobody wrote.
ZRRESULT ReadApplicationClasses(ControlClassList &list, std::string *errorText) {
  list.RemoveAll();
  if (!HasSkinRootFolder()) return NoSkinRoot(errorText);
  const std::string path = AppSkinsPath(kClassListFileName);
  int error = 0;
  const std::optional<std::string> text = ReadTextFile(path, &error);
  if (!text) {
    SetError(errorText, DescribeErrno(path, error));
    return E_FAIL;
  }
  return ParseApplicationClasses(*text, list, errorText);
}

// The layout is put together by hand to keep the member order and line breaks fixed; only the
// values go through the JSON library for quoting. The member names must match those that
// ParseApplicationClasses requires. An empty list still gives a valid, empty array.
std::string MakeApplicationClassesText(const ControlClassList &list) {
  std::string text = "{\n \"version\": 1,\n \"classes\":\n [\n";
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    const ControlClassInfo &info = *list.GetConstPtrAt(static_cast<uint32_t>(i));
    if (i > 0) text += ",\n";
    text += "  {\n";
    text += "   \"Name\": " + JsonString(info.name) + ",\n";
    text += "   \"C++ Class\": " + JsonString(info.codeClass) + ",\n";
    text += "   \"C++ Base Class\": " + JsonString(info.baseClass) + "\n  }";
  }
  text += "\n ]\n}";
  return text;
}

// The names come from the registered descriptors and the class choices from the present file.
// Classes entered by hand therefore survive, new descriptors get default classes, and an entry
// whose name has no descriptor any more is dropped. The old list must be read before the write
// replaces it, and a list that cannot be read ends the run with the file untouched.
ZRRESULT WriteApplicationClasses(std::string *errorText) {
  if (!HasSkinRootFolder()) return NoSkinRoot(errorText);
  ControlClassList known;
  if (const ZRRESULT read = ReadListForWriter(known, errorText); read < 0) return read;

  StringArray names;
  LControlDescriptor::GetAll(names);
  OrderLikeClassList(known, names);
  ControlClassList written;
  for (int32_t i = 0; i < names.GetCount(); ++i) {
    const String &name = *names.GetConstPtrAt(static_cast<uint32_t>(i));
    if (name.StartsWith(String(kFrameworkClassPrefix))) continue;
    ControlClassInfo info;
    GetControlClassInfo(name, known, info);
    written.AddItem(info);
  }
  if (const ZRRESULT folder = MakeFolder(GetAppSkinsFolder(), errorText); folder < 0) return folder;
  return WriteWholeFile(AppSkinsPath(kClassListFileName), MakeApplicationClassesText(written),
                        errorText);
}

// An entry of the list goes before any default, and the first entry with the name counts. An entry
// with an empty code class is treated as if there were none: both classes are then worked out
// below, and its base class is overwritten.
void GetControlClassInfo(const String &className, const ControlClassList &list,
                         ControlClassInfo &info, const StringArray *frameworkClassNames) {
  info = ControlClassInfo();
  info.name = ToUtf8(className);
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    const ControlClassInfo &entry = *list.GetConstPtrAt(static_cast<uint32_t>(i));
    if (entry.name != info.name) continue;
    info.codeClass = entry.codeClass;
    info.baseClass = entry.baseClass;
    break;
  }
  if (!info.codeClass.empty()) return;
  // The "L" is put in front before the conversion, so a name such as "3DView" does not begin with
  // a digit when MakeIdentifier sees it.
  info.codeClass = MakeIdentifier("L" + info.name);
  const auto contains = [&](const wchar_t *part) { return className.Find(String(part)) >= 0; };
  // The order of the tests decides for names that hold more than one part: "SettingsDialogPanel"
  // gets LDialog and "TabControlView" gets LScrollView.
  if (contains(L"Dialog")) {
    info.baseClass = "LDialog";
  } else if (contains(L"Panel")) {
    info.baseClass = "LPanel";
  } else if (contains(L"View")) {
    info.baseClass = "LScrollView";
  } else if (contains(L"TabControl")) {
    info.baseClass = "LTabControl";
  } else {
    info.baseClass = "LControl";
  }
  // The framework's own controls are made by classes the generated code can name.
  if (frameworkClassNames != nullptr) {
    const std::string framework = FindFrameworkCodeClass(className, *frameworkClassNames);
    // Only the code class is replaced; the base class stays the one chosen from the name.
    if (!framework.empty()) info.codeClass = framework;
  }
}

std::string MakeIdentifier(const std::string &text) {
  // The narrow strings end at a zero byte: the text goes through in pieces between them, and
  // each zero byte becomes "_" as any other byte that is no identifier byte.
  std::string result;
  size_t start = 0;
  while (true) {
    const size_t zero = text.find('\0', start);
    // Without a further zero byte the count is npos, which makes substr take the whole rest, and
    // the loop ends after that piece.
    const std::string piece = text.substr(start, zero == std::string::npos ? zero : zero - start);
    const Narrow identifier = JsonSkinStorageBackend::MakeStringIdIdentifier(Narrow(piece.c_str()));
    result.append(identifier.GetData(), static_cast<size_t>(identifier.GetLength()));
    if (zero == std::string::npos) break;
    result += '_';
    start = zero + 1;
  }
  // Guarantees a result that is not empty and does not start with a digit: no text at all gives
  // "_", and a result of "7up" would become "_7up". MakeChildTexts relies on this when it looks at
  // the first character.
  if (result.empty() || (result[0] >= '0' && result[0] <= '9')) result.insert(0, "_");
  return result;
}

// Moves the names that the list knows to the front, in the list's order; the others follow in the
// order they had. With the list C, A, X and the names A, B, C, D, C moves to place 0, A is then
// found at place 1 and stays, and X is skipped, which gives C, A, B, D. Each search starts at the
// next free place, so names already placed are not moved again.
void OrderLikeClassList(const ControlClassList &list, StringArray &names) {
  uint32_t next = 0;
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    const String name = FromUtf8(list.GetConstPtrAt(static_cast<uint32_t>(i))->name);
    const int32_t found = names.Find(name, true, next);
    if (found < 0) continue;
    String moved;
    names.RemoveItem(static_cast<uint32_t>(found), moved);
    names.InsertItem(next, moved);
    ++next;
  }
}

// ---- The registrations ----

std::string MakeControlClassRegistrationsText(const ControlClassList &list) {
  // An entry named "MainView" with the class LMainView becomes a call of RegisterControlClass with
  // _T("MainView") and LControl::Create<LMainView>. Entries whose classes cannot be named are left
  // out without a message here; CheckApplicationClasses reports them. An empty list still gives
  // the complete function with no calls in it.
  std::string text =
      "static void RegisterControlClasses(const ControlFactoryRCPtr & controlFactoryRCPtr)\n{\n";
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    const ControlClassInfo &info = *list.GetConstPtrAt(static_cast<uint32_t>(i));
    if (!IsUsableClassEntry(info)) continue;
    text += "\tcontrolFactoryRCPtr->RegisterControlClass(_T(\"" +
            JsonSkinStorageBackend::EscapeLiteral(info.name) + "\"), LControl::Create<" +
            info.codeClass + ">);\n";
  }
  text += "}\n";
  return text;
}

// The list is read before the folder is made, so a missing or invalid list changes nothing on
// disk. The result is S_FALSE when the header already holds the same text.
ZRRESULT WriteControlClassRegistrations(std::string *errorText) {
  if (!HasSkinRootFolder()) return NoSkinRoot(errorText);
  ControlClassList list;
  if (const ZRRESULT read = ReadApplicationClasses(list, errorText); read < 0) return read;
  if (const ZRRESULT folder = MakeFolder(GetGeneratedCodeFolder(), errorText); folder < 0) {
    return folder;
  }
  return WriteWhenChanged(GeneratedCodePath(kRegistrationsFileName),
                          MakeControlClassRegistrationsText(list), errorText);
}

bool IsUsableClassEntry(const ControlClassInfo &entry) {
  // Both classes must pass, even for the registrations, which write only the code class.
  return IsCodeClassName(entry.codeClass) && IsCodeClassName(entry.baseClass);
}

// All unusable entries go into one message, so that they can be corrected together. The values are
// quoted as JSON, which keeps an empty class name visible as a pair of quotes.
ZRRESULT CheckApplicationClasses(std::string *errorText) {
  ControlClassList list;
  if (const ZRRESULT read = ReadApplicationClasses(list, errorText); read < 0) return read;
  std::string unusable;
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    const ControlClassInfo &entry = *list.GetConstPtrAt(static_cast<uint32_t>(i));
    if (IsUsableClassEntry(entry)) continue;
    unusable += (unusable.empty() ? "" : ", ") + JsonString(entry.name) + " (C++ Class " +
                JsonString(entry.codeClass) + ", C++ Base Class " + JsonString(entry.baseClass) + ")";
  }
  if (unusable.empty()) return S_OK;
  SetError(errorText, std::string(kClassListFileName) +
                          ": entries whose classes are no C++ class names generate no code: " + unusable);
  return E_FAIL;
}

// ---- Skeleton sources ----

bool IsEligibleForGeneration(const ControlClassInfo &entry) {
  // The name without its "L" names files, include lines and the pointer alias.
  const auto isLName = [](const std::string &name) {
    // Stricter than IsUsableClassEntry: a class qualified with the namespace is turned down, and
    // what follows the "L" must be an identifier itself. "LMainView" passes; "L" and "L3DView" do
    // not, although the latter is a valid C++ name.
    return name.size() > 1 && name[0] == 'L' && IsIdentifier(name.substr(1));
  };
  return isLName(entry.codeClass) && isLName(entry.baseClass);
}

bool IsFrameworkClass(const std::string &codeClass, const StringArray &frameworkClassNames) {
  return frameworkClassNames.Find(FromUtf8(codeClass), true, 0) >= 0;
}

// These two give no reason for a failure: empty text stands alike for a missing root folder, an
// unreadable template and an empty one.
std::string ReadHeaderTemplate() { return ReadTemplate(kHeaderTemplateName); }
std::string ReadSourceTemplate() { return ReadTemplate(kSourceTemplateName); }

ZRRESULT ExpandHeaderTemplate(const std::string &templateText, const ControlClassInfo &entry,
                              const RCPtr<LControlDescriptor> &descriptor,
                              const ControlClassList &list, const StringArray &frameworkClassNames,
                              std::string &text) {
  // On failure the output text is not touched, so a caller that uses one string again still has
  // the earlier text in it.
  if (templateText.empty()) return E_FAIL;
  text = templateText;
  if (IsFrameworkClass(entry.baseClass, frameworkClassNames)) {
    // Has to come before $BaseNameNoL$ is filled in, because the line is found by that
    // placeholder. The template must spell the line exactly like this, with the line feed right
    // after the quote. A base class from the framework thus gets no include of its own.
    ReplaceAll(text, "#include \"$BaseNameNoL$.h\"\n", "");
  }
  const std::string classNoL = WithoutFirst(entry.codeClass);
  // The closing dollar sign keeps the placeholders apart: $ClassName$ does not match inside
  // $ClassNameNoL$, so the order of these replacements does not matter. For LMainView they put in
  // MAINVIEW, MainView and LMainView.
  ReplaceAll(text, "$CLASSNAMENOLTOUPPER$", ToUpperAscii(classNoL));
  ReplaceAll(text, "$ClassNameNoL$", classNoL);
  ReplaceAll(text, "$ClassName$", entry.codeClass);
  ReplaceAll(text, "$BaseNameNoL$", WithoutFirst(entry.baseClass));
  ReplaceAll(text, "$BaseName$", entry.baseClass);
  const SChildTexts children = MakeChildTexts(entry, descriptor, list, frameworkClassNames);
  ReplaceAll(text, "$ChildrenDeclarations$", children.declarations);
  ReplaceAll(text, "$ChildrenNotificationDeclarations$", children.notificationDeclarations);
  return S_OK;
}

ZRRESULT ExpandSourceTemplate(const std::string &templateText, const ControlClassInfo &entry,
                              const RCPtr<LControlDescriptor> &descriptor,
                              const ControlClassList &list, const StringArray &frameworkClassNames,
                              std::string &text) {
  if (templateText.empty()) return E_FAIL;
  text = templateText;
  ReplaceAll(text, "$ClassNameNoL$", WithoutFirst(entry.codeClass));
  ReplaceAll(text, "$ClassName$", entry.codeClass);
  // The children's texts go in after the class names, so a control name that happens to contain
  // $ClassName$ stays as it is in the generated literal.
  const SChildTexts children = MakeChildTexts(entry, descriptor, list, frameworkClassNames);
  ReplaceAll(text, "$ChildrenDefinitions$", children.definitions);
  // The spelling must be the same as in the template file: a placeholder that matches none of
  // these strings stays in the generated source as plain text.
  ReplaceAll(text, "$ChildrenNotifiations$", children.notifications);
  ReplaceAll(text, "$ChildrenNotificationMethods$", children.notificationMethods);
  return S_OK;
}

std::string MakeAppControlsHeaderText(const ControlClassList &list,
                                      const StringArray &frameworkClassNames) {
  // Three characters and 77 equals signs make a line of 80 columns.
  const std::string rule = "// " + std::string(77, '=') + "\n";
  std::string text = rule;
  text += "// $HeadURL:  $\n";
  text += "// \n";
  text += "// Last Check-in: $LastChangedDate:  $  $LastChangedBy:  $  $Change:  $\n";
  text += "//\n";
  text += "// DESCRIPTION:\n";
  text += "// \n";
  text += "// ---\n";
  text += "// See source control log for revision comments.\n";
  text += "// \n";
  text += rule + "\n";
  text += "#if _MSC_VER\n#pragma once\n#endif\n\n";
  text += "#ifndef __APPCONTROLS_H__\n#define __APPCONTROLS_H__\n\n";
  std::set<std::string> included;
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    const ControlClassInfo &entry = *list.GetConstPtrAt(static_cast<uint32_t>(i));
    if (!IsEligibleForGeneration(entry) || IsFrameworkClass(entry.codeClass, frameworkClassNames)) {
      continue;
    }
    // Several skin classes may share one code class, and its header is included only once, at the
    // place of the first entry.
    if (!included.insert(entry.codeClass).second) continue;
    text += "#include \"" + WithoutFirst(entry.codeClass) + ".h\"\n";
  }
  text += "\n#endif // __APPCONTROLS_H__\n";
  return text;
}

void CollectDescriptorsOfClass(const RCPtr<LControlDescriptor> &descriptor, const String &className,
                               DescriptorList &found) {
  // Matches are added to what the list already holds, which lets the caller gather the results of
  // many top descriptors in one list.
  if (descriptor.IsNull()) return;
  if (descriptor->GetClassName() == className) {
    found.AddItem(descriptor);
    return;
  }
  // Below a descriptor of the class nothing more is looked for; a list met again was searched.
  struct OfClass : SubControlEntryVisitor {
    const String &className;
    DescriptorList &found;
    SubControlStep Visit(NothingLearnt &, const RCPtr<LControlDescriptor> &entry) {
      // An empty entry has nothing below it to search, so the walk goes on past it.
      if (entry.IsNull()) return SubControlStep::kPast;
      if (!(entry->GetClassName() == className)) return SubControlStep::kBelow;
      found.AddItem(entry);
      return SubControlStep::kPast;
    }
  };
  // The empty braces initialise the visitor base class; the two references follow. The starting
  // descriptor was tested above, and the walk covers only what lies below it.
  OfClass visitor{{}, className, found};
  SubControlWalkT<NothingLearnt>().Below(*descriptor, visitor);
}

// One class that fails does not stop the others: the loop goes on, the result becomes E_FAIL and
// the first reason is kept. Without an application descriptor no skeletons are written, but the
// header of includes still is. A class list that does not exist counts as empty here.
ZRRESULT WriteSkeletonSources(const RCPtr<LApplicationDescriptor> &descriptor,
                              const StringArray &frameworkClassNames, std::string *errorText) {
  if (!HasSkinRootFolder()) return NoSkinRoot(errorText);
  ControlClassList list;
  if (const ZRRESULT read = ReadListForWriter(list, errorText); read < 0) return read;
  const String skeletonFolder = GetAppSkinsFolder() + String(L"/") + String(kSkeletonFolderName);
  if (const ZRRESULT folder = MakeFolder(skeletonFolder, errorText); folder < 0) return folder;

  std::string headerError;
  std::string sourceError;
  const std::string headerTemplate = ReadTemplate(kHeaderTemplateName, &headerError);
  const std::string sourceTemplate = ReadTemplate(kSourceTemplateName, &sourceError);
  ZRRESULT result = S_OK;
  // A template that is missing or cannot be read fails the skeletons that need it, once.
  const auto missingTemplate = [&](const std::string &reason) {
    SetError(errorText, reason);
    result = E_FAIL;
  };
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    const ControlClassInfo &entry = *list.GetConstPtrAt(static_cast<uint32_t>(i));
    if (!IsEligibleForGeneration(entry) || descriptor.IsNull()) continue;
    DescriptorList found;
    const String className = FromUtf8(entry.name);
    const LApplicationDescriptor::AppSkins &skins = descriptor->GetAppSkins();
    for (int32_t s = 0; s < skins.GetCount(); ++s) {
      const RCPtr<LAppSkin> &skin = *skins.GetConstPtrAt(static_cast<uint32_t>(s));
      if (skin.IsNull()) continue;
      const LAppSkin::Descriptors &tops = skin->GetDescriptors();
      for (int32_t d = 0; d < tops.GetCount(); ++d) {
        CollectDescriptorsOfClass(*tops.GetConstPtrAt(static_cast<uint32_t>(d)), className, found);
      }
    }
    // A class that no application skin uses gets no skeleton, as there is no descriptor to take
    // its children from.
    if (found.GetCount() == 0 || IsFrameworkClass(entry.codeClass, frameworkClassNames)) continue;

    // When several descriptors have the class, the first one found, in the order of the skins and
    // their descriptors, alone decides which children the skeleton gets.
    const RCPtr<LControlDescriptor> &first = *found.GetConstPtrAt(0);
    const std::string base = Utf8Path(skeletonFolder) + "/" + WithoutFirst(entry.codeClass);
    std::string text;
    if (ExpandSourceTemplate(sourceTemplate, entry, first, list, frameworkClassNames, text) < 0) {
      missingTemplate(sourceError);
      continue;
    }
    // Skeletons are written without comparing them with the present file, unlike the generated
    // headers. If the source fails, the header of the class is skipped too.
    if (WriteWholeFile(base + ".cpp", text, errorText) < 0) {
      result = E_FAIL;
      continue;
    }
    if (ExpandHeaderTemplate(headerTemplate, entry, first, list, frameworkClassNames, text) < 0) {
      missingTemplate(headerError);
      continue;
    }
    if (WriteWholeFile(base + ".h", text, errorText) < 0) result = E_FAIL;
  }

  // The generated-code folder is made by the registrations, which run first.
  const std::string generated = Utf8Path(GetGeneratedCodeFolder());
  if (!Platform::DirectoryExists(generated)) {
    SetError(errorText, generated + ": no such folder");
    return E_FAIL;
  }
  const ZRRESULT header = WriteWhenChanged(GeneratedCodePath(kAppControlsHeaderFileName),
                                           MakeAppControlsHeaderText(list, frameworkClassNames),
                                           errorText);
  // A failed header goes first; otherwise the outcome of the skeletons counts. The S_FALSE of an
  // unchanged header is not passed on, so success is always S_OK here.
  return header < 0 ? header : result;
}

}  // namespace ZR::SkinUtils
