/*
 * Gathers debug text written to a narrow and a wide stream and sends it on as messages, to
 * standard error or by UDP. A stream fills its buffer, and a flush or an overfull buffer hands the
 * text, as UTF-8, to LDebugOutput, which picks the way by the UDP port. The UDP link chooses its
 * address and opens its socket with the first message. Once the console is open, the active
 * streams write to standard error directly and bypass both the debug buffers and the UDP link.
 */
#include "ZRFramework/System/DebugOutput.h"

#include <algorithm>
#include <iostream>
#include <type_traits>
#include <utility>

#include "ZRFramework/Platform/StandardError.h"
#include "ZRFramework/Utilities/Storage/UtfConversion.h"

namespace ZR {

namespace {

class LUdpDebugDatagramSender final : public IDebugDatagramSender {
 public:
  int Open(const std::string &dottedAddress, int port) override {
    return mSender.Open(dottedAddress, port);
  }
  int Send(std::string_view bytes) override { return mSender.Send(bytes); }

 private:
  Platform::LUdpSender mSender;
};

// Wide text straight to standard error as UTF-8, piece by piece as it is written: the wide
// console stream. (The C library's wide standard error would convert through the "C" locale,
// which has no characters beyond ASCII.)
class LConsoleWideBuffer final : public std::wstreambuf {
 protected:
  std::streamsize xsputn(const wchar_t *text, std::streamsize count) override {
    std::string utf8;
    AppendUtf8FromWide(utf8, text, static_cast<size_t>(count));
    Platform::WriteStandardError(utf8);
    return count;
  }
  int_type overflow(int_type character) override {
    // The stream buffer has no put area, so single characters arrive here one at a time. A call
    // with eof has nothing to write, and not_eof reports success for it.
    if (traits_type::eq_int_type(character, traits_type::eof())) {
      return traits_type::not_eof(character);
    }
    const wchar_t one = traits_type::to_char_type(character);
    xsputn(&one, 1);
    return character;
  }
};

class LConsoleWideStream final : public std::wostream {
 public:
  // The base class is built before mBuffer, so it starts without a buffer, which puts the stream
  // in the bad state; rdbuf then installs the buffer and clears that state.
  LConsoleWideStream() : std::wostream(nullptr) { rdbuf(&mBuffer); }

