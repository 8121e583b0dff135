// The program itself, started as a user would on a display of its own: its window, its
// settings file, the hand-over of a second start's files and its failed starts.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr std::chrono::seconds kBound{120};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

template <typename Done>
bool waitFor(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + kBound;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

// The viewable top-level windows of the display that match.
template <typename Matches>
std::vector<Window> viewableTopLevels(Display* display, Matches matches) {
    std::vector<Window> found;
    Window root = DefaultRootWindow(display);
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, root, &root, &parent, &children, &count) == 0) {
        return found;
    }
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.map_state == IsViewable &&
            matches(children[i])) {
            found.push_back(children[i]);
        }
    }
    XFree(children);
    return found;
}

// The viewable top-level windows whose X class is the program's.
std::vector<Window> programWindows(Display* display) {
    return viewableTopLevels(display, [display](Window window) {
        XClassHint hint{};
        if (XGetClassHint(display, window, &hint) == 0) {
            return false;
        }
        const bool ours = hint.res_class != nullptr && std::string(hint.res_class) == "VeskPaint";
        XFree(hint.res_name);
        XFree(hint.res_class);
        return ours;
    });
}

// The images of the window's _NET_WM_ICON as (width, height, alpha of the centre pixel).
struct IconImage {
    long width;
    long height;
    unsigned long centreAlpha;
};
std::vector<IconImage> windowIcons(Display* display, Window window) {
    std::vector<IconImage> images;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0, 1 << 20, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) != Success ||
        data == nullptr) {
        return images;
    }
    // Format 32 properties come as longs: width, height, then width * height ARGB values.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    unsigned long at = 0;
    while (format == 32 && at + 2 <= count) {
        const long width = static_cast<long>(values[at]);
        const long height = static_cast<long>(values[at + 1]);
        if (width <= 0 || height <= 0 || at + 2 + static_cast<unsigned long>(width * height) > count) {
            break;
        }
        const unsigned long centre = values[at + 2 + static_cast<unsigned long>((height / 2) * width + width / 2)];
        images.push_back({width, height, (centre >> 24) & 0xFF});
        at += 2 + static_cast<unsigned long>(width * height);
    }
    XFree(data);
    return images;
}

// The viewable top-level window that is a dialog (a modal message box), or 0.
Window dialogWindow(Display* display) {
    const Atom typeAtom = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    const Atom dialogType = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    const std::vector<Window> dialogs = viewableTopLevels(display, [&](Window window) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        bool dialog = false;
        if (XGetWindowProperty(display, window, typeAtom, 0, 16, False, XA_ATOM, &type, &format, &items, &after,
                               &data) == Success &&
            data != nullptr) {
            const auto* types = reinterpret_cast<const Atom*>(data);
            dialog = std::find(types, types + items, dialogType) != types + items;
            XFree(data);
        }
        return dialog;
    });
    return dialogs.empty() ? 0 : dialogs.front();
}

// The window that has the X keyboard focus is the dialog or one inside it.
bool hasFocus(Display* display, Window dialog) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    while (focus != 0 && focus != PointerRoot && focus != dialog) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, focus, &root, &parent, &children, &count) == 0) {
            return false;
        }
        XFree(children);
        if (parent == root) {
            return false;
        }
        focus = parent;
    }
    return focus == dialog;
}

