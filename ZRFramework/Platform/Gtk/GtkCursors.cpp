// The cursors the program shows: the desktop theme's by name, and its own from PNG resources,
// each made once and kept until the program lets go of them all.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gdk/gdk.h>

#include <map>
#include <optional>
#include <span>
#include <string>

#include "ZRFramework/Platform/EmbeddedResources.h"
#include "ZRFramework/Platform/GtkStartup.h"
#include "ZRFramework/Platform/WindowBackend.h"

namespace ZR::Platform {

namespace {

// Theme cursors keyed by their name, resource cursors by "resource:" and the resource's name.
// A failed attempt is kept as null too, so that it is not repeated for every pointer move.
std::map<std::string, GdkCursor *> &Cursors() {
  static std::map<std::string, GdkCursor *> cursors;
  return cursors;
}

GdkCursor *CursorFromPng(std::span<const uint8_t> png) {
  GdkPixbufLoader *loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
  if (loader == nullptr) return nullptr;
  GdkCursor *cursor = nullptr;
  const bool loaded = gdk_pixbuf_loader_write(loader, png.data(), png.size(), nullptr) != FALSE;
  if (gdk_pixbuf_loader_close(loader, nullptr) != FALSE && loaded) {
    if (GdkPixbuf *pixbuf = gdk_pixbuf_loader_get_pixbuf(loader)) {
      cursor = gdk_cursor_new_from_pixbuf(gdk_display_get_default(), pixbuf, 0, 0);
    }
  }
  g_object_unref(loader);
  return cursor;
}

}  // namespace

void *GetNamedCursor(const std::string &name) {
  if (!StartGtk()) return nullptr;
  auto &cursors = Cursors();
  const auto found = cursors.find(name);
  if (found != cursors.end()) return found->second;
  GdkCursor *cursor = gdk_cursor_new_from_name(gdk_display_get_default(), name.c_str());
  cursors.emplace(name, cursor);
  return cursor;
}

void *GetResourceCursor(const std::string &name) {
  if (!StartGtk()) return nullptr;
  auto &cursors = Cursors();
  const std::string key = "resource:" + MakeEmbeddedResourceName(name);
  const auto found = cursors.find(key);
  if (found != cursors.end()) return found->second;
  const std::optional<std::span<const uint8_t>> png = FindEmbeddedResource("CURSOR", name);
  GdkCursor *cursor = png ? CursorFromPng(*png) : nullptr;
  cursors.emplace(key, cursor);
  return cursor;
}

void ReleaseCursors() {
  for (auto &[key, cursor] : Cursors()) {
    if (cursor != nullptr) g_object_unref(cursor);
  }
  Cursors().clear();
}

}  // namespace ZR::Platform
