// Start-up: from exec to the first frame of the program's first screen on the display,
// against a minimal GTK program that clears its EGL surface once. Run under xvfb-run:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" bench/shell/bench_startup
//
// The first frame is there when the centre pixel of the program's top-level window is no
// longer the black of an unpainted X window. Every run starts with the same settings
// folders, so after the first (untimed) run each one is an ordinary start.

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace {

int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

Display* display() {
    static Display* const shared = [] {
        XSetErrorHandler(ignoreXErrors);
        return XOpenDisplay(nullptr);
    }();
    return shared;
}

// The viewable top-level window of that X class, or 0.
Window findWindow(const char* windowClass) {
    Display* d = display();
    Window root = DefaultRootWindow(d);
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(d, root, &root, &parent, &children, &count) == 0) {
        return 0;
    }
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        XClassHint hint{};
        if (XGetClassHint(d, children[i], &hint) == 0) {
            continue;
        }
        if (hint.res_class != nullptr && std::string(hint.res_class) == windowClass) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(d, children[i], &attributes) != 0 && attributes.map_state == IsViewable) {
                found = children[i];
            }
        }
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    XFree(children);
    return found;
}

bool showsAFrame(Window window) {
    Display* d = display();
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(d, window, &attributes) == 0 || attributes.width < 2 || attributes.height < 2) {
        return false;
    }
    XImage* image = XGetImage(d, window, attributes.width / 2, attributes.height / 2, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return false;
    }
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel != 0;
}

void requestClose(Window window) {
    Display* d = display();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, window, False, NoEventMask, &event);
    XFlush(d);
}

// Empty settings, data and runtime folders of the benchmark's own.
const std::vector<std::string>& environment() {
    static const std::vector<std::string> variables = [] {
        char pattern[] = "/tmp/bench-startup-XXXXXX";
        const std::string folder = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
        std::vector<std::string> result;
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            const std::string path = folder + "/" + name;
            mkdir(path.c_str(), 0700);
            result.push_back(std::string(name) + "=" + path);
        }
        result.push_back("GSETTINGS_BACKEND=memory");
        // Without a session bus the accessibility bridge waits for one on every start.
        result.push_back("NO_AT_BRIDGE=1");
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            const std::string key = text.substr(0, text.find('='));
            if (key == "DISPLAY" || key == "XAUTHORITY" || key == "PATH" || key == "LANG") {
                result.push_back(text);
            }
        }
        return result;
    }();
    return variables;
}

// One start: the seconds from the spawn to the first frame, or a negative value when no
// frame came within the bound.
double startOnce(const char* program, const char* windowClass) {
    std::vector<char*> variables;
    for (const std::string& text : environment()) {
        variables.push_back(const_cast<char*>(text.c_str()));
    }
    variables.push_back(nullptr);
    char* arguments[] = {const_cast<char*>(program), nullptr};
    const auto begin = std::chrono::steady_clock::now();
    // The programs' diagnostics would drown the figures.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, arguments, variables.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1.0;
    }
    Window window = 0;
    double seconds = -1.0;
    const timespec poll{0, 500000};
    while (std::chrono::steady_clock::now() - begin < std::chrono::seconds(60)) {
        if (window == 0) {
            window = findWindow(windowClass);
        }
        if (window != 0 && showsAFrame(window)) {
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            break;
        }
        nanosleep(&poll, nullptr);
    }
    if (window != 0) {
        requestClose(window);
    } else {
        kill(pid, SIGTERM);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return seconds;
}

void runStarts(benchmark::State& state, const char* program, const char* windowClass) {
    if (display() == nullptr) {
        state.SkipWithError("needs an X display: run under xvfb-run");
        return;
    }
    // The first start writes the settings; the timed ones read them.
    startOnce(program, windowClass);
    for (auto _ : state) {
        const double seconds = startOnce(program, windowClass);
        if (seconds < 0.0) {
            state.SkipWithError("no frame within 60 s");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_StartToFirstFrame_Program(benchmark::State& state) {
    runStarts(state, VESKPAINT_PROGRAM, "VeskPaint");
}
BENCHMARK(BM_StartToFirstFrame_Program)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_StartToFirstFrame_MinimalGtkWindow(benchmark::State& state) {
    runStarts(state, BASELINE_PROGRAM, "StartUpBaseline");
}
BENCHMARK(BM_StartToFirstFrame_MinimalGtkWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
