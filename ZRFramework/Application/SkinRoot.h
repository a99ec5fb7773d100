#pragma once
// The skin tree a run works on. A skin developer points the environment variable ZR_SKIN_ROOT at
// a skin tree (a folder holding "AppSkins/Application.dsc"); the program then loads its
// descriptor from that tree alone, and the descriptor editors' exports write into it. Without
// the variable the program runs on its built-in descriptor.
#include <ostream>

namespace ZR {

inline constexpr const char *kSkinRootVariable = "ZR_SKIN_ROOT";

// Reads ZR_SKIN_ROOT and makes the real path of the folder it names the skin root, when that
// path is absolute, the folder holds "AppSkins/Application.dsc" and no "Application.dsc" beside
// "AppSkins" (the descriptor reader would take that one first, and exports never rewrite it).
// A value that is set but names no such tree (the empty one too) leaves the root empty and
// writes one line saying why to errors; an unset variable writes nothing. Whether a root was
// set. The control factory copies the root when it is made, so main calls this before the
// host's InitApplication.
bool ApplySkinRootFromEnvironment(std::ostream &errors);

}  // namespace ZR
