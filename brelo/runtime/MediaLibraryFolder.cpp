#include "brelo/runtime/MediaLibraryFolder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

extern char** environ;

namespace brelo {
namespace {

// A folder path is far shorter; more output means something else answered.
constexpr size_t kMaxUserDirOutput = 4096;

// The program's first output line, or empty when it cannot run or fails. Started with an
// argument vector: the key never passes through a shell.
std::string runUserDirProgram(const char* key) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return std::string();
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program(MediaLibraryFolder::kUserDirProgram);
    std::string keyText(key);
    char* arguments[] = {program.data(), keyText.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, MediaLibraryFolder::kUserDirProgram, &actions, nullptr, arguments,
                                     environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string output;
    if (spawned == 0) {
        char buffer[512];
        for (;;) {
            const ssize_t count = read(pipeEnds[0], buffer, sizeof(buffer));
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count <= 0) {
                break;
            }
            if (output.size() < kMaxUserDirOutput) {
                output.append(buffer, static_cast<size_t>(count));
            }
        }
    }
    close(pipeEnds[0]);
    if (spawned != 0) {
        return std::string();
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || output.size() >= kMaxUserDirOutput) {
        return std::string();
    }
    const size_t lineEnd = output.find('\n');
    if (lineEnd != std::string::npos) {
        output.resize(lineEnd);
    }
    return output;
}

std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

}  // namespace

String MediaLibraryFolder::getPicturesPath() { return resolve(kPicturesKey, kPicturesFallback); }

String MediaLibraryFolder::getVideosPath() { return resolve(kVideosKey, kVideosFallback); }

String MediaLibraryFolder::getPathForMimeType(const String& mimeType) {
    return mimeType.rfind(U"video/", 0) == 0 ? getVideosPath() : getPicturesPath();
}

String MediaLibraryFolder::resolve(const char* key, const char* fallbackName) {
    const char* homeValue = getenv("HOME");
    const std::string home = homeValue != nullptr ? withoutTrailingSlashes(homeValue) : std::string();
    const std::string named = withoutTrailingSlashes(runUserDirProgram(key));
    // The program names the home folder itself for a folder the user never configured.
    if (!named.empty() && named.front() == '/' && named != home) {
        return String::fromUtf8Text(named);
    }
    if (home.empty() || home.front() != '/') {
        return String();
    }
    return String::fromUtf8Text(home + "/" + fallbackName);
}

}  // namespace brelo
