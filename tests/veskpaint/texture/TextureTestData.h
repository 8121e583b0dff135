#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "brelo/image/ImageIO.h"
#include "brelo/stream/ByteArrayOutputStream.h"

namespace veskpaint::test {

// The shipped data folder of the source tree.
inline std::filesystem::path shippedDataFolder() {
    const char* source = std::getenv("BRELO_SOURCE_DIR");
    return source != nullptr ? std::filesystem::path(source) / "data" : std::filesystem::path();
}

// The program's own data folder beside it: a copy of each shipped file of the source tree's
// data/, so that a test can put a fixture in place of a shipped or missing picture, and
// watch what is read, without touching the source tree or meeting other test programs.
// The program reads its data beside itself, so a second copy of it started from the same
// folder waits here until the first has ended: the lock lives as long as the process.
inline std::filesystem::path programDataFolder() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
        const int lock = ::open((exe.parent_path() / "data.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lock >= 0) {
            while (::flock(lock, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
        const std::filesystem::path data = exe.parent_path() / "data";
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        const std::filesystem::path shipped = shippedDataFolder();
        if (!shipped.empty() && std::filesystem::is_directory(shipped)) {
            for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
                if (entry.is_regular_file()) {
                    std::filesystem::copy_file(entry.path(), data / entry.path().filename());
                }
            }
        }
        return data;
    }();
    return folder;
}

// A file of the program's data folder for the life of the object; the shipped file (or
// its absence) comes back afterwards.
class FixtureFile {
public:
    FixtureFile(const std::string& name, const std::vector<uint8_t>& bytes) : path(programDataFolder() / name) {
        if (!shippedDataFolder().empty() && std::filesystem::is_regular_file(shippedDataFolder() / name)) {
            shipped = shippedDataFolder() / name;
        }
        std::filesystem::remove(path);
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ~FixtureFile() {
        std::filesystem::remove(path);
        if (!shipped.empty()) {
            std::filesystem::copy_file(shipped, path);
        }
    }
    FixtureFile(const FixtureFile&) = delete;
    FixtureFile& operator=(const FixtureFile&) = delete;

private:
    std::filesystem::path path;
    std::filesystem::path shipped;
};

// Opens of files in the program's data folder, as the kernel reports them.
class DataFolderOpenCounter {
public:
    DataFolderOpenCounter() : descriptor(inotify_init1(IN_NONBLOCK)) {
        inotify_add_watch(descriptor, programDataFolder().c_str(), IN_OPEN);
    }
    ~DataFolderOpenCounter() { close(descriptor); }
    DataFolderOpenCounter(const DataFolderOpenCounter&) = delete;
    DataFolderOpenCounter& operator=(const DataFolderOpenCounter&) = delete;

    // The opens since the last call.
    int count() const {
        int opens = 0;
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t length = read(descriptor, buffer, sizeof buffer);
            if (length <= 0) {
                return opens;
            }
            for (ssize_t offset = 0; offset < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
                opens += (event->mask & IN_OPEN) != 0 ? 1 : 0;
                offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int descriptor;
};

// PNG bytes of width x height RGBA pixels, top row first.
inline std::vector<uint8_t> encodePng(const std::vector<uint8_t>& pixels, int width, int height) {
    brelo::ByteArrayOutputStream out;
    brelo::PngMetaInfo meta;
    brelo::ImageIO::saveAsPng(out, width, height, pixels.data(), &meta, false);
    return std::vector<uint8_t>(out.getBuffer(), out.getBuffer() + out.getLength());
}

}  // namespace veskpaint::test
