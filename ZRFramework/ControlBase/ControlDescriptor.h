#pragma once
// How one control is made: its class, the slot it fills in its parent (its identifier), its skin
// (looks and sub-controls), its layout, create parameters, string table and font. The application
// descriptor is a tree of them: each application skin lists its top-level controls, and the skin
// of every control lists its sub-controls. Every control descriptor is kept in a process-wide
// list in creation order, through which the descriptor editors reach every live descriptor of a
// slot.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "ZRFramework/ControlBase/ControlIdentifier.h"
#include "ZRFramework/ControlBase/CreateParamTable.h"
#include "ZRFramework/ControlBase/CreationOrderList.h"
#include "ZRFramework/ControlBase/FontDescriptor.h"
#include "ZRFramework/ControlBase/LayoutDescriptor.h"
#include "ZRFramework/ControlBase/SkinDescriptor.h"
#include "ZRFramework/ControlBase/SkinIdentifier.h"
#include "ZRFramework/ControlBase/StringTable.h"
#include "ZRFramework/ControlBase/SubControlWalk.h"
#include "ZRFramework/ObjectBase/RefCountedObject.h"
#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Renderer/Font.h"
#include "ZRFramework/System/RootWindowInterface.h"
#include "ZRFramework/Utilities/Storage/StringArrayT.h"
#include "ZRFramework/Utilities/Storage/StringT.h"

namespace ZR {

class LAppSkin;
class LApplicationDescriptor;

// String tables gathered by slot, ordered by the identifiers' key texts.
using ControlStringTableMap =
    std::map<ConstRCPtr<LControlIdentifier>, RCPtr<LStringTable>, ControlIdentifierKeyLess>;
// Descriptors that an edit helper leaves alone.
using ControlDescriptorExclusions = std::vector<const LControlDescriptor *>;

class LControlDescriptor : public virtual LRefCountedObject {
 public:
  using String = StringT<wchar_t, char>;
  using List = CreationOrderListT<LControlDescriptor>;

  // The descriptor of a sub-control slot (owner class, owner skin, control name); without owner
  // skin name or control name it has no identifier. Its font descriptor clips on both axes. It
  // joins the list of control descriptors.
  LControlDescriptor(const String &className, const String &controlName,
                     const String &ownerClassName, const String &ownerSkinName);
  // The descriptor of a top-level control of the application skin, which must not be null
  // ("Logic Error").
  LControlDescriptor(const String &className, const String &controlName,
                     const RCPtr<LAppSkin> &parent);
  ~LControlDescriptor() override;

  // ---- Set-up (the descriptor storage) ----

  // Makes the skin this descriptor's skin: shared when it already serves this slot, else a copy
  // tagged with this slot; a skin whose sub-controls belong to another skin than this
  // descriptor's has them copied and re-identified under this descriptor. The class name follows
  // the skin's. Returns 0; E_INVALIDARG for no skin.
  ZRRESULT CopyFrom(const RCPtr<LSkinDescriptor> &skin);
  void SetLayout(const RCPtr<LLayoutDescriptor> &layout) { mLayout = layout; }
  void SetStringTable(const RCPtr<LStringTable> &table) {
    mStringTable = table;
    CountDescriptorEdit();
  }
  void SetCreateParams(const RCPtr<LCreateParamTable> &params) {
    mCreateParams = params;
    CountDescriptorEdit();
  }
  // The font descriptor; null gives a default one (both overflows not set).
  void SetFont(const RCPtr<LFontDescriptor> &font);
  void SetFontInheritsFromParent(bool inherits) { mFontInheritsFromParent = inherits; }
  // The control factory's cached create function for the class, as it casts it; 0 when none.
  uintptr_t GetCreateFunction() const { return mCreateFunction; }
  void SetCreateFunction(uintptr_t function) { mCreateFunction = function; }

