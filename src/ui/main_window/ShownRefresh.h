#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class QWidget;

// Runs a panel's refresh after the signals it watches: once per pass of the event loop however many
// arrive, and while the panel is hidden (its page is not shown) only when it is shown again, since a page
// reads the module it stands for only while it is the one shown. The panel updates its own widgets.
class ShownRefresh final : public QObject
{
    Q_OBJECT
public:
    ShownRefresh(QWidget* panel, std::function<void()> refresh);

    template <typename Sender, typename Signal> ShownRefresh* watch(const Sender* sender, Signal signal)
    {
        connect(sender, signal, this, &ShownRefresh::changed);
        return this;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void changed();
    void run();

    QWidget* panel_;
    std::function<void()> refresh_;
    QTimer pending_;
    bool stale_ = false;
};
