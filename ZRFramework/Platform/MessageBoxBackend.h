#pragma once
// The system's message box as the application shows it: a modal box with a text, a caption, the
// buttons and icon that a Windows-style MB_* style asks for (ApplicationServices.h), answering
// with the ID* number of the button pressed. Texts are UTF-8.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ZR::Platform {

struct SMessageBoxRequest {
  std::string text;
  std::string caption;
  uint32_t style = 0;
  // The owner's native window (a GtkWindow): the box stays above it. Null: no owner.
  void *owner = nullptr;
};

struct SMessageBoxButton {
  const char *label;  // with the toolkit's mnemonic mark
  int32_t answer;     // IDOK, IDCANCEL, ...
};

enum class MessageBoxIcon { None, Error, Question, Warning, Information };

// The buttons of the style's button kind (its low four bits), in the order they are shown; the
// first is the default, which Return presses. Empty for a kind that does not exist.
std::vector<SMessageBoxButton> GetMessageBoxButtons(uint32_t style);
// The answer when the user dismisses the box (Escape, or the window's close box): IDOK for a box
// with only OK, IDCANCEL where a Cancel button is offered; none where the user must choose one
// of the buttons (yes or no; abort, retry or ignore), and the box then stays.
std::optional<int32_t> GetMessageBoxCloseAnswer(uint32_t style);
MessageBoxIcon GetMessageBoxIcon(uint32_t style);

class IMessageBoxBackend {
 public:
  virtual ~IMessageBoxBackend() = default;
  // Shows the box modally and returns the answer once the user gave one; 0 when no box could be
  // shown (no display, a button kind that does not exist).
  virtual int32_t RunMessageBox(const SMessageBoxRequest &request) = 0;
};

// GtkMessageDialog.
std::unique_ptr<IMessageBoxBackend> CreateGtkMessageBoxBackend();

// The backend the application's message boxes use: the GTK one unless another was installed.
// User-interface thread only.
IMessageBoxBackend &GetMessageBoxBackend();
// Installs a backend (null: back to the GTK one) and returns the one installed before, if any.
std::unique_ptr<IMessageBoxBackend> SetMessageBoxBackend(
    std::unique_ptr<IMessageBoxBackend> backend);

}  // namespace ZR::Platform
