// The reference-counted settings store: every operation goes, unchanged, to its proxy.
#include "ZRFramework/System/IniFileManager.h"

#include "ZRFramework/System/IniFileManagerProxy.h"

namespace ZR {

// The proxy is handed a plain pointer back to this manager while the manager is still being
// constructed, so the proxy's constructor cannot count on a finished object.
LIniFileManager::LIniFileManager() : mProxy(std::make_unique<CIniFileManagerProxy>(this)) {}

// Defined here, where the proxy's header is included, because std::unique_ptr needs the complete
// type to delete it.
LIniFileManager::~LIniFileManager() = default;

int32_t LIniFileManager::Reserved(int32_t unused) { return mProxy->Reserved(unused); }

int32_t LIniFileManager::CloseAllFiles() { return mProxy->CloseAllFiles(); }

// The handle is a reference to the caller's pointer, so the proxy can set it. The calls below take
// that pointer to say which file they mean.
int32_t LIniFileManager::OpenFile(const String &path, const String &settingsVersion,
                                  const String &applicationName, IniFileInfo *&handle) {
  return mProxy->OpenFile(path, settingsVersion, applicationName, handle);
}

int32_t LIniFileManager::SaveFile(IniFileInfo *handle) { return mProxy->SaveFile(handle); }

bool LIniFileManager::KeyExists(IniFileInfo *handle, const String &key) {
  return mProxy->KeyExists(handle, key);
}

int32_t LIniFileManager::CloseFile(IniFileInfo *handle, bool write) {
  return mProxy->CloseFile(handle, write);
}

// The return value is the proxy's result code, and the setting itself comes back through the last
// parameter.
int32_t LIniFileManager::GetInt(IniFileInfo *handle, const String &key, int32_t defaultValue,
                                int32_t &value) {
  return mProxy->GetInt(handle, key, defaultValue, value);
}

int32_t LIniFileManager::SetInt(IniFileInfo *handle, const String &key, int32_t value) {
  return mProxy->SetInt(handle, key, value);
}

// Both texts are passed by reference: a caller that gives one variable as default and result hands
// the proxy two names for the same string.
int32_t LIniFileManager::GetString(IniFileInfo *handle, const String &key,
                                   const String &defaultValue, String &value) {
  return mProxy->GetString(handle, key, defaultValue, value);
}

int32_t LIniFileManager::SetString(IniFileInfo *handle, const String &key, const String &value) {
  return mProxy->SetString(handle, key, value);
}

int32_t LIniFileManager::GetChildCount(IniFileInfo *handle, const String &key, int32_t &count) {
  return mProxy->GetChildCount(handle, key, count);
}

// The index goes on without a range check at this level, as it does in the array calls below.
int32_t LIniFileManager::GetChildKey(IniFileInfo *handle, const String &key, int32_t index,
                                     String &childKey) {
  return mProxy->GetChildKey(handle, key, index, childKey);
}

int32_t LIniFileManager::GetArraySize(IniFileInfo *handle, const String &key, int32_t &count) {
  return mProxy->GetArraySize(handle, key, count);
}

// A negative count is not stopped here either; it reaches the proxy as given.
int32_t LIniFileManager::SetArraySize(IniFileInfo *handle, const String &key, int32_t count) {
  return mProxy->SetArraySize(handle, key, count);
}

int32_t LIniFileManager::GetArrayString(IniFileInfo *handle, const String &key, int32_t index,
                                        String &value) {
  return mProxy->GetArrayString(handle, key, index, value);
}

int32_t LIniFileManager::SetArrayString(IniFileInfo *handle, const String &key, int32_t index,
                                        const String &value) {
  return mProxy->SetArrayString(handle, key, index, value);
}

int32_t LIniFileManager::RemoveArrayItem(IniFileInfo *handle, const String &key, int32_t index) {
  return mProxy->RemoveArrayItem(handle, key, index);
}

}  // namespace ZR
