#include "platform/LookupGate.h"

#include <QtTest>
#include <atomic>
#include <thread>
#include <vector>

class LookupGateTest : public QObject
{
    Q_OBJECT

private slots:
    // Threads going in and out as fast as they can: never more inside than the room, every one of
    // them through in the end (a lost wake-up would leave one waiting for ever), the gate empty after.
    void holdsNoMoreThanItsRoom_data()
    {
        QTest::addColumn<int>("room");
        QTest::addColumn<int>("threads");
        QTest::newRow("one at a time") << 1 << 8;
        QTest::newRow("three of sixteen") << 3 << 16;
        QTest::newRow("more room than threads") << 8 << 4;
    }
    void holdsNoMoreThanItsRoom()
    {
        QFETCH(int, room);
        QFETCH(int, threads);
        platform::LookupGate gate(room);
        std::atomic<int> inside{0};
        std::atomic<int> most{0};
        std::atomic<int> through{0};
        std::vector<std::thread> running;
        for (int t = 0; t < threads; ++t) {
            running.emplace_back([&] {
                for (int pass = 0; pass < 2000; ++pass) {
                    gate.enter();
                    const int now = ++inside;
                    for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);)
                        ;
                    --inside;
                    gate.leave();
                }
                ++through;
            });
        }
        for (auto& thread : running)
            thread.join();
        QCOMPARE(through.load(), threads);
        QVERIFY2(most.load() <= room, qPrintable(QString::number(most.load())));
        QCOMPARE(gate.inside(), 0);
    }

    // A thread that finds the gate full waits, and goes in as soon as one inside leaves.
    void waitsUntilOneLeaves()
    {
        platform::LookupGate gate(2);
        gate.enter();
        gate.enter();
        std::atomic<bool> entered{false};
        std::thread waiter([&] {
            gate.enter();
            entered = true;
            gate.leave();
        });
        QTest::qWait(50);
        QVERIFY(!entered.load());
        QCOMPARE(gate.inside(), 2);
        gate.leave();
        QTRY_VERIFY(entered.load());
        waiter.join();
        gate.leave();
        QCOMPARE(gate.inside(), 0);
    }
};

QTEST_GUILESS_MAIN(LookupGateTest)
#include "LookupGateTest.moc"
