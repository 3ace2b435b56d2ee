/*
 * Points the program's platform services at a throwaway folder for the length of one test, and
 * makes files, links and folders inside it. The constructor copies the current services, swaps
 * those that would lead to the real home or its helper, and installs the copy through a scope
 * object held as a member. The builders join their path to the home, make the parent folders and
 * return the joined path.
 */
#include "support/TemporaryHome.h"

#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

TemporaryHome::TemporaryHome()
{
    path_ = std::filesystem::path(dir_.path().toStdString()) / "home";
    std::filesystem::create_directories(path_);
    applications_ = std::filesystem::path(dir_.path().toStdString()) / "Applications";
    platform::Services replacement = platform::services();
    // The lambdas capture copies of the paths rather than this, so a copy of the services does not
    // depend on the address of this object.
    replacement.homeDirectory = [p = path_] { return p; };
    replacement.applicationFolders = [p = applications_] { return std::vector<std::filesystem::path>{p}; };
    // Beside the home, so that the home holds only what a test puts there.
    replacement.stateFolder = [p = std::filesystem::path(dir_.path().toStdString()) / "state"] { return p; };
    // The cache-flushing helper built beside the program is never found from a test.
    replacement.memoryReleaseHelper = [] { return std::optional<std::filesystem::path>(); };
    scope_ = std::make_unique<platform::ScopedServices>(replacement);
}

TemporaryHome::~TemporaryHome()
{
    // QTemporaryDir cannot remove names that are not valid UTF-8; the OS's bytes can.
    std::error_code ignored;
    // The parent of the home is the temporary folder itself, so the home, the applications and the
    // state go together. The error_code overload keeps the destructor from throwing.
    std::filesystem::remove_all(path_.parent_path(), ignored);
}

std::filesystem::path TemporaryHome::makeFolder(const std::filesystem::path& relative) const
{
    // The argument must be relative: joining an absolute path with / drops the left side and would
    // lead out of the home.
    const auto full = path_ / relative;
    std::filesystem::create_directories(full);
    return full;
}

std::filesystem::path TemporaryHome::writeFile(const std::filesystem::path& relative,
                                               const QByteArray& content) const
{
    const auto full = path_ / relative;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(content.constData(), content.size());
    return full;
}

std::filesystem::path TemporaryHome::writeSparseFile(const std::filesystem::path& relative,
                                                     int64_t length) const
{
    const auto full = path_ / relative;
    std::filesystem::create_directories(full.parent_path());
    {
        // The inner scope closes the empty file before it is resized; growing it afterwards leaves
        // a hole instead of written data.
        std::ofstream out(full, std::ios::binary | std::ios::trunc);
    }
    std::filesystem::resize_file(full, uintmax_t(length));
    return full;
}

std::filesystem::path TemporaryHome::writeAllocatedFile(const std::filesystem::path& relative,
                                                        int64_t length) const
{
    const auto full = path_ / relative;
    std::filesystem::create_directories(full.parent_path());
    const int fd = ::open(full.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        ::posix_fallocate(fd, 0, length);
        ::close(fd);
    }
    return full;
}

std::filesystem::path TemporaryHome::makeSymlink(const std::filesystem::path& relative,
                                                 const std::filesystem::path& target) const
{
    const auto full = path_ / relative;
    std::filesystem::create_directories(full.parent_path());
    std::filesystem::create_symlink(target, full);
    return full;
}

void TemporaryHome::setAgeInDays(const std::filesystem::path& path, double days)
{
    timeval now{};
    ::gettimeofday(&now, nullptr);
    // Fractions count: 0.5 days is 43200 seconds. Both times get this value, and for a link it is
    // the link's own times that change.
    const time_t when = now.tv_sec - time_t(days * 86400.0);
    timespec times[2] = {{when, 0}, {when, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

int64_t allocatedBytes(const std::filesystem::path& path)
{
    struct stat info
    {
    };
    if (::lstat(path.c_str(), &info) != 0)
        return 0;
    // st_blocks counts units of 512 bytes whatever the file system's block size, so 8 blocks are
    // 4096 bytes.
    return int64_t(info.st_blocks) * 512;
}
