/*
 * Turns each target path into an open folder and a name in it, then moves or deletes that name
 * relative to the folder. Every act starts with openParent, which leaves the folder in held_ for
 * the next target there. heldPath_ and heldPlace_ count only while held_ is open, and all three
 * change from call to call, so one TargetActs must not be used by several threads at once. The
 * free functions use a fresh TargetActs per call and so reuse nothing.
 */
#include "platform/Trash.h"

#include "platform/PlainPath.h"
#include "platform/SafetyError.h"
#include "platform/TreeRemoval.h"

#include <cerrno>
#include <random>
#include <string>
#include <vector>

namespace platform {
namespace {

// The Trash's names for an entry: its own, "name 2.ext" to "name 1000.ext", then a hundred random
// numbers, then none.
std::function<std::string(int)> trashNames(const std::string& name)
{
    return [name, random = std::mt19937{std::random_device{}()}](int attempt) mutable -> std::string {
        if (attempt <= 1000)
            return numberedName(name, attempt);
        // The largest number is 1001 + 999999999 = 1000001000, which still fits an int.
        if (attempt <= 1100)
            return numberedName(name, int(1001 + random() % 1000000000u));
        return {};
    };
}

} // namespace

TargetActs::TargetActs(std::filesystem::path trashFolder) : trashFolder_(std::move(trashFolder))
{
}

std::error_code TargetActs::openParent(std::string_view target, std::string& name)
{
    if (target.empty() || target.front() != '/')
        return {EINVAL, std::generic_category()};
    std::string_view folder;
    std::string_view plainName;
    // Declared out here because folder may view it until the end of the function.
    std::string normalFolder;
    if (splitPlainPath(target, folder, plainName)) {
        name.assign(plainName);
    } else {
        // "/a/b/../c/" becomes "/a/c/", whose last component is empty; the step below then takes
        // "c" as the name and "/a" as the folder.
        const std::filesystem::path normal = std::filesystem::path(target).lexically_normal();
        std::filesystem::path parent = normal.parent_path();
        name = normal.filename().native();
        if (name.empty()) { // a trailing "/" names the entry itself
            name = parent.filename().native();
            parent = parent.parent_path();
        }
        normalFolder = parent.native();
        folder = normalFolder;
    }
    // "/" ends up here with an empty name, so the root can never be a target.
    if (name.empty() || name == "." || name == "..")
        return {EINVAL, std::generic_category()};
    // The comparison is by text, against the path as last opened; the open descriptor is used
    // again without another walk from "/".
    if (held_.isOpen() && folder == heldPath_)
        return {};
    held_.reset();
    if (const auto error = openFolderFromRoot(std::filesystem::path(folder), held_))
        return error;
    EntryLook look;
    // Looks at the folder itself for its place, which removals need. On failure the folder is
    // closed again, or the next target in it would be paired with the place of an earlier folder.
    if (const auto error = lookAt(held_.get(), "", look)) {
        held_.reset();
        return error;
    }
    heldPath_.assign(folder);
    heldPlace_ = look.place;
    return {};
}

ActOutcome TargetActs::moveToTrash(std::string_view target, const std::optional<FileIdentity>& expected)
{
    std::string name;
    if (const auto error = openParent(target, name))
        return failedOutcome(error);
    // The target is looked at before the Trash, so that one that is gone counts as gone whatever the
    // Trash is.
    FileIdentity object;
    if (const auto error = identityAt(held_.get(), name, object))
        return failedOutcome(error);
    // Without an expected identity, the one just read is passed to moveEntry, so it is still told
    // which object to move.
    if (expected) {
        if (!sameObject(object, *expected))
            return failedOutcome(SafetyError::changedSinceScan);
        object = *expected;
    }
    if (!trash_.isOpen()) {
        if (const auto error = openDestinationFolder(trashFolder_, 0700, trash_)) {
            // An act refused for the destination says nothing about the target, even a missing Trash.
            ActOutcome outcome;
            outcome.error = error;
            return outcome;
        }
    }
    return moveEntry(held_.get(), name, object, trash_.get(), trashNames(name));
}

ActOutcome TargetActs::removePermanently(std::string_view target, const std::optional<FileIdentity>& expected)
{
    std::string name;
    if (const auto error = openParent(target, name))
        return failedOutcome(error);
    return removeEntry(held_.get(), heldPlace_, name, expected ? &*expected : nullptr);
}

std::vector<ActOutcome> TargetActs::removeAllPermanently(const std::vector<Removal>& removals)
{
    std::vector<ActOutcome> outcomes(removals.size());
    std::vector<std::string> names;
    for (std::size_t begin = 0; begin < removals.size();) {
        // A fresh single slot for the first name of the run; openParent fills it and the loop
        // below appends the rest.
        names.assign(1, std::string());
        if (const auto error = openParent(removals[begin].target, names.front())) {
            // A target whose folder cannot be opened fails alone, and the next one starts a new
            // attempt.
            outcomes[begin++] = failedOutcome(error);
            continue;
        }
        // The targets that follow in the same folder make one run on its descriptor.
        std::size_t end = begin + 1;
        // For /t/a, /t/b, /u/c the first run covers indexes 0 and 1, the second index 2. A path
        // that needs normalizing also ends the run and goes through openParent next, which may
        // still find the same folder open.
        for (std::string_view folder, name; end < removals.size(); ++end) {
            if (!splitPlainPath(removals[end].target, folder, name) || folder != heldPath_)
                break;
            names.emplace_back(name);
        }
        // Both pointers are shifted by begin, so names[i] matches removals[begin + i] and its
        // outcome.
        removeRun(held_.get(), heldPlace_, removals.data() + begin, names, outcomes.data() + begin);
        begin = end;
    }
    return outcomes;
}

std::filesystem::path homeTrashFolder(const std::filesystem::path& home)
{
    return home / ".Trash";
}

std::error_code moveToTrash(const std::filesystem::path& target, const std::filesystem::path& trashFolder,
                            std::filesystem::path* movedTo, const std::optional<FileIdentity>& expected)
{
    const ActOutcome outcome = TargetActs(trashFolder).moveToTrash(target.native(), expected);
    // movedTo is left untouched on failure.
    if (!outcome.error && movedTo)
        *movedTo = trashFolder / outcome.movedAs;
    return outcome.error;
}

std::error_code removePermanently(const std::filesystem::path& target,
                                  const std::optional<FileIdentity>& expected)
{
    return TargetActs().removePermanently(target.native(), expected).error;
}

} // namespace platform
