// Reads a whole gzip-compressed file into memory.
#pragma once

#include <string>

namespace conformance {

// Throws std::runtime_error when the file cannot be read or is damaged.
std::string read_gzip_file(const std::string& path);

}  // namespace conformance
