#pragma once

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "brelo/thread/StringLock.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/EndEditChunk.h"
#include "veskpaint/vectorfile/VectorFileServices.h"

namespace veskpaint::test {

// Stands for the remote configuration, the loaded configuration and the log reporter.
class RecordingServices : public VectorFileServices {
public:
    int32_t getMaxOperationHistory() const override { return maxHistory; }
    bool isAddChunkValidatorEnabled() const override { return validator; }
    brelo::String getDeviceUuid() const override { return uuid; }
    void reportWithBacktrace(int32_t kind, const brelo::String& text) override {
        kinds.push_back(kind);
        reports.push_back(text.toUtf8());
    }

    int32_t maxHistory = 0;
    bool validator = false;
    brelo::String uuid;
    std::vector<int32_t> kinds;
    std::vector<std::string> reports;
};

inline std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string serialized(const Chunk& chunk) {
    ChunkOutputStream out;
    chunk.serialize(out);
    return std::string(reinterpret_cast<const char*>(out.getBuffer()), static_cast<size_t>(out.getLength()));
}

inline std::unique_ptr<EndEditChunk> endEdit(double totalTime) {
    auto chunk = std::make_unique<EndEditChunk>();
    chunk->TotalTime = totalTime;
    return chunk;
}

// A raw chunk record: id, body length, body, trailer.
inline std::string record(int32_t id, const std::string& body) {
    std::string bytes;
    auto put = [&bytes](int32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes += static_cast<char>((static_cast<uint32_t>(value) >> shift) & 0xFF);
        }
    };
    put(id);
    put(static_cast<int32_t>(body.size()));
    bytes += body;
    put(-static_cast<int32_t>(body.size()) - 8);
    return bytes;
}

// A temporary file path per test, removed afterwards; the path-lock table lives as long.
class TemporaryFileFixture {
public:
    TemporaryFileFixture() {
        static int counter = 0;
        path = "/tmp/vf-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + ".zef";
        std::remove(path.c_str());
        brelo::StringLock::initialize();
    }
    ~TemporaryFileFixture() {
        std::remove(path.c_str());
        brelo::StringLock::terminate();
    }
    brelo::String file() const { return brelo::String::fromUtf8Text(path); }

    std::string path;
};

}  // namespace veskpaint::test
