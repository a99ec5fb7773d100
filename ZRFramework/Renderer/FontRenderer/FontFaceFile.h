#pragma once
// Opens a face of a font file for FreeType through the platform's file calls rather than
// FreeType's own: only a regular file is opened, so that a named pipe or a device where the font
// table names a font file is refused at once instead of holding the program in an open that
// waits for a writer or a read that never ends. The file stays open while the face lives and is
// closed with it (FT_Done_Face, or the face cache letting the face go).
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace ZR {

// The face of the given index of the file at path (UTF-8): 0 with the face, or FreeType's
// error; FT_Err_Cannot_Open_Resource when the file cannot be opened or is not a regular file.
FT_Error OpenFontFaceFile(FT_Library library, const std::string &path, FT_Long faceIndex,
                          FT_Face *face);

}  // namespace ZR
