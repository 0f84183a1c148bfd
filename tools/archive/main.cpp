// deckhaven-archive: looks into and changes the archive attached to a `deckhaven` executable.
//
//   deckhaven-archive list EXE                      name and size of every attached file
//   deckhaven-archive extract EXE DIR               writes the files below DIR ("\" becomes "/")
//   deckhaven-archive replace EXE OUT NAME=FILE...  writes OUT: EXE with those files replaced
//   deckhaven-archive pack OUT MANIFEST             build step: archive from "NAME<TAB>PATH" lines
//   deckhaven-archive attach EXE ARCHIVE            build step: append (or swap) EXE's archive
//
// Every change writes a temporary file beside the target and renames it over, so an interrupted
// run never leaves a half-written executable.
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "tools/archive/archive_format.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Opening at the end (ios::ate) lets tellg report the size in one call; the stream then seeks back
// and reads everything. Any failure, including a short read, yields nullopt.
std::optional<Bytes> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    Bytes bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) return std::nullopt;
    return bytes;
}

// Writes through a temporary file and a rename; copies the permission bits of `modeFrom` if given.
bool WriteAtomically(const fs::path& path, std::span<const std::uint8_t> head,
                     std::span<const std::uint8_t> tail, const fs::path* modeFrom) {
    // The temporary sits beside the target, so the final rename stays within one directory. A
    // leftover from an earlier run is truncated.
    const fs::path temp = path.string() + ".tmp-archive";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(head.data()),
                  static_cast<std::streamsize>(head.size()));
        out.write(reinterpret_cast<const char*>(tail.data()),
                  static_cast<std::streamsize>(tail.size()));
        // Flushing before the stream check surfaces write errors here. A failed write removes the
        // temporary and leaves the target untouched.
        out.flush();
        if (!out) {
            std::error_code ec;
            fs::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    // Copying the permission bits is best effort: status and permissions report into ec, and the
    // rename below resets ec. Only the rename's outcome decides the return value.
    if (modeFrom != nullptr) {
        fs::permissions(temp, fs::status(*modeFrom, ec).permissions(), ec);
    }
    fs::rename(temp, path, ec);
    return !ec;
}

// Folds only the ASCII letters a to z; every other byte must match exactly. Command-line names use
// it to find stored names regardless of case.
bool AsciiEqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

// The file bytes are kept beside the parsed archive because Archive::start and each Entry's offset
// index into those very bytes.
struct Loaded {
    Bytes file;
    dh::archive::Archive archive;
};

std::optional<Loaded> LoadWithArchive(const fs::path& path) {
    auto file = ReadAll(path);
    if (!file) {
        std::cerr << "deckhaven-archive: cannot read " << path << "\n";
        return std::nullopt;
    }
    auto archive = dh::archive::ArchiveParse(*file);
    if (!archive) {
        std::cerr << "deckhaven-archive: " << path << " carries no valid archive\n";
        return std::nullopt;
    }
    return Loaded{std::move(*file), std::move(*archive)};
}

int List(const fs::path& exe) {
    auto loaded = LoadWithArchive(exe);
    if (!loaded) return 1;
    for (const auto& e : loaded->archive.entries) {
        // Sizes are right-aligned in ten columns, which fits any 32-bit value.
        std::printf("%10u  %s\n", e.size, e.name.c_str());
    }
    std::printf("%zu files\n", loaded->archive.entries.size());
    return 0;
}

int Extract(const fs::path& exe, const fs::path& dir) {
    auto loaded = LoadWithArchive(exe);
    if (!loaded) return 1;
    int status = 0;
    for (const auto& e : loaded->archive.entries) {
        // An unsafe name is reported and turns the exit status to 1, but the remaining entries are
        // still extracted.
        if (!dh::archive::ArchiveNameSafe(e.name)) {
            std::cerr << "deckhaven-archive: refusing name that leaves the folder: " << e.name
                      << "\n";
            status = 1;
            continue;
        }
        // Stored names use backslashes; converting them to '/' makes the path split into nested
        // folders under DIR.
        std::string relative = e.name;
        for (char& c : relative) {
            if (c == '\\') c = '/';
        }
        const fs::path target = dir / relative;
        std::error_code ec;
        // Errors from creating the folders are ignored here; a real failure shows up when the file
        // write fails.
        fs::create_directories(target.parent_path(), ec);
        const auto bytes = dh::archive::ArchiveEntryBytes(loaded->file, loaded->archive, e);
        if (!WriteAtomically(target, bytes, {}, nullptr)) {
            std::cerr << "deckhaven-archive: cannot write " << target << "\n";
            status = 1;
        }
    }
    return status;
}

// Copies every entry's bytes out in directory order, which is the input ArchiveWrite needs to
// rebuild the archive.
std::vector<dh::archive::FileData> FilesOf(const Loaded& loaded) {
    std::vector<dh::archive::FileData> files;
    for (const auto& e : loaded.archive.entries) {
        const auto bytes = dh::archive::ArchiveEntryBytes(loaded.file, loaded.archive, e);
        files.push_back({e.name, Bytes(bytes.begin(), bytes.end())});
    }
    return files;
}

