#pragma once

#include "engine/Models.h"

#include <QDialog>
#include <functional>

// The window-modal sheet that reports one finished clean (or, on the memory page, one memory release):
// headline, four figures, the failure reasons or an empty state, and Open Trash, Done and Rescan. It only
// reads the report; its buttons close it and call back.
class CleanupResultSheet : public QDialog
{
    Q_OBJECT
public:
    CleanupResultSheet(CleanupReport report, CleanerModule module, std::function<void()> onRescan,
                       std::function<void()> onOpenTrash, QWidget* parent = nullptr);

    const CleanupReport& report() const { return report_; }

    QString title() const;
    QString subtitle() const;
    QString memoryUsageChangeLabel() const;

    static QString title(const CleanupReport& report, CleanerModule module);
    static QString subtitle(const CleanupReport& report, CleanerModule module);
    static QString memoryUsageChangeLabel(const CleanupReport& report, CleanerModule module);

private:
    void rescan();

    CleanupReport report_;
    CleanerModule module_;
    std::function<void()> onRescan_;
    std::function<void()> onOpenTrash_;
};
