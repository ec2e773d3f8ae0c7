// cpu-conformance FOLDER [--known-failures LIST] [--core interpreter|translating]
//
// Runs every test of every opcode file in FOLDER (gzip JSON files and
// metadata.json), prints each failing test with its file, name and first
// difference, and ends with "N passed, M failed". The exit status is 0 only
// when nothing failed. With --known-failures, failures in the opcode files
// that LIST names (one file stem a line, '#' starts a comment) are still
// printed and counted, but do not make the status fail; a listed file that
// passes completely does, so the list can only shrink. --core names the CPU
// core under test (the translating core by default).
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "gzip_file.h"
#include "metadata.h"
#include "test_bench.h"

namespace {

struct FileResult {
    std::string stem;
    size_t passed = 0;
    std::vector<std::string> failures;
};

std::set<std::string> read_known_failures(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::set<std::string> stems;
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        line.erase(std::remove_if(line.begin(), line.end(), ::isspace), line.end());
        if (!line.empty()) stems.insert(line);
    }
    return stems;
}

void run_file(conformance::TestBench& bench, const conformance::Metadata& meta,
              const std::filesystem::path& path, FileResult& result) {
    const std::string name = path.filename().string();
    result.stem = name.substr(0, name.size() - std::string(".json.gz").size());
    try {
        const nlohmann::json tests = nlohmann::json::parse(conformance::read_gzip_file(path.string()));
        const uint16_t mask = meta.flags_mask(result.stem);
        size_t index = 0;
        for (const auto& test : tests) {
            const std::string diff = bench.run(test, mask);
            if (diff.empty())
                ++result.passed;
            else
                result.failures.push_back(name + ": #" + std::to_string(index) + " \"" +
                                          test.value("name", "") + "\": " + diff);
            ++index;
        }
    } catch (const std::exception& e) {
        result.failures.push_back(name + ": cannot run: " + e.what());
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder;
    std::string known_path;
    platform::cpu::Core core = platform::cpu::Core::Translating;
    bool usage_error = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--known-failures" && i + 1 < argc)
            known_path = argv[++i];
        else if (arg == "--core" && i + 1 < argc) {
            const std::string name = argv[++i];
            if (name == "interpreter")
                core = platform::cpu::Core::Interpreter;
            else if (name != "translating")
                usage_error = true;
        }
        else if (folder.empty())
            folder = arg;
        else
            folder.clear(), i = argc;
    }
    if (folder.empty() || usage_error) {
        std::fprintf(stderr,
                     "usage: cpu-conformance FOLDER [--known-failures LIST] [--core interpreter|translating]\n");
        return 2;
    }
    try {
        const conformance::Metadata meta(folder);
        const std::set<std::string> known =
            known_path.empty() ? std::set<std::string>{} : read_known_failures(known_path);

        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.size() > 8 && name.ends_with(".json.gz")) files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        if (files.empty()) throw std::runtime_error("no test files in " + folder);

        std::vector<FileResult> results(files.size());
        std::atomic<size_t> next{0};
        const unsigned workers = std::max(1u, std::min(std::thread::hardware_concurrency(), 16u));
        std::vector<std::thread> threads;
        for (unsigned w = 0; w < workers; ++w)
            threads.emplace_back([&] {
                conformance::TestBench bench(core);
                for (size_t i; (i = next.fetch_add(1)) < files.size();)
                    run_file(bench, meta, files[i], results[i]);
            });
        for (auto& t : threads) t.join();

        size_t passed = 0, failed = 0;
        bool ok = true;
        for (const FileResult& r : results) {
            for (const std::string& line : r.failures) std::printf("%s\n", line.c_str());
            passed += r.passed;
            failed += r.failures.size();
            const bool listed = known.count(r.stem) != 0;
            if (!r.failures.empty() && !listed) ok = false;
            if (r.failures.empty() && listed) {
                std::printf("%s: listed as a known failure but passes; remove it from the list\n",
                            r.stem.c_str());
                ok = false;
            }
        }
        std::printf("%zu passed, %zu failed\n", passed, failed);
        if (!known.empty() && failed != 0 && ok)
            std::printf("(all failures are in files listed in %s)\n", known_path.c_str());
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cpu-conformance: %s\n", e.what());
        return 2;
    }
}
