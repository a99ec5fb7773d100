#pragma once
// Installs an editor hook table for the life of a scope and puts back the table it found.
#include <utility>

#include "ZRFramework/Application/EditorHooks.h"

namespace ZR::Testing {

class CAutoEditorHooks {
 public:
  explicit CAutoEditorHooks(SEditorHooks hooks) : mPrevious(GetEditorHooks()) {
    SetEditorHooks(std::move(hooks));
  }
  ~CAutoEditorHooks() { SetEditorHooks(std::move(mPrevious)); }
  CAutoEditorHooks(const CAutoEditorHooks &) = delete;
  CAutoEditorHooks &operator=(const CAutoEditorHooks &) = delete;

 private:
  SEditorHooks mPrevious;
};

}  // namespace ZR::Testing
