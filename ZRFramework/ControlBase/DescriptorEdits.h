#pragma once
// The edits of descriptor trees in this process. What is learnt of a tree (what a creation from
// a descriptor makes, which sub-controls have a name) is kept with the count it was learnt at,
// and learnt again once the count has moved on: whatever an edit changes, and in whichever of the
// descriptors that share a list or a table's entries, nothing kept from before it is used after
// it. So each change of what that depends on counts one:
//  - a control descriptor's skin, string table and create parameters (CopyFrom,
//    SetSkinIdentifier and SetAppSkin, SetStringTable, SetCreateParams), its skin's sub-controls
//    (AddSubControl, FindSubControlByOrder, RemoveSubControl, UpdateSubControlOrder) and the
//    descriptor editors' helpers (SetClassName, SetName, ReplaceSkinNameInDescriptors,
//    ReplaceSkinIdentifierInDescriptors, ApplyToDescriptors, ApplySkinToDescriptors);
//  - a skin descriptor's look list (SetLookList, EditLookList, CopyLookOverrides) and its
//    sub-control list (SetSubControls, ShareSubControls, and MakeSubControlsPrivate, which hands
//    the list out to be changed in place);
//  - a look entry's overrides (SetClientPartOverride, SetNonClientListOverride, SetTextOverride,
//    CopyOverridesFrom);
//  - the entries of a string table (SetEntry, FindOrAddEntry, RemoveEntry) and of a
//    create-parameter table (SetParam, and RemoveParam of a present id).
// The other setters count nothing, as nothing learnt depends on what they change: a control
// descriptor's layout, font and create function (SetLayout, SetFont, SetFontInheritsFromParent,
// SetCreateFunction), the languages of tables (SetStateRecursive, SetCurrentLanguage,
// SetSecondLanguage), a skin descriptor's identities and storage (SetSkinIdentifier,
// SetControlIdentifier, SetStoredExternally), and those of the application descriptor and its
// application skins.
#include <cstdint>

namespace ZR {

uint64_t GetDescriptorEdits();
void CountDescriptorEdit();

}  // namespace ZR
