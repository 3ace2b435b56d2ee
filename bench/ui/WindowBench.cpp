#include "Bench.h"
#include "TickGaps.h"
#include "WidgetBench.h"
#include "engine/Localization.h"
#include "platform/Services.h"
#include "state/CleanerStore.h"
#include "ui/components/CleanupDetailDelegate.h"
#include "ui/components/CleanupDetailModel.h"
#include "ui/components/CleanupDetailSheet.h"
#include "ui/components/ElidedLabel.h"
#include "ui/main_window/ContentView.h"
#include "ui/main_window/WindowState.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

// The real window offscreen over a home whose Trash holds N entries, scanned for real through the
// default engine and driven as a user would: the results arriving, ticks in the pre-clean sheet with
// every panel of the page listening, a page switch there and back, and a second scan while a 10 ms
// timer notes how long the GUI thread goes without a tick. Ticks, Select All and switches are timed until
// the window has painted what they changed. BRIMLORA_BENCH_MEMORY=1 notes the resident size at each stage.

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One byte each, so every entry takes a block and counts.
void makeTrash(const std::filesystem::path& home, int n)
{
    const std::filesystem::path trash = home / ".Trash";
    std::filesystem::create_directories(trash);
    for (int k = 0; k < n; ++k) {
        const std::string path = (trash / ("entry-" + std::to_string(k) + ".txt")).string();
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            [[maybe_unused]] const ssize_t written = ::write(fd, "x", 1);
            ::close(fd);
        }
    }
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Runs step, waits until the label reads differently, then until what the change marked for painting has
// been painted: the window and the sheet paint only what changed, as they do on screen.
double timedUntilChanged(QLabel* label, const std::function<void()>& step)
{
    const QString before = label->text();
    const auto start = Clock::now();
    step();
    while (label->text() == before)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    return since(start);
}

void clickCheckBox(CleanupDetailSheet& sheet, const QModelIndex& index)
{
    QTreeView* tree = sheet.view();
    tree->scrollTo(index);
    const QRect row = tree->visualRect(index);
    const QRect box = sheet.delegate()->checkBoxRect(row, sheet.model()->kind(index));
    click(tree->viewport(), QPoint(box.x() + 6, box.center().y()));
}

bool titleShown(QWidget& view, const QString& title)
{
    for (const ElidedLabel* label : view.findChildren<ElidedLabel*>())
        if (label->text() == title && label->isVisible())
            return true;
    return false;
}

double peakResidentMegabytes();

double residentMegabytes()
{
    long size = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

void noteMemory(const char* stage)
{
    if (qEnvironmentVariableIsSet("BRIMLORA_BENCH_MEMORY")) {
        const struct mallinfo2 heap = ::mallinfo2();
        std::fprintf(stderr, "%s: rss %.0f MB, peak %.0f MB, heap in use %.1f MB, free %.1f MB\n", stage,
                     residentMegabytes(), peakResidentMegabytes(),
                     double(heap.uordblks + heap.hblkhd) / 1048576.0, double(heap.fordblks) / 1048576.0);
    }
}

double peakResidentMegabytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

} // namespace

namespace {

int threadCount()
{
    std::error_code error;
    int count = 0;
    for (std::filesystem::directory_iterator it("/proc/self/task", error), end; !error && it != end;
         it.increment(error))
        ++count;
    return count;
}

// Runs the scan the page's scan button starts, until its results are shown and the records it replaced
// have been freed: the releaser's thread is given time while the event loop idles.
void scanAndSettle(ContentView& view, CleanerModule module)
{
    view.setSelectedModule(module);
    settle();
    view.beginScan();
    while (view.store().isScanning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    // The records go on the releaser's thread, which a busy machine may hold up: idle until the resident
    // size has stopped falling for 300 ms, at least half a second and at most five.
    const auto done = Clock::now();
    auto steady = Clock::now();
    double last = residentMegabytes();
    while (since(done) < 5000 && (since(done) < 500 || since(steady) < 300)) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        const double now = residentMegabytes();
        if (now < last - 0.5)
            steady = Clock::now();
        last = std::min(last, now);
    }
}

// A day of use: each rescan is the Trash page's own scan and then a smart scan, as a user who checks the
// Trash and the whole home again and again. Held is the resident size once the event loop is idle after
// each rescan.
void rescanCycles(ContentView& view, int n, int rescans)
{
    double heldFirst = 0, heldLast = 0;
    for (int k = 0; k < rescans; ++k) {
        scanAndSettle(view, CleanerModule::trash);
        scanAndSettle(view, CleanerModule::smartScan);
        heldLast = residentMegabytes();
        if (k == 0)
            heldFirst = heldLast;
        noteMemory("rescanned");
    }
    std::printf("window %d rescans %d: peak_mb %.0f held_first_mb %.0f held_last_mb %.0f threads %d\n", n,
                rescans, peakResidentMegabytes(), heldFirst, heldLast, threadCount());
}

} // namespace

