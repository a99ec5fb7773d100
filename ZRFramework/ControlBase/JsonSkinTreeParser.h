#pragma once
// Parses the documents of a skin tree while applying the tree's bounds. A document is read into
// memory as a whole before any of it is read into descriptors, and its JSON values take many
// times its size there: a document far past the bounds would cost gigabytes and seconds before
// the reading refused it. Every byte of the document is spent on the load's text before it is
// parsed (white space and punctuation included: what a parse costs follows the document's size),
// and a document past what the load may still parse is refused unparsed. The parse counts every
// value of the document against the load's bounds, and what the reading will make of it at least
// (a descriptor for each control skin and each sub-control, a look entry for each entry of a look
// list) on top of what the load has made already; it refuses the document at the value that would
// pass a bound, with the reading's own error, before the rest of it is built.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "ZRFramework/ControlBase/JsonSupport.h"
#include "ZRFramework/ControlBase/SkinTreeBudget.h"

namespace ZR {

// What a document of a skin tree holds, and so which of its arrays the reading makes descriptors
// and look entries of: the application document its control skins and the sub-controls of its
// application skins; an application skin document its control skins and its own sub-controls; a
// control document those, and its own look list; a component document (a part, a look or a
// non-client list of the shared components) none.
enum class SkinTreeDocument { kApplication, kAppSkin, kControl, kComponent };

// A document that is not well formed, where the parser's own text would quote a long token whole:
// the text quotes its start and its length.
class CSkinTreeParseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The document, parsed as ParseJsonDocument does. Raises CSkinTreeRefusedError naming the
// document when what it holds, added to what budget counts, passes a bound. Its values and its
// text are spent on budget, as far as the parse got; the descriptors and look entries are not
// (the reading counts them as it makes them).
Json ParseSkinTreeDocument(const uint8_t *data, size_t size, SkinTreeDocument kind, CSkinTreeBudget &budget,
                           const std::string &documentName);

// Calls the function with the document's name each time a document is parsed (null: none); the
// tests count the parses of a load with it.
void SetSkinTreeParseObserver(void (*observer)(const std::string &documentName));

}  // namespace ZR
