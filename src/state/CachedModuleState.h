#pragma once

#include "engine/Models.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <vector>

// One module's last results as the store keeps them between page switches. A copy: later edits of the
// shown lists reach it only when the page is saved again. Its texts keep the language they were made in.
struct CachedModuleState
{
    // The scan's own record, narrowed to the module.
    ScanSnapshot results;
    QDateTime scannedAt;
    QString source; // already translated: where the entry came from
};
