// DOS paths against drive C:'s sandbox. A host folder holds the drive
// (files, a folder, and symbolic links that lead out of it) and, beside
// it, a folder with a canary file that no DOS call may reach. Each input
// is a few file and folder calls with paths of its own; after every call
// the canary and the folder around the drive must be as they were, and no
// host descriptor of the process may lead outside the drive.
#include <dirent.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "platform/pc.h"

namespace fs = std::filesystem;

namespace {

struct Sandbox {
    fs::path base = fs::temp_directory_path() / ("brindle-fuzz-dos-" + std::to_string(getpid()));
    fs::path drive = base / "drive";
    fs::path outside = base / "outside";
    std::unique_ptr<platform::Pc> pc;

    Sandbox() {
        fs::remove_all(base);
        fs::create_directories(drive);
        fs::create_directories(outside);
        std::ofstream(outside / "canary") << "canary";
        base = fs::canonical(base);
        drive = base / "drive";
        outside = base / "outside";
        platform::PcConfig config;
        config.drive_c = drive.string();
        config.terminal.off = true;
        pc = std::make_unique<platform::Pc>(config);
        pc->dos().create_host_process({}, "FUZZ");
    }
    ~Sandbox() { fs::remove_all(base); }

    // The drive as every input finds it.
    void reset() {
        // Whatever the last input made read-only can go.
        for (const auto& e : fs::recursive_directory_iterator(drive))
            if (!e.is_symlink()) fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add);
        for (const auto& e : fs::directory_iterator(drive)) fs::remove_all(e.path());
        fs::create_directories(drive / "Sub");
        std::ofstream(drive / "A.TXT") << "a";
        std::ofstream(drive / "Sub" / "b.dat") << "b";
        fs::create_symlink("../outside", drive / "out");
        fs::create_symlink("../../outside/canary", drive / "Sub" / "up");
        fs::create_symlink(outside / "canary", drive / "abs");
        pc->dos().change_folder("\\");
    }

    static std::set<std::string> names(const fs::path& folder) {
        std::set<std::string> n;
        for (const auto& e : fs::directory_iterator(folder)) n.insert(e.path().filename().string());
        return n;
    }

    // Nothing outside the drive was touched or is held open.
    void verify() const {
        if (names(base) != std::set<std::string>{"drive", "outside"}) std::abort();
        if (names(outside) != std::set<std::string>{"canary"}) std::abort();
        {
            std::ifstream in(outside / "canary");
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            if (text != "canary") std::abort();
        }
        for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
            std::error_code ec;
            const fs::path target = fs::read_symlink(e.path(), ec);
            if (ec) continue;
            const std::string t = target.string();
            if (t.rfind(outside.string(), 0) == 0 || t == base.string()) std::abort();
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Sandbox sandbox;
    sandbox.reset();
    platform::dos::Dos& dos = sandbox.pc->dos();
    FuzzedDataProvider in(data, size);
    std::set<uint16_t> handles;
    for (int step = 0; step < 8 && in.remaining_bytes() > 0; ++step) {
        const int op = in.ConsumeIntegralInRange(0, 9);
        const std::string path = in.ConsumeRandomLengthString(96);
        switch (op) {
            case 0: {
                auto h = dos.open(path, in.ConsumeIntegralInRange<uint8_t>(0, 2));
                if (h.ok()) handles.insert(h.value);
                break;
            }
            case 1: {
                auto h = dos.create(path, 0);
                if (h.ok()) {
                    handles.insert(h.value);
                    const uint8_t mark = 'x';
                    dos.write(h.value, std::span<const uint8_t>(&mark, 1));
                }
                break;
            }
            case 2: dos.remove(path); break;
            case 3: dos.rename(path, in.ConsumeRandomLengthString(96)); break;
            case 4: dos.make_folder(path); break;
            case 5: dos.remove_folder(path); break;
            case 6: dos.change_folder(path); break;
            case 7: dos.attributes(path); break;
            case 8: dos.set_attributes(path, in.ConsumeIntegral<uint16_t>()); break;
            default: {
                auto h = dos.create_new(path, 0);
                if (h.ok()) handles.insert(h.value);
                break;
            }
        }
        sandbox.verify();
    }
    for (uint16_t h : handles) dos.close(h);
    return 0;
}
