#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <utility>

struct PanelContext;

// The smart-scan header's 150 × 150 ring: the running scan's percentage, or the size found.
class ProgressRing final : public QWidget
{
    Q_OBJECT
public:
    struct Figures
    {
        double trim;    // end of the coloured arc, 0…1 of the circle
        QString number; // the big figure
        QString unit;   // the caption under it
    };

    ProgressRing(PanelContext& context, QWidget* parent);

    const Figures& figures() const { return figures_; }
    // Reads the store again.
    void refresh();

    // What the ring shows for a scan state, the store's progress, whether any items are shown and the
    // selected module's cleanable bytes.
    static Figures figuresFor(bool scanning, double progress, bool hasItems, int64_t cleanableBytes);
    // The cleanable bytes as a short figure and its caption: whole gigabytes from 10 GB on, else the
    // number and unit of the size text.
    static std::pair<QString, QString> compactCleanable(int64_t bytes);

    QSize sizeHint() const override { return {150, 150}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PanelContext& context_;
    Figures figures_;
};
