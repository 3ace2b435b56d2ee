#pragma once

#include "engine/Models.h"

#include <QWidget>
#include <functional>

// One login agent: icon, name with its state and kind tags, label and property-list path, a Disable or
// Restore button behind a confirmation (the wanted state goes to onSetEnabled) and a reveal button.
class StartupItemRow : public QWidget
{
    Q_OBJECT
public:
    using SetEnabledAction = std::function<void(const StartupItem&, bool enabled)>;

    StartupItemRow(StartupItem item, bool isWorking, SetEnabledAction onSetEnabled,
                   QWidget* parent = nullptr);

    const StartupItem& item() const { return item_; }
    bool isConfirmingChange() const { return confirmingChange_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void confirmChange();

    StartupItem item_;
    bool isWorking_;
    SetEnabledAction onSetEnabled_;
    bool confirmingChange_ = false;
};