  // A copy of this descriptor under the new control name (this one's for an empty name) in the
  // same owner skin, with a copy of this skin (overrides too), tables of its own (the string
  // table's entries shared until either changes one, a copy of the create parameters: an editor
  // changes a descriptor's tables in place), and sharing this one's layout and font.
  RCPtr<LControlDescriptor> CreateSubControlDescriptor(const String &newControlName) const;
  // Fills the slot identifier (and the skin's owner slot): 0; E_INVALIDARG for null.
  ZRRESULT SetSkinIdentifier(const ConstRCPtr<LControlIdentifier> &identifier);
  // Re-identifies this descriptor as a top-level control of the application skin; nothing for
  // null.
  void SetAppSkin(const RCPtr<LAppSkin> &appSkin);
  // Gives every string table of the tree below and of this descriptor the two languages.
  ZRRESULT SetStateRecursive(uint32_t language, uint32_t secondLanguage);

  // ---- Sub-controls (the list of this descriptor's skin) ----

  // Inserts a copy of the sub-control, re-identified under this descriptor's class and skin, at
  // its place in sub-control order (before equal ones; last when it has no layout). Returns the
  // index; E_FAIL without a skin.
  int32_t AddSubControl(const RCPtr<LControlDescriptor> &subControl);
  // Inserts the sub-control itself at its place. Returns the index; E_FAIL without a skin.
  int32_t FindSubControlByOrder(const RCPtr<LControlDescriptor> &subControl);
  // Removes the entry: the remaining count; "Out of Range" for an index outside the list.
  int32_t RemoveSubControl(int32_t index);
  // Writes the three orders into the named sub-control's layout (seen by every descriptor that
  // shares it) and sorts the list again: 0; E_FAIL when no sub-control has the name.
  ZRRESULT UpdateSubControlOrder(const String &controlName, int32_t layoutOrder, int32_t tabStop,
                                 int32_t zOrder);
  // Whether a sorts before b: smaller layout order, then control name by code units.
  static bool IsBeforeInOrder(const LControlDescriptor &a, const LControlDescriptor &b);

  // ---- Reading ----

  // The font of a control of this descriptor: the application's system font at 9 points, scaled
  // by the root window's DPI (96 without a root window or native window), then this
  // descriptor's face, absolute size (not scaled) or relative size, and style.
  RCPtr<LFont> GetFont(const RCPtr<IRootWindow> &rootWindow) const;
  // The owner class and owner skin names of the identifier; empty without identifier.
  String GetAppSkinName() const;
  String GetSkinName() const;
  // The control name of the identifier; empty without identifier.
  String GetControlName() const;
  // The application skin of the installed application descriptor that owns this top-level
  // descriptor; null for a sub-control or when none has its name.
  RCPtr<LAppSkin> GetSkinDescriptor() const;
  // Same slot, skin, layout, create parameters, string table, font, look bases and sub-control
  // objects.
  bool IsEqual(const LControlDescriptor *other) const;

  const ConstRCPtr<LControlIdentifier> &GetIdentifier() const { return mIdentifier; }
  const String &GetClassName() const { return mClassName; }
  const RCPtr<LSkinDescriptor> &GetSkin() const { return mSkinDescriptor; }
  const RCPtr<LLayoutDescriptor> &GetLayout() const { return mLayout; }
  const RCPtr<LCreateParamTable> &GetCreateParams() const { return mCreateParams; }
  const RCPtr<LStringTable> &GetStringTable() const { return mStringTable; }
  const RCPtr<LFontDescriptor> &GetFontDescriptor() const { return mFont; }
  bool GetFontInheritsFromParent() const { return mFontInheritsFromParent; }

  // ---- What a creation makes ----

