#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "brelo/io/File.h"
#include "brelo/io/FileSystem.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "veskpaint/chunk/AiExampleSettingsSubChunk.h"
#include "veskpaint/chunk/CanvasFloatingWindowsSubChunk.h"
#include "veskpaint/chunk/CanvasSizeSubChunk.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/CommandKeybindConfigurationSubChunk.h"
#include "veskpaint/chunk/FillParameterSubChunk.h"
#include "veskpaint/chunk/GridSettingsSubChunk.h"
#include "veskpaint/chunk/ImageExportSettingsSubChunk.h"
#include "veskpaint/chunk/SpecialSettingsSubChunk.h"
#include "veskpaint/chunk/StabilizationSubChunk.h"
#include "tests/veskpaint/chunk/ChunkTestSupport.h"
#include "veskpaint/config/ConfigurationChunk.h"

namespace veskpaint::configtest {

using Bytes = std::vector<uint8_t>;

using test::appendBigEndianInt;
using test::serialized;

// The body of one serialized record: without its 8-byte header and 4-byte trailer.
inline Bytes bodyOf(const Chunk& record) {
    const Bytes all = serialized(record);
    return Bytes(all.begin() + 8, all.end() - 4);
}

// A configuration chunk around a body, framed as the chunk writer frames it.
inline Bytes framed(const Bytes& body, int32_t chunkId = ConfigurationChunk::kChunkId) {
    return test::framedRecord(chunkId, body);
}

inline std::unique_ptr<ConfigurationChunk> readConfiguration(const Bytes& bytes) {
    Bytes data = bytes;
    ChunkInputStream in(new brelo::ByteArrayInputStream(data.data(), static_cast<int32_t>(data.size())),
                        static_cast<int64_t>(data.size()));
    auto record = std::make_unique<ConfigurationChunk>();
    const int32_t id = in.startChunk();
    record->setChunkId(id);
    record->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
    in.endChunk();
    return record;
}

inline int32_t sizeOf(const Chunk& record) {
    return static_cast<int32_t>(serialized(record).size());
}

// The width of every position of a default record's body, 1-based, worked out from the
// layout of the body rather than from the writer.
inline std::vector<int32_t> defaultPositionWidths() {
    std::map<int, int32_t> width;
    const int kString = 2;
    const int kList = 4;
    auto set = [&width](std::initializer_list<int> positions, int32_t w) {
        for (int p : positions) {
            width[p] = w;
        }
    };
    set({1, 5, 6, 7, 8, 9, 11, 12, 13, 14, 16, 17, 18, 20, 26, 54, 55, 58, 60, 74, 75, 97, 108, 134, 135, 136, 137, 138,
         140, 142, 164, 165, 192, 193, 205, 207, 214, 215},
        kString);
    set({2, 3, 21, 22, 23, 24, 25, 49, 50, 56, 59, 69, 82, 87, 88, 113, 114, 123, 156, 160, 163, 175, 181, 184, 220, 221,
         237},
        kList);
    // Arrays and byte blocks: an empty count or length.
    set({39, 51, 52, 84, 85, 110, 169, 187, 188, 238}, 4);
    // Sealed fields without a sealer: an empty byte block.
    set({122, 178, 179, 180, 194, 196, 199, 200, 203, 217, 234}, 4);
    set({10, 15, 19, 92, 103, 109, 111, 112, 115, 116, 119, 120, 131, 132, 139, 143, 147, 148, 149, 157, 158, 159, 173,
         185, 186, 195, 202, 204, 208, 216, 230},
        8);
    set({31, 33, 40, 41, 42, 43, 45, 47, 48, 61, 62, 63, 70, 73, 76, 77, 80, 117, 129, 133, 151, 152, 167, 168, 172,
         177, 223, 224, 225, 228, 233},
        1);
    set({126, 127, 182, 183}, 2);
    width[81] = 4 + 5 * sizeOf(StabilizationSubChunk());
    int32_t fills = 4;
    for (int kind = 0; kind < 7; ++kind) {
        fills += sizeOf(FillParameterSubChunk(kind));
    }
    width[125] = fills;
    int32_t rows = 4;
    for (int row = 0; row < 12; ++row) {
        rows += sizeOf(CanvasSizeSubChunk(row));
    }
    width[146] = rows;
    width[141] = 4 + sizeOf(SpecialSettingsSubChunk());
    width[171] = 4 + sizeOf(GridSettingsSubChunk());
    width[198] = 4 + sizeOf(AiExampleSettingsSubChunk());
    width[206] = 4 + sizeOf(ImageExportSettingsSubChunk());
    width[211] = 4 + sizeOf(CanvasFloatingWindowsSubChunk());
    width[239] = 4 + sizeOf(CommandKeybindConfigurationSubChunk());
    std::vector<int32_t> widths(240, 4);  // int32 and float32 positions
    widths[0] = 0;
    for (const auto& [position, w] : width) {
        widths[static_cast<size_t>(position)] = w;
    }
    return widths;
}

// Offset of a position's first byte in a default record's body.
inline size_t defaultOffsetOf(int position) {
    static const std::vector<int32_t> widths = defaultPositionWidths();
    size_t offset = 0;
    for (int p = 1; p < position; ++p) {
        offset += static_cast<size_t>(widths[static_cast<size_t>(p)]);
    }
    return offset;
}

// The default body with positions first..last replaced by the given bytes.
inline Bytes withPositions(const Bytes& body, int first, int last, const Bytes& replacement) {
    Bytes result(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(defaultOffsetOf(first)));
    result.insert(result.end(), replacement.begin(), replacement.end());
    result.insert(result.end(), body.begin() + static_cast<std::ptrdiff_t>(defaultOffsetOf(last + 1)), body.end());
    return result;
}

// The default body ending after the given position.
inline Bytes cutAfter(const Bytes& body, int position) {
    return Bytes(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(defaultOffsetOf(position + 1)));
}

// Bytes written by a chunk writer inside an open chunk, without that chunk's frame.
template <typename Write>
Bytes written(Write write) {
    ChunkOutputStream out;
    out.startChunk(0x7f000000);
    write(out);
    out.endChunk();
    return Bytes(out.getBuffer() + 8, out.getBuffer() + out.getLength() - 4);
}

inline bool contains(const Bytes& haystack, const std::string& needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

// Points the application data folder at a folder of the test and puts the variable back.
class DataFolderScope {
public:
    // The settings live in the roaming folder, the user's data protection key in the local one.
    explicit DataFolderScope(const std::string& folder) {
        for (size_t i = 0; i < 2; ++i) {
            const char* value = std::getenv(kVariables[i]);
            if (value != nullptr) {
                saved[i] = value;
            }
            setenv(kVariables[i], folder.c_str(), 1);
        }
        brelo::FileSystem::clearCache();
    }
    ~DataFolderScope() {
        for (size_t i = 0; i < 2; ++i) {
            if (saved[i]) {
                setenv(kVariables[i], saved[i]->c_str(), 1);
            } else {
                unsetenv(kVariables[i]);
            }
        }
        brelo::FileSystem::clearCache();
    }
    DataFolderScope(const DataFolderScope&) = delete;
    DataFolderScope& operator=(const DataFolderScope&) = delete;

private:
    static constexpr const char* kVariables[2] = {"XDG_DATA_HOME", "XDG_CONFIG_HOME"};
    std::optional<std::string> saved[2];
};

// A settings folder of the test's own: the application data folder points at a fresh
// temporary folder for the test's lifetime.
class SettingsFolder {
public:
    SettingsFolder() {
        char pattern[] = "/tmp/configuration-folder-XXXXXX";
        if (mkdtemp(pattern) != nullptr) {
            folder = pattern;
        }
        scope = std::make_unique<DataFolderScope>(folder);
    }
    ~SettingsFolder() {
        scope.reset();
        brelo::File(brelo::String::fromUtf8Text(folder)).remove();
    }
    SettingsFolder(const SettingsFolder&) = delete;
    SettingsFolder& operator=(const SettingsFolder&) = delete;

    std::string settingsFile() const { return folder + "/.settings/settings.dat"; }

    // Whether the record counted as modified: save(false) writes only then.
    bool saveWrites(ConfigurationChunk& record) const {
        const std::string file = settingsFile();
        unlink(file.c_str());
        record.save(false);
        struct stat status {};
        return stat(file.c_str(), &status) == 0;
    }

    std::string folder;

private:
    std::unique_ptr<DataFolderScope> scope;
};

}  // namespace veskpaint::configtest
