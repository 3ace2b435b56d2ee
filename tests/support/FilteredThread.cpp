/*
 * Runs a callable on a thread whose system calls pass through a seccomp filter built from a
 * FilterSetup. The filter lets a call through, fails it with EINVAL, or suspends it and notifies a
 * listener descriptor. A second thread serves that listener: it answers statx itself, or passes
 * other calls to onCall and then lets the kernel carry them out. Two promises order installation,
 * supervisor start and work, and an atomic flag ends the supervisor once the work has returned.
 */
#include "support/FilteredThread.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <future>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/fs.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint32_t argumentLow(int index)
{
    // The filter loads 32 bits at a time, while the arguments are 64 bits wide and begin at offset
    // 16: index 4, the flags of renameat2, gives 16 + 8 * 4 = 48.
    return uint32_t(offsetof(seccomp_data, args) + sizeof(uint64_t) * index); // little-endian low word
}

std::vector<sock_filter> program(const FilterSetup& setup)
{
    // Call numbers differ between architectures, so a call from another one is allowed before its
    // number is looked at. The checks appended below expect the call number in the accumulator.
    std::vector<sock_filter> code{
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    if (setup.withoutNoReplace) {
        // A call other than renameat2 skips three instructions and lands on the last one. That one
        // reloads the call number, which the flags word has replaced when a renameat2 comes
        // without the flag. As this block precedes the notifying ones, a renameat2 refused here
        // does not reach onCall.
        code.insert(code.end(), {
                                    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_renameat2, 0, 3),
                                    BPF_STMT(BPF_LD | BPF_W | BPF_ABS, argumentLow(4)),
                                    BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, RENAME_NOREPLACE, 0, 1),
                                    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EINVAL),
                                    BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
                                });
    }
    if (setup.withoutBirthTime) {
        code.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, uint32_t(SYS_statx), 0, 1));
        code.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF));
    }
    if (setup.onCall) {
        for (const long number : {SYS_renameat2, SYS_renameat, SYS_rename, SYS_linkat, SYS_link, SYS_openat,
                                  SYS_unlinkat, SYS_unlink}) {
            // A match falls through to the notification; any other number skips it and meets the
            // next comparison.
            code.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, uint32_t(number), 0, 1));
            code.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF));
        }
    }
    code.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    return code;
}

// The filtered thread shares this address space, so its arguments are read in place.
FilteredCall callOf(const seccomp_notif& request)
{
    const auto text = [&](int index) {
        const char* name = reinterpret_cast<const char*>(uintptr_t(request.data.args[index]));
        return name ? std::string(name) : std::string();
    };
    switch (request.data.nr) {
    case SYS_rename:
        return {FilteredCall::rename, text(0), text(1)};
    case SYS_link:
        return {FilteredCall::link, text(0), text(1)};
    case SYS_linkat:
        return {FilteredCall::link, text(1), text(3)};
    case SYS_openat:
        return {FilteredCall::open, text(1), {}};
    case SYS_unlink:
        return {FilteredCall::unlink, text(0), {}};
    case SYS_unlinkat:
        return {FilteredCall::unlink, text(1), {}};
    // Both renameat and renameat2 pass the names as their second and fourth arguments.
    default:
        return {FilteredCall::rename, text(1), text(3)};
    }
}

// The filtered thread's statx, made here in the shared address space and descriptor table, answered
// as a file system without birth times would.
void answerStatx(const seccomp_notif& request, seccomp_notif_resp& response)
{
    const auto& args = request.data.args;
    auto* info = reinterpret_cast<struct statx*>(uintptr_t(args[4]));
    const int result = ::statx(int(args[0]), reinterpret_cast<const char*>(uintptr_t(args[1])), int(args[2]),
                               unsigned(args[3]), info);
    if (result != 0) {
        // The kernel expects a negative errno here. On success the zeroed response makes the
        // caller's statx return 0.
        response.error = -errno;
        return;
    }
    info->stx_mask &= ~unsigned(STATX_BTIME);
    info->stx_btime = {};
}

void supervise(int listener, const FilterSetup& setup, const std::atomic<bool>& done)
{
    while (!done) {
        pollfd ready{listener, POLLIN, 0};
        // The timeout lets the loop notice done within about 20 ms when no call arrives.
        if (::poll(&ready, 1, 20) <= 0 || !(ready.revents & POLLIN))
            continue;
        seccomp_notif request{};
        if (::ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &request) != 0)
            continue;
        seccomp_notif_resp response{};
        response.id = request.id;
        if (request.data.nr == SYS_statx) {
            answerStatx(request, response);
        } else {
            setup.onCall(callOf(request));
            // The suspended call now runs in the kernel with its own arguments, so it meets
            // whatever onCall changed in the file system.
            response.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
        }
        ::ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &response);
    }
}

} // namespace

bool runFiltered(const FilterSetup& setup, const std::function<void()>& work, std::string& why)
{
    struct Installed
    {
        int error;    // 0 when the filter is in place
        int listener; // -1 when the calls are not stopped
    };
    std::promise<Installed> installed;
    std::promise<void> go;
    std::atomic<bool> done{false};
    const bool supervised = setup.onCall || setup.withoutBirthTime;
    std::thread worker([&] {
        std::vector<sock_filter> code = program(setup);
        sock_fprog filter{uint16_t(code.size()), code.data()};
        // The kernel demands this before it lets an unprivileged thread install a filter.
        if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
            installed.set_value({errno, -1});
            return;
        }
        const long listener = ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER,
                                        supervised ? SECCOMP_FILTER_FLAG_NEW_LISTENER : 0, &filter);
        if (listener < 0) {
            installed.set_value({errno, -1});
            return;
        }
        // With the listener flag the call returns a descriptor, without it 0, which must not be
        // polled or closed as one.
        installed.set_value({0, supervised ? int(listener) : -1});
        go.get_future().wait();
        work();
        done = true;
    });
    // Copied out of the record: clang 14 cannot capture a structured binding in the lambda below.
    const Installed outcome = installed.get_future().get();
    const int error = outcome.error;
    const int listener = outcome.listener;
    if (error) {
        worker.join();
        why = std::string("seccomp filter refused: ") + std::strerror(error);
        return false;
    }
    std::thread supervisor;
    if (listener >= 0)
        supervisor = std::thread([&] { supervise(listener, setup, done); });
    // The work is released only now, when a supervisor that its stopped calls depend on has been
    // started.
    go.set_value();
    worker.join();
    if (supervisor.joinable())
        supervisor.join();
    if (listener >= 0)
        ::close(listener);
    return true;
}
