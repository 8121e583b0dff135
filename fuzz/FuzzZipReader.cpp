#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "brelo/engine/String.h"
#include "brelo/io/File.h"
#include "brelo/io/ZipFile.h"

using namespace brelo;

namespace {

namespace fs = std::filesystem;

// Every item in the sandbox must be the archive, the folder that holds the destination,
// or lie below the destination; a link anywhere could lead a later write outside.
void checkNothingOutside(const fs::path& sandbox, const fs::path& archive, const fs::path& outer,
                         const fs::path& destination) {
    for (const fs::directory_entry& item : fs::recursive_directory_iterator(sandbox)) {
        if (item.is_symlink()) {
            abort();
        }
        const fs::path& path = item.path();
        if (path == archive || path == outer || path == destination) {
            continue;
        }
        const fs::path relative = path.lexically_relative(destination);
        if (relative.empty() || *relative.begin() == "..") {
            abort();
        }
    }
}

}  // namespace

// The input is the archive; it is extracted into a fresh folder that is removed again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string pattern = (fs::temp_directory_path() / "fuzz_zip_reader-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        abort();
    }
    const fs::path sandbox = pattern;
    const fs::path archive = sandbox / "archive.zip";
    const fs::path outer = sandbox / "outer";
    const fs::path destination = outer / "destination";
    fs::create_directories(destination);
    {
        std::ofstream out(archive, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    // A bad archive or entry ends in false, never in an exception: one escaping here
    // ends the run as a failure.
    ZipFile zip;
    if (zip.open(File(String::fromUtf8Text(archive.string())))) {
        zip.getTotalUncompressedSize();
        zip.extractAll(File(String::fromUtf8Text(destination.string() + "/")));
    }
    zip.close();

    checkNothingOutside(sandbox, archive, outer, destination);
    fs::remove_all(sandbox);
    return 0;
}
