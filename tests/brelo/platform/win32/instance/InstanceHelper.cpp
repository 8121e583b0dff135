// A process entry in small: takes the single-instance mark, or hands its arguments to
// the running instance's frame window. The running instance prints what it receives.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "brelo/engine/ErrorUtil.h"
#include "brelo/io/File.h"
#include "brelo/platform/win32/BreloWindow.h"
#include "brelo/platform/win32/NamedMutexScope.h"
#include "brelo/platform/win32/ScreenWindow.h"
#include "compat/win32/Window.h"

namespace {

constexpr int kCopyDataKind = 4096;
constexpr int kExitLockFailed = 2;
constexpr int kExitNoWindow = 3;
constexpr size_t kMaxArguments = 256;

std::vector<uint8_t> encodeArguments(int argc, char** argv) {
    std::vector<uint8_t> bytes;
    auto put = [&bytes](uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        }
    };
    put(static_cast<uint32_t>(argc - 1));
    for (int i = 1; i < argc; ++i) {
        size_t length = std::strlen(argv[i]);
        put(static_cast<uint32_t>(length));
        bytes.insert(bytes.end(), argv[i], argv[i] + length);
    }
    return bytes;
}

// Every count and length is checked against what is left.
bool decodeArguments(const uint8_t* data, size_t size, std::vector<std::string>* arguments) {
    size_t offset = 0;
    auto get = [&](uint32_t* value) {
        if (size - offset < 4) {
            return false;
        }
        *value = 0;
        for (int i = 0; i < 4; ++i) {
            *value |= static_cast<uint32_t>(data[offset++]) << (8 * i);
        }
        return true;
    };
    uint32_t count = 0;
    if (data == nullptr || !get(&count) || count > kMaxArguments) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t length = 0;
        if (!get(&length) || length > size - offset) {
            return false;
        }
        arguments->emplace_back(reinterpret_cast<const char*>(data + offset), length);
        offset += length;
    }
    return offset == size;
}

class HelperFrame : public brelo::BreloWindow {
public:
    HelperFrame() : BreloWindow(nullptr) {}
    void createView() override {}
    void createEngine() override {}
    brelo::String getWindowTitle() override { return brelo::String(U"Instance helper"); }
    std::unique_ptr<brelo::ScreenWindow> createScreenWindow(int, const brelo::Object*) override { return nullptr; }
    brelo::String getErrorMessage(const brelo::Exception& exception) override { return exception.getMessage(); }
    bool canAcceptDrop(IDataObject*, DWORD, POINTL) override { return false; }
    std::vector<brelo::File> filterDropFiles(const std::vector<brelo::File>&) override { return {}; }
    void initialize() override {
        BreloWindow::initialize();
        std::printf("ready\n");
        std::fflush(stdout);
    }
    bool onCopyData(HWND sender, int kind, const void* data, DWORD size) override {
        std::vector<std::string> arguments;
        if (kind != kCopyDataKind || !decodeArguments(static_cast<const uint8_t*>(data), size, &arguments)) {
            return false;
        }
        std::string line = "args:";
        for (const std::string& argument : arguments) {
            line += " [" + argument + "]";
        }
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        PostMessageW(getWindow(), WM_CLOSE, 0, 0);
        return true;
    }
};

}  // namespace

int main(int argc, char** argv) {
    brelo::BreloWindow::setWindowClassName(brelo::String(U"BreloInstanceHelperWindow"));
    brelo::NamedMutexScope mutex(brelo::String(U"BreloInstanceHelper"));
    if (mutex.isFailed()) {
        // The mark could not be taken at all: that is a failure, not a second instance.
        std::fprintf(stderr, "%s\n", brelo::ErrorUtil::getStringFromWin32Error(mutex.getError()).toUtf8().c_str());
        return kExitLockFailed;
    }
    if (!mutex.isNewlyCreated()) {
        std::vector<HWND> windows;
        brelo::BreloWindow::enumerateWindows(nullptr, &windows);
        if (windows.empty()) {
            return kExitNoWindow;
        }
        if (argc > 1) {
            std::vector<uint8_t> payload = encodeArguments(argc, argv);
            brelo::BreloWindow::sendCopyData(windows.front(), 0, kCopyDataKind, payload.data(),
                                             static_cast<DWORD>(payload.size()));
        }
        ShowWindow(windows.front(), SW_RESTORE);
        SetForegroundWindow(windows.front());
        return 0;
    }
    HelperFrame frame;
    return frame.run();
}
