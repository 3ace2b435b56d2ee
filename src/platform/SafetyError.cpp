/*
 * Gives the safety refusals an error category of their own, so they travel as std::error_code
 * beside the system's errors. A SafetyError converts implicitly through make_error_code, and its
 * text comes from the category's message.
 */
#include "platform/SafetyError.h"

#include <string>

namespace platform {
namespace {

class SafetyCategory : public std::error_category
{
public:
    const char* name() const noexcept override { return "brimlora.safety"; }
    std::string message(int value) const override
    {
        // No default case, so compilers can warn about an enumerator without a text; values
        // outside the enum, such as 0, fall through to the last return.
        switch (SafetyError(value)) {
        case SafetyError::linkOnTheWay:
            return "A folder on the way is a link";
        case SafetyError::changedSinceScan:
            return "Changed since the scan";
        case SafetyError::folderIsLink:
            return "The folder is a link";
        case SafetyError::notAFolder:
            return "The folder is not a folder";
        case SafetyError::outputTooLarge:
            return "The tool wrote too much output";
        case SafetyError::otherFileSystem:
            return "Holds a mount point of another file system";
        case SafetyError::moveRefusedByFileSystem:
            return "The file system does not allow the folder to be moved";
        }
        return "Unknown safety error";
    }
};

} // namespace

const std::error_category& safetyCategory()
{
    // Categories compare by address, so every code must refer to this one instance.
    static const SafetyCategory category;
    return category;
}

std::error_code make_error_code(SafetyError error)
{
    return {int(error), safetyCategory()};
}

bool isVanished(const std::error_code& error)
{
    // Comparing with conditions takes the category into account: changedSinceScan has the value 2,
    // as ENOENT does on Linux, yet does not count as vanished.
    return error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
}

} // namespace platform
