#pragma once

#include "engine/Models.h"
#include "state/SelectionFigures.h"

#include <memory>

// One page's results with the figures of their selection, kept together so that the figures always
// describe these very flags. Shared between the shown page and the cache; only the store writes it.
struct ResultsRecord
{
    ScanSnapshot results;
    SelectionFigures figures;

    // The figures are found here, on whatever thread makes the record.
    static std::shared_ptr<ResultsRecord> make(ScanSnapshot results);
};

// Drops the last reference to a record on a thread of its own when the record is large, so that freeing
// 100,000 targets does not hold up the GUI thread.
void releaseInBackground(std::shared_ptr<ResultsRecord> record);
