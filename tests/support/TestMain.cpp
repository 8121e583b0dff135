#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <sys/stat.h>

#ifdef BRELO_UBSAN_SUPPRESSIONS
extern "C" const char* __ubsan_default_options() { return "suppressions=" BRELO_UBSAN_SUPPRESSIONS; }
#endif

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
// Libraries built without ThreadSanitizer whose own synchronisation the tool cannot see; only
// reports that pass through them match, so they hide nothing in programs that never load them.
// - Mesa's software rasterizer: its fence mutexes and condition variables are destroyed
//   "racing" with its workers' last use.
// - The test server's library: its worker pool hands connections over unseen.
// - The tensor runtime, loaded at run time: at exit its static destructors free what its
//   still-running workers read.
// Kept in the program rather than in a file named on the command line, so that the compiler
// cache serves these objects to every clone of the tree.
extern "C" const char* __tsan_default_suppressions() {
    return "race:swrast_dri.so\nrace:libcpp-httplib.so\nrace:libonnxruntime.so\n";
}
#endif
#endif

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
