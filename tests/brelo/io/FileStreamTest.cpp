#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "brelo/io/File.h"
#include "brelo/io/FileInputStream.h"
#include "brelo/io/FileOutputStream.h"
#include "brelo/io/LowFileOutputStream.h"
#include "brelo/io/RandomAccessFileStream.h"

using namespace brelo;
using brelo::filetest::TempFolder;
using brelo::filetest::thrown;
using brelo::filetest::u8;
using brelo::filetest::withoutPermissionOverride;

namespace {

constexpr uint64_t kOpen = 0x1001000100000000ULL;
constexpr uint64_t kNotOpen = 0x1001000200000000ULL;
constexpr uint64_t kStorageFull = 0x1001002900000000ULL;
constexpr const char* kFullDevice = "/dev/full";
// Larger than any standard I/O buffer, so that the write itself reaches the device.
constexpr int32_t kUnbufferedWrite = 1 << 20;

const uint8_t* bytes(const std::string& text) {
    return reinterpret_cast<const uint8_t*>(text.data());
}

std::string readAll(InputStream& in, int32_t chunk) {
    std::string text;
    std::vector<uint8_t> buffer(static_cast<size_t>(chunk));
    for (;;) {
        int32_t count = in.read(buffer.data(), 0, chunk);
        if (count < 0) {
            return text;
        }
        text.append(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(count));
    }
}

TEST(FileInputStreamTest, ReadsSkipsAndCounts) {
    TempFolder temp;
    temp.write("ten", "0123456789");
    FileInputStream in{File(temp.item("ten"))};
    EXPECT_EQ(in.available(), 10);
    uint8_t buffer[16] = {};
    EXPECT_EQ(in.read(buffer, 2, 4), 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer + 2), 4), "0123");
    EXPECT_EQ(in.skip(3), 3);
    EXPECT_EQ(in.skip(-1), 0);
    EXPECT_EQ(in.available(), 3);
    EXPECT_EQ(in.position(), 7);
    EXPECT_EQ(in.read(buffer, 0, 0), 0);
    EXPECT_EQ(in.read(), '7');
    EXPECT_EQ(in.read(buffer, 0, 16), 2);
    EXPECT_EQ(in.read(buffer, 0, 16), -1);
    EXPECT_EQ(in.read(), -1);
    EXPECT_EQ(in.available(), 0);
}

TEST(FileInputStreamTest, OpenFailuresAndClosedStreams) {
    TempFolder temp;
    Exception missing = thrown([&] { FileInputStream in(temp.item("missing")); });
    EXPECT_EQ(missing.getCode(), kOpen);
    EXPECT_EQ(u8(missing.getMessage()),
              "[FU::openFile] Couldn't open a file: " + temp.path("missing") + " Detail: No such file or directory (2)");

    temp.write("f", "abc");
    FileInputStream in(temp.item("f"));
    in.close();
    in.close();
    Exception read = thrown([&] { in.read(); });
    EXPECT_EQ(read.getCode(), kNotOpen);
    EXPECT_EQ(u8(read.getMessage()), "[FIS::read] File is not open: " + temp.path("f"));
    Exception skip = thrown([&] { in.skip(1); });
    EXPECT_EQ(u8(skip.getMessage()), "[FIS::skip] File is not open: " + temp.path("f"));
}

TEST(FileOutputStreamTest, TruncatesAppendsAndReportsClosedUse) {
    TempFolder temp;
    temp.write("out", "previous content");
    {
        FileOutputStream out(temp.item("out"));
        out.write(bytes("abc"), 1, 2);
        out.write('d');
    }
    EXPECT_EQ(temp.read("out"), "bcd");
    {
        FileOutputStream out(File(temp.item("out")), true);
        out.write(bytes("ef"), 0, 2);
        out.flush();
        EXPECT_EQ(temp.read("out"), "bcdef");
    }
    {
        FileOutputStream out{File(temp.item("out"))};
        out.close();
        out.close();
        Exception write = thrown([&] { out.write(bytes("x"), 0, 1); });
        EXPECT_EQ(write.getCode(), kNotOpen);
        EXPECT_EQ(u8(write.getMessage()), "[FOS::write] File is not open: " + temp.path("out"));
        Exception flush = thrown([&] { out.flush(); });
        EXPECT_EQ(u8(flush.getMessage()), "[FOS::flush] File is not open: " + temp.path("out"));
    }
    EXPECT_EQ(temp.read("out"), "");
}

