#pragma once

#include "engine/Models.h"

#include <QColor>
#include <QString>
#include <QWidget>

// A figure of the cleanup result sheet: icon tile above the figure and its caption, on an outlined card
// that fills the width it is given. The texts are shown as given.
class ResultMetric : public QWidget
{
    Q_OBJECT
public:
    ResultMetric(const QString& title, const QString& value, const QString& symbol, const QColor& color,
                 QWidget* parent = nullptr);
    ResultMetric(const QString& title, const QString& value, const QString& symbol, Tint color,
                 QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
