#pragma once

#include "engine/Models.h"

#include <QWidget>
#include <filesystem>
#include <functional>
#include <optional>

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
    // Shows another state of the agent, or the store busy or idle, in the same widgets.
    void setItem(const StartupItem& item, bool isWorking);
    bool isConfirmingChange() const { return confirmingChange_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void confirmChange();
    void showItem();

    StartupItem item_;
    bool isWorking_;
    SetEnabledAction onSetEnabled_;
    bool confirmingChange_ = false;
    bool iconShown_ = false;
    std::optional<std::filesystem::path> iconFor_;
    class IconTile* icon_;
    class ElidedLabel* name_;
    class TagLabel* status_;
    class TagLabel* kind_;
    class ElidedLabel* label_;
    class ElidedLabel* path_;
    class QPushButton* change_;
};
