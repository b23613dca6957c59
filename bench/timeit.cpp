// vantorel-timeit: runs a command once with its standard output read through
// a pipe, as a user's shell or script reads it, and prints on one line the
// wall time and the processor time (user and system) in microseconds, the
// peak resident memory in KiB and the exit status. A pipe matters: GNU grep,
// for one, stops at its first match when its output is /dev/null.
//
//   vantorel-timeit --output FILE COMMAND [ARGUMENT...]
//
// What the command printed is written to FILE afterwards, so that a script
// can check it (/dev/null drops it).

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

int main(int argc, char** argv) {
    if (argc < 4 || std::strcmp(argv[1], "--output") != 0) {
        std::fprintf(stderr, "usage: %s --output FILE COMMAND [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    const int first = 3;
    int ends[2];
    posix_spawn_file_actions_t actions;
    if (::pipe(ends) != 0 || posix_spawn_file_actions_init(&actions) != 0) {
        std::perror("pipe");
        return 1;
    }
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    posix_spawn_file_actions_addclose(&actions, ends[1]);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawnp(&child, argv[first], &actions, nullptr, argv + first, environ) != 0) {
        std::perror(argv[first]);
        return 127;
    }
    ::close(ends[1]);
    // A plain growing buffer: the child's peak memory counts this process's
    // own at the start, so it is kept small.
    char* output = nullptr;
    std::size_t size = 0;
    for (std::size_t room = 0;;) {
        if (size == room &&
            !(output = static_cast<char*>(std::realloc(output, room = room ? 2 * room : 4096)))) {
            std::perror("realloc");
            return 1;
        }
        const ssize_t got = ::read(ends[0], output + size, room - size);
        if (got > 0)
            size += static_cast<std::size_t>(got);
        else if (got == 0 || errno != EINTR)
            break;
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) {
        std::perror("wait4");
        return 1;
    }
    const auto wall = std::chrono::steady_clock::now() - start;
    posix_spawn_file_actions_destroy(&actions);
    std::FILE* file = std::fopen(argv[2], "wb");
    if (!file || std::fwrite(output, 1, size, file) != size || std::fclose(file) != 0) {
        std::perror(argv[2]);
        return 1;
    }
    std::free(output);
    const long long cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL +
                          usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
    std::printf(
        "%lld %lld %ld %d\n",
        static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(wall).count()),
        cpu, usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    return 0;
}
