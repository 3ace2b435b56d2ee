#include "platform/Services.h"

namespace platform {
// Placeholder until the mount table reader lands.
std::vector<MountedVolume> systemMountedVolumes()
{
    return {};
}
} // namespace platform
