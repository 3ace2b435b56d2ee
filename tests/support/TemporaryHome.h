#pragma once

#include "platform/Services.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>

// A fresh home folder for one test: while it lives, the engine sees it as the user's home. Every other
// service stays the real one unless the test replaces it through services().
class TemporaryHome
{
public:
    TemporaryHome();
    ~TemporaryHome();

    const std::filesystem::path& path() const { return path_; }
    // Stands in for "/Applications" while the home lives; it is not created.
    const std::filesystem::path& sharedApplications() const { return applications_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }
    platform::Services& services() { return platform::services(); }

    // Fixture builders; parent folders are created as needed. Returns the absolute path.
    std::filesystem::path makeFolder(const std::filesystem::path& relative) const;
    std::filesystem::path writeFile(const std::filesystem::path& relative,
                                    const QByteArray& content = "x") const;
    // A file of the given length that allocates (almost) no blocks.
    std::filesystem::path writeSparseFile(const std::filesystem::path& relative, int64_t length) const;
    // A file that really occupies about its length on disk, reserved without writing it.
    std::filesystem::path writeAllocatedFile(const std::filesystem::path& relative, int64_t length) const;
    std::filesystem::path makeSymlink(const std::filesystem::path& relative,
                                      const std::filesystem::path& target) const;
    // Sets the modification time to the given number of days before now.
    static void setAgeInDays(const std::filesystem::path& path, double days);

private:
    QTemporaryDir dir_;
    std::filesystem::path path_;
    std::filesystem::path applications_;
    std::unique_ptr<platform::ScopedServices> scope_;
};

// Allocated bytes of one file as the walks count them.
int64_t allocatedBytes(const std::filesystem::path& path);
