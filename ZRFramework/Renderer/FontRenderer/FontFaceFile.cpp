#include "ZRFramework/Renderer/FontRenderer/FontFaceFile.h"

#include FT_SYSTEM_H

#include "ZRFramework/Platform/FileSystem.h"

namespace ZR {

namespace {

int DescriptorOf(FT_Stream stream) { return static_cast<int>(stream->descriptor.value); }

// FreeType's read call: a count of 0 only moves to the offset (0 when it could, else not 0);
// otherwise the number of bytes read there.
unsigned long ReadFontFile(FT_Stream stream, unsigned long offset, unsigned char *buffer,
                           unsigned long count) {
  const bool seekOnly = count == 0;
  if (offset > stream->size ||
      !Platform::SeekFile(DescriptorOf(stream), static_cast<int64_t>(offset),
                          Platform::kSeekFromStart)) {
    return seekOnly ? 1 : 0;
  }
  if (seekOnly) return 0;
  const Platform::SysResultT<size_t> got = Platform::ReadFile(DescriptorOf(stream), buffer, count);
  return got ? got.value : 0;
}

// Called by FreeType when the face goes, or before FT_Open_Face returns an error; the stream is
// ours to free.
void CloseFontFile(FT_Stream stream) {
  Platform::CloseFile(DescriptorOf(stream));
  delete stream;
}

}  // namespace

FT_Error OpenFontFaceFile(FT_Library library, const std::string &path, FT_Long faceIndex,
                          FT_Face *face) {
  const Platform::SysResultT<int> opened = Platform::OpenFile(path, Platform::kFileOpenRead);
  if (!opened) return FT_Err_Cannot_Open_Resource;
  const Platform::SysResultT<int64_t> length = Platform::GetFileLength(opened.value);
  if (!length) {
    Platform::CloseFile(opened.value);
    return FT_Err_Cannot_Open_Resource;
  }
  auto *stream = new FT_StreamRec{};
  stream->descriptor.value = opened.value;
  stream->size = static_cast<unsigned long>(length.value);
  stream->read = &ReadFontFile;
  stream->close = &CloseFontFile;
  FT_Open_Args args{};
  args.flags = FT_OPEN_STREAM;
  args.stream = stream;
  return FT_Open_Face(library, &args, faceIndex, face);
}

}  // namespace ZR
