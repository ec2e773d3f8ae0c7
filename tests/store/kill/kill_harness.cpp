// store-kill-harness --kills N [--seed S] [--folder DIR] [--memory KIB]
//
// Runs brindle again and again on one store with the churning program
// (tests/programs/store_churn.asm) as its compiler, in a memory of KIB
// KiB so that every run writes its objects out several times, and kills
// it with SIGKILL at a random moment of the run, N times. After every end
// (killed or completed) the store is opened again by brindle-store check,
// which must find it sound, and then compared object by object with the
// last state known, the one the previous end left:
//
//   - a completed run leaves every slot rewritten: each X and Y holds the
//     bytes of the new generation;
//   - a killed run leaves what its last commit made: the root's generation
//     unchanged and every object byte for byte as before, or the next
//     generation with the objects in the program's order (X0, Y0, X1, Y1,
//     ...) new up to some point and, from there on, byte for byte as
//     before; a slot whose X and Y were replaced is new or old as a whole.
//
// Nothing else passes: a lost object, a torn one, a generation skipped, a
// check that finds a fault. The reachable objects are exactly the root,
// the 64 X and the 64 Y. Prints the counts and "lost nothing" at the end.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "brindle-store/init.h"
#include "brindle-store/reachable.h"
#include "brindle-store/session.h"
#include "store/tool/tool_run.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

// The program's layout (store_churn.asm).
constexpr int kSlots = 64;
constexpr size_t kPayload = 480;
constexpr size_t kRootGeneration = 16 * (kSlots + 1);
constexpr size_t kXChild = 16, kXData = 32, kXStamp = kXData + kPayload, kXSize = kXStamp + 4;
constexpr size_t kYData = 16, kYStamp = kYData + kPayload, kYSize = kYStamp + 4;
const uint8_t kXDescriptor[16] = {2, kPayload / 8, 1, 5, 'C', 'h', 'u', 'r', 'n'};
const uint8_t kYDescriptor[16] = {1, kPayload / 8, 1, 5, 'C', 'h', 'i', 'l', 'd'};

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

