#pragma once

#include "engine/Models.h"
#include "platform/Services.h"

#include <vector>

// Asking a memory-hungry application of the last scan to quit. The scan's pids are only leads: a process
// counts as the application's while it runs from the application's path now (its bundle, or a program
// file inside it), or, where either path is unknown, has the same bundle identifier. This program's own
// process and pids <= 0 never count. A pid whose program cannot be read is neither the application's nor
// another's: it is never asked, and when nothing else decides, quitting is refused as undetermined.
namespace QuitRequest {

enum class Outcome { notRunning, requested, unanswered, undetermined };

bool isProcessOf(const MemoryApp& app, const platform::RunningApplication& process, int32_t ownPid);
// The processes that count as the application's now: the running applications the system lists, and the
// scan's pids that still run from the application's path.
std::vector<platform::RunningApplication> processesOf(const MemoryApp& app);
// Asks every process of the application to quit; requested when any of them took the request,
// undetermined when none is known to be the application's but the program of one of them cannot be read.
Outcome quit(const MemoryApp& app);
// The status text of an outcome.
QString message(Outcome outcome, const MemoryApp& app);
// quit, told as its status text.
QString request(const MemoryApp& app);

} // namespace QuitRequest
