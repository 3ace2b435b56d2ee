#pragma once

#include <functional>
#include <string>

// Runs work on a thread of its own under a seccomp filter, to put the file system's refusals and
// races exactly where a test wants them: without RENAME_NOREPLACE (renameat2 with that flag fails with
// EINVAL, as on network and FUSE file systems), without birth times (statx answers as a file system that
// records none), and with every rename, link, unlink and open of the thread stopped until onCall has run
// on another thread. Only that thread is filtered.
struct FilteredCall
{
    enum Kind { rename, link, open, unlink } kind;
    std::string from; // the name as passed (the opened name for open)
    std::string to;   // empty for open
};

struct FilterSetup
{
    bool withoutNoReplace = false;
    bool withoutBirthTime = false;
    std::function<void(const FilteredCall&)> onCall = nullptr; // none: the calls are not stopped
};

// False, with the reason, when the system does not let the filter be installed.
bool runFiltered(const FilterSetup& setup, const std::function<void()>& work, std::string& why);