uint16_t word(const Bytes& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

// What the store holds, read through brindle-store's own view of it.
struct State {
    uint16_t generation = 0;
    Bytes root;
    store::Pid x[kSlots], y[kSlots];
    Bytes xb[kSlots], yb[kSlots];
};

State read_state(const fs::path& folder) {
    std::ifstream in(folder / "churn.pid", std::ios::binary);
    Bytes pid_bytes((std::istreambuf_iterator<char>(in)), {});
    if (pid_bytes.size() != 16) throw Failure("churn.pid does not hold a PID");
    const store::Pid root = store::Pid::from(pid_bytes.data());
    brindle_store::Session session(folder.string(), brindle_store::Session::Open::Verified);
    auto object = [&](const store::Pid& p, const char* what) {
        const auto r = session.find(p);
        if (!r) throw Failure(std::string("the store lacks ") + what + " " + store::pidtext(p));
        auto b = session.bytes(*r);
        if (!b) throw Failure(std::string("the bytes of ") + what + " are not in the heap file");
        return *b;
    };
    State s;
    s.root = object(root, "the root");
    if (s.root.size() != kRootGeneration + 4) throw Failure("the root has the wrong size");
    s.generation = word(s.root, kRootGeneration);
    for (int i = 0; i < kSlots; ++i) {
        s.x[i] = store::Pid::from(s.root.data() + 16 + 16 * i);
        s.xb[i] = object(s.x[i], "a slot's X");
        if (s.xb[i].size() != kXSize) throw Failure("an X of the wrong size");
        s.y[i] = store::Pid::from(s.xb[i].data() + kXChild);
        s.yb[i] = object(s.y[i], "an X's Y");
    }
    const brindle_store::PidSet reached = brindle_store::reachable(session, {root});
    if (reached.size() != 1 + 2 * kSlots)
        throw Failure("the root reaches " + std::to_string(reached.size()) + " objects, not " +
                      std::to_string(1 + 2 * kSlots));
    return s;
}

bool is_new_x(const State& s, int i) {
    const Bytes& b = s.xb[i];
    const uint8_t base = uint8_t(i * 7 + s.generation * 13);
    if (!std::equal(std::begin(kXDescriptor), std::end(kXDescriptor), b.begin())) return false;
    for (size_t k = 0; k < kPayload; ++k)
        if (b[kXData + k] != uint8_t(base + k)) return false;
    return word(b, kXStamp) == i && word(b, kXStamp + 2) == s.generation;
}

bool is_new_y(const State& s, int i) {
    const Bytes& b = s.yb[i];
    const uint8_t base = uint8_t(i * 11 + s.generation * 5);
    if (b.size() != kYSize || !std::equal(std::begin(kYDescriptor), std::end(kYDescriptor), b.begin())) return false;
    for (size_t k = 0; k < kPayload; ++k)
        if (b[kYData + k] != uint8_t(base + k)) return false;
    return word(b, kYStamp) == i && word(b, kYStamp + 2) == s.generation;
}

bool replaced(const State& before, const State& now, int i) {
    return before.x[i].nil() || (i + now.generation) % 4 == 0;
}

enum class Kind { Unchanged, Partly, Wholly };

// How `now` follows from `before`; throws when it does not.
Kind compare(const State& before, const State& now) {
    if (now.generation == before.generation) {
        if (now.root != before.root) throw Failure("the generation stands, but the root changed");
        for (int i = 0; i < kSlots; ++i)
            if (!(now.x[i] == before.x[i]) || now.xb[i] != before.xb[i] || !(now.y[i] == before.y[i]) ||
                now.yb[i] != before.yb[i])
                throw Failure("the generation stands, but slot " + std::to_string(i) + " changed");
        return Kind::Unchanged;
    }
    if (now.generation != uint16_t(before.generation + 1))
        throw Failure("generation " + std::to_string(now.generation) + " follows " +
                      std::to_string(before.generation));
    // The objects in the program's order: new up to some point, old after it.
    bool old_seen = false;
    int fresh = 0;
    for (int i = 0; i < kSlots; ++i) {
        const bool x_old = now.x[i] == before.x[i] && now.xb[i] == before.xb[i];
        const bool y_old = now.y[i] == before.y[i] && now.yb[i] == before.yb[i];
        const bool x_new = is_new_x(now, i) && (replaced(before, now, i) != (now.x[i] == before.x[i]));
        const bool y_new = is_new_y(now, i) && (replaced(before, now, i) != (now.y[i] == before.y[i]));
        for (auto [is_old, is_new, what] : {std::tuple{x_old, x_new, "X"}, {y_old, y_new, "Y"}}) {
            if (is_new && !old_seen) {
                ++fresh;
                continue;
            }
            if (is_old) {
                old_seen = true;
                continue;
            }
            throw Failure(std::string(what) + " of slot " + std::to_string(i) + " is " +
                          (is_new ? "new after an old object" : "neither old nor new"));
        }
    }
    return fresh == 2 * kSlots ? Kind::Wholly : Kind::Partly;
}

struct Options {
    int kills = 40;
    unsigned seed = 1;
    fs::path folder = fs::temp_directory_path() / "brindle-kill-harness";
    int memory_kib = 96;
};

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--kills") o.kills = std::stoi(v);
        else if (a == "--seed") o.seed = unsigned(std::stoul(v));
        else if (a == "--folder") o.folder = v;
        else if (a == "--memory") o.memory_kib = std::stoi(v);
        else throw Failure("unknown option " + a);
    }
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const Options o = parse(argc, argv);
        fs::remove_all(o.folder);
        fs::create_directories(o.folder);
        std::ofstream(o.folder / "7layer.sys", std::ios::binary)
            << brindle_store::default_configuration({1, 2, 0xFF});
        fs::copy_file(fs::path(BRINDLE_PROGRAMS) / "store_churn.com", o.folder / "tb.exe");
        const std::vector<std::string> env{"BRINDLE_MEMORY_KIB=" + std::to_string(o.memory_kib)};

        auto checked = [&](const char* after) {
            const store_tests::Ran c = store_tests::run_in(o.folder, "brindle-store", {"check"});
            if (c.status != 0) throw Failure(std::string("check after ") + after + ":\n" + c.out + c.err);
            return c.err.find("changes were undone") != std::string::npos;
        };

        // The first run makes the root and must complete.
        auto t0 = std::chrono::steady_clock::now();
        store_tests::Ran first = store_tests::run_in(o.folder, "brindle", {}, env);
        double run_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (first.status != 255) throw Failure("the first run ended with " + std::to_string(first.status) + first.err);
        checked("the first run");
        State known = read_state(o.folder);
        if (known.generation != 1) throw Failure("the first run left generation " + std::to_string(known.generation));

        std::mt19937 random(o.seed);
        int kills = 0, completed = 1, undone = 0;
        int kinds[3] = {};
        while (kills < o.kills) {
            const double delay = std::uniform_real_distribution<double>(0, 1.3 * run_seconds)(random);
            store_tests::Started run(o.folder, "brindle", {}, env);
            const auto start = std::chrono::steady_clock::now();
            std::this_thread::sleep_for(std::chrono::duration<double>(delay));
            run.kill_now();
            const store_tests::Ran r = run.wait();
            const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (r.status == 255) {
                run_seconds = 0.8 * run_seconds + 0.2 * took;
                ++completed;
                checked("a completed run");
                State now = read_state(o.folder);
                if (compare(known, now) != Kind::Wholly) throw Failure("a completed run left old objects");
                known = now;
                continue;
            }
            if (r.status != 128 + 9) throw Failure("a run ended with " + std::to_string(r.status) + ":\n" + r.out + r.err);
            ++kills;
            undone += checked("a kill");
            State now = read_state(o.folder);
            ++kinds[int(compare(known, now))];
            known = now;
        }
        brindle_store::Session session(o.folder.string(), brindle_store::Session::Open::Verified);
        std::printf("%d kills, %d completed runs, generation %u: after the kills %d stores unchanged, %d partly and "
                    "%d wholly of the next generation; %d journals of a cut commit undone; check sound every time; "
                    "index at %d buckets, %zu records; lost nothing\n",
                    kills, completed, unsigned(known.generation), kinds[0], kinds[1], kinds[2], undone,
                    session.store().header().bucketcount(), session.records().size());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "store-kill-harness: %s\n", e.what());
        return 1;
    }
}
