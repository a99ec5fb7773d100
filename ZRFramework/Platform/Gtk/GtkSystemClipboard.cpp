// The CLIPBOARD selection through GtkClipboard. This program owns it with one GObject of its own,
// so that its own changes of content neither count as a loss nor as a foreign change.
#include <gtk/gtk.h>

#include "ZRFramework/Platform/GtkStartup.h"
#include "ZRFramework/Platform/SystemClipboard.h"

namespace ZR::Platform {

namespace {

// Offered with a value that stays inside the program; never rendered for anybody.
constexpr const char *kPrivateTarget = "application/x-zrframework-private-value";

class LGtkSystemClipboard final : public ISystemClipboard {
 public:
  LGtkSystemClipboard() = default;
  ~LGtkSystemClipboard() override {
    mLostHandler = nullptr;
    if (mClipboard != nullptr) {
      g_signal_handlers_disconnect_by_data(mClipboard, this);
      if (mContent != Content::None) gtk_clipboard_clear(mClipboard);
    }
    if (mOwner != nullptr) g_object_unref(mOwner);
  }
  LGtkSystemClipboard(const LGtkSystemClipboard &) = delete;
  LGtkSystemClipboard &operator=(const LGtkSystemClipboard &) = delete;

  uint32_t GetSequenceNumber() override {
    if (!Ready()) return mSequence;
    // Without change notices from the display every reading has to count as a new owner.
    if (!gdk_display_supports_selection_notification(gdk_display_get_default())) ++mSequence;
    return mSequence;
  }

  bool HasPrivateMark() override {
    if (mContent != Content::None) return mContent == Content::Mark;
    return Ready() && gtk_clipboard_wait_is_target_available(
                          mClipboard, gdk_atom_intern_static_string(kPrivateTarget));
  }

  bool HasText() override {
    if (mContent != Content::None) return mContent == Content::Text;
    return Ready() && gtk_clipboard_wait_is_text_available(mClipboard);
  }

  std::optional<std::string> ReadText() override {
    if (mContent == Content::Text) return mText;
    if (mContent == Content::Mark || !Ready()) return std::nullopt;
    gchar *text = gtk_clipboard_wait_for_text(mClipboard);
    if (text == nullptr) return std::nullopt;
    std::string result(text);
    g_free(text);
    return result;
  }

  bool WriteText(const std::string &utf8) override {
    if (!Ready()) return false;
    GtkTargetList *list = gtk_target_list_new(nullptr, 0);
    gtk_target_list_add_text_targets(list, 0);
    gint count = 0;
    GtkTargetEntry *targets = gtk_target_table_new_from_list(list, &count);
    const bool taken = Take(targets, count);
    gtk_target_table_free(targets, count);
    gtk_target_list_unref(list);
    if (taken) {
      mContent = Content::Text;
      mText = utf8;
    }
    return taken;
  }

  bool WritePrivateMark() override {
    if (!Ready()) return false;
    GtkTargetEntry target = {const_cast<gchar *>(kPrivateTarget), 0, 0};
    const bool taken = Take(&target, 1);
    if (taken) {
      mContent = Content::Mark;
      mText.clear();
    }
    return taken;
  }

  void SetOwnershipLostHandler(std::function<void()> handler) override {
    mLostHandler = std::move(handler);
  }

 private:
  enum class Content { None, Text, Mark };

  bool Ready() {
    if (mClipboard != nullptr) return true;
    if (!StartGtk()) return false;
    mClipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    mOwner = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
    g_signal_connect(mClipboard, "owner-change", G_CALLBACK(&OnOwnerChange), this);
    return true;
  }

  bool Take(const GtkTargetEntry *targets, gint count) {
    // With the same owner object GTK replaces the content without calling OnClear.
    const bool taken = gtk_clipboard_set_with_owner(mClipboard, targets, static_cast<guint>(count),
                                                    &OnGet, &OnClear, mOwner) != FALSE;
    if (taken) {
      g_object_set_data(mOwner, "zr-clipboard", this);
      ++mSequence;
    }
    return taken;
  }

  static void OnGet(GtkClipboard *, GtkSelectionData *selection, guint, gpointer owner) {
    auto *self = static_cast<LGtkSystemClipboard *>(g_object_get_data(G_OBJECT(owner), "zr-clipboard"));
    if (self != nullptr && self->mContent == Content::Text) {
      gtk_selection_data_set_text(selection, self->mText.data(), static_cast<gint>(self->mText.size()));
    }
  }

  static void OnClear(GtkClipboard *, gpointer owner) {
    auto *self = static_cast<LGtkSystemClipboard *>(g_object_get_data(G_OBJECT(owner), "zr-clipboard"));
    if (self == nullptr) return;
    self->mContent = Content::None;
    self->mText.clear();
    // The display's notice of the new owner may come before or after this; either way the
    // clipboard has changed.
    ++self->mSequence;
    if (self->mLostHandler) self->mLostHandler();
  }

  static void OnOwnerChange(GtkClipboard *clipboard, GdkEvent *, gpointer data) {
    auto *self = static_cast<LGtkSystemClipboard *>(data);
    // The notice of this program's own taking, counted when it took the clipboard.
    if (self->mContent != Content::None && gtk_clipboard_get_owner(clipboard) == self->mOwner) {
      return;
    }
    ++self->mSequence;
  }

  GtkClipboard *mClipboard = nullptr;  // GTK's; lives as long as the display
  GObject *mOwner = nullptr;           // owned
  Content mContent = Content::None;    // what this program offers while it owns the clipboard
  std::string mText;
  uint32_t mSequence = 1;
  std::function<void()> mLostHandler;
};

}  // namespace

std::unique_ptr<ISystemClipboard> CreateGtkSystemClipboard() {
  return std::make_unique<LGtkSystemClipboard>();
}

}  // namespace ZR::Platform
