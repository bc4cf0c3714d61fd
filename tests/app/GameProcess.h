// The game program run as a separate process by the tests of the program itself: started on a folder
// that receives its stdout and stderr, and waited for.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

// Starts the game with `arguments`; its stdout and stderr go to files in `folder`.
inline pid_t StartGame(const std::filesystem::path& folder, const std::string& name,
                       std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), GAME_EXECUTABLE);
    std::vector<char*> argv;
    for (auto& word : arguments) argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string out = (folder / (name + ".out")).string();
    const std::string err = (folder / (name + ".err")).string();
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
        ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return child;
}

// The exit status; 1000 + the signal for a game killed by one.
inline int WaitExit(pid_t& child) {
    int status = 0;
    const bool waited = ::waitpid(child, &status, 0) == child;
    child = -1;
    if (!waited) return -1;
    if (WIFSIGNALED(status)) return 1000 + WTERMSIG(status);
    return WEXITSTATUS(status);
}
