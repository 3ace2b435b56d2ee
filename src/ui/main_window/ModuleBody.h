#pragma once

#include "engine/Models.h"
#include "ui/main_window/SelfArrangingWidget.h"

struct PanelContext;

// The body of every module page under its header: the module's main panel beside a 330-point side column
// when the width on offer holds the panel's ideal width, the column and the gap between, else the column
// under the panel.
class ModuleBody final : public SelfArrangingWidget
{
    Q_OBJECT
public:
    ModuleBody(PanelContext& context, QWidget* parent);

    static constexpr int sideColumnWidth = 330;
    static constexpr int spacing = 18;

    QWidget* primary() const { return primary_; }
    QWidget* secondary() const { return secondary_; }
    // The layout shown at the current width.
    bool isSideBySide() const { return fitsSideBySide(width()); }
    bool fitsSideBySide(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

private:
    static QWidget* primaryContent(PanelContext& context, CleanerModule module, QWidget* parent);
    static QWidget* secondaryContent(PanelContext& context, CleanerModule module, QWidget* parent);
    void arrange() override;

    QWidget* primary_;
    QWidget* secondary_;
};
