#include "compat/gtk/GtkClipboardBridge.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "compat/gtk/GtkWindowHost.h"
#include "compat/win32/Error.h"
#include "compat/win32/Message.h"
#include "compat/win32/Timer.h"
#include "tests/support/MessagePumpSupport.h"

extern char** environ;

// GTK and the libraries under it keep allocations for the life of the process on purpose.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgtk-3.so\nleak:libgdk-3.so\nleak:libdbus-1.so\n"
           "leak:libfontconfig.so\n";
}

namespace {

constexpr int kBoundTicks = 200;  // of 50 ms each
constexpr UINT kTickMilliseconds = 50;

template <typename Done>
bool pumpUntil(const Done& done) {
    return brelo::test::pumpMessagesUntil(done, kBoundTicks, kTickMilliseconds, true);
}

// xclip as the other application; its standard input and output through pipes.
struct Xclip {
    pid_t pid = -1;
    int output = -1;
    int status = -1;

    Xclip(std::vector<std::string> arguments, const std::string& input) {
        arguments.insert(arguments.begin(), "xclip");
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        int in[2];
        int out[2];
        if (pipe(in) != 0 || pipe(out) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        if (posix_spawnp(&pid, "xclip", &actions, nullptr, argv.data(), environ) != 0) {
            pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        if (!input.empty()) {
            [[maybe_unused]] ssize_t written = write(in[1], input.data(), input.size());
        }
        close(in[1]);
        output = out[0];
        fcntl(output, F_SETFL, O_NONBLOCK);
    }
    ~Xclip() {
        if (pid > 0 && status < 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        if (output >= 0) {
            close(output);
        }
    }
    // Reads what it wrote so far; true once it has ended.
    bool poll(std::string* text) {
        char buffer[4096];
        ssize_t count;
        while ((count = read(output, buffer, sizeof(buffer))) > 0) {
            text->append(buffer, static_cast<size_t>(count));
        }
        if (status < 0 && waitpid(pid, &status, WNOHANG) != pid) {
            status = -1;
        }
        return status >= 0;
    }
};

HGLOBAL blockWith(const void* bytes, size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(block), bytes, size);
    GlobalUnlock(block);
    return block;
}

std::string bytesOf(HANDLE block) {
    std::string bytes(GlobalSize(block), '\0');
    std::memcpy(bytes.data(), GlobalLock(block), bytes.size());
    GlobalUnlock(block);
    return bytes;
}

// Waits for xclip's output while serving the selection from this process's loop.
std::string readWithXclip(const std::vector<std::string>& arguments) {
    Xclip reader(arguments, "");
    std::string text;
    pumpUntil([&] { return reader.poll(&text); });
    return text;
}

class GtkClipboardBridgeTest : public testing::Test {
protected:
    void SetUp() override {
        if (!compat::gtk::initialize()) {
            GTEST_SKIP() << "No X display: the X clipboard tests need one (run under xvfb-run -a).";
        }
    }
};

TEST_F(GtkClipboardBridgeTest, WhatTheApplicationCopiesOtherApplicationsPaste) {
    UINT binary = RegisterClipboardFormatW(u"Brelo.BinaryData");
    const std::u16string text = u"Line one\r\nzwei \u00FC\r\n";
    const std::string chunks("\x01\x00\x0D\x00\xFF", 5);
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    SetClipboardData(CF_UNICODETEXT, blockWith(text.c_str(), (text.size() + 1) * 2));
    SetClipboardData(binary, blockWith(chunks.data(), chunks.size()));
    ASSERT_TRUE(CloseClipboard());

    EXPECT_EQ(readWithXclip({"-o", "-selection", "clipboard"}), "Line one\nzwei \xC3\xBC\n");
    EXPECT_EQ(readWithXclip({"-o", "-selection", "clipboard", "-t", "Brelo.BinaryData"}), chunks);
    // Serving another application does not give the content away.
    EXPECT_TRUE(IsClipboardFormatAvailable(binary));
}

TEST_F(GtkClipboardBridgeTest, WhatAnotherApplicationCopiesIsPastedIn) {
    UINT png = RegisterClipboardFormatW(u"PNG");
    UINT binary = RegisterClipboardFormatW(u"Brelo.BinaryData");
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    SetClipboardData(binary, blockWith("old", 3));
    ASSERT_TRUE(CloseClipboard());

    // Any bytes do: the clipboard carries them, it does not decode them.
    const std::string picture("\x89PNG\r\n\x1A\n\x00\x01\x02 not decoded here", 29);
    Xclip owner({"-selection", "clipboard", "-t", "image/png", "-i"}, picture);
    ASSERT_TRUE(pumpUntil([&] { return IsClipboardFormatAvailable(png) != FALSE; }));
    EXPECT_FALSE(IsClipboardFormatAvailable(binary));

    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE pasted = GetClipboardData(png);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(bytesOf(pasted), picture);
    EXPECT_EQ(GetClipboardData(binary), nullptr);
    CloseClipboard();

    // A worker thread reads through the display's thread while this one runs the loop.
    std::string fromWorker;
    std::atomic<bool> workerDone{false};
    std::thread worker([&] {
        if (OpenClipboard(nullptr)) {
            HANDLE block = GetClipboardData(png);
            fromWorker = block != nullptr ? bytesOf(block) : std::string("none");
            CloseClipboard();
        }
        workerDone = true;
    });
    pumpUntil([&] { return workerDone.load(); });
    worker.join();
    EXPECT_EQ(fromWorker, picture);
}

}  // namespace
