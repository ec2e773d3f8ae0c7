// The .b programs under programs/, grouped by construct, each run through
// the real brindle binary in a scratch folder of its own. A program says
// what it expects in comment lines:
//   #options -t        compiler options for the runs that follow
//   #+ name: text      a line of a file laid out before the first run
//   #run a "b c"       a run with these program arguments (without one:
//                      a single run with none); the lines below it belong to it
//   #< text            a line of standard input
//   #> text            a line of standard output (all of it, exactly)
//   #! text            a line of standard error (all of it, exactly)
//   #~ text            text standard error contains (in this order)
//   #= 255             the exit code
// Standard output is compared after the host's start-up line, and both
// streams without their carriage returns.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/brindle_run.h"

namespace compiler::testing {
namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    std::vector<std::string> options;
    std::vector<std::string> args;
    std::string input;
    std::vector<std::string> out;
    std::vector<std::string> err;
    std::vector<std::string> err_contains;
    int exit_code = -1;
};

struct Case {
    fs::path source;
    std::map<std::string, std::string> files;
    std::vector<ProgramRun> runs;
};

std::vector<std::string> split_args(const std::string& text) {
    std::vector<std::string> out;
    std::string word;
    bool quoted = false, any = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any) out.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any) out.push_back(word);
    return out;
}

Case read_case(const fs::path& source) {
    Case c;
    c.source = source;
    std::ifstream in(source);
    std::string line;
    std::vector<std::string> options;
    ProgramRun* run = nullptr;
    auto current = [&]() -> ProgramRun& {
        if (!run) {
            c.runs.push_back({options, {}, "", {}, {}, {}, -1});
            run = &c.runs.back();
        }
        return *run;
    };
    while (std::getline(in, line)) {
        if (line.size() < 2 || line[0] != '#') continue;
        const std::string rest = line.size() > 3 ? line.substr(3) : "";
        if (line.rfind("#options", 0) == 0) {
            options = split_args(line.substr(8));
        } else if (line.rfind("#run", 0) == 0) {
            c.runs.push_back({options, split_args(line.substr(4)), "", {}, {}, {}, -1});
            run = &c.runs.back();
        } else if (line.rfind("#+ ", 0) == 0) {
            const size_t colon = rest.find(": ");
            c.files[rest.substr(0, colon)] += rest.substr(colon + 2) + "\n";
        } else if (line.rfind("#<", 0) == 0) {
            current().input += rest + "\n";
        } else if (line.rfind("#>", 0) == 0) {
            current().out.push_back(rest);
        } else if (line.rfind("#!", 0) == 0) {
            current().err.push_back(rest);
        } else if (line.rfind("#~", 0) == 0) {
            current().err_contains.push_back(rest);
        } else if (line.rfind("#=", 0) == 0) {
            current().exit_code = std::stoi(rest);
        }
    }
    current();
    return c;
}

std::string without_cr(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
    return s;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

std::vector<fs::path> all_programs() {
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(BRINDLE_COMPILER_PROGRAMS))
        if (e.is_regular_file() && e.path().extension() == ".b") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

class Programs : public ::testing::TestWithParam<fs::path> {};

TEST_P(Programs, RunAsExpected) {
    const Case c = read_case(GetParam());
    test_support::Scratch s;
    const std::string name = c.source.filename().string();
    fs::copy_file(c.source, s.dir() / name);
    for (const auto& [file, text] : c.files) std::ofstream(s.dir() / file, std::ios::binary) << text;
    for (size_t i = 0; i < c.runs.size(); ++i) {
        const ProgramRun& r = c.runs[i];
        SCOPED_TRACE("run " + std::to_string(i + 1));
        std::vector<std::string> args = r.options;
        args.push_back(name);
        args.insert(args.end(), r.args.begin(), r.args.end());
        const test_support::Outcome o = s.run(args, r.input);
        const std::string out = without_cr(o.out);
        // After the start-up line (no line break of its own), tb.exe's line end.
        const size_t first = out.find('\n');
        ASSERT_NE(first, std::string::npos) << out;
        EXPECT_EQ(out.substr(first + 1), joined(r.out));
        const std::string err = without_cr(o.err);
        if (!r.err.empty() || r.err_contains.empty()) {
            EXPECT_EQ(err, joined(r.err));
        }
        size_t from = 0;
        for (const auto& part : r.err_contains) {
            const size_t at = err.find(part, from);
            EXPECT_NE(at, std::string::npos) << "standard error lacks \"" << part << "\":\n" << err;
            if (at != std::string::npos) from = at + part.size();
        }
        EXPECT_EQ(o.exit_code, r.exit_code);
    }
}

std::string case_name(const ::testing::TestParamInfo<fs::path>& info) {
    std::string n = fs::relative(info.param, BRINDLE_COMPILER_PROGRAMS).replace_extension().string();
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Compiler, Programs, ::testing::ValuesIn(all_programs()), case_name);

}  // namespace
}  // namespace compiler::testing
