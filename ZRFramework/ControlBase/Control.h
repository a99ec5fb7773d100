#pragma once
// The base of every element of the user interface. A control is made from a control descriptor
// by the create function of its class: it takes its string table, looks, layout, font and text
// from the descriptor, creates its children from the descriptor's sub-controls, and then runs
// its class's Initialize, in which a derived class finds its named children and subscribes to
// their notifications. Controls talk through notifications: each control is a distributor that
// others register with, and a client that receives through its handler table.
//
// A control owns its children through its child list, is placed by its layout (relative to its
// parent, its parent's client area, its siblings, its children or its text), draws through its
// looks, and reacts to the pointer, keys and the focus that its root window routes to it.
//
// The code of the class is spread over several files by concern: Control.cpp (creation, life
// cycle, the child list), ControlLayout.cpp, ControlDrawing.cpp, ControlState.cpp (value, text,
// conditions, looks), ControlMouse.cpp, ControlDrag.cpp, ControlFocus.cpp and ControlIdle.cpp
// (context menus, tool tips, idle work, edit commands).
//
// Controls are used on the user-interface thread only and take no locks of their own.
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "ZRFramework/ControlBase/ControlDescriptor.h"
#include "ZRFramework/ControlBase/ControlParams.h"
#include "ZRFramework/ControlBase/LayoutDescriptor.h"
#include "ZRFramework/ControlBase/Look.h"
#include "ZRFramework/ControlBase/MenuDescriptor.h"
#include "ZRFramework/ControlBase/StringTable.h"
#include "ZRFramework/ControlBase/UITarget.h"
#include "ZRFramework/Notification/NotificationCenter.h"
#include "ZRFramework/Notification/NotificationClient.h"
#include "ZRFramework/Notification/NotificationDistributor.h"
#include "ZRFramework/Notification/NotificationHandler.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/ObjectBase/TaggableObject.h"
#include "ZRFramework/Renderer/Font.h"
#include "ZRFramework/Renderer/RectRegion.h"
#include "ZRFramework/Renderer/Renderer.h"
#include "ZRFramework/System/HotKeyMap.h"
#include "ZRFramework/System/WindowOSServices.h"
#include "ZRFramework/Utilities/Graphics/PointT.h"
#include "ZRFramework/Utilities/Graphics/RectT.h"
#include "ZRFramework/Utilities/Graphics/SizeT.h"
#include "ZRFramework/Utilities/Storage/Array.h"
#include "ZRFramework/Utilities/Storage/RCPtrArray.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class LControl;
class LRootWindow;
class LMenuItemUpdater;
class IPopupMenu;

// Makes a control of one class from its descriptor: a child of parent (null for a root
// control), for the root window (null for a child). Returns out.
using ControlCreateFunction = RCPtr<LControl> &(*)(RCPtr<LControl> &out,
                                                   const RCPtr<LControl> &parent,
                                                   const RCPtr<LControlDescriptor> &descriptor,
                                                   const RCPtr<LRootWindow> &rootWindow);

// The condition bits of a control (GetConditions).
inline constexpr uint32_t kConditionHasFocus = 0x1;
inline constexpr uint32_t kConditionContainsFocus = 0x2;
inline constexpr uint32_t kConditionHover = 0x4;
inline constexpr uint32_t kConditionCapture = 0x8;
inline constexpr uint32_t kConditionLeftPressed = 0x10;
inline constexpr uint32_t kConditionMiddlePressed = 0x20;
inline constexpr uint32_t kConditionRightPressed = 0x40;
inline constexpr uint32_t kConditionLeftDragging = 0x80;
inline constexpr uint32_t kConditionMiddleDragging = 0x100;
inline constexpr uint32_t kConditionRightDragging = 0x200;
inline constexpr uint32_t kConditionEnabled = 0x400;
inline constexpr uint32_t kConditionShown = 0x800;
inline constexpr uint32_t kConditionHoverOrHighlighted = 0x1000;

// The orders of a child list.
inline constexpr int32_t kOrderInsertion = 0;
inline constexpr int32_t kOrderDrawing = 1;
inline constexpr int32_t kOrderTab = 2;

// Drag modes (SetDragMode).
inline constexpr int32_t kDragNone = 0;
inline constexpr int32_t kDragMoveOverTargets = 1;
inline constexpr int32_t kDragMoveInLimits = 2;
inline constexpr int32_t kDragMoveWithScroll = 3;
inline constexpr int32_t kDragResizeInLimits = 4;
inline constexpr int32_t kDragResizeWithScroll = 5;
inline constexpr int32_t kDragPan = 6;
// Drag flags: the axes of modes 1 to 3 and 6, the edges of modes 4 and 5 (also the sides
// towards which a drop target lets the dragged control scroll it).
inline constexpr int32_t kDragFlagX = 0x1;
inline constexpr int32_t kDragFlagY = 0x2;
inline constexpr int32_t kDragEdgeRight = 0x4;
inline constexpr int32_t kDragEdgeLeft = 0x8;
inline constexpr int32_t kDragEdgeTop = 0x10;
inline constexpr int32_t kDragEdgeBottom = 0x20;

// The smallest extent that counts as an area.
inline constexpr double kMinimumExtent = 2.220446049250313e-16;
// No layer: the layer order of a control without an unclipped ancestor.
inline constexpr int32_t kNoLayer = INT32_MIN;

// A rectangle in integers rounded half away from zero (each of x, y, width, height).
RectT<double> RoundRect(const RectT<double> &rect);

// Places one control from its layout: against its parent (when given) or against the reference
// rectangle, client size and point standing in for one (a root control's window). 0, or
// E_INVALIDARG without a layout.
ZRRESULT ComputeControlPlacement(const LLayoutDescriptor *layout, const LControl *parent,
                                 const RectT<double> &referenceRect,
                                 const SizeT<double> &clientSize,
                                 const PointT<double> &referencePoint, double scale,
                                 RectT<double> &out);

