#pragma once

#include "ui/components/Theme.h"

struct PanelContext;

// The page header's start button; while a scan runs it reads "取消扫描" and cancels that scan instead.
// Disabled while a clean or a login-item change runs. Follows the store in place.
class ScanButton final : public PrimaryActionButton
{
    Q_OBJECT
public:
    // title is already translated; icon is a symbol name.
    ScanButton(PanelContext& context, const QString& title, const QString& icon, QWidget* parent);

private:
    void activate();
    void refresh();

    PanelContext& context_;
    QString title_;
    QString icon_;
};
