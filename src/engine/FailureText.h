#pragma once

#include <QString>
#include <system_error>

namespace CleanerService {

// Where a refused act was headed, so that a refusal of the destination folder names that folder.
enum class Destination { trash, launchAgents, disabledLaunchAgents };

// What went wrong with a move or removal, in the user's terms and the current language.
QString failureText(const std::error_code& error, Destination destination = Destination::trash);

} // namespace CleanerService
