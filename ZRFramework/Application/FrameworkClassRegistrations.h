#pragma once
// The skin class names of the framework's controls and the control class behind each: the
// reusable controls first, then the classes of the two descriptor editors. Several names share a
// class (they differ only in their descriptors); a few names are listed twice, and the factory
// keeps the first creator. Each class is made by the creator that the standard controls' class
// table gives for one of its names, or that the editors lend (EditorHooks.h); a class that has
// neither yet is made as the class it builds on, and in the end as a plain control.
#include <cstddef>
#include <span>

#include "ZRFramework/ControlBase/ControlFactory.h"

namespace ZR {

struct SFrameworkClassRegistration {
  const wchar_t *skinClassName;
  const wchar_t *className;
  // The class name is recorded among the framework's reusable control classes right after
  // this registration.
  bool recordsClassName;
};

// Every registration, in the order they are made.
std::span<const SFrameworkClassRegistration> GetFrameworkClassRegistrations();

// Whether the class belongs to one of the descriptor editors.
bool IsEditorControlClass(const wchar_t *className);
// The framework class an editor class builds on ("LDialog" or "LPanel"); null for other classes.
const wchar_t *GetEditorBaseClass(const wchar_t *className);

// The creator of a control class by its name: the standard controls' table (by any skin class
// name of that class), for an editor class the editors' hook and else the class it builds on;
// a class none of them makes yet gets the plain control's creator. Never null.
ControlCreateFunction ResolveFrameworkCreator(const wchar_t *className);

// The creator of one registration: its own skin class name in the standard controls' table
// first, then as ResolveFrameworkCreator for its class.
ControlCreateFunction ResolveRegistrationCreator(const SFrameworkClassRegistration &entry);

}  // namespace ZR
