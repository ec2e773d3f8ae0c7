// brindle-store dump: an object's bytes, decoded by its kind as the
// attribute byte gives it (docs/objects.md, docs/values.md): a string; a
// vector of 1-, 2-, 4-, 8- or 16-byte elements with its bounds; a
// structure with its class name and its cells; a table with every key of
// its chains and the key's value; anything else in hexadecimal. A 16-byte cell or element is shown as the PID it holds
// when the store holds that PID.
#pragma once

#include <ostream>

#include "brindle-store/session.h"

namespace brindle_store {

// The record's fields, then its object.
void dump(Session& session, const store::Record& record, std::ostream& out);
// The flag bits by name, e.g. "20 (haspids)".
std::string flags_text(uint8_t flags);

}  // namespace brindle_store
