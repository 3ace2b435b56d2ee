#pragma once

#include <QByteArray>
#include <QVariant>
#include <filesystem>
#include <optional>

// Property lists (XML or binary) read into QVariant values: dictionaries become QVariantMap, arrays
// QVariantList, strings QString, booleans bool, integers qint64, reals double, data QByteArray and
// dates QDateTime. A property list is outside input: anything malformed yields nothing.
namespace platform {

inline constexpr qint64 maxPropertyListBytes = 1 << 20;

std::optional<QVariant> parsePropertyList(const QByteArray& bytes);
// Reads at most maxPropertyListBytes; a larger file yields nothing.
std::optional<QVariant> readPropertyList(const std::filesystem::path& file);
// The root dictionary of a property-list file, or nothing when the root is of another type.
std::optional<QVariantMap> readPropertyListDictionary(const std::filesystem::path& file);

} // namespace platform