  // What a creation of a control from this descriptor makes at once: the control and the
  // controls below it that are not made on demand (controls), and their weight: a control weighs
  // 1 and the entries its descriptor gives it to go through or to hold: the sub-control entries
  // (those made on demand too), the look entries, the non-client parts of its looks and the
  // string-table entries; and kCharacterWeight for each character its labels may lay out, the
  // longest text of each string-table entry (LStringTable::GetLongestTextsLength). Both stop
  // growing at kCreationCostCap; a tree that holds itself costs the cap.
  struct CreationCost {
    size_t controls = 0;
    size_t weight = 0;
  };
  static constexpr size_t kCreationCostCap = SIZE_MAX / 8;
  // A character weighs two: the characters one window may lay out then lie seventeen times
  // above the built-in main window's 5,973, the weight of its controls and entries twenty times
  // (SkinTreeLimits.h), and the most a window may lay out (80,000 characters beside the main
  // window's own, one to a line) shows it half a second later.
  static constexpr size_t kCharacterWeight = 2;
  // Learnt once for the descriptor and the edit count (GetDescriptorEdits): a creation of each
  // of the controls below asks for its own, and finds it known. The descriptors below are
  // weighed on the way, each once.
  const CreationCost &GetCreationCost() const;
  // What the control of this descriptor weighs alone.
  size_t GetOwnWeight() const;
  // Whether its control is made only when asked for: its create parameter DEFER_CREATE is
  // "true" (in any case, around white space). Known for the edit count.
  bool IsMadeOnDemand() const;
  // The indexes, in its skin's sub-control list, of the entries made at once with its control
  // (not null, not made on demand), in list order.
  const std::vector<int32_t> &GetSubControlsMadeAtOnce() const;
  // A font a control asks for, as it is resolved from the font of the control's parent
  // (LControl::SetFontFromDescription): a face or the parent's, a style or the parent's, and a
  // size of its own or a factor on the parent's; from the skin's base font instead of the
  // parent's when the descriptor does not inherit its parent's font.
  struct FontRequest {
    const void *family = nullptr;  // LFont::GetFamilyIdentity; null for the parent's face
    int32_t style = -1;            // -1 for the parent's style
    float size = 1.0f;             // points, or a factor when relative
    bool relative = true;
    bool fromSkinFont = false;
    auto operator<=>(const FontRequest &) const = default;
  };
  // The distinct fonts the controls of a creation from this descriptor may ask for, those made
  // on demand included, each as resolved from the font of the control's parent: the descriptor's
  // own, and each of its sub-controls' composed with it. Sizes a factor makes of a size are taken
  // as fonts take them (LFont::RoundSize). Sorted; no more than kCreationFontsCap + 1, a tree that
  // holds itself asking for that many. Learnt once for the descriptor and the edit count: sizes
  // inherited and scaled down a tree of skins can ask for far more fonts than its descriptors
  // name.
  const std::vector<FontRequest> &GetCreationFonts() const;
  static constexpr size_t kCreationFontsCap = 128;
  // The sub-control entries read on this thread to weigh descriptors, for the tests.
  static uint64_t GetEntriesWeighed();
  // The descriptors visited on this thread by the walks that set or collect something in every
  // descriptor of a tree (languages, string tables), for the tests.
  static uint64_t GetDescriptorsVisited();

  // ---- Lookups ----

  // This descriptor or the first below it, depth first in list order, with that identifier
  // object; null. (LDescriptorTreeSearch: each sub-control list is looked through once.)
  RCPtr<LControlDescriptor> FindByIdentifier(const ConstRCPtr<LControlIdentifier> &identifier);
  // This descriptor or the first below it of that class and skin name (both exactly); null.
  RCPtr<LControlDescriptor> FindByClassAndSkin(const String &className, const String &skinName);
  // The descriptor whose skin lists this descriptor's slot (its owner), searched through the
  // installed application descriptor; null for a top-level descriptor and when none is found.
  RCPtr<LControlDescriptor> CollectSkinNames() const;
  // The descriptor that now fills the slot of the given one; null.
  static RCPtr<LControlDescriptor> FindSubControl(const RCPtr<LControlDescriptor> &descriptor);
  // The class names of all live control descriptors, sorted, each once; returns the count.
  static int32_t GetAll(StringArrayT<wchar_t, char> &classNames);
  // Puts (identifier, string table) into the map, for this descriptor and the tree below. A slot
  // already there with a table of other entries raises the counter; with merge set, a table equal
  // in content to the one there is replaced by a table of its own sharing that one's entries.
  void CollectStringTables(ControlStringTableMap &tables, int32_t &conflicts, bool merge);

  // ---- Edit helpers of the descriptor editors ----

  // Gives the descriptor another class; its skin takes the identity (new class, its skin name).
  // 0; 1 when the name is the class name already; E_INVALIDARG for an empty name.
  ZRRESULT SetClassName(const String &className);
  // Gives the descriptor another control name in the same owner skin; its skin serves the new
  // slot. 0; 1 when the name is the control name already; E_INVALIDARG for an empty name; E_FAIL,
  // changing nothing, for a descriptor without identifier (there is no owner skin to keep).
  ZRRESULT SetName(const String &controlName);

