#pragma once

#include "engine/Models.h"

#include <QColor>
#include <QString>
#include <QWidget>

class ElidedLabel;
class IconTile;

// A figure of the memory panel: icon tile beside the figure and its caption, on a card without outline. The
// texts are shown as given.
class MemoryMetricCard : public QWidget
{
    Q_OBJECT
public:
    MemoryMetricCard(const QString& title, const QString& value, const QString& symbol, const QColor& color,
                     QWidget* parent = nullptr);
    MemoryMetricCard(const QString& title, const QString& value, const QString& symbol, Tint color,
                     QWidget* parent = nullptr);

    // Another figure and tint on the same card.
    void setValue(const QString& value, const QColor& color);
    void setValue(const QString& value, Tint color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    IconTile* tile_;
    ElidedLabel* value_;
};
