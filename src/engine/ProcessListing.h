#pragma once

#include "platform/Services.h"

#include <optional>
#include <string_view>

// The one listing of the running processes that the memory figures and the running-application checks
// read: `ps` with every process's pid, resident size and command.
namespace CleanerService {

inline constexpr const char* processListingTool = "/bin/ps";
inline const std::vector<std::string> processListingArguments{"-axo", "pid=,rss=,comm="};

// The listing's outcome; inside a SharedProcessListing on this thread, the outcome of its first run.
platform::ProcessOutcome processListing();

// Within its scope on the thread that made it, ps runs at most once: a scan reads the processes for its
// memory figures, its privacy stage and its applications stage from one listing.
class SharedProcessListing
{
public:
    SharedProcessListing();
    ~SharedProcessListing();
    SharedProcessListing(const SharedProcessListing&) = delete;
    SharedProcessListing& operator=(const SharedProcessListing&) = delete;

private:
    friend platform::ProcessOutcome processListing();
    SharedProcessListing* outer_;
    std::optional<platform::ProcessOutcome> outcome_;
};

// The command of one listing line: what follows the pid and size fields and the one blank that ends the
// second, spaces included; nothing when the line has no such part.
std::optional<std::string_view> listedCommand(std::string_view line);

} // namespace CleanerService
