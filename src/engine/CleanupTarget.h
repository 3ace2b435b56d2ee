#pragma once

#include "engine/CompactPath.h"
#include "engine/Identifier.h"
#include "platform/FileIdentity.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

// One path of an item as the scan found it. Whether it is ticked is no part of the record: the records
// are shared by every page that shows the item, and each page ticks on its own (TargetList).
struct CleanupTarget
{
    Identifier id;
    CompactPath url;
    QString name;
    QString location;
    int64_t bytes;
    int64_t files;
    QString modified;
    std::optional<QDateTime> modifiedAt;
    QString symbol;
    // The object the scan saw at url; a clean acts on that object only, and on nothing without one.
    std::optional<platform::FileIdentity> identity = std::nullopt;
};
