#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <sys/stat.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Each test program gets a temporary folder of its own, removed when it ends: two
    // programs, or two copies of one, side by side never share a temporary file, and
    // what a test leaves there goes with the program.
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "brelo-test-XXXXXX").string();
    const char* folder = error ? nullptr : ::mkdtemp(pattern.data());
    if (folder != nullptr) {
        // Tests that drop their privileges to meet permission errors must still reach their own
        // folders inside it; others may pass through but not list it.
        ::chmod(folder, 0711);
        ::setenv("TMPDIR", folder, 1);
    }
    const int result = RUN_ALL_TESTS();
    if (folder != nullptr) {
        std::filesystem::remove_all(pattern, error);
    }
    return result;
}
