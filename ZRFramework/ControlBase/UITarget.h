#pragma once
// The input side of a control as its root window calls it: pointer enter, move, press, release
// and leave, the start of a press, the capture, keys, the wheel, relayout, the focus, and files
// dragged in from other programs. LControl implements every operation; derived controls
// override them.
#include <cstdint>

#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"

namespace ZR {

class LFileList;
class LKeyParam;
class LMouseButtonParam;
class LMouseWheelParam;
class LPointWithModifiersParam;

class UITarget {
 public:
  virtual ZRRESULT OnMouseEnter() = 0;
  virtual ZRRESULT OnMouseMove(const RCPtr<LPointWithModifiersParam> &param) = 0;
  virtual ZRRESULT OnMouseDown(const RCPtr<LMouseButtonParam> &param) = 0;
  virtual ZRRESULT OnMouseUp(const RCPtr<LMouseButtonParam> &param) = 0;
  virtual ZRRESULT OnMouseLeave() = 0;
  // Takes the capture and starts the press state of a button (0: none) at a local point.
  virtual ZRRESULT OnDragStart(uint32_t button, int32_t x, int32_t y) = 0;
  virtual ZRRESULT ReleaseCapture() = 0;
  virtual ZRRESULT OnKeyEvent(const RCPtr<LKeyParam> &key) = 0;
  virtual ZRRESULT DispatchMouseWheel(const RCPtr<LMouseWheelParam> &param) = 0;
  virtual ZRRESULT DispatchMouseHWheel(const RCPtr<LMouseWheelParam> &param) = 0;
  // The parent's (for a root control: the window's client area's) new size.
  virtual ZRRESULT Relayout(int32_t width, int32_t height) = 0;
  virtual bool CanLoseFocus() = 0;
  virtual ZRRESULT LoseFocus() = 0;
  virtual bool CanAcceptFiles(const RCPtr<LFileList> &files) = 0;
  virtual ZRRESULT OnFilesDropped(const RCPtr<LFileList> &files) = 0;

 protected:
  virtual ~UITarget() = default;
};

}  // namespace ZR
