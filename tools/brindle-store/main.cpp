// brindle-store [-C FOLDER] COMMAND ...: looks into, checks and packs the
// store whose 7layer.sys lies in the current folder (or FOLDER), over the
// store's own code. See commands.h for the commands and docs/store.md.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "brindle-store/commands.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 2 && args[0] == "-C") {
        if (chdir(args[1].c_str()) != 0) {
            std::cerr << "brindle-store: cannot go to " << args[1] << ": " << std::strerror(errno) << "\n";
            return brindle_store::kUsage;
        }
        args.erase(args.begin(), args.begin() + 2);
    }
    try {
        return brindle_store::run_command(args, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "brindle-store: " << e.what() << "\n";
        return brindle_store::kFaults;
    }
}
