#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/brelo/platform/win32/PlatformTestSupport.h"

extern char** environ;

namespace brelo {
namespace {

// Starting a helper is starting a whole sanitized program: beside other test programs on a
// busy machine that alone has taken over ten seconds. The bound only stops a hang.
constexpr int kWaitMilliseconds = 120000;

struct Child {
    pid_t pid = -1;
    int out = -1;
    int err = -1;
};

Child spawnHelper(const std::vector<std::string>& arguments, const std::string& runtimeFolder) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, "XDG_RUNTIME_DIR=", 16) != 0 && std::strncmp(*entry, "DISPLAY=", 8) != 0) {
            environment.emplace_back(*entry);
        }
    }
    environment.push_back("XDG_RUNTIME_DIR=" + runtimeFolder);
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    std::vector<std::string> argumentCopies = arguments;
    argumentCopies.insert(argumentCopies.begin(), BRELO_INSTANCE_HELPER);
    std::vector<char*> argv;
    for (std::string& argument : argumentCopies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    int outPipe[2];
    int errPipe[2];
    EXPECT_EQ(pipe2(outPipe, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(errPipe, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    Child child;
    EXPECT_EQ(posix_spawn(&child.pid, BRELO_INSTANCE_HELPER, &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(errPipe[1]);
    child.out = outPipe[0];
    child.err = errPipe[0];
    return child;
}

// Reads until the text holds a line ending or the stream ends; bounded in time.
std::string readLine(int fd) {
    std::string text;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMilliseconds);
    while (text.find('\n') == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd entry{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&entry, 1, static_cast<int>(left.count())) <= 0) {
            break;
        }
        char buffer[256];
        ssize_t count = read(fd, buffer, sizeof buffer);
        if (count <= 0) {
            break;
        }
        text.append(buffer, static_cast<size_t>(count));
    }
    return text;
}

int waitExit(const Child& child) {
    int status = 0;
    for (int i = 0; i < kWaitMilliseconds / 10; ++i) {
        pid_t done = waitpid(child.pid, &status, WNOHANG);
        if (done == child.pid) {
            close(child.out);
            close(child.err);
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        poll(nullptr, 0, 10);
    }
    kill(child.pid, SIGKILL);
    waitpid(child.pid, &status, 0);
    close(child.out);
    close(child.err);
    return -1;
}

TEST(SingleInstanceTest, SecondInstanceHandsItsArgumentsOverAndExitsZero) {
    testing::TemporaryFolder runtime;
    Child first = spawnHelper({}, runtime.getPath());
    ASSERT_EQ(readLine(first.out), "ready\n");
    Child second = spawnHelper({"one.zef", "two words"}, runtime.getPath());
    EXPECT_EQ(waitExit(second), 0);
    EXPECT_EQ(readLine(first.out), "args: [one.zef] [two words]\n");
    EXPECT_EQ(waitExit(first), 0);
}

TEST(SingleInstanceTest, MarkThatCannotBeTakenIsAFailure) {
    testing::TemporaryFolder folder;
    std::string notAFolder = folder.getPath() + "/file";
    { std::ofstream(notAFolder) << "x"; }
    Child child = spawnHelper({"a"}, notAFolder);
    std::string error = readLine(child.err);
    EXPECT_NE(waitExit(child), 0);
    EXPECT_EQ(error, "The system cannot find the path specified. (3)\n");
}

}  // namespace
}  // namespace brelo
