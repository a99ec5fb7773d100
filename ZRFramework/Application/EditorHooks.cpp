/*
 * Holds one process-wide set of editor hooks, empty until set, and replaced as a whole on each
 * call.
 */
#include "ZRFramework/Application/EditorHooks.h"

#include <utility>

namespace ZR {

namespace {

SEditorHooks &InstalledHooks() {
  static SEditorHooks hooks;
  return hooks;
}

}  // namespace

void SetEditorHooks(SEditorHooks hooks) { InstalledHooks() = std::move(hooks); }

const SEditorHooks &GetEditorHooks() { return InstalledHooks(); }

}  // namespace ZR
