#include "ZRFramework/System/AutoBusyIndicator.h"

#include "ZRFramework/System/OSWindow.h"
#include "ZRFramework/System/WindowAppServices.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {

namespace {

// How many guards live, all on the user-interface thread. Only the outermost carries out the
// close requests: a close in the middle of an operation would take a window from under the code
// that runs it (a loop over the windows, say, would skip one).
int gLiveBusyGuards = 0;

// The window the user works in, and points at: the innermost dialog whose modal loop runs (the
// program's other windows take no input meanwhile, and the system need not have made it the
// active one), else the active root window, else the main one.
RCPtr<IRootWindow> WindowAtWork(IWindowAppServices &app) {
  const std::vector<RCPtr<OSWindow>> modal = OSWindow::GetModalWindows();
  if (!modal.empty() && !modal.back()->GetRootWindow().IsNull()) {
    return modal.back()->GetRootWindow();
  }
  RCPtr<IRootWindow> window = app.GetActiveRootWindow();
  return window.IsNull() ? app.GetMainRootWindow() : window;
}

}  // namespace

CAutoBusyIndicator::CAutoBusyIndicator(std::string_view statusText) {
  IWindowAppServices *app = GetWindowAppServices();
  if (app == nullptr) return;
  mActive = true;
  ++gLiveBusyGuards;
  try {
    mRootWindow = WindowAtWork(*app);
    if (!mRootWindow.IsNull()) {
      mPreviousCursor = mRootWindow->SetCursor(app->GetAppCursor(L"UI_CURSOR_WAIT"));
    }
    app->SetStatusText(FromUtf8(statusText), true);
    // The cursor and the text show only once the window has had its turn.
    app->OnIdle(true);
    // The operation takes the user-interface thread: nothing would send them to the display
    // before it ends.
    if (IWindowOSServices *services = WindowServices()) services->BeginBusyWait();
  } catch (...) {
    // No destructor runs for a guard that was not made: counted still, it would leave every
    // later guard nested and the close requests to none.
    --gLiveBusyGuards;
    throw;
  }
}

CAutoBusyIndicator::~CAutoBusyIndicator() {
  if (!mActive) return;
  if (!mRootWindow.IsNull()) mRootWindow->SetCursor(mPreviousCursor);
  if (IWindowAppServices *app = GetWindowAppServices()) app->ResetStatusText(false);
  // A close the user asked for meanwhile is carried out once the whole operation is over, also
  // where a box follows.
  if (--gLiveBusyGuards == 0) {
    if (IWindowOSServices *services = WindowServices()) services->EndBusyWait();
  }
  mRootWindow = nullptr;
}

IWindowOSServices *CAutoBusyIndicator::WindowServices() const {
  return mRootWindow.IsNull() ? nullptr : mRootWindow->GetWindowServices();
}

}  // namespace ZR
