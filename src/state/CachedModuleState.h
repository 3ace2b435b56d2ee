#pragma once

#include "state/ResultsRecord.h"

#include <QDateTime>
#include <QString>
#include <memory>

// One module's last results as the store keeps them between page switches. The record is the one the
// page shows while the module is shown, not a copy: switching pages copies nothing that grows with the
// paths. Its texts keep the language they were made in.
struct CachedModuleState
{
    std::shared_ptr<ResultsRecord> record;
    QDateTime scannedAt;
    QString source; // already translated: where the entry came from

    const ScanSnapshot& results() const { return record->results; }
};