void requestClose(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// A started program with a home, XDG folders and standard error of its own.
class Program {
public:
    Program(const std::string& folder, const std::vector<std::string>& arguments,
            const std::map<std::string, std::optional<std::string>>& overrides = {})
        : errorPath(folder + "/stderr-" + std::to_string(++counter) + ".txt") {
        std::map<std::string, std::optional<std::string>> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            std::string text = *entry;
            const size_t equals = text.find('=');
            environment[text.substr(0, equals)] = text.substr(equals + 1);
        }
        environment["HOME"] = folder + "/home";
        environment["XDG_CONFIG_HOME"] = folder + "/config";
        environment["XDG_DATA_HOME"] = folder + "/data";
        environment["XDG_CACHE_HOME"] = folder + "/cache";
        environment["XDG_RUNTIME_DIR"] = folder + "/runtime";
        // GTK and the libraries under it keep allocations for the life of the process on
        // purpose (type registries, the session bus); they are not the program's leaks.
        environment["LSAN_OPTIONS"] = "suppressions=" + folder + "/lsan.supp";
        // The GL driver is unloaded at exit, and what it keeps for the process then names no
        // library, so no suppression can match it and a full stack for every allocation is far
        // too slow: the started program is not leak-checked. Its code is, in the test programs
        // that run it in-process.
        const auto asan = environment.find("ASAN_OPTIONS");
        const std::string asanOptions = asan != environment.end() && asan->second ? *asan->second + ":" : "";
        environment["ASAN_OPTIONS"] = asanOptions + "detect_leaks=0";
        environment["GSETTINGS_BACKEND"] = "memory";
        for (const auto& [key, value] : overrides) {
            environment[key] = value;
        }
        std::vector<std::string> texts;
        for (const auto& [key, value] : environment) {
            if (value) {
                texts.push_back(key + "=" + *value);
            }
        }
        std::vector<char*> envp;
        for (std::string& text : texts) {
            envp.push_back(text.data());
        }
        envp.push_back(nullptr);
        std::vector<std::string> argvTexts{VESKPAINT_PROGRAM};
        argvTexts.insert(argvTexts.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& text : argvTexts) {
            argv.push_back(text.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid, VESKPAINT_PROGRAM, &actions, nullptr, argv.data(), envp.data()) != 0) {
            pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Program() {
        if (pid > 0 && !status) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    bool started() const { return pid > 0; }
    bool exited() {
        if (status) {
            return true;
        }
        int value = 0;
        if (waitpid(pid, &value, WNOHANG) == pid) {
            status = value;
            return true;
        }
        return false;
    }
    // The exit status once the program ended within the bound, else -1.
    int waitExit() {
        if (!waitFor([this] { return exited(); })) {
            return -1;
        }
        return WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    }
    std::string errors() const { return readFile(errorPath); }

private:
    static inline int counter = 0;
    std::string errorPath;
    pid_t pid = -1;
    std::optional<int> status;
};

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/veskpaint-program-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        folder = pattern;
        for (const char* name : {"/home", "/config", "/data", "/cache", "/runtime"}) {
            ASSERT_EQ(0, mkdir((folder + name).c_str(), 0700));
        }
        std::ofstream(folder + "/lsan.supp") << "leak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgtk-3.so\n"
                                                "leak:libgdk-3.so\nleak:libdbus-1.so\nleak:libfontconfig.so\n"
                                                "leak:libEGL_mesa.so\nleak:libgallium\n";
        // One connection for the whole program: the server resets when its last client leaves.
        static Display* const shared = XOpenDisplay(nullptr);
        // Windows of the program come and go while the test looks at them (a closed box, a
        // window being destroyed): a query about one that just went is answered with an error,
        // which Xlib's default handler turns into the end of the test program.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        display = shared;
        ASSERT_NE(nullptr, display) << "needs an X display";
    }
    std::string settingsPath() const { return folder + "/config/vesk inc/veskPaint/.settings/settings.dat"; }
    // Started by root, the program first warns in a modal box that it runs with administrative
    // rights, and waits. The test answers as a person would: Return, through the X server, once
    // the box has the keyboard.
    void answerTheWarningToARootUser(Program& program) {
        if (geteuid() != 0) {
            return;
        }
        Window box = 0;
        ASSERT_TRUE(waitFor([&] { return (box = dialogWindow(display)) != 0 || program.exited(); }))
            << program.errors();
        ASSERT_NE(0u, box) << "no warning box: " << program.errors();
        ASSERT_TRUE(waitFor([&] { return hasFocus(display, box) || program.exited(); })) << program.errors();
        ASSERT_EQ(0, std::system("xdotool key Return"));
        ASSERT_TRUE(waitFor([&] { return dialogWindow(display) == 0 || program.exited(); })) << program.errors();
    }
    bool oneWindowShown() { return programWindows(display).size() == 1; }

    std::string folder;
    Display* display = nullptr;
};

std::string deviceUuidOf(const std::string& settings) {
    static const std::regex uuid("[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}");
    std::smatch match;
    return std::regex_search(settings, match, uuid) ? match.str() : std::string();
}

TEST_F(ProgramTest, OpensOneWindowWritesItsSettingsAndClosesCleanly) {
    std::string firstSettings;
    {
        Program program(folder, {});
        ASSERT_TRUE(program.started());
        answerTheWarningToARootUser(program);
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(waitFor([&] { return oneWindowShown() || program.exited(); })) << program.errors();
        ASSERT_TRUE(oneWindowShown()) << program.errors();
        // The window carries the program's icon, the largest size first.
        const std::vector<IconImage> icons = windowIcons(display, programWindows(display).front());
        ASSERT_FALSE(icons.empty());
        EXPECT_EQ(256, icons.front().width);
        EXPECT_EQ(256, icons.front().height);
        EXPECT_EQ(255u, icons.front().centreAlpha);
        EXPECT_EQ(16, icons.back().width);
        ASSERT_TRUE(waitFor([&] { return readFile(settingsPath()).size() > 4; }));
        requestClose(display, programWindows(display).front());
        EXPECT_EQ(0, program.waitExit()) << program.errors();
        firstSettings = readFile(settingsPath());
    }
    // The program's files live in its own folders: nothing but the product's folder lands in
    // the home folder itself.
    for (const auto& entry : std::filesystem::directory_iterator(folder + "/home")) {
        EXPECT_EQ(entry.path().filename(), "veskPaint");
    }
    ASSERT_GT(firstSettings.size(), 4u);
    EXPECT_EQ(std::string("\x30\x00\x0e\x00", 4), firstSettings.substr(0, 4));
    const std::string uuid = deviceUuidOf(firstSettings);
    EXPECT_FALSE(uuid.empty());
    EXPECT_NE(std::string::npos, firstSettings.find(VESKPAINT_VERSION_NUMBER)) << "version";
    struct stat before {};
    ASSERT_EQ(0, stat(settingsPath().c_str(), &before));

    // A second run keeps the device and leaves the unchanged file alone.
    Program again(folder, {});
    answerTheWarningToARootUser(again);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor([&] { return oneWindowShown() || again.exited(); })) << again.errors();
    ASSERT_TRUE(oneWindowShown()) << again.errors();
    requestClose(display, programWindows(display).front());
    EXPECT_EQ(0, again.waitExit()) << again.errors();
    const std::string secondSettings = readFile(settingsPath());
    EXPECT_EQ(uuid, deviceUuidOf(secondSettings));
    EXPECT_EQ(firstSettings, secondSettings);
    struct stat after {};
    ASSERT_EQ(0, stat(settingsPath().c_str(), &after));
    EXPECT_EQ(before.st_mtim.tv_sec, after.st_mtim.tv_sec);
    EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
}

