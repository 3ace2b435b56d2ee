#pragma once

#include "engine/Models.h"
#include "ui/components/Theme.h"

class CleanerStore;
class ElidedLabel;
class PermissionInlineWarning;
class ProgressRing;
class QVBoxLayout;
class StatusPill;
struct PanelContext;

// The smart-scan page's header card: the progress ring, the headline, the store's status line, the
// permission warning when the scans are limited, three status pills and the start/cancel button. Follows
// the store in place.
class SmartScanHeader final : public GlassPanel
{
    Q_OBJECT
public:
    SmartScanHeader(PanelContext& context, QWidget* parent);

    static QString headline(const CleanerStore& store, CleanerModule module);

private:
    QWidget* figuresPart();
    void refresh();

    PanelContext& context_;
    ProgressRing* ring_ = nullptr;
    ElidedLabel* title_ = nullptr;
    ElidedLabel* status_ = nullptr;
    QVBoxLayout* texts_ = nullptr;
    PermissionInlineWarning* warning_ = nullptr;
    StatusPill* itemCount_ = nullptr;
    StatusPill* lastScan_ = nullptr;
};
