// The generated header of string-id constants, written by the JSON skin storage after a save.
#include <cstdio>
#include <exception>
#include <set>
#include <string>
#include <vector>

#include "ZRFramework/ControlBase/JsonSkinStorageBackend.h"
#include "ZRFramework/ControlBase/SkinTreeFiles.h"
#include "ZRFramework/ControlBase/SkinUtils.h"
#include "ZRFramework/Platform/FileSystem.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

// Builds a C++ header with one constant per string id collected from a descriptor and puts it in
// the generated-code folder through a set of staged files. WriteStringTablesHeader opens its own
// set, lets StageStringTablesHeader collect the ids and build the text, and commits only if that
// staged something; a caller with a set already open can stage into it and commit itself. The text
// depends on the ids alone, so unchanged ids leave a matching file as it is.
const char *const kHeaderFileName = "StringTables.h";
const std::string kSlashLine(90, '/');

// Plain ASCII ranges, independent of the locale: every byte of a multi-byte UTF-8 character is
// refused.
bool IsIdentifierByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The id's length as the descriptor tools count it: in UTF-16 code units.
size_t Utf16Length(const String &text) {
  size_t length = 0;
  // Where wchar_t has 32 bits, a character above 0xFFFF is one element but two UTF-16 units; where
  // it has 16, the test never holds and each surrogate counts one, so both give the same length.
  for (int32_t i = 0; i < text.GetLength(); ++i) length += text.GetData()[i] > 0xFFFF ? 2 : 1;
  return length;
}

}  // namespace

std::string JsonSkinStorageBackend::EscapeLiteral(const std::string &text) {
  std::string literal;
  for (const char c : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative, pass the test below 0x20
    // and be escaped; as unsigned they are copied unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == '"') {
      literal += '\\';
      literal += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      // Octal escapes never swallow a following character, as a hexadecimal one would.
      char escape[8];
      // Always three digits, the most an octal escape takes: a tab before the digit 1 becomes
      // \0111, read back as tab, then 1.
      std::snprintf(escape, sizeof escape, "\\%03o", byte);
      literal += escape;
    } else {
      literal += c;
    }
  }
  return literal;
}

StringT<char, wchar_t> JsonSkinStorageBackend::MakeStringIdIdentifier(const StringT<char, wchar_t> &id) {
  std::string identifier(id.GetData(), static_cast<size_t>(id.GetLength()));
  for (char &c : identifier) {
    // Works byte by byte, so the length in bytes stays: a two-byte character becomes two
    // underscores.
    if (!IsIdentifierByte(static_cast<unsigned char>(c))) c = '_';
  }
  return StringT<char, wchar_t>(identifier.c_str());
}

std::string JsonSkinStorageBackend::MakeStringTablesHeaderText(const std::vector<String> &ids) {
  size_t width = 0;
  // The widest id sets the column of the equals signs: with "OK" and "Cancel" it is 6, and "OK"
  // gets four blanks.
  for (const String &id : ids) width = std::max(width, Utf16Length(id));
  std::string text;
  text += kSlashLine + "\n";
  text += "// This file is created by LookForge as part of the build of an ZRFramework Application.\n";
  text += "// Don't modify this file. All modifications will be lost during the build process.\n";
  text += kSlashLine + "\n";
  text += "\n";
  text += "#ifndef APPLICATION_STRINGTABLES_H\n";
  text += "#define APPLICATION_STRINGTABLES_H\n";
  text += "\n";
  text += "using StringID = const _TCHAR * const;\n";
  text += "\n";
  for (const String &id : ids) {
    const std::string utf8 = ToUtf8(id);
    const StringT<char, wchar_t> identifier = MakeStringIdIdentifier(StringT<char, wchar_t>(utf8.c_str()));
    std::string name(identifier.GetData(), static_cast<size_t>(identifier.GetLength()));
    // Filled up with blanks to the width, counted in bytes.
    if (name.size() < width) name.append(width - name.size(), ' ');
    text += "StringID SID_" + name + " = _T(\"" + EscapeLiteral(utf8) + "\");\n";
  }
  text += "\n";
  text += "#endif //!APPLICATION_STRINGTABLES_H\n";
  return text;
}

ZRRESULT JsonSkinStorageBackend::WriteStringTablesHeader(const RCPtr<LApplicationDescriptor> &descriptor) {
  if (!SkinUtils::HasSkinRootFolder()) return E_FAIL;
  LSkinTreeFiles files(ToUtf8(SkinUtils::GetSkinRootFolder()));
  const ZRRESULT staged = StageStringTablesHeader(descriptor, files);
  // Also returns the 1 of an unchanged header, with nothing to commit.
  if (staged != S_OK) return staged;
  return files.Commit();
}

ZRRESULT JsonSkinStorageBackend::StageStringTablesHeader(const RCPtr<LApplicationDescriptor> &descriptor,
                                                         LSkinTreeFiles &files) {
  if (descriptor.IsNull() || !SkinUtils::HasSkinRootFolder()) return E_FAIL;
  // The set drops repeated ids and sorts them, which keeps the text stable between saves.
  std::set<String> idSet;
  descriptor->CollectStringIds(idSet);
  const std::vector<String> ids(idSet.begin(), idSet.end());
  const std::string folder = ToUtf8(SkinUtils::GetGeneratedCodeFolder());
  files.MakeFolder(folder);
  const std::string path = folder + "/" + kHeaderFileName;
  const std::string text = MakeStringTablesHeaderText(ids);

  if (const std::string present = files.FindFile(path); !present.empty() && Platform::FileExists(present)) {
    auto current = Platform::ReadWholeFile(present, kMaxDescriptorFileSize);
    if (!current) return E_FAIL;
    // Compared as zero-terminated texts.
    std::string content(current.value.begin(), current.value.end());
    // Without a zero, find gives npos and substr keeps the whole content.
    content = content.substr(0, content.find('\0'));
    if (content == text) return 1;
  }
  // A throw from staging becomes a result code here, so callers need only check the return value.
  try {
    files.Stage(path, text);
  } catch (const std::exception &) {
    return E_FAIL;
  }
  return S_OK;
}

}  // namespace ZR