TEST(FileOutputStreamTest, FullStorage) {
    std::string block(static_cast<size_t>(kUnbufferedWrite), 'x');
    FileOutputStream direct{String(kFullDevice)};
    Exception write = thrown([&] { direct.write(bytes(block), 0, kUnbufferedWrite); });
    EXPECT_EQ(write.getCode(), kStorageFull);
    EXPECT_EQ(u8(write.getMessage()), "[FOS::write] Lacking storage space to save (28): /dev/full");

    // A small write waits in the buffer; the flush reports the full storage.
    FileOutputStream buffered{String(kFullDevice)};
    buffered.write(bytes("abc"), 0, 3);
    Exception flush = thrown([&] { buffered.flush(); });
    EXPECT_EQ(flush.getCode(), kStorageFull);
    EXPECT_EQ(u8(flush.getMessage()), "[FOS::flush] Can't flush a file: /dev/full (28)");
}

TEST(LowFileOutputStreamTest, WritesTextModeAndHoldsTheFile) {
    TempFolder temp;
    temp.write("log", "old content");
    {
        LowFileOutputStream out{File(temp.item("log"))};
        out.write(bytes("A\nB\n"), 0, 4);
        out.flush();
        EXPECT_EQ(temp.read("log"), "A\r\nB\r\n");

        // A second writer is refused before it can cut what the first one wrote.
        Exception second = thrown([&] { LowFileOutputStream other{File(temp.item("log"))}; });
        EXPECT_EQ(second.getCode(), kOpen);
        EXPECT_EQ(u8(second.getMessage()),
                  "[LFOS::open] Can't open a file: " + temp.path("log") + " Detail: Permission denied (13)");
        EXPECT_EQ(temp.read("log"), "A\r\nB\r\n");

        out.close();
        out.close();
        Exception closed = thrown([&] { out.write('x'); });
        EXPECT_EQ(closed.getCode(), kNotOpen);
        EXPECT_EQ(u8(closed.getMessage()), "[LFOS::write] File is not open: " + temp.path("log"));
    }
    Exception folder = thrown([&] { LowFileOutputStream out{File(temp.item("missing/log"))}; });
    EXPECT_EQ(u8(folder.getMessage()), "[LFOS::open] Can't open a file: " + temp.path("missing/log") +
                                           " Detail: No such file or directory (2)");

    LowFileOutputStream full{File(String(kFullDevice))};
    Exception write = thrown([&] { full.write(bytes("x\n"), 0, 2); });
    EXPECT_EQ(write.getCode(), kStorageFull);
    EXPECT_EQ(u8(write.getMessage()), "[LFOS::write] Lacking storage space to save (28): /dev/full");
}

TEST(RandomAccessFileStreamTest, AppendsSeeksAndReadsBack) {
    TempFolder temp;
    const String path = temp.item("drawing");
    {
        RandomAccessFileStream stream(path);
        EXPECT_TRUE(temp.exists("drawing"));
        EXPECT_EQ(stream.getLength(), 0);
        stream.write(bytes("first record;"), 0, 13);
        stream.write(bytes("second;"), 0, 7);
        EXPECT_EQ(stream.getLength(), 20);
        EXPECT_EQ(stream.getPosition(), 20);
        stream.seek(6);
        uint8_t buffer[8] = {};
        EXPECT_EQ(stream.read(buffer, 0, 7), 7);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 7), "record;");
        stream.seek(0);
        EXPECT_EQ(readAll(stream, 3), "first record;second;");
    }
    EXPECT_EQ(temp.read("drawing"), "first record;second;");

    // Reopened, it stands at the end and appends.
    RandomAccessFileStream again(path);
    EXPECT_EQ(again.getLength(), 20);
    EXPECT_EQ(again.getPosition(), 20);
    again.write(bytes("third;"), 0, 6);
    again.close();
    EXPECT_EQ(temp.read("drawing"), "first record;second;third;");
}

TEST(RandomAccessFileStreamTest, OverwritesInPlaceAndChangesTheLength) {
    TempFolder temp;
    std::string hundred;
    for (int i = 0; i < 100; ++i) {
        hundred.push_back(static_cast<char>('a' + i % 26));
    }
    temp.write("file", hundred);
    RandomAccessFileStream stream(temp.item("file"));
    EXPECT_EQ(stream.getLength(), 100);
    EXPECT_EQ(stream.position(), 100);
    EXPECT_EQ(stream.available(), 0);

    stream.write(bytes("0123456789"), 0, 10);
    EXPECT_EQ(stream.getLength(), 110);
    stream.seek(0);
    uint8_t buffer[4] = {};
    EXPECT_EQ(stream.read(buffer, 0, 4), 4);
    stream.write(bytes("WXYZ"), 0, 4, true);
    EXPECT_EQ(stream.getLength(), 110);
    EXPECT_EQ(stream.getPosition(), 8);

    // Through the output-stream interface the stream's own flag decides.
    stream.overwriteMode = true;
    stream.seek(20);
    OutputStream& out = stream;
    out.write(bytes("!!"), 0, 2);
    out.write('?');
    EXPECT_EQ(stream.getLength(), 110);
    stream.flush();
    std::string expected = hundred + "0123456789";
    expected.replace(4, 4, "WXYZ");
    expected.replace(20, 3, "!!?");
    EXPECT_EQ(temp.read("file"), expected);

    stream.seek(110);
    stream.setLength(50);
    EXPECT_EQ(stream.getLength(), 50);
    EXPECT_EQ(stream.getPosition(), 50);
    EXPECT_EQ(temp.read("file"), expected.substr(0, 50));
    stream.setLength(200);
    EXPECT_EQ(stream.getPosition(), 50);
    stream.close();
    EXPECT_EQ(temp.read("file"), expected.substr(0, 50) + std::string(150, '\0'));
}

