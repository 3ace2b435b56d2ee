/*
 * Reads from statx and statfs which device and mount an entry lies on and whether its file system
 * is an overlay.
 */
#include "platform/FileSystemPlace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

namespace platform {
namespace {

constexpr long kOverlayMagic = 0x794c7630; // OVERLAYFS_SUPER_MAGIC

} // namespace

FileSystemPlace placeOf(const struct statx& info)
{
    FileSystemPlace place{uint64_t(makedev(info.stx_dev_major, info.stx_dev_minor)), std::nullopt};
    // A kernel that does not fill in the mount ID leaves this bit clear; mount then stays empty
    // and sameFileSystem compares devices instead.
    if (info.stx_mask & STATX_MNT_ID)
        place.mount = uint64_t(info.stx_mnt_id);
    return place;
}

bool sameFileSystem(const FileSystemPlace& a, const FileSystemPlace& b)
{
    if (a.mount && b.mount)
        return *a.mount == *b.mount;
    return a.device == b.device;
}

bool copiesUpOnChange(int fd)
{
    struct statfs info
    {
    };
    return ::fstatfs(fd, &info) == 0 && long(info.f_type) == kOverlayMagic;
}

} // namespace platform
