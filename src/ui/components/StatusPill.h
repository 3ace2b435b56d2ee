#pragma once

#include "engine/Models.h"

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;

// A compact rounded tile: a coloured symbol beside a small caption over a value. Both texts are shown as
// given (the caller translates).
class StatusPill : public QWidget
{
    Q_OBJECT
public:
    StatusPill(const QString& title, const QString& value, const QColor& color, const QString& symbol,
               QWidget* parent = nullptr);
    StatusPill(const QString& title, const QString& value, Tint color, const QString& symbol,
               QWidget* parent = nullptr);

    // Another value on the same pill.
    void setValue(const QString& value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* value_;
};
