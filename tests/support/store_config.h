// The store configuration every test store is made from: the files "index",
// "heap", "pidlam" and "oldindex" at the top of drive C:, and a machine id.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace test_support {

// The text of a "\7layer.sys" naming the test store's files.
inline std::string store_config(const std::string& machine_id = "1 2 ff") {
    return "INDEXFILE=index\r\nHEAPFILE=heap\r\nPIDLAMFILE=pidlam\r\nNEWINDEX=newindex\r\n"
           "OLDINDEX=oldindex\r\nMACHINEID=" + machine_id + "\r\n";
}

// Writes it as 7layer.sys into a host folder.
inline void write_store_config(const std::filesystem::path& folder,
                               const std::string& machine_id = "1 2 ff") {
    std::ofstream(folder / "7layer.sys", std::ios::binary) << store_config(machine_id);
}

}  // namespace test_support
