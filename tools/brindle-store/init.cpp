// Making a store's configuration.
#include "brindle-store/init.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <fstream>

#include "brindle-store/session.h"

namespace brindle_store {

// Makes a new store's configuration file in three steps. init first refuses a folder that has one,
// then takes three 16-bit words that identify the host, puts them in the default text and writes
// that to a file it must create itself. The words come from a machine id file, or from the host id
// and user id when neither file can be used.
std::array<uint16_t, 3> host_machine_id() {
    for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(file);
        std::string id;
        // Twelve digits make the three words, so a missing, empty or shorter id moves on to the
        // next file.
        if (!(in >> id) || id.size() < 12) continue;
        std::array<uint16_t, 3> words{};
        bool hex = true;
        for (int w = 0; w < 3 && hex; ++w) {
            for (int i = 0; i < 4; ++i) {
                const char c = char(std::tolower(static_cast<unsigned char>(id[size_t(w * 4 + i)])));
                if (!std::isxdigit(static_cast<unsigned char>(c))) hex = false;
                // Adds one digit at the low end: an id that starts "0123456789ab" gives 0123, 4567
                // and 89ab. With a character that is no digit the value is meaningless, but `hex`
                // is then false and the words are dropped.
                words[size_t(w)] = uint16_t(words[size_t(w)] * 16 + (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : c - 'a' + 10));
            }
        }
        if (hex) return words;
    }
    const uint32_t id = uint32_t(gethostid());
    return {uint16_t(id >> 16), uint16_t(id), uint16_t(getuid())};
}

std::string default_configuration(const std::array<uint16_t, 3>& m) {
    char id[32];
    // No leading zeros are written: the words 0123, 4567 and 89ab become "123 4567 89ab".
    std::snprintf(id, sizeof id, "%x %x %x", m[0], m[1], m[2]);
    return "INDEXFILE=index\r\nHEAPFILE=heap\r\nPIDLAMFILE=pidlam\r\nNEWINDEX=newindex\r\n"
           "OLDINDEX=oldindex\r\nMACHINEID=" + std::string(id) + "\r\n";
}

void init(const std::string& folder) {
    // This finds the name in any case, while the exclusive open below looks only for the exact
    // name on a host that tells cases apart.
    if (has_configuration(folder)) throw Refused("this folder has a 7layer.sys already; init leaves it as it is");
    const std::string text = default_configuration(host_machine_id());
    // Made only if it does not exist, even should one appear meanwhile.
    const std::string path = folder + "/7layer.sys";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) throw Refused("cannot make 7layer.sys here");
    // A short write counts as a failure too.
    const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    if (!written) throw Refused("cannot write 7layer.sys here");
}

}  // namespace brindle_store
