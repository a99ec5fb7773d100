#pragma once
// Debug output: one process-wide object with a narrow and a wide output stream. Text written to
// them goes out as one message per flush, to standard error (where a debugger or the terminal
// shows it), or as UDP datagrams to a host so that a running program can be watched from another
// computer. The host chooses from the command line at start-up: "-DEBUG_CONSOLE" makes the
// unbuffered standard-error streams the active ones, "-DEBUG_CONSOLE:<port>:<host>" sets the UDP
// target. Not locked: debug text is written from one thread at a time.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "ZRFramework/Platform/UdpSender.h"

namespace ZR {

// The longest message: longer texts are sent as several messages.
inline constexpr size_t kDebugMessageMaxChars = 1023;

// How the UDP link sends its datagrams: a UDP socket, or a recorder in tests.
class IDebugDatagramSender {
 public:
  virtual ~IDebugDatagramSender() = default;
  // Prepares datagrams to the dotted IPv4 address and port; 0 or an errno.
  virtual int Open(const std::string &dottedAddress, int port) = 0;
  // One datagram of exactly these bytes; 0 or an errno.
  virtual int Send(std::string_view bytes) = 0;
};

// The UDP sender as IDebugDatagramSender.
std::unique_ptr<IDebugDatagramSender> CreateUdpDebugDatagramSender();

// The UDP target's socket and destination, set up on the first datagram.
class LDebugUdpLink {
 public:
  // The system's resolver and a UDP socket.
  LDebugUdpLink();
  // A resolver and a sender of the caller's; the resolver must outlive the link.
  LDebugUdpLink(Platform::IHostResolver &resolver, std::unique_ptr<IDebugDatagramSender> sender);

  // Sends the text as one datagram, without terminator. On first use the destination is chosen
  // (the host's address, else the local computer's, else "127.0.0.1") and, once the socket
  // exists, the program announces itself with three datagrams: "*** APPLICATION Launched on ",
  // the dotted address and "***\n". An empty text sends nothing after that. When the socket
  // could not be made, the next call tries again. Send errors are ignored.
  void SendText(const char *hostName, int32_t port, std::string_view text);

  bool IsOpen() const { return mOpen; }
  // The dotted address chosen on first use; empty before.
  const std::string &GetAddressText() const { return mAddressText; }

 private:
  Platform::IHostResolver *mResolver;
  std::unique_ptr<IDebugDatagramSender> mSender;
  bool mOpen = false;
  std::string mAddressText;
};

// Where a flushed message goes; the debug-output object.
class IDebugTextSink {
 public:
  virtual void DeliverDebugText(std::string_view utf8Text) = 0;

 protected:
  ~IDebugTextSink() = default;
};

// Collects text until a flush and delivers it as one message of at most kDebugMessageMaxChars
// characters (wide text as UTF-8); longer writes are delivered in pieces as they are written.
template <class C>
class basic_debugbuf : public std::basic_streambuf<C> {
 public:
  using typename std::basic_streambuf<C>::int_type;
  using typename std::basic_streambuf<C>::traits_type;

  explicit basic_debugbuf(IDebugTextSink &sink) : mSink(&sink) {}
  // Delivers text still pending.
  ~basic_debugbuf() override { Deliver(); }
  basic_debugbuf(const basic_debugbuf &) = delete;
  basic_debugbuf &operator=(const basic_debugbuf &) = delete;

  // Characters collected and not yet delivered.
  size_t GetPendingCount() const { return mText.size(); }

 protected:
  int sync() override {
    Deliver();
    return 0;
  }
  std::streamsize xsputn(const C *text, std::streamsize count) override;
  int_type overflow(int_type character) override;

 private:
  void Deliver();

  IDebugTextSink *mSink;
  std::basic_string<C> mText;
};

// An output stream that owns its debug buffer.
template <class C>
class basic_dostream : public std::basic_ostream<C> {
 public:
  explicit basic_dostream(IDebugTextSink &sink);
  ~basic_dostream() override;

 private:
  std::unique_ptr<basic_debugbuf<C>> mBuffer;
};

extern template class basic_debugbuf<char>;
extern template class basic_debugbuf<wchar_t>;
extern template class basic_dostream<char>;
extern template class basic_dostream<wchar_t>;

class LDebugOutput final : private IDebugTextSink {
 public:
  // Standard error and the system's UDP link.
  LDebugOutput();
  // Messages without a UDP target go to debuggerSink; UDP goes through the link.
  LDebugOutput(std::function<void(std::string_view)> debuggerSink,
               std::unique_ptr<LDebugUdpLink> udpLink);
  ~LDebugOutput();
  LDebugOutput(const LDebugOutput &) = delete;
  LDebugOutput &operator=(const LDebugOutput &) = delete;

  // Where debug text is to be written: the debug streams, or the console streams once the
  // console is open.
  std::ostream &GetStream() { return *mActiveStream; }
  std::wostream &GetWideStream() { return *mActiveWideStream; }

  // Makes standard error, unbuffered, the active streams: text shows as it is written.
  void OpenConsole();
  // Sends every later message to the host and port. A port outside 1 to 65535 is refused
  // (false) and the output stays where it was.
  bool SetUdpTarget(const std::string &hostName, int32_t port);
  const std::string &GetUdpHost() const { return mUdpHost; }
  // -1 until a target is set.
  int32_t GetUdpPort() const { return mUdpPort; }
  LDebugUdpLink &GetUdpLink() { return *mUdpLink; }

 private:
  void DeliverDebugText(std::string_view utf8Text) override;

  // Declared before the streams: the streams deliver pending text when they are destroyed.
  std::function<void(std::string_view)> mDebuggerSink;
  std::unique_ptr<LDebugUdpLink> mUdpLink;
  std::string mUdpHost;
  int32_t mUdpPort = -1;  // 0 or less: no UDP
  basic_dostream<char> mStream;
  basic_dostream<wchar_t> mWideStream;
  std::unique_ptr<std::wostream> mConsoleWideStream;  // made when the console opens
  std::ostream *mActiveStream;
  std::wostream *mActiveWideStream;
};

// The process's debug output, made on first use.
LDebugOutput &GetDebugOutput();
// The console switch of the process's debug output.
void OpenDebugConsole();
// One datagram through the process's UDP link (host null: the local computer).
void SendDebugTextUdp(const char *hostName, int32_t port, std::string_view text);

}  // namespace ZR