TEST(RandomAccessFileStreamTest, CuttingDropsBytesStillBuffered) {
    TempFolder temp;
    temp.write("file", std::string(100, 'a'));
    RandomAccessFileStream stream(temp.item("file"));
    stream.write(bytes("0123456789"), 0, 10);
    stream.setLength(50);
    stream.write(bytes("end"), 0, 3);
    stream.close();
    EXPECT_EQ(temp.read("file"), std::string(50, 'a') + "end");
}

TEST(RandomAccessFileStreamTest, FullAndReadOnlyLocations) {
    std::string block(static_cast<size_t>(kUnbufferedWrite), 'x');
    RandomAccessFileStream full{String(kFullDevice)};
    Exception write = thrown([&] { full.write(bytes(block), 0, kUnbufferedWrite); });
    EXPECT_EQ(write.getCode(), kStorageFull);
    EXPECT_EQ(u8(write.getMessage()), "[RAFS::write] Lacking storage space to save (28): /dev/full");
    // A write that waits in the buffer reports the full storage when it is pushed out.
    full.write(bytes("abc"), 0, 3);
    Exception flush = thrown([&] { full.flush(); });
    EXPECT_EQ(flush.getCode(), kStorageFull);
    full.close();

    TempFolder temp;
    chmod(temp.path().c_str(), 0755);
    temp.write("locked", "earlier bytes");
    chmod(temp.path("locked").c_str(), 0444);
    withoutPermissionOverride([&] {
        Exception open = thrown([&] { RandomAccessFileStream stream(temp.item("locked")); });
        EXPECT_EQ(open.getCode(), kOpen);
        EXPECT_EQ(u8(open.getMessage()),
                  "[FU::openFile] Couldn't open a file: " + temp.path("locked") + " Detail: Permission denied (13)");
        Exception append = thrown([&] { FileOutputStream out(File(temp.item("locked")), true); });
        EXPECT_EQ(append.getCode(), kOpen);
    });
    EXPECT_EQ(temp.read("locked"), "earlier bytes");
}

TEST(RandomAccessFileStreamTest, ClosedStreamNamesTheOperation) {
    TempFolder temp;
    RandomAccessFileStream stream(temp.item("f"));
    stream.close();
    stream.close();
    uint8_t buffer[1] = {};
    struct Case {
        std::function<void()> action;
        const char* prefix;
    };
    const Case cases[] = {
        {[&] { stream.read(buffer, 0, 1); }, "[RAFS::read] File is not open: "},
        {[&] { stream.skip(1); }, "[RAFS::skip] File is not open: "},
        {[&] { stream.write(buffer, 0, 1, false); }, "[RAFS::write] File is not open: "},
        {[&] { stream.flush(); }, "[RAFS::flush] File is not open: "},
        {[&] { stream.position(); }, "[RAFS::position] File is not open: "},
        {[&] { stream.seek(0); }, "[RAFS::seek] File is not open: "},
        {[&] { stream.setLength(3); }, "[RAFS::seek] File is not open: "},
    };
    for (const Case& c : cases) {
        Exception e = thrown(c.action);
        EXPECT_EQ(e.getCode(), kNotOpen);
        EXPECT_EQ(u8(e.getMessage()), c.prefix + temp.path("f"));
    }
}

TEST(RandomAccessFileStreamTest, SeekFailure) {
    TempFolder temp;
    RandomAccessFileStream stream(temp.item("f"));
    Exception e = thrown([&] { stream.seek(-1); });
    EXPECT_EQ(e.getCode(), 0x1001002100000000ULL);
    EXPECT_EQ(u8(e.getMessage()), "[RAFS::seek] Can't seek a file: " + temp.path("f") +
                                      " pos: -1 Detail: Invalid argument (22)");
}

}  // namespace
