#pragma once

#include "engine/Models.h"

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;

// One line of a summary card: title and value over a thin level bar. The texts are shown as given.
class MetricRow : public QWidget
{
    Q_OBJECT
public:
    MetricRow(const QString& title, const QString& value, double level, const QColor& color,
              QWidget* parent = nullptr);
    MetricRow(const QString& title, const QString& value, double level, Tint color,
              QWidget* parent = nullptr);

    // The filled part of a track of the given width: the level clamped to 0…1 (anything else, a level
    // that is not a number included, counts as 0), never narrower than 8.
    static double fillWidth(double level, double trackWidth);

    // Another figure and level on the same row.
    void setFigure(const QString& value, double level);

private:
    QLabel* value_;
    QWidget* bar_;
};
