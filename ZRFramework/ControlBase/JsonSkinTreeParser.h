#pragma once
// Parses the documents of a skin tree while applying the tree's bounds. A document is read into
// memory as a whole before any of it is read into descriptors, and its JSON values take many
// times its size there: a document far past the bounds would cost gigabytes and seconds before
// the reading refused it. The parse counts what the reading will make of the document at least
// (a descriptor for each control skin and each sub-control, a look entry for each entry of a
// look list) on top of what the load has made already, and refuses the document at the element
// that would pass a bound, with the reading's own error, before the rest of it is built.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ZRFramework/ControlBase/JsonSupport.h"
#include "ZRFramework/ControlBase/SkinTreeBudget.h"

namespace ZR {

// What a document of a skin tree holds, and so which of its arrays the reading makes descriptors
// and look entries of: the application document its control skins and the sub-controls of its
// application skins; an application skin document its control skins and its own sub-controls; a
// control document those, and its own look list.
enum class SkinTreeDocument { kApplication, kAppSkin, kControl };

// The document, parsed as ParseJsonDocument does. Raises CSkinTreeRefusedError naming the
// document when what it holds, added to what spent counts, passes a bound; spent is not changed
// (the reading counts the document again as it reads it).
Json ParseSkinTreeDocument(const uint8_t *data, size_t size, SkinTreeDocument kind,
                           const CSkinTreeBudget &spent, const std::string &documentName);

}  // namespace ZR
