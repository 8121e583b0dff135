#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace brelo::testing {

// A folder of its own under the system's temporary folder, removed with the object.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brelo-platform-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& getPath() const { return path; }

private:
    std::string path;
};

// Points an environment variable somewhere for the life of the object.
class EnvironmentScope {
public:
    EnvironmentScope(const char* name, const std::string& value) : name(name) {
        const char* old = getenv(name);
        hadValue = old != nullptr;
        previous = old != nullptr ? old : "";
        setenv(name, value.c_str(), 1);
    }
    ~EnvironmentScope() {
        if (hadValue) {
            setenv(name, previous.c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

private:
    const char* name;
    std::string previous;
    bool hadValue = false;
};

}  // namespace brelo::testing
