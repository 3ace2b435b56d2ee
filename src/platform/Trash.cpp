#include "platform/Trash.h"

#include "platform/FileMoves.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

std::error_code lastError()
{
    return {errno, std::generic_category()};
}

class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    void reset(int fd)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    int get() const { return fd_; }

private:
    int fd_;
};

constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Cuts a byte string to at most length bytes without splitting a UTF-8 sequence, so that a shortened
// name stays as readable as the original.
std::string cutToLength(const std::string& text, std::size_t length)
{
    if (text.size() <= length)
        return text;
    std::size_t end = length;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

// "name", then "name 2.ext", "name 3.ext"...; names work on the OS's bytes, never on display text.
std::string candidateName(const std::filesystem::path& name, const std::string& suffix)
{
    if (suffix.empty())
        return name.native();
    const std::string extension = name.extension().native();
    const std::string stem = name.stem().native();
    const std::size_t room =
        NAME_MAX > suffix.size() + extension.size() ? NAME_MAX - suffix.size() - extension.size() : 0;
    return cutToLength(stem, room) + suffix + extension;
}

std::error_code ensureTrashFolder(const std::filesystem::path& folder)
{
    struct stat info
    {
    };
    if (::lstat(folder.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode) ? std::error_code{} : std::error_code{ENOTDIR, std::generic_category()};
    if (errno != ENOENT)
        return lastError();
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return lastError();
    return {};
}

std::error_code removeEntry(int parent, const char* name);

// Removes everything inside the folder open at fd (which this takes over). The names are read first
// and removed afterwards, so that removal never races the folder's own listing.
std::error_code removeContents(int fd)
{
    DIR* stream = ::fdopendir(fd);
    if (!stream) {
        const auto error = lastError();
        ::close(fd);
        return error;
    }
    std::vector<std::string> names;
    std::error_code first;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(stream);
        if (!entry) {
            if (errno != 0)
                first = lastError();
            break;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        names.emplace_back(entry->d_name);
    }
    for (const auto& name : names) {
        const auto error = removeEntry(::dirfd(stream), name.c_str());
        if (error && !first)
            first = error;
    }
    ::closedir(stream);
    return first;
}

std::error_code removeEntry(int parent, const char* name)
{
    struct stat info
    {
    };
    if (::fstatat(parent, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return lastError();
    if (!S_ISDIR(info.st_mode))
        return ::unlinkat(parent, name, 0) == 0 ? std::error_code{} : lastError();
    const int fd = ::openat(parent, name, kDirectoryFlags);
    if (fd < 0)
        return lastError();
    std::error_code first = removeContents(fd);
    if (::unlinkat(parent, name, AT_REMOVEDIR) != 0 && !first)
        first = lastError();
    return first;
}

} // namespace

std::filesystem::path homeTrashFolder(const std::filesystem::path& home)
{
    return home / ".Trash";
}

std::error_code moveToTrash(const std::filesystem::path& target, const std::filesystem::path& trashFolder,
                            std::filesystem::path* movedTo)
{
    // A folder written with a trailing slash is moved by its own name; a link so written as the link.
    const std::filesystem::path source = target.has_filename() ? target : target.parent_path();
    const std::filesystem::path name = source.filename();
    if (!source.is_absolute() || name.empty() || name == "." || name == "..")
        return {EINVAL, std::generic_category()};
    if (const auto error = ensureTrashFolder(trashFolder))
        return error;

    std::mt19937 random{std::random_device{}()};
    for (int attempt = 1;; ++attempt) {
        std::string suffix;
        if (attempt >= 2 && attempt <= 1000)
            suffix = " " + std::to_string(attempt);
        else if (attempt > 1000 && attempt <= 1100)
            suffix = " " + std::to_string(random() % 1000000000u);
        else if (attempt > 1100)
            return {EEXIST, std::generic_category()};
        const auto destination = trashFolder / candidateName(name, suffix);
        const auto error = moveWithoutReplacing(source, destination);
        if (!error) {
            if (movedTo)
                *movedTo = destination;
            return {};
        }
        if (error != std::errc::file_exists)
            return error;
    }
}

std::error_code removePermanently(const std::filesystem::path& target)
{
    if (!target.is_absolute())
        return {EINVAL, std::generic_category()};
    std::vector<std::string> parts;
    for (const auto& part : target.lexically_normal().relative_path()) {
        if (!part.empty())
            parts.push_back(part.native());
    }
    if (parts.empty())
        return {EINVAL, std::generic_category()};

    Descriptor folder(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        return lastError();
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        const int next = ::openat(folder.get(), parts[i].c_str(), kDirectoryFlags);
        if (next < 0) {
            // Linux reports a link here as "not a directory"; name it for what it is.
            const auto error = lastError();
            struct stat info
            {
            };
            if (::fstatat(folder.get(), parts[i].c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(info.st_mode))
                return {ELOOP, std::generic_category()};
            return error;
        }
        folder.reset(next);
    }
    return removeEntry(folder.get(), parts.back().c_str());
}

QString trashErrorDescription(const std::error_code& error)
{
    if (error == std::errc::cross_device_link)
        return QStringLiteral("The item is on another file system than the Trash, so it was left in place.");
    if (error == std::errc::too_many_symbolic_link_levels)
        return QStringLiteral("A folder on the way to the item is a symbolic link, so it was not removed.");
    return errorDescription(error);
}

} // namespace platform
