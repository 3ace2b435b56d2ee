#pragma once

#include "engine/Models.h"

#include <QWidget>
#include <functional>

class ElidedLabel;
class IconTile;
class QLabel;
class TagLabel;

// One application of the memory page: icon, name, process count, identifier or path and the memory its
// processes hold, with a quit button (after a confirmation, the app is handed to onQuit) and a button
// that opens the system's activity monitor.
class MemoryAppRow : public QWidget
{
    Q_OBJECT
public:
    using QuitAction = std::function<void(const MemoryApp&)>;

    MemoryAppRow(MemoryApp app, QuitAction onQuit, QWidget* parent = nullptr);

    const MemoryApp& app() const { return app_; }
    // The same application as a newer scan reads it: the row and its buttons stay, the texts follow.
    void setApp(MemoryApp app);
    bool isConfirmingQuit() const { return confirmingQuit_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void confirmQuit();
    void showApp();
    void showTexts();

    MemoryApp app_;
    IconTile* icon_;
    ElidedLabel* name_;
    TagLabel* processes_;
    ElidedLabel* subtitle_;
    QLabel* bytes_;
    QuitAction onQuit_;
    bool confirmingQuit_ = false;
};
