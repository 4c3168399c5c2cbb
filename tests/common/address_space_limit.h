#pragma once
// Running code where memory runs out: in a child process whose address space may grow by only
// so many bytes more than it has when the child starts (a fork of the test, so everything the
// test set up is there already).

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>

#include "common/under_address_sanitizer.h"

// Runs body() in such a child; returns the child's exit code (body's result, an int below
// 100), or -1 when it did not exit normally.
template <class Body>
int RunWithAddressSpaceHeadroom(std::size_t headroom, const Body& body) {
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        std::size_t pages = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%zu", &pages) != 1) pages = 0;
            std::fclose(statm);
        }
        const rlim_t limit = pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + headroom;
        const rlimit rl{limit, limit};
        if (pages == 0 || setrlimit(RLIMIT_AS, &rl) != 0) _exit(100);
        _exit(body());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}
