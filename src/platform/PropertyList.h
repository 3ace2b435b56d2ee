#pragma once

#include <QByteArray>
#include <QVariant>
#include <filesystem>
#include <optional>

// Property lists (XML or binary) read into QVariant values: dictionaries become QVariantMap, arrays
// QVariantList, strings QString, booleans bool, integers qint64, reals double, data QByteArray and
// dates QDateTime. A property list is outside input: anything malformed yields nothing, and so does a
// list whose conversion would copy more than maxPropertyListCopy bytes of texts and data (a binary list
// may refer to one long text thousands of times, and each reference is a copy of its own).
namespace platform {

inline constexpr qint64 maxPropertyListBytes = 1 << 20;
inline constexpr qint64 maxPropertyListCopy = qint64(16) << 20;

std::optional<QVariant> parsePropertyList(const QByteArray& bytes);
// Reads at most maxPropertyListBytes; a larger file yields nothing.
std::optional<QVariant> readPropertyList(const std::filesystem::path& file);
// The root dictionary of a property-list file, or nothing when the root is of another type.
std::optional<QVariantMap> readPropertyListDictionary(const std::filesystem::path& file);

} // namespace platform
