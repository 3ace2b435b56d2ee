#pragma once

#include "engine/Models.h"
#include "ui/components/Theme.h"

struct PanelContext;

// The header card of every page but the smart scan: the module's icon tile, its headline and description,
// three feature labels and the start/cancel button.
class ModuleHeader final : public GlassPanel
{
    Q_OBJECT
public:
    ModuleHeader(PanelContext& context, QWidget* parent);

    static QString headline(CleanerModule module);
    static QString description(CleanerModule module);
};