// Keys typed into the window reach the start screen: the first start's privacy prompt is
// answered with Return, and the answer is saved with the settings.
TEST_F(ProgramTest, APersonAnswersTheFirstStartsPromptWithTheKeyboard) {
    Program program(folder, {});
    answerTheWarningToARootUser(program);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor([&] { return oneWindowShown() || program.exited(); })) << program.errors();
    ASSERT_TRUE(oneWindowShown()) << program.errors();
    ASSERT_TRUE(waitFor([&] { return readFile(settingsPath()).size() > 4; }));
    const std::string before = readFile(settingsPath());
    // The prompt takes the keyboard when it opens, once the start screen is ready: Return
    // again until its answer is saved, as a person presses a key that did nothing at first.
    const auto deadline = std::chrono::steady_clock::now() + kBound;
    bool saved = false;
    while (!saved && !program.exited() && std::chrono::steady_clock::now() < deadline) {
        ASSERT_EQ(0, std::system("xdotool key Return"));
        const auto wait = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!saved && std::chrono::steady_clock::now() < wait) {
            const std::string now = readFile(settingsPath());
            saved = now.size() > 4 && now != before;
            std::this_thread::yield();
        }
    }
    EXPECT_TRUE(saved) << program.errors();
    requestClose(display, programWindows(display).front());
    EXPECT_EQ(0, program.waitExit()) << program.errors();
}

TEST_F(ProgramTest, ASecondStartHandsItsFilesToTheFirstAndEnds) {
    Program first(folder, {});
    answerTheWarningToARootUser(first);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor([&] { return oneWindowShown() || first.exited(); })) << first.errors();
    ASSERT_TRUE(oneWindowShown()) << first.errors();

    Program second(folder, {"a.zef", "b c.png"});
    EXPECT_EQ(0, second.waitExit()) << second.errors();
    EXPECT_TRUE(oneWindowShown());
    ASSERT_TRUE(waitFor([&] { return first.errors().find("[b c.png]") != std::string::npos; })) << first.errors();
    // Both paths, in order, from one message.
    EXPECT_NE(std::string::npos, first.errors().find("Files waiting for the import: [a.zef] [b c.png]\n"))
        << first.errors();

    // A second start without files only brings the window forward.
    Program third(folder, {});
    EXPECT_EQ(0, third.waitExit()) << third.errors();
    EXPECT_EQ(1u, programWindows(display).size());

    requestClose(display, programWindows(display).front());
    EXPECT_EQ(0, first.waitExit()) << first.errors();
}

TEST_F(ProgramTest, FailedStartsEndWithAnErrorAndAFailingStatus) {
    // The single-instance lock cannot be made: the runtime folder is a file.
    const std::string notAFolder = folder + "/runtime-file";
    std::ofstream(notAFolder) << "x";
    Program locked(folder, {}, {{"XDG_RUNTIME_DIR", notAFolder}});
    const int lockedStatus = locked.waitExit();
    EXPECT_NE(0, lockedStatus);
    EXPECT_NE(-1, lockedStatus);
    EXPECT_NE(std::string::npos, locked.errors().find("Error")) << locked.errors();

    // Without a display the windows would be invisible: a failed platform start-up (65552).
    Program headless(folder, {}, {{"DISPLAY", std::nullopt}});
    EXPECT_EQ(16, headless.waitExit());
    EXPECT_NE(std::string::npos, headless.errors().find("display")) << headless.errors();
    EXPECT_TRUE(programWindows(display).empty());
}

}  // namespace
