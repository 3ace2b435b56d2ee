#pragma once

#include "engine/Models.h"
#include "ui/components/Theme.h"

class CleanerStore;
struct PanelContext;

// The smart-scan page's header card: the progress ring, the headline, the store's status line, the
// permission warning when the scans are limited, three status pills and the start/cancel button.
class SmartScanHeader final : public GlassPanel
{
    Q_OBJECT
public:
    SmartScanHeader(PanelContext& context, QWidget* parent);

    static QString headline(const CleanerStore& store, CleanerModule module);

private:
    static QWidget* figuresPart(PanelContext& context, QWidget* parent);
};
