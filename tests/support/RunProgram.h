#pragma once
// Runs one of our programs as a player (or a script) starts it: its exit code and everything it
// printed, stdout and stderr together.

#include <array>
#include <csignal>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace testsupport {

struct Outcome {
    int code = -1;
    std::string output; // stdout and stderr together, as a terminal shows them
    int count(const std::string& text) const {
        int n = 0;
        for (std::size_t at = output.find(text); at != std::string::npos;
             at = output.find(text, at + 1))
            ++n;
        return n;
    }
};

// Runs the program with these arguments and the test's environment changed by `env` (an empty
// value removes the variable). With `signal`, sends it once the program has printed something.
inline Outcome runProgram(const char* program, const std::vector<std::string>& args,
                          std::map<std::string, std::string> env = {}, int signal = 0) {
    // The program's GL drivers keep allocations for the life of the process.
    env["ASAN_OPTIONS"] = "detect_leaks=0";
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
        std::string var = *e;
        if (!env.count(var.substr(0, var.find('=')))) vars.push_back(var);
    }
    for (const auto& [name, value] : env)
        if (!value.empty()) vars.push_back(name + "=" + value);
    std::vector<char*> envp, argv{const_cast<char*>(program)};
    for (auto& v : vars)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    std::vector<std::string> copies = args;
    for (auto& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid = 0;
    Outcome run;
    int spawned = posix_spawn(&pid, program, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned == 0) {
        std::array<char, 4096> buffer;
        for (ssize_t n; (n = read(pipeFds[0], buffer.data(), buffer.size())) > 0;) {
            run.output.append(buffer.data(), static_cast<std::size_t>(n));
            if (signal != 0) kill(pid, std::exchange(signal, 0));
        }
        int status = 0;
        waitpid(pid, &status, 0);
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    close(pipeFds[0]);
    return run;
}

} // namespace testsupport
