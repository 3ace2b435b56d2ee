#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

// A 10 ms timer on the calling thread's event loop that notes the longest time between two of its ticks:
// how late that thread answered while work ran beside it.
class TickGaps
{
public:
    TickGaps()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
            ++ticks_;
        });
    }

    void start()
    {
        clock_.start();
        last_ = 0;
        timer_.start();
    }
    void stop() { timer_.stop(); }

    double seconds() const { return double(clock_.nsecsElapsed()) / 1e9; }
    double longestMilliseconds() const { return double(longest_) / 1e6; }
    int ticks() const { return ticks_; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
    int ticks_ = 0;
};
