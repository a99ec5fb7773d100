#include "ZRFramework/System/AutoBusyIndicator.h"

#include "ZRFramework/System/WindowAppServices.h"
#include "ZRFramework/Utilities/Storage/StringUtf8.h"

namespace ZR {

CAutoBusyIndicator::CAutoBusyIndicator(std::string_view statusText) {
  IWindowAppServices *app = GetWindowAppServices();
  if (app == nullptr) return;
  mActive = true;
  mRootWindow = app->GetActiveRootWindow();
  if (mRootWindow.IsNull()) mRootWindow = app->GetMainRootWindow();
  if (!mRootWindow.IsNull()) {
    mPreviousCursor = mRootWindow->SetCursor(app->GetAppCursor(L"UI_CURSOR_WAIT"));
  }
  app->SetStatusText(FromUtf8(statusText), true);
  // The cursor and the text show only once the window has had its turn.
  app->OnIdle(true);
}

CAutoBusyIndicator::~CAutoBusyIndicator() {
  if (!mActive) return;
  if (!mRootWindow.IsNull()) mRootWindow->SetCursor(mPreviousCursor);
  if (IWindowAppServices *app = GetWindowAppServices()) app->ResetStatusText(false);
  mRootWindow = nullptr;
}

}  // namespace ZR
