// The settings store over its list of open property-list files.
#include "ZRFramework/System/IniFileManagerProxy.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "ZRFramework/Platform/AtomicFile.h"
#include "ZRFramework/Platform/FileSystem.h"
#include "ZRFramework/Utilities/Storage/UtfConversion.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {

namespace {

using String = StringT<wchar_t, char>;

int32_t TruncateReal(float value) {
  if (std::isnan(value)) return 0;
  const float truncated = std::trunc(value);
  if (truncated >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (truncated < -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(truncated);
}

// The tree of a file that is created afresh: the root dict with the product name.
XNodePtr NewFileTree(const String &applicationName) {
  auto root = std::make_unique<XNode>(nullptr, XNode::kTypeDict);
  XNode *application = root->AppendChild(std::make_unique<XNode>());
  application->SetKey("Application");
  application->SetString(ToUtf8(applicationName));
  // Cleared last, after the edits above. As the file's modified flag also starts false, a fresh
  // tree that no setter touches is never written to disk.
  root->MarkDirty(false);
  return root;
}

}  // namespace

CIniFileManagerProxy::~CIniFileManagerProxy() = default;

// Compares addresses and does not look inside the handle, so null or a pointer that is not in
// mFiles gives null, which the operations turn into -3 (or false in KeyExists).
IniFileInfo *CIniFileManagerProxy::Find(const IniFileInfo *handle) const {
  if (handle == nullptr) return nullptr;
  for (auto it = mFiles.rbegin(); it != mFiles.rend(); ++it) {
    if (it->get() == handle) return it->get();
  }
  return nullptr;
}

// Puts the version dict in front of the key: with version "1.0.0" the key "List[2]" becomes the
// path "1_0_0.List[2]". Readers pass 0 so that a missing key stays missing; setters pass
// kFindCreate.
XNode *CIniFileManagerProxy::Lookup(IniFileInfo &file, const String &key, uint32_t options) {
  return file.root->FindPath(file.prefix + ToUtf8(key), options);
}

int32_t CIniFileManagerProxy::Write(IniFileInfo &file) {
  try {
    if (file.keepBadCopy) {
      // Never replace a file that could not be read without keeping what it held.
      if (Platform::KeepBadCopy(file.path) != 0) return kIniFileKeyError;
      // Cleared as soon as the copy exists, before the tree is written: if that write then fails,
      // the next attempt does not make the copy again. If the copy fails, the flag stays set and
      // goes on blocking the write.
      file.keepBadCopy = false;
    }
    if (file.root->WriteToFile(file.path, 0) != 0) return kIniFileKeyError;
    // Reached only after a successful write, so a failed one leaves the file due for the next
    // save.
    file.modified = false;
    file.root->MarkDirty(false);
    return 0;
  } catch (...) {
    return kIniFileKeyError;
  }
}

void CIniFileManagerProxy::SizeArray(XNode &node, int32_t count) {
  node.SetType(XNode::kTypeArray);
  node.SetArraySize(count);
  for (int32_t i = 0; i < count; ++i) {
    // An empty slot is filled by insert and remove. With three slots and slot 1 empty, the new
    // string goes in at 1, the empty slot moves to 2 and is removed there, and the count is three
    // again.
    if (node.GetChild(i) != nullptr) continue;
    // The new string takes the empty slot's place.
    node.InsertArrayItem(i, std::make_unique<XNode>(nullptr, XNode::kTypeString));
    node.RemoveChildAt(i + 1);
  }
}

int32_t CIniFileManagerProxy::Reserved(int32_t) { return 0; }

int32_t CIniFileManagerProxy::CloseAllFiles() {
  while (!mFiles.empty()) {
    IniFileInfo &file = *mFiles.back();
    if (file.modified) Write(file);
    // Runs whatever Write returned, so the loop always ends; changes that could not be written go
    // with the tree.
    mFiles.pop_back();
  }
  return 0;
}

int32_t CIniFileManagerProxy::OpenFile(const String &path, const String &settingsVersion,
                                       const String &applicationName, IniFileInfo *&handle) {
  try {
    const std::string utf8Path = ToUtf8(path);
    for (auto it = mFiles.rbegin(); it != mFiles.rend(); ++it) {
      // The paths are compared byte for byte, so two spellings of one file count as two files. On
      // a match the version and application name of this call are ignored: the open file keeps the
      // prefix it was first given.
      if ((*it)->path == utf8Path) {
        handle = it->get();
        return 1;
      }
    }
    auto file = std::make_unique<IniFileInfo>();
    file->path = utf8Path;
    file->prefix = ToUtf8(settingsVersion);
    // A dot separates the steps of a key path, so "1.0.0" left as it is would name three nested
    // dicts. It becomes "1_0_0", and the one dot added below separates it from the caller's key.
    for (char &c : file->prefix) {
      if (c == '.') c = '_';
    }
    file->prefix += '.';
    file->root = XNode::LoadFile(utf8Path, nullptr);
    if (file->root && file->root->GetType() != XNode::kTypeDict) {
      // Every key lives in the root dict: a setter would turn any other root into one and so
      // throw its content away. Such a file is as damaged as one that does not parse.
      file->root.reset();
    }
    if (!file->root) {
      // A file that is there but unreadable (a named pipe or a device included) is kept aside
      // at the first write.
      file->keepBadCopy = Platform::FileExists(utf8Path);
      file->root = NewFileTree(applicationName);
    }
    // The handle is the address of the heap object, not of its slot in mFiles, so it stays valid
    // when the vector grows or other files are closed.
    handle = file.get();
    mFiles.push_back(std::move(file));
    return 0;
  } catch (...) {
    return kIniFileKeyError;
  }
}

int32_t CIniFileManagerProxy::SaveFile(IniFileInfo *handle) {
  IniFileInfo *file = Find(handle);
  if (file == nullptr) return kIniFileUnknownHandle;
  return file->modified ? Write(*file) : 0;
}

bool CIniFileManagerProxy::KeyExists(IniFileInfo *handle, const String &key) {
  IniFileInfo *file = Find(handle);
  return file != nullptr && Lookup(*file, key, 0) != nullptr;
}

int32_t CIniFileManagerProxy::CloseFile(IniFileInfo *handle, bool write) {
  IniFileInfo *file = Find(handle);
  if (file == nullptr) return kIniFileUnknownHandle;
  // The write has to come before the erase, which frees the tree and leaves file dangling. Its
  // result is kept for the caller, but the file is forgotten even when the write failed.
  const int32_t result = write && file->modified ? Write(*file) : 0;
  for (auto it = mFiles.begin(); it != mFiles.end(); ++it) {
    if (it->get() == file) {
      mFiles.erase(it);
      break;
    }
  }
  return result;
}

// The default covers only a missing key: a string node holding "42" reads as 0, neither 42 nor the
// default. A missing key is not added to the tree, and value is untouched on -3.
int32_t CIniFileManagerProxy::GetInt(IniFileInfo *handle, const String &key, int32_t defaultValue,
                                     int32_t &value) {
  IniFileInfo *file = Find(handle);
  if (file == nullptr) return kIniFileUnknownHandle;
  const XNode *node = Lookup(*file, key, 0);
  if (node == nullptr) {
    value = defaultValue;
    return 0;
  }
  switch (node->GetType()) {
    case XNode::kTypeBool: value = node->GetBool() ? 1 : 0; break;
    case XNode::kTypeInteger: value = node->GetInteger(); break;
    case XNode::kTypeReal: value = TruncateReal(node->GetReal()); break;
    default: value = 0; break;
  }
  return 0;
}

int32_t CIniFileManagerProxy::SetInt(IniFileInfo *handle, const String &key, int32_t value) {
  IniFileInfo *file = Find(handle);
  if (file == nullptr) return kIniFileUnknownHandle;
  XNode *node = Lookup(*file, key, XNode::kFindCreate);
  if (node == nullptr) return kIniFileKeyError;
  node->SetInteger(value);
  // Set even when the new value equals the old one, so the next save writes the file again.
  file->modified = true;
  return 0;
}

int32_t CIniFileManagerProxy::GetString(IniFileInfo *handle, const String &key,
                                        const String &defaultValue, String &value) {
  IniFileInfo *file = Find(handle);
  if (file == nullptr) return kIniFileUnknownHandle;
  const XNode *node = Lookup(*file, key, 0);
  // A node of another kind does not bring in the default; only a missing one does.
  value = node == nullptr ? defaultValue : FromUtf8(node->GetStringValue());
  return 0;
}

int32_t CIniFileManagerProxy::SetString(IniFileInfo *handle, const String &key,
                                        const String &value) {
  IniFileInfo *file = Find(handle);
  if (file == nullptr) return kIniFileUnknownHandle;
  XNode *node = Lookup(*file, key, XNode::kFindCreate);
  if (node == nullptr) return kIniFileKeyError;
  node->SetString(ToUtf8(value));
  file->modified = true;
  return 0;
}

int32_t CIniFileManagerProxy::GetChildCount(IniFileInfo *handle, const String &key,
                                            int32_t &count) {
  IniFileInfo *file = Find(handle);
  if (file == nullptr) return kIniFileUnknownHandle;
  const XNode *node = Lookup(*file, key, 0);
  if (node == nullptr) return kIniFileKeyError;
  // A node that cannot have children is a success with 0, whereas GetArraySize refuses everything
  // but an array.
  count = node->IsContainer() ? node->CountChildren(true) : 0;
  return 0;
}

int32_t CIniFileManagerProxy::GetChildKey(IniFileInfo *handle, const String &key, int32_t index,
                                          String &childKey) {
  IniFileInfo *file = Find(handle);
  if (file == nullptr) return kIniFileUnknownHandle;
  const XNode *node = Lookup(*file, key, 0);
  if (node == nullptr || !node->IsContainer()) return kIniFileKeyError;
  const XNode *child = node->GetChild(index);
  // An index outside and an empty slot both arrive here as null, so the caller cannot tell them
  // apart.
  if (child == nullptr) return kIniFileKeyError;
  childKey = FromUtf8(child->GetKey());
  return 0;
}

int32_t CIniFileManagerProxy::GetArraySize(IniFileInfo *handle, const String &key,
                                           int32_t &count) {
  IniFileInfo *file = Find(handle);
  if (file == nullptr) return kIniFileUnknownHandle;
  const XNode *node = Lookup(*file, key, 0);
  if (node == nullptr || node->GetType() != XNode::kTypeArray) return kIniFileKeyError;
  count = node->CountChildren(true);
  return 0;
}

int32_t CIniFileManagerProxy::SetArraySize(IniFileInfo *handle, const String &key, int32_t count) {
  IniFileInfo *file = Find(handle);
  if (file == nullptr) return kIniFileUnknownHandle;
  // Tested before the lookup, since kFindCreate would otherwise add a node for a call that is
  // refused.
  if (count < 0) return kIniFileKeyError;
  XNode *node = Lookup(*file, key, XNode::kFindCreate);
  if (node == nullptr) return kIniFileKeyError;
  SizeArray(*node, count);
  file->modified = true;
  return 0;
}

int32_t CIniFileManagerProxy::GetArrayString(IniFileInfo *handle, const String &key, int32_t index,
                                             String &value) {
  IniFileInfo *file = Find(handle);
  if (file == nullptr) return kIniFileUnknownHandle;
  const XNode *node = Lookup(*file, key, 0);
  if (node == nullptr || node->GetType() != XNode::kTypeArray) return kIniFileKeyError;
  const XNode *item = node->GetChild(index);
  if (item == nullptr) return kIniFileKeyError;
  value = FromUtf8(item->GetStringValue());
  return 0;
}

int32_t CIniFileManagerProxy::SetArrayString(IniFileInfo *handle, const String &key, int32_t index,
                                             const String &value) {
  IniFileInfo *file = Find(handle);
  if (file == nullptr) return kIniFileUnknownHandle;
  // The largest index is refused because index + 1 below would overflow. As in SetArraySize, the
  // test precedes the lookup so that a bad index creates nothing.
  if (index < 0 || index == std::numeric_limits<int32_t>::max()) return kIniFileKeyError;
  XNode *node = Lookup(*file, key, XNode::kFindCreate);
  if (node == nullptr) return kIniFileKeyError;
  node->SetType(XNode::kTypeArray);
  // CountChildren(true) is the array's length, empty slots included. With two items and index 4,
  // SizeArray grows the array to five, items 2 to 4 become empty strings, and item 4 then gets the
  // value.
  if (index >= node->CountChildren(true)) {
    SizeArray(*node, index + 1);
  } else if (node->GetChild(index) == nullptr) {
    node->InsertArrayItem(index, std::make_unique<XNode>(nullptr, XNode::kTypeString));
    node->RemoveChildAt(index + 1);
  }
  // No null test is needed: the item was there already or one of the branches above has just made
  // it.
  node->GetChild(index)->SetString(ToUtf8(value));
  file->modified = true;
  return 0;
}

int32_t CIniFileManagerProxy::RemoveArrayItem(IniFileInfo *handle, const String &key,
                                              int32_t index) {
  IniFileInfo *file = Find(handle);
  if (file == nullptr) return kIniFileUnknownHandle;
  // Looked up without kFindCreate, so removing from a missing array fails instead of adding one.
  XNode *node = Lookup(*file, key, 0);
  if (node == nullptr || node->GetType() != XNode::kTypeArray) return kIniFileKeyError;
  if (!node->RemoveChildAt(index)) return kIniFileKeyError;
  file->modified = true;
  return 0;
}

}  // namespace ZR
