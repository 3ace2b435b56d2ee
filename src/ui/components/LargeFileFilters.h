#pragma once

#include "engine/Models.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <optional>

// How the large-file browser sorts files into segments: by name extension and by age.
enum class LargeFileKindFilter { all, installers, archives, videos, images, documents, other };
enum class LargeFileAgeFilter { all, sevenDays, thirtyDays, ninetyDays };

namespace LargeFileFilters {
const std::array<LargeFileKindFilter, 7>& allKinds();
const std::array<LargeFileAgeFilter, 4>& allAges();
QString rawValue(LargeFileKindFilter kind);
QString rawValue(LargeFileAgeFilter age);
std::optional<LargeFileKindFilter> kindFromRaw(const QString& raw);
std::optional<LargeFileAgeFilter> ageFromRaw(const QString& raw);
QString title(LargeFileKindFilter kind);
bool matches(LargeFileKindFilter kind, const CleanupTarget& target);
bool matches(LargeFileAgeFilter age, const CleanupTarget& target, const QDateTime& now);
// The time the age filters measure from: the system's clock, or the one a test put in.
QDateTime now();
} // namespace LargeFileFilters
