#pragma once
// A visual part docked to edges of a look: the part, which edges it is docked to, its offsets
// from them and optionally a size of its own. Docked parts are interned: equal ones are one
// object, so a look compares them by reference.
#include <cstddef>
#include <cstdint>

#include "ZRFramework/ControlBase/InternedRegistry.h"
#include "ZRFramework/ControlBase/VisualPartDescriptor.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/Utilities/Storage/ConstRCPtrArray.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

// Edge bits of a docking.
inline constexpr int32_t kDockLeft = 1;
inline constexpr int32_t kDockTop = 2;
inline constexpr int32_t kDockRight = 4;
inline constexpr int32_t kDockBottom = 8;

struct DockingInfo {
  int32_t dockedEdges = 0;
  // Every offset counts, whatever the edges: readers store 0 for an edge the source leaves out.
  int32_t offsetLeft = 0;
  int32_t offsetTop = 0;
  int32_t offsetRight = 0;
  int32_t offsetBottom = 0;
  // A width or height of the part's own, compared and printed only when given.
  bool hasWidth = false;
  int32_t width = 0;
  bool hasHeight = false;
  int32_t height = 0;
};

class LDockedPart : public virtual LRefCountedObject {
 public:
  using String = StringT<wchar_t, char>;
  using Registry = InternedRegistryT<LDockedPart>;

  // The registered docked part equal to (part, docking), registered when new; never null.
  static ConstRCPtr<LDockedPart> Create(const ConstRCPtr<LVisualPartDescriptor> &part,
                                        const DockingInfo &docking);
  // The position after every entry of the sorted array that is not greater than the part.
  static int32_t FindInsertPosition(const ConstRCPtrArray<LDockedPart, 1, 0> &parts,
                                    const LDockedPart *part);

  const ConstRCPtr<LVisualPartDescriptor> &GetPart() const { return mPart; }
  const DockingInfo &GetDocking() const { return mDocking; }

  // Edges, the four offsets, then the own width and height where given.
  bool DockingEquals(const DockingInfo &other) const;
  bool DockingIsLess(const DockingInfo &other) const;
  // The same part object and equal dockings; false for a null other.
  bool IsEqual(const LDockedPart *other) const;
  // The parts decide first (a missing part sorts first), then the docking; false for a null
  // other.
  bool IsLess(const LDockedPart *other) const;
  // "%d:%d:%d:%d:%d" with edges and offsets, ":W%d" and ":H%d" for an own width and height.
  String DockingToString() const;
  // The docking's key, ":" and the part's name.
  String ToString() const override;
  ZRRESULT ReleaseInternalReferences() override { return Registry::RemoveFromRegistry(*this); }

  // What the registry needs: docked parts have no name.
  const String &GetName() const { return String::GetEmpty(); }
  bool IsValueEqual(const LDockedPart *other) const { return IsEqual(other); }
  static bool IsSameName(const String &, const String &) { return true; }
  static int CompareNames(const String &, const String &) { return 0; }

 private:
  friend class InternedRegistryT<LDockedPart>;

  LDockedPart(const ConstRCPtr<LVisualPartDescriptor> &part, const DockingInfo &docking)
      : mPart(part), mDocking(docking) {}
  void SetInternedName(const String &) {}

  ConstRCPtr<LVisualPartDescriptor> mPart;
  DockingInfo mDocking;
};

}  // namespace ZR
