#pragma once
// The editor's own control classes by the class names its application descriptor gives them.
// Until a class is in the program its name makes the framework class it builds on, so that a
// descriptor naming it still opens (a panel, a dialog, a scroll view or a plain control, drawn
// and laid out from the descriptor alone).
#include <span>

#include "ZRFramework/ControlBase/ControlFactory.h"

struct SApplicationControlClass {
  const wchar_t *className;
  // The class's creator; null while the class is not in the program.
  ZR::ControlCreateFunction create;
  // The framework class that stands in meanwhile ("LPanel", "LDialog", ...).
  const wchar_t *standIn;
};

// Every class, in registration order.
std::span<const SApplicationControlClass> GetApplicationControlClasses();

// The creator of an entry: its own, else its stand-in's.
ZR::ControlCreateFunction ResolveApplicationCreator(const SApplicationControlClass &entry);
