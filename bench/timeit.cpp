// vantorel-timeit: runs a command once with its standard output read through
// a pipe, as a user's shell or a script would read it, and prints on one line
// the wall time and the processor time (user and system) in microseconds, the
// peak resident memory in KiB and the exit status.
//
//   vantorel-timeit [--output FILE] COMMAND [ARGUMENT...]
//
// With --output, what the command printed is written to FILE afterwards, so
// that a script can check it; otherwise it is read and dropped. A pipe
// matters: GNU grep, for one, stops at its first match when its output is
// /dev/null, and would be timed doing less than it does for a user.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

int main(int argc, char** argv) {
    int first = 1;
    const char* outputPath = nullptr;
    if (argc > 2 && std::strcmp(argv[1], "--output") == 0) {
        outputPath = argv[2];
        first = 3;
    }
    if (argc <= first) {
        std::fprintf(stderr, "usage: %s [--output FILE] COMMAND [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        std::perror("pipe");
        return 1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);

    timespec start{};
    timespec end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[first], &actions, nullptr, argv + first, environ) != 0) {
        std::perror(argv[first]);
        return 127;
    }
    ::close(pipeEnds[1]);
    // Kept in a plain growing buffer: the peak memory a child reports
    // includes this process's own when the child was started, so it is kept small.
    char* output = nullptr;
    std::size_t outputSize = 0;
    std::size_t outputRoom = 0;
    for (;;) {
        if (outputSize == outputRoom) {
            outputRoom = outputRoom ? 2 * outputRoom : 4096;
            output = static_cast<char*>(std::realloc(output, outputRoom));
            if (!output) {
                std::perror("realloc");
                return 1;
            }
        }
        const ssize_t got = ::read(pipeEnds[0], output + outputSize, outputRoom - outputSize);
        if (got > 0)
            outputSize += static_cast<std::size_t>(got);
        else if (got == 0 || errno != EINTR)
            break;
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) {
        std::perror("wait4");
        return 1;
    }
    clock_gettime(CLOCK_MONOTONIC, &end);
    ::close(pipeEnds[0]);
    posix_spawn_file_actions_destroy(&actions);

    if (outputPath) {
        std::FILE* file = std::fopen(outputPath, "wb");
        if (!file || std::fwrite(output, 1, outputSize, file) != outputSize ||
            std::fclose(file) != 0) {
            std::perror(outputPath);
            return 1;
        }
    }
    const long long wall =
        (end.tv_sec - start.tv_sec) * 1000000LL + (end.tv_nsec - start.tv_nsec) / 1000;
    const long long cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL +
                          usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::printf("%lld %lld %ld %d\n", wall, cpu, usage.ru_maxrss, code);
    return 0;
}
