#pragma once

#include <QWidget>

// A small indeterminate spinner. Its angle follows the clock rather than its own age, so the one a language
// change makes anew with the bars carries on where the old one was.
class BusySpinner final : public QWidget
{
    Q_OBJECT
public:
    explicit BusySpinner(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
};
