#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "brelo/engine/Exception.h"
#include "brelo/engine/String.h"

namespace brelo::filetest {

inline std::string u8(const String& text) {
    return text.toUtf8();
}

// Runs the callable and hands back the framework exception it threw.
template <typename F>
Exception thrown(F&& action) {
    try {
        action();
    } catch (const Exception& e) {
        return e;
    }
    ADD_FAILURE() << "no Exception was thrown";
    return Exception(0, String());
}

// Runs the action with file permissions applied to it: the super-user's file system
// identity is switched to an unprivileged one meanwhile.
inline void withoutPermissionOverride(const std::function<void()>& action) {
    const bool superUser = geteuid() == 0;
    if (superUser) {
        setfsuid(65534);
    }
    action();
    if (superUser) {
        setfsuid(0);
    }
}

// A fresh folder under the test temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = ::testing::TempDir() + "brelo-io-XXXXXX";
        char* made = mkdtemp(pattern.data());
        if (made == nullptr) {
            ADD_FAILURE() << "mkdtemp failed";
        }
        root = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return root; }
    std::string path(const std::string& name) const { return root + "/" + name; }
    String item(const std::string& name) const { return String::fromUtf8Text(path(name)); }

    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::string read(const std::string& name) const { return readPath(path(name)); }
    void makeFolder(const std::string& name) const { std::filesystem::create_directories(path(name)); }
    bool exists(const std::string& name) const {
        struct stat status {};
        return lstat(path(name).c_str(), &status) == 0;
    }

    static std::string readPath(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string root;
};

}  // namespace brelo::filetest