 private:
  LConsoleWideBuffer mBuffer;
};

}  // namespace

std::unique_ptr<IDebugDatagramSender> CreateUdpDebugDatagramSender() {
  return std::make_unique<LUdpDebugDatagramSender>();
}

LDebugUdpLink::LDebugUdpLink()
    : LDebugUdpLink(Platform::GetSystemHostResolver(), CreateUdpDebugDatagramSender()) {}

LDebugUdpLink::LDebugUdpLink(Platform::IHostResolver &resolver,
                             std::unique_ptr<IDebugDatagramSender> sender)
    : mResolver(&resolver), mSender(std::move(sender)) {}

void LDebugUdpLink::SendText(const char *hostName, int32_t port, std::string_view text) {
  if (!mOpen) {
    // The address is chosen once: a retry after a failed socket does not wait for the name
    // service again.
    if (mAddressText.empty()) {
      mAddressText =
          Platform::ChooseDebugTargetAddress(hostName != nullptr ? hostName : "", *mResolver);
    }
    if (mSender->Open(mAddressText, port) == 0) {
      mOpen = true;
      mSender->Send("*** APPLICATION Launched on ");
      mSender->Send(mAddressText);
      mSender->Send("***\n");
    }
  }
  // On the call that opens the link the text follows the announcement: "hi" leaves as the fourth
  // datagram, and later texts as one each.
  if (mOpen && !text.empty()) mSender->Send(text);
}

// ---- The debug buffers ----

template <class C>
std::streamsize basic_debugbuf<C>::xsputn(const C *text, std::streamsize count) {
  std::streamsize written = 0;
  while (written < count) {
    // A full buffer is delivered only when more text comes. 2500 characters written to an empty
    // buffer go out as two messages of 1023, and 454 stay pending until a flush.
    if (mText.size() > kDebugMessageMaxChars - 1) Deliver();
    const size_t room = kDebugMessageMaxChars - mText.size();
    const size_t take = std::min(room, static_cast<size_t>(count - written));
    mText.append(text + written, take);
    written += static_cast<std::streamsize>(take);
  }
  return written;
}

template <class C>
typename basic_debugbuf<C>::int_type basic_debugbuf<C>::overflow(int_type character) {
  if (traits_type::eq_int_type(character, traits_type::eof())) {
    return traits_type::not_eof(character);
  }
  const C one = traits_type::to_char_type(character);
  xsputn(&one, 1);
  return character;
}

template <class C>
void basic_debugbuf<C>::Deliver() {
  if (mText.empty()) return;
  if constexpr (std::is_same_v<C, char>) {
    mSink->DeliverDebugText(mText);
  } else {
    std::string utf8;
    // The limit counts characters, not bytes: 1023 wide characters that take two bytes each in
    // UTF-8 make a message of 2046 bytes.
    AppendUtf8FromWide(utf8, mText.data(), mText.size());
    mSink->DeliverDebugText(utf8);
  }
  mText.clear();
}

template <class C>
basic_dostream<C>::basic_dostream(IDebugTextSink &sink)
    : std::basic_ostream<C>(nullptr), mBuffer(std::make_unique<basic_debugbuf<C>>(sink)) {
  this->rdbuf(mBuffer.get());
}

template <class C>
basic_dostream<C>::~basic_dostream() = default;

// The template members are defined only here and the header declares these instantiations extern,
// so a stream of another character type would not link.
template class basic_debugbuf<char>;
template class basic_debugbuf<wchar_t>;
template class basic_dostream<char>;
template class basic_dostream<wchar_t>;

// ---- The debug-output object ----

LDebugOutput::LDebugOutput()
    : LDebugOutput([](std::string_view text) { Platform::WriteStandardError(text); },
                   std::make_unique<LDebugUdpLink>()) {}

LDebugOutput::LDebugOutput(std::function<void(std::string_view)> debuggerSink,
                           std::unique_ptr<LDebugUdpLink> udpLink)
    : mDebuggerSink(std::move(debuggerSink)),
      mUdpLink(std::move(udpLink)),
      mStream(*this),
      mWideStream(*this),
      mActiveStream(&mStream),
      mActiveWideStream(&mWideStream) {}

LDebugOutput::~LDebugOutput() = default;

void LDebugOutput::OpenConsole() {
  std::ios_base::sync_with_stdio(true);
  // Made once: a second call keeps the stream, so a reference taken from GetWideStream stays
  // valid.
  if (!mConsoleWideStream) mConsoleWideStream = std::make_unique<LConsoleWideStream>();
  mActiveStream = &std::cerr;
  mActiveWideStream = mConsoleWideStream.get();
}

bool LDebugOutput::SetUdpTarget(const std::string &hostName, int32_t port) {
  if (port < 1 || port > 65535) return false;
  // The target is only stored; choosing the address and opening the socket wait for the first
  // message.
  mUdpHost = hostName;
  mUdpPort = port;
  return true;
}

void LDebugOutput::DeliverDebugText(std::string_view utf8Text) {
  if (mUdpPort <= 0) {
    mDebuggerSink(utf8Text);
    return;
  }
  mUdpLink->SendText(mUdpHost.empty() ? nullptr : mUdpHost.c_str(), mUdpPort, utf8Text);
}

LDebugOutput &GetDebugOutput() {
  // Destroyed at normal program exit, when the two debug streams deliver any text still pending.
  static LDebugOutput output;
  return output;
}

void OpenDebugConsole() { GetDebugOutput().OpenConsole(); }

void SendDebugTextUdp(const char *hostName, int32_t port, std::string_view text) {
  GetDebugOutput().GetUdpLink().SendText(hostName, port, text);
}

}  // namespace ZR