class LControl : public LNotificationClient,
                 public UITarget,
                 public LNotificationDistributor,
                 public LTaggableObject {
 public:
  using String = StringT<wchar_t, char>;
  using ControlArray = RCPtrArray<LControl, 1, 0>;

  // The children of a control in the order they joined it, with the drawing order and the tab
  // order kept as index arrays that are rebuilt on the first read after a change. Siblings have
  // different names, and are found by name through an index of the names: a skin may give a
  // control thousands of children, and comparing each new one's name with every sibling's made
  // adding them take time growing with the square of their number. The index is ordered, not
  // hashed, since the names come from skin files: each lookup compares about log2 of the names,
  // whatever they are.
  class ChildControlList {
   public:
    explicit ChildControlList(LControl &owner) : mOwner(owner) {}
    ChildControlList(const ChildControlList &) = delete;
    ChildControlList &operator=(const ChildControlList &) = delete;

    // 0; E_INVALIDARG for null, E_FAIL when a child has the name already.
    ZRRESULT Add(const RCPtr<LControl> &child);
    // The insertion index the child had; -1 when it is not listed.
    int32_t Remove(const RCPtr<LControl> &child);
    // 0 after removing at least one child, 1 when there was none.
    ZRRESULT RemoveAll();
    // The child at the position of the order (kOrder...); an index not below the count or an
    // unknown order raises "Runtime Error".
    RCPtr<LControl> &GetAt(uint32_t index, int32_t order);
    const RCPtr<LControl> &GetConstAt(uint32_t index, int32_t order) const;
    ZRRESULT UpdateSortOrders() const;
    // 0; 1 when the name does not change, E_FAIL when another child has it, E_INVALIDARG when
    // the control is not listed.
    ZRRESULT RenameChild(const RCPtr<LControl> &child, const String &name);
    // The child of the name; the null reference when there is none.
    const RCPtr<LControl> &Find(const String &name) const;
    // The position of the child in the order (kOrder...); -1 when it is not listed. Each child
    // knows its insertion index, and the sorted orders keep the position of each index: found
    // without going through the list (layout and the tab order ask it for every child). An
    // unknown order raises "Runtime Error" as GetConstAt does, when the list is not empty.
    int32_t IndexOf(const LControl *child, int32_t order) const;
    // The entries of the list and of its orders read on this thread to find children's
    // positions, for the tests.
    static uint64_t GetPositionReads();
    // The order of names that siblings are found by, and their equality. Every comparison of
    // child names on the calling thread is counted, for the tests: GetNameComparisons.
    struct NameLess {
      bool operator()(const String &a, const String &b) const;
    };
    static bool SameName(const String &a, const String &b);
    static uint64_t GetNameComparisons();

    int32_t GetCount() const { return mChildren.GetCount(); }
    // Marks the drawing and tab orders stale.
    void IncrementChangeCount() { ++mChangeCount; }
    int32_t GetChangeCount() const { return mChangeCount; }
    const ControlArray &GetChildren() const { return mChildren; }

   private:
    // Takes the child at the index out, with its bookkeeping.
    void RemoveAt(int32_t index);

    LControl &mOwner;
    ControlArray mChildren;
    std::map<String, LControl *, NameLess> mByName;  // every child, by its name
    mutable Array<uint32_t> mTabOrder;
    mutable Array<uint32_t> mDrawingOrder;
    // The position in each sorted order of the child at each insertion index.
    mutable std::vector<int32_t> mTabPosition;
    mutable std::vector<int32_t> mDrawingPosition;
    int32_t mChangeCount = 1;
    mutable int32_t mSortedAt = 0;
  };

  // A control of that name; a given parent takes it as its last child.
  LControl(const RCPtr<LControl> &parent, const String &name);
  LControl(const LControl &) = delete;
  LControl &operator=(const LControl &) = delete;

  // One creation of a control from a descriptor (or one re-application of a descriptor to a
  // created control), which the creations of its children are part of. A control is made for
  // each path through the descriptor's tree, and the copies of a control skin share its
  // sub-controls, so a tree of few descriptors can have more paths than memory holds. The
  // controls under one top-level control stay within kMaxControlsFromOneDescriptor
  // (SkinTreeLimits.h) however they are made: with it, as children made on demand later or
  // while another control is being made, or by a descriptor applied again. A scope counts what
  // its descriptor makes at once, takes what it can of it from the controls the creation around
  // it set aside for it, and checks the rest against the controls under the top-level control
  // and those the creations open there are still to make; past the bound it raises "Runtime
  // Error", before any control is made.
  class CreationScope {
   public:
    // The creation of a control from the descriptor as a child of parent (null: a control of no
    // parent); Made follows once the control is there.
    CreationScope(const RCPtr<LControlDescriptor> &descriptor, const RCPtr<LControl> &parent);
    // The re-application of the descriptor to the created control: its children go, and the
    // descriptor's are made (or come back) in their place.
    CreationScope(const RCPtr<LControlDescriptor> &descriptor, const LControl &control);
    ~CreationScope();
    CreationScope(const CreationScope &) = delete;
    CreationScope &operator=(const CreationScope &) = delete;

    // The control of the creation is made, in the tree it joined (its own when its parent
    // refused it).
    void Made(const LControl &control);

    // The controls a creation from the descriptor makes: it and one for each path below it,
    // leaving out children made later (DEFER_CREATE); at most the bound and one.
    static size_t CountControls(const LControlDescriptor &descriptor);

   private:
    // Counts what the descriptor makes (controls, weight) against what stays under the
    // top-level control (present): raises past a bound, else sets it aside.
    void SetAside(const RCPtr<LControlDescriptor> &descriptor, size_t presentControls,
                  size_t presentWeight);
    // The top-level control that a creation below the control counts against: its topmost
    // ancestor, or for a control in a tree that its parent's list refused while a creation
    // is open, the one that creation counts against.
    static const LControl *CountedTopOf(const LControl &control);
    // Raises when the controls of a creation from the descriptor may ask for more fonts than a
    // load may name; a top-level one's parent font is the skin's base font.
    static void RefuseFontsPastTheBound(const LControlDescriptor &descriptor, bool topLevel);

    // The creation this one is part of, on this thread; null for the outermost.
    CreationScope *mOuter;
    // The top-level control the controls are made under; null until a control of no parent is
    // made.
    const LControl *mTop = nullptr;
    // Whether the control is made as a child of a parent.
    bool mHasParent = false;
    // The control made, when its parent's list refused it (a sibling has its name): it and the
    // controls made below it count against the top-level control until the creation ends.
    const LControl *mStray = nullptr;
    // The controls set aside for this creation that are not made yet, and their weight.
    size_t mLeft = 0;
    size_t mWeightLeft = 0;
    // What the control of the creation weighs alone.
    size_t mOwnWeight = 0;
  };

  // The create function of a control class: construction, root window, string table,
  // descriptor, children, Initialize, PostInitialize, then the created flag. A descriptor that
  // would take the controls under the top-level control past the bound raises "Runtime Error"
  // first (CreationScope).
  template <class T>
  static RCPtr<LControl> &Create(RCPtr<LControl> &out, const RCPtr<LControl> &parent,
                                 const RCPtr<LControlDescriptor> &descriptor,
                                 const RCPtr<LRootWindow> &rootWindow) {
    CreationScope creation(descriptor, parent);
    out = RCPtr<LControl>(new T(parent, NameOf(descriptor)));
    creation.Made(*out);
    RunCreationSteps(out, descriptor, rootWindow);
    return out;
  }

  // ==== Data model, creation and life cycle ====

  // Notifications reach the handler table only once the control is created.
  void ReceiveNotification(const NotificationDistributorRCPtr &sender,
                           const ConstNotificationRCPtr &notification) override;
  ZRRESULT UnregisterNotification(const NotificationDistributorRCPtr &distributor,
                                  NotificationID id) override;
  virtual const RCPtr<LStringTable> &GetStringTable() const { return mStringTable; }
  virtual ZRRESULT Close();
  virtual ZRRESULT OnRootWindowDetached();
  virtual ZRRESULT RegisterWithRoot();
  // A root control may adjust the window rectangle it is offered; 1 applies it.
  virtual ZRRESULT GetInitialWindowRect(RectT<int32_t> &) { return 0; }
  virtual ZRRESULT ApplyDescriptor(const RCPtr<LControlDescriptor> &descriptor);
  virtual ZRRESULT CreateChildren(const RCPtr<LControlDescriptor> &descriptor);
  virtual ZRRESULT Initialize();
  virtual ZRRESULT ApplyCreateParams();
  virtual ZRRESULT PostInitialize() { return 0; }
  ZRRESULT ReleaseInternalReferences() override;

  void SetStringTableFromDescriptor(const RCPtr<LControlDescriptor> &descriptor);
  // 0; 1 when it already is the parent; E_FAIL when the parent's list refused the control.
  ZRRESULT SetParent(const RCPtr<LControl> &parent);
  // 0; E_FAIL for a control with a parent.
  ZRRESULT SetRootWindow(const RCPtr<LRootWindow> &rootWindow);
  void GetRootControl(RCPtr<LControl> &out) const;
  // The root-window field of the topmost ancestor, where the one reference to the window is.
  RCPtr<LRootWindow> &GetRootWindowSlot();
  const RCPtr<LRootWindow> &GetRootWindowSlot() const;
  bool IsEnabled(bool inherit) const;
  bool IsNotFocusable(bool inherit) const;
  // Whether the control of the descriptor is made only when asked for (DEFER_CREATE).
  static bool IsDeferredCreate(const RCPtr<LControlDescriptor> &descriptor);
  // The child of the name; else the one made from the sub-control of that name.
  const RCPtr<LControl> &GetOrCreateChild(const String &name);
  // The sub-control entries read on this thread to make children from them, for the tests.
  static uint64_t GetCreationEntriesRead();
  void GetStringTableText(String &out, const String &id) const;
  ZRRESULT SetFontFromDescription(const String &family, float size, int32_t style, bool relative);
  // Absolute offsets in scaled units; 1 when the placements read back differ from the request.
  ZRRESULT SetPlacements(const AnchoredPosition &xPosition, const SizePlacement &xSize,
                         const AnchoredPosition &yPosition, const SizePlacement &ySize);
  void IncrementAncestorCounter();
  void DecrementAncestorCounter();
  // Hands a new notification to the receiver directly (no sender); nothing for null.
  static void SendNotificationTo(LNotificationReceiver *receiver, const wchar_t *name,
                                 const ConstRCPtr<LRefCountedObject> &parameter);
  static void SendNotificationToReceiver(const RCPtr<LNotificationReceiver> &receiver,
                                         const wchar_t *name,
                                         const ConstRCPtr<LRefCountedObject> &parameter) {
    SendNotificationTo(receiver.Get(), name, parameter);
  }

  const String &GetName() const { return mName; }
  // Renames a control that has no parent (the root control of a window, whose name no sibling
  // can share): 0; 1 when the name does not change; E_FAIL for a child, which its parent's list
  // renames (RenameChild) so that names stay unique among siblings.
  ZRRESULT RenameRoot(const String &name);
  const RCPtr<LControlDescriptor> &GetDescriptor() const { return mDescriptor; }
  const RCPtr<LLayoutDescriptor> &GetLayout() const { return mLayout; }
  const RCPtr<LControl> &GetParent() const { return mParent; }
  bool IsCreated() const { return mCreated; }
  const RCPtr<LNotificationHandler<LControl>> &GetHandlerTable() const { return mHandlerTable; }
  bool IsParentDependent() const { return mParentDependent; }
  bool IsContentDependent() const { return mContentDependent; }

  // ==== Children ====

  virtual ZRRESULT AddChild(const RCPtr<LControl> &child,
                            const RCPtr<LControlDescriptor> &descriptor);
  ZRRESULT RemoveChild(const RCPtr<LControl> &child);
  const RCPtr<LControl> &GetChild(const String &name) const;
  int32_t GetChildIndex(const LControl *child, int32_t order) const;
  int32_t GetAllDescendants(ControlArray &out) const;
  RectT<double> GetChildrenBounds() const;
  int32_t GetChildCount() const { return mChildren.GetCount(); }
  ChildControlList &GetChildList() { return mChildren; }
  const ChildControlList &GetChildList() const { return mChildren; }
  // The child at the index of the order (kOrder...).
  RCPtr<LControl> &GetChildAt(uint32_t index, int32_t order = kOrderInsertion) {
    return mChildren.GetAt(index, order);
  }
  int32_t GetUnclippedDescendantCount() const { return mUnclippedDescendants; }
  // The weight of the control and of the controls below it, which the bound of the weight under
  // one top-level control counts (kMaxCreationWeight).
  size_t GetBranchWeight() const { return mBranchWeight; }
  const ControlArray &GetClosingQueue() const { return mClosingQueue; }
  // The hook after a child left the list at the index.
  virtual void OnChildRemoved(const RCPtr<LControl> &, int32_t) {}

  // ==== Layout ====

  ZRRESULT ComputeMinimumSize(PointT<double> &position, SizeT<double> &size);
  ZRRESULT ComputeMaximumSize(PointT<double> &position, SizeT<double> &size);
  double GetChildrenExtent(int32_t first, int32_t last, int32_t axis) const;
  ZRRESULT UpdateLayout();
  // 1 when the rectangle is unchanged, else 0.
  ZRRESULT SetBounds(const PointT<double> &position, const SizeT<double> &size);
  virtual ZRRESULT RequestLayout(const RCPtr<LControl> &child);
  ZRRESULT Relayout(int32_t width, int32_t height) override;
  virtual ZRRESULT OnParentScrolled(const PointT<double> &oldOffset,
                                    const PointT<double> &newOffset);
  virtual ZRRESULT OnScaleChanged(float oldScale, float newScale);
  virtual double GetDesiredExtent(int32_t axis);
  virtual SizeT<double> GetDesiredSize();
  virtual double GetMaximumExtent(int32_t axis);
  virtual SizeT<double> GetMaximumSize();
  ZRRESULT BeginCollapse(int32_t axis);
  ZRRESULT BeginExpand(int32_t axis);
  RCPtr<LFontDescriptor> GetEffectiveFontDescriptor() const;
  // Absolute offsets multiplied by the scale factor; E_INVALIDARG for an axis other than 0, 1.
  ZRRESULT GetPositionPlacement(int32_t axis, AnchoredPosition &position,
                                SizePlacement &size) const;
  ZRRESULT GetSizeLimitPlacements(int32_t axis, LimitPlacement &minimum,
                                  LimitPlacement &maximum) const;
  ZRRESULT SetPositionPlacement(int32_t axis, const AnchoredPosition &position,
                                const SizePlacement &size);
  ZRRESULT SetSizeLimitPlacements(int32_t axis, const LimitPlacement &minimum,
                                  const LimitPlacement &maximum);

  // ==== Geometry ====

  const RectT<double> &GetRect() const { return mRect; }
  PointT<double> GetPosition() const { return {mRect.x, mRect.y}; }
  SizeT<double> GetSize() const { return {mRect.width, mRect.height}; }
  double GetExtent(int32_t axis) const { return axis == 0 ? mRect.width : mRect.height; }
  double GetPositionOn(int32_t axis) const { return axis == 0 ? mRect.x : mRect.y; }
  const PointT<double> &GetScrollOffset() const { return mScrollOffset; }
  virtual RectT<double> GetClientRect() const;
  RectT<double> GetClientInsets(int32_t lookIndex) const;
  virtual RectT<double> GetViewRect() const;
  RectT<int32_t> GetVisibleClientRect() const;
  PointT<double> GetRootOrigin() const;
  PointT<double> GetRootPosition() const;
  PointT<double> GetRootToControlOffset() const;
  bool IsShown(bool inherit) const;
  float GetScaleFactor() const;
  bool IsDpiScaled(bool inherit) const;
  int32_t GetOverflow(int32_t axis) const { return mOverflow[axis == 0 ? 0 : 1]; }

  // ==== Drawing, invalidation and scrolling ====

  // 0; E_INVALIDARG when pass equals the clip flag (pass 0 draws clipped controls and collects
  // the others; pass 1 draws one unclipped control).
  virtual ZRRESULT Draw(const RCPtr<LRenderer> &renderer, const RectRegion &region,
                        ControlArray &unclipped, bool pass);
  int32_t CollectUnclippedDescendants(ControlArray &list, bool visibleOnly, bool includeSelf);
  // The clip under which the children of a stage are drawn, for one look.
  ClipRequest GetChildClip(bool inLayer, bool client, int32_t lookIndex) const;
  virtual ZRRESULT Invalidate(const RectT<double> &rect, bool clip);
  virtual ZRRESULT InvalidateLayerRect(const RectT<double> &rootRect, bool clip,
                                       const RectT<double> &localRect);
  void InvalidateUnclippedDescendants();
  virtual void InvalidateChildArea(const RCPtr<LControl> &) {}
  // Invalidates the control's whole area with its clip flag.
  void InvalidateAll();
  virtual void SetScrollOffset(const PointT<double> &offset);
  // Smallest offset (x, y) and range (width, height) of the scroll offset.
  virtual RectT<double> GetScrollLimits(const RCPtr<LControl> &forControl) const;
  virtual bool SetClipToParent(bool clip);
  bool IsClipped() const;
  virtual void UpdateClientRect();
  virtual void RefreshClientRect();
  virtual void UpdateLayerRegion(const PointT<double> &, const PointT<double> &) {}
  virtual ZRRESULT UpdateFont();
  RCPtr<LFont> &GetFontRef() { return mFont; }
  const RCPtr<LFont> &GetFont() const { return mFont; }
  virtual uint32_t GetColorAtPoint(int32_t lookIndex, const PointT<int32_t> &point) const;
  bool IsTextTruncated() const;
  virtual void DrawCustomLayered(const RCPtr<LRenderer> &) {}
  virtual void DrawCustom(const RCPtr<LRenderer> &) {}
  float GetOpacity() const { return mOpacity; }
  void SetOpacity(float opacity) { mOpacity = opacity; }
  void SetTextScrolls(bool scrolls) { mTextScrolls = scrolls; }

  // ==== Value, range, text, conditions and looks ====

  virtual double SetValue(double value);
  virtual void OnValueChanged() {}
  virtual ZRRESULT SetRange(double minimum, double maximum, int32_t scale);
  double SetRealValue(double userValue);
  double NormalizedToRange(double value) const;
  double RangeToNormalized(double userValue) const;
  double GetValue() const { return mValue; }
  double GetMinimum() const { return mMinimum; }
  double GetMaximum() const { return mMaximum; }
  int32_t GetScale() const { return mScale; }

  // 0 when the text changed, 1 when it was equal.
  virtual ZRRESULT SetText(const String &text);
  bool ApplyText(const String &text, bool relayout);
  const String &GetText() const { return mText; }
  // 0 after a change, 1 when equal, E_INVALIDARG for null.
  ZRRESULT SetFont(const RCPtr<LFont> &font);
  virtual void OnFontChanged() {}

  uint32_t GetConditions() const;
  void UpdateConditions();
  virtual void OnConditionsChanged(const RCPtr<LConditionsParam> &) {}
  const RCPtr<LConditionsParam> &GetConditionsParam() const { return mConditionsParam; }
  virtual void SetEnabled(bool enabled);
  virtual bool SetVisible(bool visible);
  void SetHighlighted(bool highlighted);

  virtual int32_t AddLook(const RCPtr<LLook> &look);
  const RCPtr<LLook> &GetLook(int32_t index) const;
  int32_t GetLookCount() const { return mLooks.GetCount(); }
  float GetLookWeight(int32_t index) const;
  int32_t GetActiveLookIndex() const;
  virtual String GetLookName(uint32_t index) const;
  virtual ZRRESULT SetLook(int32_t index, int32_t reserved = 0);
  ZRRESULT SetLookWeight(uint32_t index, float weight, bool exclusive);
  ZRRESULT SetLookRegion(int32_t index, const RectRegion &region);
  void ResetLookRegion(int32_t index);
  void ResetLookRegions();
  ZRRESULT SetLookRegionToComplement(int32_t a, int32_t b);
  ZRRESULT UpdateLookPart(const ConstRCPtr<LBitmap> &bitmap, ResizeType resize, int32_t index,
                          bool replaceClient);
  ZRRESULT UpdateAllLookParts(const ConstRCPtr<LBitmap> &bitmap, ResizeType resize,
                              bool replaceClient);
  ZRRESULT SetLookTextPart(const RCPtr<LVisualPart> &part, int32_t index);

  // ==== Pointer input ====

  // The control of this subtree under the point (this control's coordinates), or null.
  virtual RCPtr<LControl> HitTest(const PointT<int32_t> &point, bool inside,
                                  PointT<int32_t> &localPoint, int32_t &bestLayerOrder);
  int32_t GetLayerZOrder() const;
  virtual bool ContainsPoint(const PointT<int32_t> &point) const;
  virtual bool IsTransparentAtPoint(const PointT<int32_t> &point) const;
  RCPtr<LControl> GetChildAtPoint(const PointT<int32_t> &point) const;
  void ConvertPointFrom(const LControl *other, PointT<double> &point) const;

  ZRRESULT OnMouseEnter() override;
  ZRRESULT OnMouseMove(const RCPtr<LPointWithModifiersParam> &param) override;
  ZRRESULT OnMouseDown(const RCPtr<LMouseButtonParam> &param) override;
  ZRRESULT OnMouseUp(const RCPtr<LMouseButtonParam> &param) override;
  ZRRESULT OnMouseLeave() override;
  ZRRESULT OnDragStart(uint32_t button, int32_t x, int32_t y) override;
  ZRRESULT ReleaseCapture() override;
  ZRRESULT DispatchMouseWheel(const RCPtr<LMouseWheelParam> &param) override;
  // Offers the wheel to the control and its ancestors (through layers, to what lies beneath);
  // the horizontal wheel takes the same way.
  ZRRESULT DispatchMouseHWheel(const RCPtr<LMouseWheelParam> &param) override;

  virtual void OnLeftButtonDown(const RCPtr<LMouseButtonParam> &) {}
  virtual void OnLeftButtonUp(const RCPtr<LMouseButtonParam> &) {}
  virtual void OnMiddleButtonDown(const RCPtr<LMouseButtonParam> &) {}
  virtual void OnMiddleButtonUp(const RCPtr<LMouseButtonParam> &) {}
  virtual void OnRightButtonDown(const RCPtr<LMouseButtonParam> &) {}
  virtual void OnRightButtonUp(const RCPtr<LMouseButtonParam> &) {}
  virtual void OnMouseMoved(const RCPtr<LPointWithModifiersParam> &) {}
  // 1: not handled, the wheel goes on to the parent.
  virtual ZRRESULT OnMouseWheel(const RCPtr<LMouseWheelParam> &) { return 1; }
  virtual ZRRESULT OnMouseHWheel(const RCPtr<LMouseWheelParam> &) { return 1; }
  virtual ZRRESULT OnMouseClick(const RCPtr<LMouseButtonParam> &param);
  virtual ZRRESULT OnLeftClick(const RCPtr<LMouseButtonParam> &param);
  virtual ZRRESULT OnMiddleClick(const RCPtr<LMouseButtonParam> &param);
  virtual ZRRESULT OnRightClick(const RCPtr<LMouseButtonParam> &param);
  virtual void OnLeftClicked(const RCPtr<LMouseButtonParam> &) {}
  virtual void OnMiddleClicked(const RCPtr<LMouseButtonParam> &) {}
  virtual void OnRightClicked(const RCPtr<LMouseButtonParam> &) {}

  // Null: the application's arrow.
  void SetCursor(CursorHandle cursor);
  CursorHandle GetCursor() const { return mCursor; }
  ZRRESULT StartAutoScroll(int32_t axis, double velocity, double highest, double lowest,
                           const RCPtr<LControl> &captureControl);
  ZRRESULT StopAutoScroll(int32_t axis);
  bool IsAutoScrolling(int32_t axis) const { return mAutoScroll[axis == 0 ? 0 : 1].active; }
  double GetAutoScrollVelocity(int32_t axis) const {
    return mAutoScroll[axis == 0 ? 0 : 1].velocity;
  }

  bool HasFocus() const { return mHasFocus; }
  bool ContainsFocus() const { return mContainsFocus; }
  bool IsHovered() const { return mHover; }
  bool HasCapture() const { return mCapture; }
  bool IsHitTestExcluded() const { return mHitTestExcluded; }
  void SetHitTestExcluded(bool excluded) { mHitTestExcluded = excluded; }
  const PointT<double> &GetPressPoint() const { return mPressPoint; }

  // ==== Drag and drop ====

  virtual ZRRESULT SetDragMode(int32_t mode, int32_t flags);
  int32_t GetDragMode() const { return mDragMode; }
  int32_t GetDragFlags() const { return mDragFlags; }
  ZRRESULT SetDragThreshold(int32_t pixels);
  int32_t GetDragThreshold() const { return mDragThreshold; }
  virtual void BeginDrag();
  virtual void UpdateDragOffset();
  virtual void OnDragMouseMove(const RCPtr<LPointWithModifiersParam> &param);
  virtual void OnDragMoved(const RCPtr<LPointWithModifiersParam> &) {}
  virtual void EndDrag();
  virtual RCPtr<LControl> FindDropTarget(const RCPtr<LControl> &dragged,
                                         const PointT<double> &rootPoint);
  virtual bool AcceptsDrop(const RCPtr<LControl> &) { return false; }
  virtual int32_t CanHostDraggedControl(const RCPtr<LControl> &) { return 0; }
  virtual void GetDragLimits(RectT<double> &) {}
  virtual void OnDragEnter(const RCPtr<LControl> &) {}
  virtual void OnDragOver(const RCPtr<LControl> &, const PointT<double> &) {}
  virtual void OnDragLeave(const RCPtr<LControl> &) {}
  virtual ZRRESULT OnDrop(const RCPtr<LControl> &) { return E_FAIL; }
  static void ClearHitTestExclusion(RCPtr<LControl> &control);
  bool CanAcceptFiles(const RCPtr<LFileList> &files) override;
  ZRRESULT OnFilesDropped(const RCPtr<LFileList> &files) override;
  const RCPtr<LControl> &GetDropTarget() const { return mDropTarget; }
  const PointT<double> &GetDragOffset() const { return mDragOffset; }
  double GetDragVelocity(int32_t axis) const { return mDragVelocity[axis == 0 ? 0 : 1]; }

  // ==== Keyboard, focus and navigation ====

  virtual ZRRESULT SetFocus(bool forward);
  virtual ZRRESULT RequestFocus(const RCPtr<LControl> &child);
  ZRRESULT LoseFocus() override;
  bool CanLoseFocus() override { return true; }
  bool OnDescendantFocused(const RCPtr<LControl> &child);
  bool CanTakeFocus() const;
  // Whether the control may hold the focus as far as it and its ancestors go: usable, focusable,
  // and in a focusable parent or a focus scope. Its descendants are not asked.
  bool IsFocusableItself() const;
  virtual bool HasFocusableDescendant() const;
  bool HasOrContainsFocus() const { return mHasFocus || mContainsFocus; }
  RCPtr<LControl> GetFocusedChild() const;
  virtual void SetNotFocusable(bool notFocusable);
  void SetFocusScope(bool scope) { mFocusScope = scope; }
  bool IsFocusScope() const { return mFocusScope; }
  void SetWantsTab(bool wantsTab) { mWantsTab = wantsTab; }
  bool WantsTab() const { return mWantsTab; }
  RCPtr<LControl> GetFirstFocusableChild() const;
  RCPtr<LControl> GetLastFocusableChild() const;
  virtual RCPtr<LControl> GetAdjacentChild(const RCPtr<LControl> &child, bool backward) const;

  ZRRESULT OnKeyEvent(const RCPtr<LKeyParam> &key) override;
  virtual ZRRESULT OnKeyDown(const RCPtr<LKeyParam> &) { return 1; }
  virtual ZRRESULT HandleKey(const RCPtr<LKeyParam> &key);
  virtual ZRRESULT SendSiblingKey(const RCPtr<LKeyParam> &key);
  virtual ZRRESULT GetNavigationOrder(const RCPtr<LKeyParam> &key,
                                      const LNotificationClientPool &pool, Array<uint32_t> &order);
  virtual ZRRESULT HandleNavigationKey(const RCPtr<LKeyParam> &key);
  NHRESULT OnSiblingKey(const NotificationDistributorRCPtr &sender,
                        const ConstNotificationRCPtr &notification);
  KeyCode GetLocalHotKey(const String &command) const;
  bool HasLocalHotKey(const String &command) const;
  HotKeyMap &GetLocalHotKeys() { return mLocalHotKeys; }

  // ==== Context menus, tool tips, idle work and edit commands ====

  ZRRESULT BuildContextMenu(RCPtrArray<LMenuDescriptor, 1, 0> &menus) const;
  ZRRESULT SetContextMenu(const RCPtr<LMenuDescriptor> &menu);
  virtual const RCPtr<LMenuDescriptor> &GetContextMenu() const { return mContextMenu; }
  ZRRESULT SetContextMenuReceiver(const RCPtr<LNotificationReceiver> &receiver);
  ZRRESULT CreateContextMenu(const RCPtr<LMenuDescriptor> &menu);
  virtual void OnContextMenuCreated(const RCPtr<LControl> &) {}
  const RCPtr<LMenuItemUpdater> &GetMenuItemUpdater();
  virtual ZRRESULT QueryMenuItemState(const RCPtr<LMenuDescriptor> &, int32_t, const String &,
                                      MenuItemState &) {
    return 1;
  }
  NHRESULT ForwardHotKeyCommand(const NotificationDistributorRCPtr &sender,
                                const ConstNotificationRCPtr &notification);

  virtual String GetToolTipText() const { return mToolTipText; }
  void SetToolTipText(const String &text) { mToolTipText = text; }
  virtual ZRRESULT CreateToolTip(bool show);
  LControl *GetToolTipOwner();
  bool UsesParentToolTip() const { return mUseParentToolTip; }
  // What the create param "USE_PARENT_TOOLTIP" sets: the parent's tool tip is shown instead
  // (the overlays of a level meter, the check boxes of list rows).
  void SetUseParentToolTip(bool use) { mUseParentToolTip = use; }

  // How an idle request's work is driven. Timed work must go on at intervals while nothing
  // happens (an animation, a delay, auto repeat, a blinking caret): it keeps the window's timer
  // running. Work on wake waits for something that wakes the idle pass by itself (a posted
  // notification, a wake from another thread) and needs no timer.
  enum class IdleTiming { kTimed, kOnWake };
  // Counted requests; an end names the timing its begin named.
  ZRRESULT BeginIdleProcessing(IdleTiming timing = IdleTiming::kTimed);
  ZRRESULT EndIdleProcessing(IdleTiming timing = IdleTiming::kTimed);
  int32_t GetIdleRequestCount() const { return mIdleRequestCount; }
  // Whether an outstanding idle request is timed.
  bool HasTimedIdleWork() const { return mIdleRequestCount > mOnWakeIdleRequestCount; }
  NHRESULT OnIdleNotification(const NotificationDistributorRCPtr &sender,
                              const ConstNotificationRCPtr &notification);
  virtual void OnIdle() {}
  ZRRESULT ProcessClosingQueue();

  virtual bool SupportsEditCommands() const { return false; }
  virtual RCPtr<LControl> GetEditTarget();
  virtual bool CanPerformEdit(int32_t) { return false; }
  virtual int32_t PerformEdit(int32_t editCode);

 protected:
  ~LControl() override;

  // The control name of the descriptor's identifier; empty without one.
  static String NameOf(const RCPtr<LControlDescriptor> &descriptor);
  // Steps 2 to 8 of creation, for Create<T>.
  static void RunCreationSteps(const RCPtr<LControl> &control,
                               const RCPtr<LControlDescriptor> &descriptor,
                               const RCPtr<LRootWindow> &rootWindow);

  // The root window of the topmost ancestor, or null.
  LRootWindow *FindRootWindow() const;

  // A child of parent made from the descriptor by the application's control factory; null when
  // the class makes none.
  static RCPtr<LControl> CreateFromDescriptor(const RCPtr<LControlDescriptor> &descriptor,
                                              const RCPtr<LControl> &parent);
  // The top-level descriptor of that name in the current application skin; null.
  static RCPtr<LControlDescriptor> FindTopLevelDescriptor(const String &name);
  // The root control of that top-level descriptor made by the factory for the root window; null.
  static RCPtr<LControl> CreateRootFromFactory(const String &name,
                                               const RCPtr<LRootWindow> &rootWindow);

 private:
  friend class ChildControlList;
  friend class LRootWindow;

  struct AutoScrollAxis {
    bool active = false;
    double lastTime = 0.0;  // seconds: the start, then the last step
    double velocity = 0.0;
    double highest = 0.0;
    double lowest = 0.0;
    RCPtr<LControl> capture;
    bool kinetic = false;
  };

  // Layout helpers.
  bool HasOwnRootWindow() const { return !mRootWindow.IsNull(); }
  double ContentExtent(const LimitPlacement &limit, int32_t axis) const;
  // Drawing helpers.
  void DrawChildStages(const RCPtr<LRenderer> &renderer, const RectRegion &region,
                       ControlArray &unclipped, int32_t lookIndex);
  // Focus helpers.
  bool IsUsable() const;
  // Clears the focus flags of a branch that left its window's tree, without telling the window.
  void DropBranchFocusFlags();
  // Context-menu helpers.
  void HookContextMenu(const RCPtr<LMenuDescriptor> &menu, bool hook);
  // Idle helpers.
  ZRRESULT RegisterIdleHandler();
  void IdleAutoScroll(int32_t axis);
  void IdleResize(int32_t axis);
  // Conditions helpers.
  void DistributeSimple(const wchar_t *name, const ConstRCPtr<LRefCountedObject> &parameter);

  RCPtr<LNotificationHandler<LControl>> mHandlerTable;
  String mName;
  RCPtr<LControlDescriptor> mDescriptor;
  RCPtr<LLayoutDescriptor> mLayout;
  bool mParentDependent = true;
  bool mContentDependent = true;
  RectT<double> mRect;
  PointT<double> mScrollOffset;
  int32_t mUnclippedDescendants = 0;
  RCPtr<LConditionsParam> mConditionsParam;

  // Condition flags.
  bool mHasFocus = false;
  bool mContainsFocus = false;
  bool mHover = false;
  bool mCapture = false;
  bool mPressed[3] = {false, false, false};   // left, middle, right
  bool mDragging[3] = {false, false, false};  // left, middle, right
  bool mHighlighted = false;
  bool mHitTestExcluded = false;

  // Pointer state.
  PointT<double> mPressPoint;
  PointT<double> mDragDelta;
  int32_t mDragThreshold = 1;
  uint32_t mMoveTime = 0;
  uint32_t mLastMoveTime = 0;
  uint32_t mPressTime = 0;
  uint32_t mReleaseTime = 0;
  RCPtr<LMouseButtonParam> mLeftPressParam;

  // Drag state.
  int32_t mDragMode = kDragNone;
  int32_t mDragFlags = 0;
  PointT<double> mParentScrollAtStart;
  SizeT<double> mSizeAtStart;
  double mDragOrigin[4] = {0, 0, 0, 0};  // x position, y position, x size, y size
  PointT<double> mDragOffset;
  RCPtr<LControl> mDropTarget;
  bool mWasUnclipped = false;
  bool mWasDocked[2] = {false, false};
  double mDragVelocity[2] = {0, 0};
  double mKineticDeceleration = 1000.0;
  double mKineticReleaseSeconds = 0.0;

  // Value.
  double mValue = 0.0;
  double mMinimum = 0.0;
  double mMaximum = 0.0;
  int32_t mScale = 0;

  // Looks.
  RCPtrArray<LLook, 1, 0> mLooks;
  std::vector<float> mLookWeights;
  float mOpacity = 1.0f;

  RCPtr<LControl> mParent;
  int32_t mIndexInParent = -1;  // the place in the parent's child list, kept by the list
  RCPtr<LRootWindow> mRootWindow;
  RCPtr<LStringTable> mStringTable;
  bool mWantsTab = false;
  HotKeyMap mLocalHotKeys;
  bool mNotFocusable = true;
  bool mFocusScope = false;

  // Font.
  bool mFontInheritsFromParent = false;
  bool mFamilyInherited = false;
  bool mSizeRelative = false;
  bool mStyleInherited = false;
  bool mSizeIsRelative = false;
  float mRelativeSizeFactor = 1.0f;
  RCPtr<LFont> mFont;
  int32_t mOverflow[2] = {LFontDescriptor::kOverflowClip, LFontDescriptor::kOverflowClip};
  String mText;

  // Menus and tool tips.
  RCPtr<LMenuDescriptor> mContextMenu;
  RCPtr<LNotificationReceiver> mContextMenuReceiver;
  String mToolTipText;
  bool mUseParentToolTip = false;

  bool mCreated = false;
  bool mRelayingChildren = false;
  int32_t mIdleRequestCount = 0;
  int32_t mOnWakeIdleRequestCount = 0;  // of mIdleRequestCount, the requests on wake
  bool mCollapsing[2] = {false, false};
  bool mExpanding[2] = {false, false};
  uint32_t mResizeTime[2] = {0, 0};
  AutoScrollAxis mAutoScroll[2];
  CursorHandle mCursor = nullptr;
  CursorHandle mSavedCursor = nullptr;
  ControlArray mClosingQueue;
  RCPtr<LMenuItemUpdater> mMenuItemUpdater;
  NotificationCenterRCPtr mApplicationCenter;
  ChildControlList mChildren;
  // The control and the controls below it, and their weight: at a top-level control, what the
  // bounds of creations count. A control weighs what its descriptor gives it to hold
  // (LControlDescriptor::GetOwnWeight), 1 until a descriptor is applied.
  size_t mBranchControls = 1;
  size_t mBranchWeight = 1;
  size_t mOwnWeight = 1;

  // Drawing state.
  bool mTextScrolls = false;
  bool mScrolling = false;
  RectT<double> mCachedClientRect;
  bool mClientRectValid = false;
};

