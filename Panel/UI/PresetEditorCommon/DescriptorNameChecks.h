#pragma once
// Compile-time checks that the names the dialogs look up are among those the application
// descriptor is checked for (Panel/UI/DescriptorNames.h): a child under its name and class, an
// id in the application's string table. A name changed on one side only stops the build instead
// of leaving a dialog without its button or a box without its text.
#include <initializer_list>
#include <span>

#include "Panel/UI/DescriptorNames.h"

namespace DescriptorNameChecks {

constexpr bool SameText(const wchar_t *a, const wchar_t *b) {
  if (a == nullptr || b == nullptr) return a == b;
  for (; *a != L'\0' && *a == *b; ++a, ++b) {
  }
  return *a == *b;
}

// Whether the children list the name, made as the class.
constexpr bool ListsChild(std::span<const DescriptorNames::SChildName> children,
                          const wchar_t *name, const wchar_t *className) {
  for (const DescriptorNames::SChildName &child : children) {
    if (SameText(child.name, name)) return SameText(child.className, className);
  }
  return false;
}

// Whether the application's string table is checked for the id.
constexpr bool ListsApplicationText(const wchar_t *id) {
  for (const wchar_t *listed : DescriptorNames::kApplicationStringIds) {
    if (SameText(listed, id)) return true;
  }
  return false;
}

}  // namespace DescriptorNameChecks
