#include "platform/Services.h"

namespace platform {
// Placeholder until the spawning runner lands: every tool reads as one that could not be started.
ProcessOutcome runSystemProcess(const std::string&, const std::vector<std::string>&, ErrorStream)
{
    ProcessOutcome outcome;
    outcome.startError = QStringLiteral("not available");
    return outcome;
}
} // namespace platform