  // Whether two application descriptors are equal: names, locales, and application skins index
  // by index (names and suffixes without regard to case, fonts, string tables, top-level
  // descriptors).
  static bool IsEquivalent(const RCPtr<LApplicationDescriptor> &a,
                           const RCPtr<LApplicationDescriptor> &b);
  // Renames a control class in every live descriptor (its skin identity follows) and in the
  // slots owned by that class. Returns the number of descriptors of the class.
  static int32_t ReplaceSkinNameInDescriptors(const String &oldClassName, const String &newClassName,
                                              const ControlDescriptorExclusions &exclusions);
  // Renames a skin: every skin descriptor with that identity and every slot it owns. Returns the
  // number of descriptors whose skin was renamed.
  static int32_t ReplaceSkinIdentifierInDescriptors(const ConstRCPtr<LSkinIdentifier> &skin,
                                                    const String &newSkinName,
                                                    const ControlDescriptorExclusions &exclusions);
  // Gives every live descriptor of the slot the source's string table and create parameters (a
  // table of its own each, the string table's entries shared), layout, font and skin (shared
  // copies of them). Returns how many it changed.
  static int32_t ApplyToDescriptors(const ConstRCPtr<LControlIdentifier> &identifier,
                                    const RCPtr<LControlDescriptor> &source,
                                    const ControlDescriptorExclusions &exclusions);
  // Gives every live descriptor whose skin has that identity the source skin's look list (keeping
  // each look's overrides where the index still exists) and its sub-controls. Returns how many
  // it changed.
  static int32_t ApplySkinToDescriptors(const ConstRCPtr<LSkinIdentifier> &skin,
                                        const RCPtr<LSkinDescriptor> &source,
                                        const ControlDescriptorExclusions &exclusions);

  ZRRESULT ReleaseInternalReferences() override { return List::RemoveFromList(*this); }

 private:
  void Register();
  // Inserts at the sorted place of the entry in this skin's sub-control list.
  int32_t InsertInOrder(const RCPtr<LControlDescriptor> &subControl);

  ConstRCPtr<LControlIdentifier> mIdentifier;
  String mClassName;
  RCPtr<LSkinDescriptor> mSkinDescriptor;
  RCPtr<LLayoutDescriptor> mLayout;
  RCPtr<LCreateParamTable> mCreateParams;
  RCPtr<LStringTable> mStringTable;
  uintptr_t mCreateFunction = 0;
  RCPtr<LFontDescriptor> mFont;
  // Set by the descriptor storage; a descriptor it did not fill does not inherit.
  bool mFontInheritsFromParent = false;

  // What a creation makes, for the edit count it was learnt at (GetCreationCost); mWeighingAt
  // marks a descriptor whose tree is being weighed.
  mutable CreationCost mCost;
  mutable size_t mOwnWeight = 0;
  mutable std::vector<int32_t> mMadeAtOnce;
  mutable uint64_t mWeighedAt = 0;
  mutable uint64_t mWeighingAt = 0;
  mutable bool mMadeOnDemand = false;
  mutable uint64_t mOnDemandAt = 0;
  // The fonts a creation asks for, for the edit count they were learnt at (GetCreationFonts);
  // mFontsLearningAt marks a descriptor whose tree is being walked.
  mutable std::vector<FontRequest> mCreationFonts;
  mutable uint64_t mFontsLearntAt = 0;
  mutable uint64_t mFontsLearningAt = 0;
};

// Finds in descriptor trees the first descriptor, depth first in list order, that a test
// accepts. The search looks through each sub-control list once (SubControlWalkT), and remembers
// for the trees it is given next what it found below each. The answer is the one a walk along
// every path would give. The trees must not change while the search is in use; it holds each
// tree it is given.
class LDescriptorTreeSearch {
 public:
  using Test = std::function<bool(const LControlDescriptor &)>;

  explicit LDescriptorTreeSearch(Test test) : mTest(std::move(test)) {}

  // The top itself when the test accepts it, else the first descriptor below it that it
  // accepts; null.
  RCPtr<LControlDescriptor> FindIn(LControlDescriptor &top);

 private:
  Test mTest;
  // What the search found below each list it met (null: nothing the test accepts).
  SubControlWalkT<LControlDescriptor *> mWalk;
};

}  // namespace ZR
