/*
 * Runs the process listing and cuts the command out of its lines. Each SharedProcessListing heads
 * a per-thread chain while it lives, and the innermost one keeps the first outcome, failed or not,
 * for later calls.
 */
#include "engine/ProcessListing.h"

namespace CleanerService {
namespace {

thread_local SharedProcessListing* current = nullptr;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

SharedProcessListing::SharedProcessListing() : outer_(current)
{
    current = this;
}

SharedProcessListing::~SharedProcessListing()
{
    // Scopes must end in reverse order of their creation, as block scopes do, or current would
    // point to a dead object.
    current = outer_;
}

platform::ProcessOutcome processListing()
{
    auto run = [] {
        return platform::services().runProcess(processListingTool, processListingArguments,
                                               platform::ErrorStream::discard);
    };
    if (!current)
        return run();
    if (!current->outcome_)
        current->outcome_ = run();
    return *current->outcome_;
}

std::optional<std::string_view> listedCommand(std::string_view line)
{
    size_t position = 0;
    for (int field = 0; field < 2; ++field) {
        while (position < line.size() && isBlank(line[position]))
            ++position;
        if (position == line.size())
            return std::nullopt;
        while (position < line.size() && !isBlank(line[position]))
            ++position;
    }
    // position is at the blank after the second field: in "12 340 /bin/a b" it is 6, and the
    // command is "/bin/a b".
    if (position + 1 >= line.size())
        return std::nullopt;
    return line.substr(position + 1);
}

} // namespace CleanerService
