#pragma once
// Everything that a root window, and the few services that need an owner window, may ask of the
// native window behind a top-level window. The native window implements it; a root window keeps
// one for all its native needs, so that both can be built and tested apart.
//
// Rectangles are x, y, width, height; points are x, y; both in 32-bit integers. Results are 0
// for success and E_FAIL for failure unless an operation says otherwise.
#include <cstdint>

#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Utilities/Graphics/PointT.h"
#include "ZRFramework/Utilities/Graphics/RectT.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

// A cursor as the platform hands it out; null for none.
using CursorHandle = void *;
// A native window (a GtkWindow here); null for none.
using NativeWindowHandle = void *;

class IWindowOSServices {
 public:
  virtual ~IWindowOSServices() = default;

  virtual ZRRESULT SetTitle(const StringT<wchar_t, char> &title) = 0;
  // The whole client area, or one area of it, is to be repainted. Both return 0.
  virtual ZRRESULT InvalidateAll() = 0;
  virtual ZRRESULT InvalidateArea(const RectT<int32_t> &area) = 0;
  // The client area: x and y 0, the client size. Returns 0.
  virtual ZRRESULT GetClientArea(RectT<int32_t> &area) = 0;
  // Converts point into out and returns out.
  virtual PointT<int32_t> &ScreenToClientPoint(PointT<int32_t> &out,
                                               const PointT<int32_t> &point) = 0;
  virtual PointT<int32_t> &ClientToScreenPoint(PointT<int32_t> &out,
                                               const PointT<int32_t> &point) = 0;
  // Moves and sizes the window so that its client area covers the rectangle, in screen
  // coordinates. Returns 0.
  virtual ZRRESULT SetClientArea(const RectT<int32_t> &screenArea) = 0;
  // Applies a show command; returns whether the window was visible before.
  virtual bool Show(int32_t showCommand) = 0;
  // Repaints at once.
  virtual ZRRESULT Redraw() = 0;
  virtual ZRRESULT BringToTop() = 0;
  virtual ZRRESULT SetTopMost(bool topMost) = 0;
  // Ends the window's modal loop with the result code, or closes the window when no modal loop
  // runs. Returns 0.
  virtual ZRRESULT EndModal(int32_t result) = 0;
  // Runs the window's modal loop; returns the code given to EndModal, or -1 when the
  // application is quitting.
  virtual int32_t RunModalLoop() = 0;
  virtual bool IsModal() = 0;
  virtual bool IsActive() = 0;
  virtual bool HasFocus() = 0;
  virtual ZRRESULT SetFocus() = 0;
  // Sets the window's cursor and returns the previous one.
  virtual CursorHandle SetCursor(CursorHandle cursor) = 0;
  // The user-interface thread is about to take no events for a while, under the busy cursor:
  // what was asked of the window so far, that cursor say, reaches the display before it
  // returns. A window without a display has nothing to send.
  virtual void BeginBusyWait() {}
  // The wait is over: the close requests that came meanwhile for any window of the program are
  // carried out now, before a box that may follow holds the input. A window without a display
  // has none.
  virtual void EndBusyWait() {}
  // The pointer position in client coordinates, into out; returns out.
  virtual PointT<int32_t> &GetCursorPosition(PointT<int32_t> &out) = 0;
  // The mouse buttons held: 1 left, 2 middle, 4 right.
  virtual uint32_t GetMouseButtons() = 0;
  virtual NativeWindowHandle GetNativeHandle() = 0;
  virtual NativeWindowHandle GetNativeParent() = 0;
  // Shows or hides the text caret; the second argument is always 0.
  virtual void SetCaret(bool visible, int32_t reserved) = 0;
  // The window's dots per inch; returns the result of the system's query (0 when it answered).
  virtual ZRRESULT GetDpi(uint32_t &dpiX, uint32_t &dpiY) = 0;
};

}  // namespace ZR
