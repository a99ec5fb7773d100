#pragma once
// Small functions on paths and folders. Paths are wide strings; "/" joins and splits them, and
// the functions that split a path also accept "\", since names from stored descriptors may
// still carry it.
#include <cstdint>

#include "ZRFramework/Utilities/Storage/StringArrayT.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

// When the path exists: 1 for a folder, E_FAIL for anything else. Otherwise creates, for each
// "/" or "\" after the first character, the folder named by the text before it (failures
// there are ignored), then the whole path: 0 when it is a folder afterwards, else E_FAIL.
int32_t CreateDirectoryPath(const StringT<wchar_t, char> &path);

// The path exists and is not a folder.
bool FileExists(const StringT<wchar_t, char> &path);

// The path names a folder; one trailing "/" is ignored, except in the root "/" itself.
bool DirectoryExists(const StringT<wchar_t, char> &path);

// Empties files; E_NOTIMPL when the folder does not exist, E_FAIL when it cannot be read;
// otherwise appends folder + "/" + name for every entry that matches the pattern (wildcards
// "*" and "?", letters in any case) and is not a folder, sorted by name without regard to case,
// and returns the number of paths.
int32_t FindFilesInFolder(const StringT<wchar_t, char> &folder,
                          const StringT<wchar_t, char> &pattern,
                          StringArrayT<wchar_t, char> &files);

// A copy with each of \ / : * ? " < > | & ; , ^ ( ) replaced by "_".
StringT<wchar_t, char> MakeValidFileName(const StringT<wchar_t, char> &text);

// The text ends with "/".
bool EndsWithPathSeparator(const StringT<wchar_t, char> &path);

// The text before the last ".", when that "." is not the first character; otherwise the whole
// text. Folders are not looked at: "dir.x/name" gives "dir".
StringT<wchar_t, char> RemoveFileExtension(const StringT<wchar_t, char> &path);

// The text after the last "/" or "\"; the whole text when there is none or when the separator
// is the last character.
StringT<wchar_t, char> GetFileNameFromPath(const StringT<wchar_t, char> &path);

// The text before the last "/"; the whole text when there is none.
StringT<wchar_t, char> GetFolderFromPath(const StringT<wchar_t, char> &path);

// The absolute path with links, "." and ".." resolved; the path itself when that fails.
StringT<wchar_t, char> GetLongPath(const StringT<wchar_t, char> &path);

}  // namespace ZR
