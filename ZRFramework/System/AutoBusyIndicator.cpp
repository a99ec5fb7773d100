#include "ZRFramework/System/AutoBusyIndicator.h"

#include "ZRFramework/System/OSWindow.h"
#include "ZRFramework/System/WindowAppServices.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {

namespace {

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
}

CAutoBusyIndicator::~CAutoBusyIndicator() {
  if (!mActive) return;
  if (!mRootWindow.IsNull()) mRootWindow->SetCursor(mPreviousCursor);
  if (IWindowAppServices *app = GetWindowAppServices()) app->ResetStatusText(false);
  // A close the user asked for meanwhile is carried out, also where a box follows.
  if (IWindowOSServices *services = WindowServices()) services->EndBusyWait();
  mRootWindow = nullptr;
}

IWindowOSServices *CAutoBusyIndicator::WindowServices() const {
  return mRootWindow.IsNull() ? nullptr : mRootWindow->GetWindowServices();
}

}  // namespace ZR
