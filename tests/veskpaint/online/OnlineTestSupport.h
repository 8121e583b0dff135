#pragma once

#include <openssl/sha.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "brelo/io/FileSystem.h"

namespace veskpaint::testing {

// The tests' own resource key seed: 32 bytes 0x01 to 0x20 in Base64.
inline const std::string kSeed = "AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHyA=";

inline std::string seedBytes() {
    std::string bytes;
    for (int i = 1; i <= 32; ++i) {
        bytes.push_back(static_cast<char>(i));
    }
    return bytes;
}

// The resource key computed apart from the manager: SHA-256 of seed, name and version.
inline std::string keyHex(const std::string& seed, const std::string& name, int version) {
    const std::string material = seed + name + std::to_string(version);
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(material.data()), material.size(), digest);
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : digest) {
        hex.push_back(digits[byte >> 4]);
        hex.push_back(digits[byte & 15]);
    }
    return hex;
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// The application data, configuration and user folders in a fresh temporary folder for the
// owner's lifetime; the variables are put back and the folder removed afterwards.
class DataFolder {
public:
    DataFolder() {
        char pattern[] = "/tmp/veskpaint-online-XXXXXX";
        if (mkdtemp(pattern) != nullptr) {
            path = pattern;
        }
        for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "HOME"}) {
            const char* value = std::getenv(variable);
            saved.emplace_back(variable, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
            setenv(variable, path.c_str(), 1);
        }
        brelo::FileSystem::clearCache();
    }
    ~DataFolder() {
        for (const auto& [variable, value] : saved) {
            if (value) {
                setenv(variable.c_str(), value->c_str(), 1);
            } else {
                unsetenv(variable.c_str());
            }
        }
        brelo::FileSystem::clearCache();
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    const std::string& getPath() const { return path; }

private:
    std::string path;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

}  // namespace veskpaint::testing