// One key event on its way through the controls: the key, whether a Tab stays inside one
// container, and the controls that passed it on (the last is the one it came from).
class LKeyParam : public virtual LRefCountedObject {
 public:
  using Path = RCPtrArray<LControl, 1, 0>;

  LKeyParam(const KeyCode &key, bool contained);

  const KeyCode &GetKey() const { return mKey; }
  bool IsContained() const { return mContained; }
  Path &GetPath() { return mPath; }
  const Path &GetPath() const { return mPath; }
  // The last control of the path, or null.
  RCPtr<LControl> GetLastInPath() const;

 protected:
  ~LKeyParam() override;

 private:
  KeyCode mKey;
  bool mContained;
  Path mPath;
};

// The key parameter a hot-key manager gives the command it sends: the key, contained, no path.
ConstRCPtr<LRefCountedObject> MakeKeyParam(const KeyCode &key);

// The parameter of "NID_SIBLING_KEY": the key, the control that offers it, and the result a
// handler sets to 0 when it used the key (-1 until then).
class LSiblingKeyParam : public virtual LRefCountedObject {
 public:
  LSiblingKeyParam(const KeyCode &key, const RCPtr<LControl> &source);

  const KeyCode &GetKey() const { return mKey; }
  const RCPtr<LControl> &GetSource() const { return mSource; }
  int32_t GetResult() const { return mResult; }
  void SetResult(int32_t result) { mResult = result; }

 protected:
  ~LSiblingKeyParam() override;

 private:
  KeyCode mKey;
  RCPtr<LControl> mSource;
  int32_t mResult = -1;
};

// The object through which a popup menu asks a control for the states of its items. The control
// holds it and it holds the control; the control counts that reference as its own.
class LMenuItemUpdater : public virtual LRefCountedObject {
 public:
  explicit LMenuItemUpdater(LControl *control) : mControl(control) {}
  const RCPtr<LControl> &GetControl() const { return mControl; }
  // Asks the control; 1 when there is none or it has no answer.
  ZRRESULT QueryMenuItemState(const RCPtr<LMenuDescriptor> &menu, int32_t index,
                              const StringT<wchar_t, char> &command, MenuItemState &state);

 private:
  friend class LControl;
  ~LMenuItemUpdater() override = default;
  RCPtr<LControl> mControl;
};

}  // namespace ZR
