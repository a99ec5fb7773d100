/*
 * Translates the bit fields of an MB_* style into buttons, a close answer and an icon, and keeps
 * the one installed backend. The close answer is worked out from the button list, so the two
 * cannot disagree. The backend sits in a function-local static that the getter fills on first use
 * and the setter swaps.
 */
#include "ZRFramework/Platform/MessageBoxBackend.h"

#include "ZRFramework/System/ApplicationServices.h"

namespace ZR::Platform {

namespace {

std::unique_ptr<IMessageBoxBackend> &InstalledMessageBoxBackend() {
  static std::unique_ptr<IMessageBoxBackend> backend;
  return backend;
}

}  // namespace

std::vector<SMessageBoxButton> GetMessageBoxButtons(uint32_t style) {
  // The mask drops the icon and other bits: MB_YESNO with MB_ICONQUESTION is 0x24, which leaves 4
  // and gives Yes and No.
  switch (style & MB_TYPEMASK) {
    case MB_OK:
      return {{"_OK", IDOK}};
    case MB_OKCANCEL:
      return {{"_OK", IDOK}, {"_Cancel", IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
      return {{"_Abort", IDABORT}, {"_Retry", IDRETRY}, {"_Ignore", IDIGNORE}};
    case MB_YESNOCANCEL:
      return {{"_Yes", IDYES}, {"_No", IDNO}, {"_Cancel", IDCANCEL}};
    case MB_YESNO:
      return {{"_Yes", IDYES}, {"_No", IDNO}};
    case MB_RETRYCANCEL:
      return {{"_Retry", IDRETRY}, {"_Cancel", IDCANCEL}};
    case MB_CANCELTRYCONTINUE:
      // Continue has its mnemonic on the "o" because Cancel already uses the "C" in this box.
      return {{"_Cancel", IDCANCEL}, {"_Try Again", IDTRYAGAIN}, {"C_ontinue", IDCONTINUE}};
    default:
      return {};
  }
}

std::optional<int32_t> GetMessageBoxCloseAnswer(uint32_t style) {
  const std::vector<SMessageBoxButton> buttons = GetMessageBoxButtons(style);
  if (buttons.size() == 1) return buttons[0].answer;
  for (const SMessageBoxButton &button : buttons) {
    if (button.answer == IDCANCEL) return IDCANCEL;
  }
  // Also reached for an unknown button kind, whose list is empty.
  return std::nullopt;
}

MessageBoxIcon GetMessageBoxIcon(uint32_t style) {
  switch (style & MB_ICONMASK) {
    case MB_ICONERROR:
      return MessageBoxIcon::Error;
    case MB_ICONQUESTION:
      return MessageBoxIcon::Question;
    case MB_ICONWARNING:
      return MessageBoxIcon::Warning;
    case MB_ICONINFORMATION:
      return MessageBoxIcon::Information;
    default:
      return MessageBoxIcon::None;
  }
}

IMessageBoxBackend &GetMessageBoxBackend() {
  std::unique_ptr<IMessageBoxBackend> &backend = InstalledMessageBoxBackend();
  if (!backend) backend = CreateGtkMessageBoxBackend();
  return *backend;
}

std::unique_ptr<IMessageBoxBackend> SetMessageBoxBackend(
    std::unique_ptr<IMessageBoxBackend> backend) {
  // Ownership passes to the caller, so a reference obtained earlier from GetMessageBoxBackend
  // lasts only as long as the caller keeps the returned pointer.
  std::unique_ptr<IMessageBoxBackend> previous = std::move(InstalledMessageBoxBackend());
  InstalledMessageBoxBackend() = std::move(backend);
  return previous;
}

}  // namespace ZR::Platform
