// The search for the compiler along the current folder and PATH.
#include "host/compiler_search.h"

#include <system_error>

namespace host {

namespace fs = std::filesystem;

namespace {
// Looks for the compiler in one folder after another and returns the first regular file of that
// name; the two-argument search supplies the running executable's folder as the last resort.
std::optional<fs::path> compiler_in(const fs::path& folder) {
    const fs::path candidate = folder / kCompilerName;
    std::error_code ec;
    // With the error code passed, an unreadable or absent folder counts as no match instead of
    // throwing.
    if (fs::is_regular_file(candidate, ec)) return candidate.lexically_normal();
    return std::nullopt;
}
}  // namespace

std::optional<fs::path> find_compiler(const fs::path& current, std::string_view path_variable) {
    return find_compiler(current, path_variable, executable_folder());
}

fs::path executable_folder() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // An empty path on failure makes the search skip its last step.
    return ec ? fs::path() : self.parent_path();
}

std::optional<fs::path> find_compiler(const fs::path& current, std::string_view path_variable,
                                      const fs::path& executable_folder) {
    if (auto found = compiler_in(current)) return found;
    size_t start = 0;
    // For "/bin::/opt" the pieces start at 0, 5 and 6; the middle one is empty. After the last,
    // start becomes 11, past the size of 10, which ends the loop.
    while (start <= path_variable.size()) {
        size_t end = path_variable.find(':', start);
        if (end == std::string_view::npos) end = path_variable.size();
        const std::string_view folder = path_variable.substr(start, end - start);
        if (!folder.empty()) {
            const fs::path dir(folder);
            if (auto found = compiler_in(dir.is_absolute() ? dir : current / dir)) return found;
        }
        start = end + 1;
    }
    if (!executable_folder.empty()) return compiler_in(executable_folder);
    return std::nullopt;
}

}  // namespace host
