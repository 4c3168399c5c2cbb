// The test helpers of POSIX systems: fork, setrlimit, setuid, mkfifo and /dev, /proc.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "common/address_space_limit.h"
#include "common/file_size_limit.h"
#include "common/system_files.h"
#include "common/under_address_sanitizer.h"

namespace morvik::test {

namespace {

// Runs body in a forked child prepared by prepare (false: exit code 100).
int RunInChild(const std::function<bool()>& prepare, const std::function<int()>& body) {
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (!prepare()) _exit(100);
        _exit(body());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace

const char* WhyNoAddressSpaceLimit() {
    if (AddressSpaceLimitUntestable()) {
        return "AddressSanitizer or an emulator reserves the address space this test limits";
    }
    return nullptr;
}

int RunWithAddressSpaceHeadroom(std::size_t headroom, const std::function<int()>& body) {
    const auto limit = [headroom] {
        std::size_t pages = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%zu", &pages) != 1) pages = 0;
            std::fclose(statm);
        }
        const rlim_t bytes = pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + headroom;
        const rlimit rl{bytes, bytes};
        return pages != 0 && setrlimit(RLIMIT_AS, &rl) == 0;
    };
    return RunInChild(limit, body);
}

SpecialFiles MakeSpecialFiles(const std::filesystem::path& folder) {
    const std::string fifo = (folder / "fifo").string();
    SpecialFiles files{{"/dev/zero", "/dev/null"}, nullptr};
    if (mkfifo(fifo.c_str(), 0600) == 0) {
        files.Paths.push_back(fifo);
        files.Keep = std::shared_ptr<void>(nullptr, [fifo](void*) { unlink(fifo.c_str()); });
    }
    return files;
}

std::string FailingReadFile(const char*& whyNot) {
    whyNot = nullptr;
    return "/proc/self/mem";
}

const char* WhyNoOtherUser() {
    return nullptr;
}

// Root reads every file, so root's test reads in a child that has given up root.
int RunAsOtherUser(const std::function<int()>& body) {
    if (geteuid() != 0) return body();
    return RunInChild([] { return setgid(65534) == 0 && setuid(65534) == 0; }, body);
}

void MakeUnreadable(const std::filesystem::path& file) {
    std::filesystem::permissions(file, std::filesystem::perms::none);
}

const char* WhyNoFileSizeLimit() {
    return nullptr;
}

FileSizeLimit::FileSizeLimit(std::uint64_t bytes) {
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    previous_[0] = old.rlim_cur;
    previous_[1] = old.rlim_max;
    signal(SIGXFSZ, SIG_IGN);
    const rlimit small{static_cast<rlim_t>(bytes), old.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
}

FileSizeLimit::~FileSizeLimit() {
    const rlimit old{static_cast<rlim_t>(previous_[0]), static_cast<rlim_t>(previous_[1])};
    setrlimit(RLIMIT_FSIZE, &old);
}

// The child restores the signal's default action: a FileSizeLimit earlier in the same test
// program ignores it, and a child inheriting that would pass whatever the program does.
int RunWithFileSizeLimit(std::uint64_t bytes, const std::function<int()>& body) {
    const auto limit = [bytes] {
        rlimit old{};
        if (getrlimit(RLIMIT_FSIZE, &old) != 0) return false;
        const rlimit small{static_cast<rlim_t>(bytes), old.rlim_max};
        return signal(SIGXFSZ, SIG_DFL) != SIG_ERR && setrlimit(RLIMIT_FSIZE, &small) == 0;
    };
    return RunInChild(limit, body);
}

std::string MakeFifo(const std::filesystem::path& folder, const char*& whyNot) {
    const std::string fifo = (folder / "pipe").string();
    whyNot = nullptr;
    if (mkfifo(fifo.c_str(), 0600) == 0) return fifo;
    whyNot = "mkfifo failed here";
    return {};
}

bool FifoWasOpenedForReading(const std::string& fifo) {
    // Without a reader, a writer's non-blocking open fails with ENXIO.
    const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    return true;
}

}  // namespace morvik::test
