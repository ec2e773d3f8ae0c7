// brindle-store init: a "7layer.sys" for a new store in a folder, with the default file names (index, heap, pidlam, newindex,
// oldindex) and a machine id from the host; nothing else is made, and an
// existing configuration is never overwritten.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace brindle_store {

// The three words of this host's machine id: from its machine identity
// (/etc/machine-id), else from its host id.
std::array<uint16_t, 3> host_machine_id();
// The configuration text for that id.
std::string default_configuration(const std::array<uint16_t, 3>& machine_id);
// Writes it; refused when the folder has a 7layer.sys already.
void init(const std::string& folder);

}  // namespace brindle_store
