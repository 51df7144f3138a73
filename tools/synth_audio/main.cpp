// synth_audio: builds every sound clip of the game from code.
//
//   synth_audio OUTPUT_DIR     writes OUTPUT_DIR/<Name>.wav for every clip
//   synth_audio --list         prints the clip names, one a line
//   synth_audio --verify DIR   rebuilds every clip in memory and compares it with DIR's file
//                              byte for byte; exits 1 naming each missing, different or
//                              unexpected file

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "clips.h"
#include "sample_buffer.h"

namespace fs = std::filesystem;

namespace {

// Returned only when the command line matches no known form; a failed write, a mismatch or an
// exception gives 1 instead, so a calling script can tell misuse from a real failure.
constexpr int kExitUsage = 2;

// Writing and verifying both take the name from here, so they cannot disagree on where a clip
// lives.
std::string FileNameOf(const synth::ClipRecipe& clip) { return std::string(clip.name) + ".wav"; }

// Replaces whatever `bytes` held. An empty file still reads successfully, so Verify calls it
// different, not missing.
bool ReadBytes(const fs::path& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Stops at the first clip that cannot be written, leaving the earlier ones on disk. Files that no
// recipe makes are left alone; Verify is what reports them.
int WriteAll(const fs::path& directory) {
    // An existing folder is fine; a failure throws and is reported by main with exit code 1.
    fs::create_directories(directory);
    std::size_t totalBytes = 0;
    for (const synth::ClipRecipe& clip : synth::AllClips()) {
        const std::vector<std::uint8_t> wav = synth::RenderWav(clip);
        const fs::path path = directory / FileNameOf(clip);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
        // Closing flushes the buffered bytes, so the one check after it catches a failed open,
        // write or flush. Checked before the close, a full disk could go unnoticed.
        out.close();
        if (!out) {
            std::cerr << "synth_audio: cannot write " << path.string() << "\n";
            return 1;
        }
        std::printf("%-24s %9zu bytes\n", FileNameOf(clip).c_str(), wav.size());
        totalBytes += wav.size();
    }
    std::printf("%zu clips, %zu bytes, in %s\n", synth::AllClips().size(), totalBytes,
                directory.string().c_str());
    return 0;
}

// Collects every problem before printing, so a single run names all the files that need attention.
int Verify(const fs::path& directory) {
    std::vector<std::string> problems;
    std::set<std::string> expected;
    for (const synth::ClipRecipe& clip : synth::AllClips()) {
        const std::string name = FileNameOf(clip);
        expected.insert(name);
        std::vector<std::uint8_t> onDisk;
        if (!ReadBytes(directory / name, onDisk)) {
            problems.push_back("missing: " + name);
            continue;
        }
        const std::vector<std::uint8_t> rebuilt = synth::RenderWav(clip);
        if (onDisk != rebuilt) {
            // The four-iterator form stops at the end of the shorter file. If 100 bytes on disk
            // are a prefix of 120 rebuilt ones, the first difference is reported at byte 100.
            const auto mismatch = std::mismatch(onDisk.begin(), onDisk.end(), rebuilt.begin(), rebuilt.end());
            problems.push_back("different: " + name + " (first at byte " +
                               std::to_string(mismatch.first - onDisk.begin()) + ", " +
                               std::to_string(onDisk.size()) + " bytes on disk, " +
                               std::to_string(rebuilt.size()) + " rebuilt)");
        }
    }
    // A clip left behind by a renamed or removed recipe would ship without a source.
    std::error_code error;
    // With `error` passed in, a folder that cannot be opened yields an empty range instead of
    // throwing, and is reported after the loop. Subfolders are not searched.
    for (const auto& entry : fs::directory_iterator(directory, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".wav" && !expected.contains(name)) {
            problems.push_back("unexpected: " + name + " (no recipe makes it)");
        }
    }
    if (error) {
        problems.push_back("cannot read the folder " + directory.string() + ": " + error.message());
    }
    for (const std::string& problem : problems) {
        std::cerr << "synth_audio --verify: " << problem << "\n";
    }
    if (!problems.empty()) {
        std::cerr << "synth_audio --verify: regenerate with: synth_audio " << directory.string() << "\n";
        return 1;
    }
    std::printf("%zu clips in %s match their recipes\n", synth::AllClips().size(), directory.string().c_str());
    return 0;
}

void PrintUsage(std::ostream& out) {
    out << "usage: synth_audio OUTPUT_DIR      write every clip as OUTPUT_DIR/<Name>.wav\n"
           "       synth_audio --list          print the clip names\n"
           "       synth_audio --verify DIR    check DIR's clips against their recipes\n";
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 1 && args[0] == "--list") {
            for (const synth::ClipRecipe& clip : synth::AllClips()) {
                std::cout << clip.name << "\n";
            }
            return 0;
        }
        if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
            PrintUsage(std::cout);
            return 0;
        }
        if (args.size() == 2 && args[0] == "--verify") {
            return Verify(args[1]);
        }
        // Refusing a leading dash keeps a mistyped option, or `--verify` without its folder, from
        // being taken as an output folder; both fall through to the usage text. A folder really
        // named that way can be given as `./-name`.
        if (args.size() == 1 && !args[0].starts_with("-")) {
            return WriteAll(args[0]);
        }
    } catch (const std::exception& error) {
        std::cerr << "synth_audio: " << error.what() << "\n";
        return 1;
    }
    PrintUsage(std::cerr);
    return kExitUsage;
}
