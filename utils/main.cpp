// deckhaven-uninstall: removes the installation it lies in, by the record "uninstall.dat" beside
// it, and says what it removed and what it left. Ends with 0 only when nothing was left.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "utils/uninstall.h"

namespace {

// A record is a few hundred bytes; a file far beyond that is not one the installer wrote.
constexpr std::streamsize kRecordFileLimit = 1 << 20;

std::string OwnFolder() {
    std::vector<char> buffer(4096);
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0) return {};
    std::string path(buffer.data(), static_cast<size_t>(length));
    return path.substr(0, path.find_last_of('/') + 1);
}

}  // namespace

int main() {
    const std::string folder = OwnFolder();
    if (folder.empty()) {
        std::fprintf(stderr, "deckhaven-uninstall: cannot tell which folder it lies in\n");
        return 1;
    }
    constexpr char kRecordName[] = "uninstall.dat";
    std::ifstream file(folder + kRecordName, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "deckhaven-uninstall: no %s%s, nothing removed\n", folder.c_str(),
                     kRecordName);
        return 1;
    }
    std::vector<uint8_t> bytes;
    bytes.resize(static_cast<size_t>(kRecordFileLimit) + 1);
    file.read(reinterpret_cast<char*>(bytes.data()), kRecordFileLimit + 1);
    const std::streamsize got = file.gcount();
    if (got > kRecordFileLimit) {
        std::fprintf(stderr,
                     "deckhaven-uninstall: %s%s is too large to be a record, nothing removed\n",
                     folder.c_str(), kRecordName);
        return 1;
    }
    bytes.resize(static_cast<size_t>(got));

    const dh::UninstallReport report =
        dh::UninstallRun(folder, kRecordName, bytes, dh::UninstallOutsidePathsGet());
    for (const std::string& path : report.removed)
        std::printf("removed %s\n", path.c_str());
    for (const std::string& path : report.left)
        std::printf("left    %s\n", path.c_str());
    std::printf(report.finished ? "Deckhaven is uninstalled.\n"
                                : "Deckhaven could not be removed completely.\n");
    return report.finished ? 0 : 1;
}