int Replace(const fs::path& exe, const fs::path& out, int argc, char** argv) {
    auto loaded = LoadWithArchive(exe);
    if (!loaded) return 1;
    auto files = FilesOf(*loaded);
    // Here argc and argv start at the first NAME=FILE argument.
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto eq = arg.find('=');
        // An argument without '=' or with an empty name stops the whole run with status 2 before
        // anything is written.
        if (eq == std::string::npos || eq == 0) {
            std::cerr << "deckhaven-archive: expected NAME=FILE, got " << arg << "\n";
            return 2;
        }
        const std::string name = arg.substr(0, eq);
        dh::archive::FileData* target = nullptr;
        // If several stored names match regardless of case, the last one wins. The stored spelling
        // is kept, and naming the same file twice keeps the later FILE.
        for (auto& f : files) {
            if (AsciiEqualNoCase(f.name, name)) target = &f;
        }
        if (target == nullptr) {
            std::cerr << "deckhaven-archive: no attached file named " << name << "\n";
            return 1;
        }
        // FILE is everything after the first '=', so paths may themselves contain '='.
        auto bytes = ReadAll(arg.substr(eq + 1));
        if (!bytes) {
            std::cerr << "deckhaven-archive: cannot read " << arg.substr(eq + 1) << "\n";
            return 1;
        }
        target->bytes = std::move(*bytes);
    }
    // The rebuilt archive keeps every entry in its original order; only the replaced bytes differ.
    auto archive = dh::archive::ArchiveWrite(files);
    if (!archive) {
        std::cerr << "deckhaven-archive: the files do not fit an archive\n";
        return 1;
    }
    // The program part is everything before the old archive's header. The new archive is appended
    // to it, and EXE's permission bits are copied onto OUT.
    const auto program = std::span<const std::uint8_t>(loaded->file).first(loaded->archive.start);
    if (!WriteAtomically(out, program, *archive, &exe)) {
        std::cerr << "deckhaven-archive: cannot write " << out << "\n";
        return 1;
    }
    return 0;
}

int Pack(const fs::path& out, const fs::path& manifest) {
    std::ifstream in(manifest);
    if (!in) {
        std::cerr << "deckhaven-archive: cannot read " << manifest << "\n";
        return 1;
    }
    std::vector<dh::archive::FileData> files;
    std::string line;
    // Empty lines are skipped. The name is everything before the first tab and the path everything
    // after it, so a name can never contain a tab.
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        const auto tab = line.find('\t');
        if (tab == std::string::npos) {
            std::cerr << "deckhaven-archive: manifest line without a tab: " << line << "\n";
            return 1;
        }
        fs::path source = line.substr(tab + 1);
        // Relative paths resolve against the manifest's own folder, not the current directory.
        if (source.is_relative()) source = manifest.parent_path() / source;
        auto bytes = ReadAll(source);
        if (!bytes) {
            std::cerr << "deckhaven-archive: cannot read " << source << "\n";
            return 1;
        }
        files.push_back({line.substr(0, tab), std::move(*bytes)});
    }
    auto archive = dh::archive::ArchiveWrite(files);
    if (!archive) {
        std::cerr << "deckhaven-archive: the files do not fit an archive\n";
        return 1;
    }
    return WriteAtomically(out, *archive, {}, nullptr) ? 0 : 1;
}

int Attach(const fs::path& exe, const fs::path& archivePath) {
    auto file = ReadAll(exe);
    auto archive = ReadAll(archivePath);
    if (!file || !archive) {
        std::cerr << "deckhaven-archive: cannot read the executable or the archive\n";
        return 1;
    }
    // The archive file must parse on its own before it is appended.
    if (!dh::archive::ArchiveParse(*archive)) {
        std::cerr << "deckhaven-archive: " << archivePath << " is not an archive\n";
        return 1;
    }
    // A program that already carries an archive gets its archive swapped, not a second one.
    std::size_t programEnd = file->size();
    // If EXE already parses as carrying an archive, everything from that archive's header onward
    // is dropped; otherwise the whole file is kept. Attaching the same archive twice therefore
    // gives the same result.
    if (auto old = dh::archive::ArchiveParse(*file)) programEnd = old->start;
    const auto program = std::span<const std::uint8_t>(*file).first(programEnd);
    return WriteAtomically(exe, program, *archive, &exe) ? 0 : 1;
}

int Usage() {
    std::cerr << "usage: deckhaven-archive list EXE\n"
                 "       deckhaven-archive extract EXE DIR\n"
                 "       deckhaven-archive replace EXE OUT NAME=FILE...\n"
                 "       deckhaven-archive pack OUT MANIFEST\n"
                 "       deckhaven-archive attach EXE ARCHIVE\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Each command is matched together with its exact argument count. Anything else prints usage
    // and returns 2.
    if (argc < 3) return Usage();
    const std::string command = argv[1];
    if (command == "list" && argc == 3) return List(argv[2]);
    if (command == "extract" && argc == 4) return Extract(argv[2], argv[3]);
    // replace needs at least one NAME=FILE after EXE and OUT.
    if (command == "replace" && argc >= 5) return Replace(argv[2], argv[3], argc - 4, argv + 4);
    if (command == "pack" && argc == 4) return Pack(argv[2], argv[3]);
    if (command == "attach" && argc == 4) return Attach(argv[2], argv[3]);
    return Usage();
}
