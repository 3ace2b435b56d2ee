#pragma once

#include <optional>

// The program's options: --help and --version print and end the program before any window exists; an
// unknown option prints the usage and ends it with status 2. Qt's own options (-platform, -style, ...)
// pass through to the application.
namespace CommandLine {

// The exit status when the options end the program; nothing when it should start.
std::optional<int> handle(int argc, char** argv);

} // namespace CommandLine
