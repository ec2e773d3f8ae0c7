// Finding the compiler: "tb.exe" in the current folder, then in each folder
// of the host's PATH (separated by colons), in order, and last in the folder
// of the brindle executable itself (where the build installs tb.exe).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace host {

inline constexpr char kCompilerName[] = "tb.exe";

// The full path of the first match, or nothing. Relative PATH folders count
// from `current`; empty ones are skipped (the current folder came first).
std::optional<std::filesystem::path> find_compiler(const std::filesystem::path& current,
                                                   std::string_view path_variable);
// The same with the executable's folder given (empty: none).
std::optional<std::filesystem::path> find_compiler(const std::filesystem::path& current,
                                                   std::string_view path_variable,
                                                   const std::filesystem::path& executable_folder);
// The folder of the running executable, or empty when it cannot be told.
std::filesystem::path executable_folder();

}  // namespace host
