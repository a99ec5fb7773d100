// The desktop as GDK and fontconfig describe it.
#include <fontconfig/fontconfig.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtk/gtk.h>

#include <optional>
#include <span>

#include "ZRFramework/Platform/Desktop.h"
#include "ZRFramework/Platform/EmbeddedResources.h"
#include "ZRFramework/Platform/GtkStartup.h"

namespace ZR::Platform {

namespace {

// The default seat's pointer, owned by GDK, or null when GTK cannot start or there is no seat.
// StartGtk comes first because the default display is used right after it.
GdkDevice *Pointer() {
  if (!StartGtk()) return nullptr;
  GdkSeat *seat = gdk_display_get_default_seat(gdk_display_get_default());
  return seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
}

// GDK numbers the buttons left, middle, right, and they become bits 1, 2 and 4: left and right
// together give 5.
uint32_t ButtonsOf(GdkModifierType mask) {
  uint32_t buttons = 0;
  if ((mask & GDK_BUTTON1_MASK) != 0) buttons |= 1;
  if ((mask & GDK_BUTTON2_MASK) != 0) buttons |= 2;
  if ((mask & GDK_BUTTON3_MASK) != 0) buttons |= 4;
  return buttons;
}

// Returns a reference that the caller must release, or null when the data cannot be decoded.
GdkPixbuf *PixbufFromPng(std::span<const uint8_t> png) {
  GdkPixbufLoader *loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
  if (loader == nullptr) return nullptr;
  GdkPixbuf *pixbuf = nullptr;
  const bool written = gdk_pixbuf_loader_write(loader, png.data(), png.size(), nullptr) != FALSE;
  // Close is tested first so that it runs even after a failed write; a loader has to be closed
  // before its last reference goes.
  if (gdk_pixbuf_loader_close(loader, nullptr) != FALSE && written) {
    pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
    // The loader owns its pixbuf, so without a reference of our own the unref below would free it.
    if (pixbuf != nullptr) g_object_ref(pixbuf);
  }
  g_object_unref(loader);
  return pixbuf;
}

}  // namespace

// An empty rectangle means that no monitor could be found. Some desktops name no primary monitor,
// in which case the first one serves.
RectT<int32_t> GetWorkAreaRect() {
  if (!StartGtk()) return {};
  GdkDisplay *display = gdk_display_get_default();
  GdkMonitor *monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr && gdk_display_get_n_monitors(display) > 0) {
    monitor = gdk_display_get_monitor(display, 0);
  }
  if (monitor == nullptr) return {};
  GdkRectangle area;
  gdk_monitor_get_workarea(monitor, &area);
  // GDK measures in logical units, and callers get device pixels: a width of 1920 at scale 2
  // becomes 3840.
  const int scale = gdk_monitor_get_scale_factor(monitor);
  return {area.x * scale, area.y * scale, area.width * scale, area.height * scale};
}

bool GetScreenPointer(PointT<int32_t> &point, uint32_t &buttons) {
  // Cleared before anything can fail, so that callers who ignore the result still read no buttons.
  point = {0, 0};
  buttons = 0;
  GdkDevice *pointer = Pointer();
  if (pointer == nullptr) return false;
  GdkScreen *screen = nullptr;
  int x = 0;
  int y = 0;
  gdk_device_get_position(pointer, &screen, &x, &y);
  GdkModifierType mask = static_cast<GdkModifierType>(0);
  GdkWindow *root = screen != nullptr ? gdk_screen_get_root_window(screen) : nullptr;
  // The position query above gives no button state, so the root window is asked for it.
  if (root != nullptr) gdk_window_get_device_position(root, pointer, nullptr, nullptr, &mask);
  GdkMonitor *monitor = gdk_display_get_monitor_at_point(gdk_display_get_default(), x, y);
  const int scale = monitor != nullptr ? gdk_monitor_get_scale_factor(monitor) : 1;
  point = {x * scale, y * scale};
  buttons = ButtonsOf(mask);
  return true;
}

bool WarpScreenPointer(const PointT<int32_t> &point) {
  GdkDevice *pointer = Pointer();
  if (pointer == nullptr) return false;
  GdkDisplay *display = gdk_display_get_default();
  // Only X lets a client move the pointer; Wayland refuses silently, so say so here.
  if (!G_TYPE_CHECK_INSTANCE_TYPE(display, g_type_from_name("GdkX11Display"))) return false;
  GdkMonitor *monitor = gdk_display_get_monitor_at_point(display, point.x, point.y);
  const int scale = monitor != nullptr ? gdk_monitor_get_scale_factor(monitor) : 1;
  // The point comes in device pixels and GDK expects its own units. The division drops fractions:
  // at scale 2, x = 301 goes to 150.
  gdk_device_warp(pointer, gdk_display_get_default_screen(display), point.x / scale,
                  point.y / scale);
  // The request could otherwise wait in the output buffer until something else flushes it.
  gdk_display_flush(display);
  return true;
}

