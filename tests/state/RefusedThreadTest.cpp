/*
 * Runs a CleanerStore with real threads while ThreadBudget limits how many may start, then checks
 * the status, report, progress and engine calls left after a refusal. Each test builds its store
 * on a FakeStoreEngine and a ThreadLauncher, sets a budget and starts its tasks in a fixed order,
 * because the budget counts starts and does not know which task asks. Waiting takes two steps:
 * waitForAll for the threads, then the event loop for the results that come back to the store.
 */
#include "engine/Localization.h"
#include "platform/Services.h"
#include "state/CleanerStore.h"
#include "support/StoreFixtures.h"

#include <QtTest>
#include <atomic>
#include <memory>

namespace {

const QString refused = QStringLiteral("系统拒绝创建新线程，请稍后重试。");

// Lets the first `allowed` threads start and refuses every later one, as a per-user thread limit does.
class ThreadBudget
{
public:
    explicit ThreadBudget(int allowed) : left_(std::make_shared<std::atomic<int>>(allowed))
    {
        platform::Services limited = platform::services();
        // Both captures are initialised before the assignment replaces startThread, so real is the
        // earlier function and the lambda does not call itself. The counter is held by shared
        // pointer, so copies of the lambda count on the same number.
        limited.startThread = [left = left_, real = limited.startThread](
                                  std::function<void(std::stop_token)> body) -> std::optional<std::jthread> {
            // fetch_sub returns the value before the subtraction. With a budget of 1 the first
            // call sees 1 and goes on to the real start, the second sees 0 and is refused, the
            // third sees -1 and is refused too.
            if (left->fetch_sub(1) <= 0)
                return std::nullopt;
            return real(std::move(body));
        };
        // The limit is tied to the life of this object, so the block that a ThreadBudget is
        // declared in decides which starts it covers.
        scope_ = std::make_unique<platform::ScopedServices>(limited);
    }

private:
    std::shared_ptr<std::atomic<int>> left_;
    std::unique_ptr<platform::ScopedServices> scope_;
};

enum class Step { scan, clean, loginItemChange, quitApp };

} // namespace

// The store on real threads when the system refuses a thread: every task ends with an outcome.
class RefusedThreadTest : public QObject
{
    Q_OBJECT

    static ScanSnapshot largePage(CleanerModule module)
    {
        ScanSnapshot page = fixtures::snapshot(module, QStringLiteral("large"));
        std::vector<FlaggedTarget> targets;
        for (int i = 0; i < 5000; ++i)
            targets.push_back(fixtures::target(QString::number(i), 10));
        page.cleanupItems = {fixtures::item(module, QStringLiteral("many"), std::move(targets))};
        return page;
    }

private slots:
    // The expected texts are Chinese literals, so the language is set before every test function
    // and data row.
    void init() { L::setCurrent(AppLanguage::chinese); }

    // First: the record releaser starts its thread once per program, and here it must find none.
    void teardownFreesLargeRecordsInPlace()
    {
        // Qt Test runs the slots in the order of their declaration, so this one has to stay the
        // first.
        auto launcher = std::make_shared<ThreadLauncher>();
        FakeStoreEngine fake;
        fake.onScan = [](CleanerModule module, const StoreEngine::Progress&) { return largePage(module); };
        auto store = std::make_unique<CleanerStore>(fake.engine(), launcher);
        std::weak_ptr<ResultsRecord> record;
        {
            // The scan uses up the one thread, which leaves none for freeing the record during the
            // teardown.
            ThreadBudget budget(1);
            store->scan(CleanerModule::systemJunk, true);
            launcher->waitForAll();
            QTRY_VERIFY(!store->isScanning());
            // A weak reference, so that the test itself does not keep the record alive.
            record = store->cachedState(CleanerModule::systemJunk)->record;
            // Another page shown, the cache holds the last reference, which the teardown lets go.
            store->show(CleanerModule::trash);
            QVERIFY(!record.expired());
            // Destroyed inside the block, while the budget still refuses threads.
            store.reset();
        }
        QVERIFY(record.expired());
    }

