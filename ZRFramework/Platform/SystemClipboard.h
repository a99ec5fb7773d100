#pragma once
// The desktop's clipboard as the framework's clipboard object uses it: text in and out as UTF-8,
// a private mark that says "this program holds a value that only it can read", a number that
// changes with every new owner, and word when this program loses the clipboard. User-interface
// thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ZR::Platform {

class ISystemClipboard {
 public:
  virtual ~ISystemClipboard() = default;

  // Counts the clipboard's changes of owner, this program's own included.
  virtual uint32_t GetSequenceNumber() = 0;
  // What the clipboard offers now.
  virtual bool HasPrivateMark() = 0;
  virtual bool HasText() = 0;
  // The clipboard's text; none when it holds no text or the owner did not answer.
  virtual std::optional<std::string> ReadText() = 0;
  // Makes this program the owner with the text; false when the clipboard could not be taken.
  virtual bool WriteText(const std::string &utf8) = 0;
  // Makes this program the owner with only the private mark, which it never hands out.
  virtual bool WritePrivateMark() = 0;
  // Called when another owner takes the clipboard from this program.
  virtual void SetOwnershipLostHandler(std::function<void()> handler) = 0;
};

// GTK's CLIPBOARD selection.
std::unique_ptr<ISystemClipboard> CreateGtkSystemClipboard();

// The clipboard the program uses: GTK's unless another was installed. Installing returns the
// previous one; null goes back to GTK's.
ISystemClipboard &GetSystemClipboard();
std::unique_ptr<ISystemClipboard> SetSystemClipboard(std::unique_ptr<ISystemClipboard> clipboard);

}  // namespace ZR::Platform
