#pragma once
// The key of a control skin: the control class, the skin name and the suffixes, ordered by the
// three in turn (names by code units; suffix lists element by element, a prefix first).
#include <map>
#include <vector>

#include "ZRFramework/ControlBase/SkinDescriptor.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Utilities/Storage/StringArrayT.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

struct ControlSkinKey {
  StringT<wchar_t, char> className;
  StringT<wchar_t, char> skinName;
  std::vector<StringT<wchar_t, char>> suffixes;

  ControlSkinKey() = default;
  ControlSkinKey(const StringT<wchar_t, char> &classNameValue,
                 const StringT<wchar_t, char> &skinNameValue)
      : className(classNameValue), skinName(skinNameValue) {}
  ControlSkinKey(const StringT<wchar_t, char> &classNameValue,
                 const StringT<wchar_t, char> &skinNameValue,
                 const StringArrayT<wchar_t, char> &suffixArray)
      : className(classNameValue), skinName(skinNameValue) {
    for (int32_t i = 0; i < suffixArray.GetCount(); ++i) {
      suffixes.push_back(*suffixArray.GetConstPtrAt(static_cast<uint32_t>(i)));
    }
  }

  bool operator<(const ControlSkinKey &other) const {
    if (className < other.className) return true;
    if (other.className < className) return false;
    if (skinName < other.skinName) return true;
    if (other.skinName < skinName) return false;
    return suffixes < other.suffixes;
  }
  bool operator==(const ControlSkinKey &other) const {
    return className == other.className && skinName == other.skinName && suffixes == other.suffixes;
  }
};

using ControlSkinMap = std::map<ControlSkinKey, RCPtr<LSkinDescriptor>>;

}  // namespace ZR
