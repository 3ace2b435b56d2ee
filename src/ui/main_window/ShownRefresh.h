#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class QWidget;

// Runs a panel's refresh after the signals it watches: while the panel is shown, once per pass of the event
// loop however many arrive (or at once, for lists whose rows must follow each store command before it
// returns), and while the panel is hidden (its page is not shown) only when it is shown again, since a page
// reads the module it stands for only while it is the one shown. The panel updates its own widgets.
class ShownRefresh final : public QObject
{
    Q_OBJECT
public:
    enum class Timing { nextPass, atOnce };

    ShownRefresh(QWidget* panel, std::function<void()> refresh, Timing timing = Timing::nextPass);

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
    Timing timing_;
    QTimer pending_;
    bool stale_ = false;
};