int benchWindow(const std::vector<std::string>& arguments)
{
    const int n = arguments.empty() ? 100000 : std::stoi(arguments[0]);
    int rescans = 0;
    for (size_t i = 1; i + 1 < arguments.size(); ++i)
        if (arguments[i] == "--rescans")
            rescans = std::stoi(arguments[i + 1]);
    const auto app = benchApplication();
    QTemporaryDir dir;
    const std::filesystem::path home = std::filesystem::path(dir.path().toStdString()) / "home";
    makeTrash(home, n);
    platform::services().homeDirectory = [home] { return home; };

    ContentView view(LanguageManager::shared(), defaultStoreEngine(), ThreadLauncher::shared());
    view.resize(1280, 820);
    view.show();
    settle();
    CleanerStore& store = view.store();

    // A: the smart scan's results arriving until the page has painted the Trash item's row.
    // The row of the item that holds the Trash's entries.
    const auto trashTitle = [&store] {
        const CleanupItem* biggest = nullptr;
        for (const auto& item : store.cleanupItems())
            if (!biggest || item.targets.size() > biggest->targets.size())
                biggest = &item;
        return biggest ? biggest->title : QString();
    };
    Clock::time_point arrived;
    bool hasArrived = false;
    const auto arrival = QObject::connect(&store, &CleanerStore::resultsChanged, &view, [&] {
        if (!hasArrived && !store.cleanupItems().empty()) {
            arrived = Clock::now();
            hasArrived = true;
        }
    });
    view.beginScan();
    while (!hasArrived || store.isScanning() || !titleShown(view, trashTitle()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    view.repaint();
    const double results = since(arrived);
    QObject::disconnect(arrival);
    settle();
    noteMemory("scanned");

    // The Trash page, with its list, summary and bottom bar, and the sheet over it.
    view.setSelectedModule(CleanerModule::trash);
    settle();
    view.state().setShowingPreview(true);
    CleanupDetailSheet* sheet = nullptr;
    while (!(sheet = view.findChild<CleanupDetailSheet*>()) || !sheet->isVisible())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    settle();
    sheet->repaint();
    auto* subtitle = sheet->findChild<QLabel*>(QStringLiteral("sheetSubtitle"));
    CleanupDetailModel* model = sheet->model();
    int trashRow = 0;
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->rowCount(model->categoryIndex(row)) > model->rowCount(model->categoryIndex(trashRow)))
            trashRow = row;
    const QModelIndex trashCategory = model->categoryIndex(trashRow);
    for (const auto& item : store.cleanupItems())
        if (item.targets.size() >= size_t(n))
            sheet->setExpanded(item.id, true);
    settle();

    std::vector<double> tick, categoryTick, selectAll;
    for (int run = 0; run < 5; ++run)
        tick.push_back(
            timedUntilChanged(subtitle, [&] { clickCheckBox(*sheet, model->index(run, 0, trashCategory)); }));
    for (int run = 0; run < 6; ++run)
        categoryTick.push_back(timedUntilChanged(subtitle, [&] { clickCheckBox(*sheet, trashCategory); }));
    auto* selectAllButton = sheet->findChild<QPushButton*>(QStringLiteral("selectAllButton"));
    auto* deselectAllButton = sheet->findChild<QPushButton*>(QStringLiteral("deselectAllButton"));
    for (int run = 0; run < 5; ++run) {
        deselectAllButton->click();
        settle();
        selectAll.push_back(timedUntilChanged(subtitle, [&] { selectAllButton->click(); }));
    }
    sheet->accept();
    settle();
    noteMemory("sheet closed");

    // E: Trash to Smart Scan and back, each until the page has painted.
    std::vector<double> switches;
    for (int run = 0; run < 5; ++run) {
        const auto start = Clock::now();
        for (const CleanerModule module : {CleanerModule::smartScan, CleanerModule::trash}) {
            view.setSelectedModule(module);
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        }
        switches.push_back(since(start));
    }

    // F: a second smart scan; the gap is watched until a second after its results have painted.
    view.setSelectedModule(CleanerModule::smartScan);
    settle();
    TickGaps gaps;
    gaps.start();
    view.beginScan();
    while (store.isScanning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const auto done = Clock::now();
    while (since(done) < 1000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    gaps.stop();
    noteMemory("scanned again");

    const auto list = [](const std::vector<double>& values) {
        QString text;
        for (const double value : values)
            text += QString::number(value, 'f', 1) + QLatin1Char(' ');
        return text.toStdString();
    };
    std::fprintf(stderr, "ticks %s\ncategory %s\nselect all %s\nswitches %s\n", list(tick).c_str(),
                 list(categoryTick).c_str(), list(selectAll).c_str(), list(switches).c_str());
    std::printf("results_ms %.1f tick_ms %.1f category_ms %.1f selectall_ms %.1f switch_ms %.1f "
                "rescan_gap_ms %.1f rss_mb %.0f\n",
                results, median(tick), median(categoryTick), median(selectAll), median(switches),
                gaps.longestMilliseconds(), peakResidentMegabytes());
    std::fflush(stdout);
    if (rescans > 0)
        rescanCycles(view, n, rescans);
    return 0;
}