    void refusedTaskEndsWithItsOutcome_data()
    {
        QTest::addColumn<Step>("refusedStep");
        QTest::addColumn<QString>("status");
        QTest::newRow("scan") << Step::scan << QStringLiteral("扫描失败：%1").arg(refused);
        QTest::newRow("clean") << Step::clean << refused;
        QTest::newRow("login-item change") << Step::loginItemChange << refused;
        QTest::newRow("quitting an app") << Step::quitApp << refused;
    }

    void refusedTaskEndsWithItsOutcome()
    {
        QFETCH(Step, refusedStep);
        QFETCH(QString, status);
        auto launcher = std::make_shared<ThreadLauncher>();
        FakeStoreEngine fake;
        StoreEngine engine = fake.engine();
        // Declared before the store, so the flag outlives the store whose engine refers to it.
        bool quitAsked = false;
        engine.quitApplication = [&quitAsked](const MemoryApp&) {
            quitAsked = true;
            return QStringLiteral("quit");
        };
        CleanerStore store(engine, launcher);
        const CleanerModule module = refusedStep == Step::loginItemChange ? CleanerModule::performance
                                     : refusedStep == Step::quitApp       ? CleanerModule::memoryOptimization
                                                                          : CleanerModule::systemJunk;

        // The scan row gets no thread at all. The other rows get one, which the opening scan
        // takes, so that the step under test is the one refused.
        ThreadBudget budget(refusedStep == Step::scan ? 0 : 1);
        store.scan(module, true);
        launcher->waitForAll();
        QTRY_VERIFY(!store.isScanning());
        if (refusedStep == Step::clean)
            store.cleanSelected(module);
        if (refusedStep == Step::loginItemChange)
            store.setStartupItem(fixtures::startupItem(QStringLiteral("agent"), true), false);
        if (refusedStep == Step::quitApp)
            store.quitApplication(fixtures::memoryApp({42}));
        launcher->waitForAll();
        deliverQueuedCalls();

        QVERIFY(!store.isScanning());
        QVERIFY(!store.isCleaning());
        QCOMPARE(store.statusMessage(), status);
        QVERIFY(!store.latestReport().has_value());
        // A refused scan leaves 0, while the other rows keep the 1 of the scan that finished.
        QCOMPARE(store.scanProgress(), refusedStep == Step::scan ? 0.0 : 1.0);
        QCOMPARE(fake.scanned.size(), size_t(refusedStep == Step::scan ? 0 : 1));
        QVERIFY(fake.cleaned.empty());
        QVERIFY(fake.startupChanges.empty());
        QVERIFY(!quitAsked);
    }

    // The clean gets its thread, its rescan does not: the report stays and the status says why the
    // page was not refreshed.
    void refusedRescanAfterACleanKeepsTheReport()
    {
        auto launcher = std::make_shared<ThreadLauncher>();
        FakeStoreEngine fake;
        CleanerStore store(fake.engine(), launcher);
        // Scan and clean take the two starts, so the third request is the one that fails.
        ThreadBudget budget(2);
        store.scan(CleanerModule::systemJunk, true);
        launcher->waitForAll();
        QTRY_VERIFY(!store.isScanning());
        store.cleanSelected(CleanerModule::systemJunk);
        launcher->waitForAll();
        QTRY_VERIFY(!store.isCleaning());
        QVERIFY(store.latestReport().has_value());
        QVERIFY(!store.isScanning());
        QCOMPARE(store.statusMessage(), QStringLiteral("扫描失败：%1").arg(refused));
        QCOMPARE(fake.cleaned.size(), size_t(1));
    }

    // Once threads are to be had again, the next task runs.
    void aRetryLaterRuns()
    {
        auto launcher = std::make_shared<ThreadLauncher>();
        FakeStoreEngine fake;
        CleanerStore store(fake.engine(), launcher);
        {
            ThreadBudget budget(0);
            store.scan(CleanerModule::trash, true);
        }
        store.scan(CleanerModule::trash, true);
        launcher->waitForAll();
        QTRY_VERIFY(!store.isScanning());
        // One entry, as the refused attempt did not reach the engine.
        QCOMPARE(fake.scanned.size(), size_t(1));
        QCOMPARE(store.scanStage(), QStringLiteral("扫描完成"));
    }
};

QTEST_GUILESS_MAIN(RefusedThreadTest)
#include "RefusedThreadTest.moc"
