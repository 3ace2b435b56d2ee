#pragma once

#include "engine/Models.h"

#include <QString>

// What one metric row of a summary card shows; the cards work their rows out as these first.
struct MetricFigure
{
    QString title;
    QString value;
    double level;
    Tint color;
};
