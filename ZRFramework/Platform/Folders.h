#pragma once
// The folders the program keeps its files in. Each comes only from the program's own location,
// the user's environment and the user's folder settings; the caller appends the company and
// product folders (made valid as file names) and creates what is missing. An empty result means
// the folder cannot be determined. Results never end in "/" (except the root itself).
#include <string>

namespace ZR::Platform {

// The folder of the running program (of /proc/self/exe).
std::string GetProgramFolder();

// The user's home: $HOME when it is an absolute path, else the password database's entry.
std::string GetHomeFolder();

// Where the program keeps data shared by its users' sessions: $XDG_DATA_HOME when it is an
// absolute path, else ~/.local/share.
std::string GetDataHomeFolder();

// Where the program keeps the user's settings: $XDG_CONFIG_HOME when it is an absolute path,
// else ~/.config.
std::string GetConfigHomeFolder();

// The user's documents: $XDG_DOCUMENTS_DIR when it is an absolute path, else the
// XDG_DOCUMENTS_DIR entry of user-dirs.dirs in the config folder as GLib reads it (once per
// process; a user-dirs.dirs that is not a regular file, such as a named pipe, is not read),
// else ~/Documents.
std::string GetDocumentsFolder();

// The path without the slashes at its end; "/" itself stays.
std::string WithoutTrailingSlashes(std::string path);

}  // namespace ZR::Platform
