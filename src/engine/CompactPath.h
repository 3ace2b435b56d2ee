#pragma once

#include <filesystem>
#include <string>

// A path kept as the OS's bytes in one string. libstdc++'s std::filesystem::path also keeps a heap list of
// its components (about 300 bytes for a path a few folders deep), which for the 100,000 targets of a big
// Trash is most of what the targets take. The list is made again only where a caller asks for it with
// path() (or the explicit conversion), so that no call builds it unseen; compared as
// std::filesystem::path compares, component by component.
class CompactPath
{
public:
    CompactPath() = default;
    CompactPath(const std::filesystem::path& path) : bytes_(path.native()) {}
    CompactPath(const char* bytes) : bytes_(bytes) {}
    CompactPath(std::string bytes) : bytes_(std::move(bytes)) {}

    explicit operator std::filesystem::path() const { return path(); }
    std::filesystem::path path() const { return std::filesystem::path(bytes_); }

    const std::string& native() const noexcept { return bytes_; }
    const char* c_str() const noexcept { return bytes_.c_str(); }
    std::string string() const { return bytes_; }
    bool empty() const noexcept { return bytes_.empty(); }
    bool has_filename() const { return path().has_filename(); }
    std::filesystem::path filename() const { return path().filename(); }
    std::filesystem::path parent_path() const { return path().parent_path(); }

    int compare(const std::filesystem::path& other) const
    {
        return bytes_ == other.native() ? 0 : path().compare(other);
    }
    int compare(const CompactPath& other) const
    {
        return bytes_ == other.bytes_ ? 0 : path().compare(other.path());
    }

    friend bool operator==(const CompactPath& a, const CompactPath& b) { return a.compare(b) == 0; }
    friend bool operator==(const CompactPath& a, const std::filesystem::path& b) { return a.compare(b) == 0; }
    friend bool operator<(const CompactPath& a, const CompactPath& b) { return a.compare(b) < 0; }
    friend std::filesystem::path operator/(const CompactPath& a, const std::filesystem::path& b)
    {
        return a.path() / b;
    }

private:
    std::string bytes_;
};
