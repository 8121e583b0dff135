#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "brelo/image/ImageIO.h"
#include "brelo/stream/ByteArrayOutputStream.h"

namespace veskpaint::test {

// The program's own data folder beside it: a link to each shipped file of the source tree's
// data/, so that a test can put a fixture in place of a shipped or missing picture without
// touching the source tree.
inline std::filesystem::path programDataFolder() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
        const std::filesystem::path data = exe.parent_path() / "data";
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        const char* source = std::getenv("BRELO_SOURCE_DIR");
        const std::filesystem::path shipped =
            source != nullptr ? std::filesystem::path(source) / "data" : exe.parent_path() / "missing";
        if (std::filesystem::is_directory(shipped)) {
            for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
                if (entry.is_regular_file()) {
                    std::filesystem::create_symlink(entry.path(), data / entry.path().filename());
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
        if (std::filesystem::is_symlink(path)) {
            shipped = std::filesystem::read_symlink(path);
        }
        std::filesystem::remove(path);
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ~FixtureFile() {
        std::filesystem::remove(path);
        if (!shipped.empty()) {
            std::filesystem::create_symlink(shipped, path);
        }
    }
    FixtureFile(const FixtureFile&) = delete;
    FixtureFile& operator=(const FixtureFile&) = delete;

private:
    std::filesystem::path path;
    std::filesystem::path shipped;
};

// PNG bytes of width x height RGBA pixels, top row first.
inline std::vector<uint8_t> encodePng(const std::vector<uint8_t>& pixels, int width, int height) {
    brelo::ByteArrayOutputStream out;
    brelo::PngMetaInfo meta;
    brelo::ImageIO::saveAsPng(out, width, height, pixels.data(), &meta, false);
    return std::vector<uint8_t>(out.getBuffer(), out.getBuffer() + out.getLength());
}

}  // namespace veskpaint::test