// Covers the mouse buttons, Shift, Control, Alt and the two lock keys. For any other key both
// results stay false, which does not mean that the key is up.
void GetDesktopKeyState(uint32_t virtualKey, bool &down, bool &toggled) {
  down = false;
  toggled = false;
  if (!StartGtk()) return;
  GdkDisplay *display = gdk_display_get_default();
  GdkKeymap *keymap = gdk_keymap_get_for_display(display);
  const guint modifiers = keymap != nullptr ? gdk_keymap_get_modifier_state(keymap) : 0;
  switch (virtualKey) {
    case 0x01:
    case 0x02:
    case 0x04: {
      PointT<int32_t> point;
      uint32_t buttons = 0;
      GetScreenPointer(point, buttons);
      // The middle and right buttons change places: virtual key 0x02 is the right button, which
      // ButtonsOf reports as 4, and 0x04 is the middle one, reported as 2.
      const uint32_t bit = virtualKey == 0x01 ? 1U : virtualKey == 0x04 ? 2U : 4U;
      down = (buttons & bit) != 0;
      break;
    }
    // The left and right codes get the same answer as the general one, because the keymap's
    // modifier state does not tell sides apart.
    case 0x10:
    case 0xA0:
    case 0xA1:
      down = (modifiers & GDK_SHIFT_MASK) != 0;
      break;
    case 0x11:
    case 0xA2:
    case 0xA3:
      down = (modifiers & GDK_CONTROL_MASK) != 0;
      break;
    case 0x12:
    case 0xA4:
    case 0xA5:
      down = (modifiers & GDK_MOD1_MASK) != 0;
      break;
    // The lock keys report their lock state through toggled, and down stays false.
    case 0x14:
      toggled = keymap != nullptr && gdk_keymap_get_caps_lock_state(keymap) != FALSE;
      break;
    case 0x90:
      toggled = keymap != nullptr && gdk_keymap_get_num_lock_state(keymap) != FALSE;
      break;
    default:
      break;
  }
}

namespace {

struct SDesktopUiFont {
  bool found = false;
  std::string face;
  uint32_t style = 0;
};

// Asks fontconfig which installed font stands for "sans-serif". Every early return leaves found
// false.
SDesktopUiFont MatchDesktopUiFont() {
  SDesktopUiFont font;
  if (FcInit() == FcFalse) return font;
  FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>("sans-serif"));
  if (pattern == nullptr) return font;
  // Fontconfig requires both substitutions before a match: the first applies the user's rules, the
  // second fills in whatever is still unset.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern *match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return font;
  FcChar8 *family = nullptr;
  if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family != nullptr) {
    // The string belongs to match, so it is copied before match is destroyed.
    font.face = reinterpret_cast<const char *>(family);
  }
  // These values stand when the font does not state its weight or slant.
  int weight = FC_WEIGHT_REGULAR;
  int slant = FC_SLANT_ROMAN;
  FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
  FcPatternGetInteger(match, FC_SLANT, 0, &slant);
  FcPatternDestroy(match);
  if (font.face.empty()) return font;
  font.found = true;
  // Bit 1 is bold and bit 2 is slanted, so a bold italic gives 3. A semibold font stays below the
  // limit and counts as regular.
  if (weight >= FC_WEIGHT_BOLD) font.style |= 1;
  if (slant != FC_SLANT_ROMAN) font.style |= 2;
  return font;
}

}  // namespace

bool GetDesktopUiFont(std::string &face, float &points, uint32_t &style) {
  // Every control asks for it while it is made: fontconfig is asked once. It reads its
  // configuration once per process too, so a later answer could not differ.
  static const SDesktopUiFont font = MatchDesktopUiFont();
  face = font.face;
  // The size is fixed and not taken from the match; 0 goes with a font that was not found.
  points = font.found ? 9.0F : 0.0F;
  style = font.style;
  return font.found;
}

void SetProgramName(const char *name) { g_set_prgname(name); }

// Returns how many icons were decoded. A resource that is absent or unreadable is skipped, so the
// others still count.
int SetDefaultWindowIcons() {
  if (!StartGtk()) return 0;
  GList *icons = nullptr;
  int count = 0;
  for (const char *name :
       {"app_icon_16.png", "app_icon_32.png", "app_icon_48.png", "app_icon_256.png"}) {
    const std::optional<std::span<const uint8_t>> png = FindEmbeddedResource("ICON", name);
    if (!png) continue;
    if (GdkPixbuf *pixbuf = PixbufFromPng(*png)) {
      icons = g_list_append(icons, pixbuf);
      ++count;
    }
  }
  // With no icon at all, the default list set before is left alone.
  if (icons != nullptr) gtk_window_set_default_icon_list(icons);
  // GTK holds its own references to the icons, so the list and the references from PixbufFromPng
  // are released here. A null list is allowed.
  g_list_free_full(icons, g_object_unref);
  return count;
}

}  // namespace ZR::Platform
