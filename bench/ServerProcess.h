#pragma once

// Shared by the load benchmarks: a server started as a child process, read as it prints.

#include <spawn.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace pelloria::bench {

// Starts `arguments` (the program first) with its output on a pipe, and hands each line the
// program prints to `take` until that answers true or the output ends. The child's pid, or -1.
inline pid_t SpawnReading(std::vector<std::string> arguments,
                          const std::function<bool(const std::string&)>& take) {
    int out[2];
    if (arguments.empty() || pipe(out) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (std::string& each : arguments) {
        argv.push_back(each.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1) {
        if (c != '\n') {
            line += c;
        } else if (take(line)) {
            break;
        } else {
            line.clear();
        }
    }
    close(out[0]);
    return pid;
}

} // namespace pelloria::bench
