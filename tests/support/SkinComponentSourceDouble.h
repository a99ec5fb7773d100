#pragma once
// A double of the skin-component source (the control factory's skin storage): components "stored"
// by name are handed out when the skin model asks to load them, the offered names are listed, and
// the application descriptor is whatever the test sets. Each load is recorded.
#include <map>
#include <vector>

#include "ZRFramework/ControlBase/ApplicationDescriptor.h"
#include "ZRFramework/ControlBase/LookDescriptor.h"
#include "ZRFramework/ControlBase/NonClientList.h"
#include "ZRFramework/ControlBase/SkinComponentSource.h"
#include "ZRFramework/ControlBase/VisualPartDescriptor.h"

namespace ZR::Testing {

class CSkinComponentSourceDouble : public ISkinComponentSource {
 public:
  using String = StringT<wchar_t, char>;

  void LoadPart(RCPtr<LVisualPartDescriptor> &out, const String &name) override {
    mLoaded.push_back(name);
    const auto found = mParts.find(name);
    out = found == mParts.end() ? RCPtr<LVisualPartDescriptor>() : found->second;
  }
  void LoadLook(RCPtr<LLookDescriptorBase> &out, const String &name) override {
    mLoaded.push_back(name);
    const auto found = mLooks.find(name);
    out = found == mLooks.end() ? RCPtr<LLookDescriptorBase>() : found->second;
  }
  void LoadNonClientList(ConstRCPtr<LNonClientList> &out, const String &name) override {
    mLoaded.push_back(name);
    const auto found = mLists.find(name);
    out = found == mLists.end() ? ConstRCPtr<LNonClientList>() : found->second;
  }
  void ListPartFiles(StringArrayT<wchar_t, char> &names) override { Append(mPartFiles, names); }
  void ListLookFiles(StringArrayT<wchar_t, char> &names) override { Append(mLookFiles, names); }
  void ListNonClientListFiles(StringArrayT<wchar_t, char> &names) override {
    Append(mListFiles, names);
  }
  void GetApplicationDescriptor(RCPtr<LApplicationDescriptor> &out) override {
    out = mApplicationDescriptor;
  }

  // What a load by name gives.
  std::map<String, RCPtr<LVisualPartDescriptor>> mParts;
  std::map<String, RCPtr<LLookDescriptorBase>> mLooks;
  std::map<String, ConstRCPtr<LNonClientList>> mLists;
  // The names of the component files offered.
  std::vector<String> mPartFiles;
  std::vector<String> mLookFiles;
  std::vector<String> mListFiles;
  RCPtr<LApplicationDescriptor> mApplicationDescriptor;
  // Every name asked for, in order.
  std::vector<String> mLoaded;

 private:
  static void Append(const std::vector<String> &from, StringArrayT<wchar_t, char> &names) {
    for (const String &name : from) names.AddItem(name);
  }
};

}  // namespace ZR::Testing
