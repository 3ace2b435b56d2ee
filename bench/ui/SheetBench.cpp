/*
 * Measures how opening, ticking and selecting in the sheet scale with the number of paths. A stub
 * engine hands invented categories to one store, which the sheets built here all share. A
 * throwaway sheet comes first, then five timed openings; the fifth sheet stays open for the
 * clicks, so each step starts from the selection the one before left. Medians go to stdout, memory
 * growth to stderr, and a PNG path adds two screenshots at the end.
 */
#include "Bench.h"
#include "WidgetBench.h"
#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "ui/components/CleanupDetailDelegate.h"
#include "ui/components/CleanupDetailModel.h"
#include "ui/components/CleanupDetailSheet.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <unistd.h>

// The pre-clean sheet offscreen over a store holding one category of N paths and four of 3 paths. Each
// step runs five times and is timed from the user's action until the sheet's texts show the new state and
// the sheet has painted it.

namespace {
// The number is padded to six digits, so n = 42 gives cache-000042.db, both as the shown name and
// as the end of the path.
CleanupTarget target(const QString& title, int n, int64_t bytes)
{
    const QString name = QStringLiteral("cache-%1.db").arg(n, 6, 10, QLatin1Char('0'));
    return CleanupTarget{newIdentifier(),
                         std::filesystem::path("/home/user/.cache") / title.toStdString() /
                             name.toStdString(),
                         name,
                         QStringLiteral("~/.cache/app"),
                         bytes,
                         1,
                         QStringLiteral("3 days ago"),
                         std::nullopt,
                         QStringLiteral("doc")};
}

CleanupItem category(CleanerModule module, const QString& title, int paths, Tint tint)
{
    CleanupItem item{newIdentifier(),
                     module,
                     title,
                     QStringLiteral("Files that apps keep to open faster"),
                     0,
                     0,
                     QStringLiteral("folder"),
                     tint,
                     CleanupRisk::safe,
                     true,
                     std::nullopt,
                     true,
                     {}};
    for (int n = 0; n < paths; ++n) {
        // Sizes cycle through 97 values: n = 0 gives 4096 bytes, n = 96 gives 397312, and n = 97
        // starts again at 4096.
        item.targets.push_back(target(title, n, 4096 * (1 + n % 97)), true);
        item.bytes += item.targets.back().bytes;
    }
    item.files = paths;
    return item;
}

// The second field of statm is the resident size in pages, hence the page size: 25000 pages of
// 4096 are 102400000 bytes. Where the file cannot be read the result is 0.
long residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Runs step and waits until the subtitle differs from what it showed before, then paints the sheet.
double timed(CleanupDetailSheet& sheet, const std::function<void()>& step)
{
    auto* subtitle = sheet.findChild<QLabel*>(QStringLiteral("sheetSubtitle"));
    const QString before = subtitle->text();
    const auto start = std::chrono::steady_clock::now();
    step();
    // A changed text is the only way out of this loop, so step has to be an action that alters the
    // subtitle.
    while (subtitle->text() == before)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // Paints synchronously, which puts the cost of drawing the new state inside the measured time.
    sheet.repaint();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Clicks the checkbox of a row of the sheet's tree.
void clickCheckBox(CleanupDetailSheet& sheet, const QModelIndex& index)
{
    QTreeView* view = sheet.view();
    // Scrolling comes first because visualRect answers in viewport coordinates, which scrolling
    // shifts, and has no useful rectangle for a row out of view.
    view->scrollTo(index);
    const QRect row = view->visualRect(index);
    const QRect box = sheet.delegate()->checkBoxRect(row, sheet.model()->kind(index));
    // The point is 6 pixels in from the box's left edge at half its height, and goes to the
    // viewport because the rectangle is in its coordinates.
    click(view->viewport(), QPoint(box.x() + 6, box.center().y()));
}
} // namespace

int benchSheet(const std::vector<std::string>& arguments)
{
    const int n = arguments.empty() ? 5000 : std::stoi(arguments[0]);
    const QString png = arguments.size() > 1 ? QString::fromStdString(arguments[1]) : QString();
    if (arguments.size() > 2)
        L::setCurrent(arguments[2] == "en" ? AppLanguage::english : AppLanguage::chinese);
    // Without a PNG path the run asks for the offscreen platform; with one it does not, so the
    // pictures come from the desktop's own platform.
    const auto app = benchApplication(png.isEmpty());

    ScanSnapshot snapshot{};
    // The order matters further down: category 0 is clicked as the big one, and item 4 is expanded
    // for the second screenshot.
    snapshot.cleanupItems = {
        category(CleanerModule::systemJunk, QStringLiteral("User Caches"), n, Tint::cyan),
        category(CleanerModule::systemJunk, QStringLiteral("Logs"), 3, Tint::orange),
        category(CleanerModule::privacy, QStringLiteral("Browser History"), 3, Tint::pink),
        category(CleanerModule::trash, QStringLiteral("Trash"), 3, Tint::gray),
        category(CleanerModule::largeFiles, QStringLiteral("raw-photo.png"), 3, Tint::indigo)};
    snapshot.fileCandidates = CleanerStore::fileCandidates(snapshot.cleanupItems);
    StoreEngine engine{};
    // Gives the snapshot away instead of copying it, so N paths are not held twice while memory is
    // measured. Only the first scan gets the data, and the one below is the only one started here.
    engine.scan = [&snapshot](CleanerModule, const StoreEngine::Progress&) { return std::move(snapshot); };
    engine.permissionHints = [] { return std::vector<PermissionHint>{}; };
    CleanerStore store(engine, ThreadLauncher::shared());
    store.scan(CleanerModule::smartScan, true);
    while (store.isScanning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    // Fonts, the style and the glyphs load once, with a sheet over one small category; what the big
    // sheet adds on top of that is what it costs per path.
    {
        CleanupDetailSheet warm(store, CleanerModule::largeFiles);
        warm.show();
        QCoreApplication::processEvents();
        warm.repaint();
    }
    QCoreApplication::processEvents();

    std::vector<double> open, tick, categoryTick, selectAll;
    std::unique_ptr<CleanupDetailSheet> sheet;
    long growth = 0;
    long heapGrowth = 0;
    for (int run = 0; run < 5; ++run) {
        // The previous sheet goes before the clock starts. Otherwise the assignment below would
        // destroy it after building the new one, and the time would include that.
        sheet.reset();
        const long before = residentBytes();
        const long heapBefore = heapBytes();
        const auto start = std::chrono::steady_clock::now();
        sheet = std::make_unique<CleanupDetailSheet>(store, CleanerModule::smartScan);
        sheet->show();
        QCoreApplication::processEvents();
        sheet->repaint();
        open.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        // Only the first opening counts for memory: later sheets can reuse what the earlier ones
        // freed, which would make the growth look smaller.
        if (run == 0) {
            growth = residentBytes() - before;
            heapGrowth = heapBytes() - heapBefore;
        }
    }
    CleanupDetailModel* model = sheet->model();
    const QModelIndex big = model->categoryIndex(0);
    // Ticks rows 0 to 4 once each, so N has to be at least 5 for every row to exist.
    for (int run = 0; run < 5; ++run)
        tick.push_back(timed(*sheet, [&] { clickCheckBox(*sheet, model->index(run, 0, big)); }));
    // The same box is clicked each time, so the runs alternate between changing the whole category
    // one way and the other.
    for (int run = 0; run < 5; ++run)
        categoryTick.push_back(timed(*sheet, [&] { clickCheckBox(*sheet, model->categoryIndex(0)); }));
    auto* selectAllButton = sheet->findChild<QPushButton*>(QStringLiteral("selectAllButton"));
    auto* deselectAllButton = sheet->findChild<QPushButton*>(QStringLiteral("deselectAllButton"));
    for (int run = 0; run < 5; ++run) {
        // Select All needs something to change, or timed would wait for a subtitle that stays as
        // it is. Clearing happens outside the measured step, and the events are run so that the
        // subtitle already shows the cleared state when timed reads it.
        deselectAllButton->click();
        QCoreApplication::processEvents();
        selectAll.push_back(timed(*sheet, [&] { selectAllButton->click(); }));
    }
    std::printf("open_ms %.1f tick_ms %.1f category_ms %.1f selectall_ms %.1f\n", median(open), median(tick),
                median(categoryTick), median(selectAll));
    // The 12 is the four small categories of 3 paths each, so the default N of 5000 divides the
    // growth by 5012.
    std::fprintf(stderr,
                 "growth on first open: rss %ld bytes (%.0f per path), heap %ld bytes (%.0f per path)\n",
                 growth, double(growth) / double(n + 12), heapGrowth, double(heapGrowth) / double(n + 12));

    if (!png.isEmpty()) {
        // Destroys the sheet that model and big belong to; neither may be used from here on.
        sheet.reset();
        CleanupDetailSheet shown(store, CleanerModule::smartScan);
        shown.show();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        shown.grab().save(png);
        // The other end of the list: the small categories, collapsed and expanded.
        shown.view()->scrollToBottom();
        shown.setExpanded(store.cleanupItems()[4].id, true);
        // Expanding made the list longer, so the earlier scroll no longer reaches its end.
        shown.view()->scrollToBottom();
        QCoreApplication::processEvents();
        QString end = png;
        // Turns sheet.png into sheet-end.png; the two pictures get separate names only if the path
        // contains .png.
        shown.grab().save(end.replace(QStringLiteral(".png"), QStringLiteral("-end.png")));
    }
    return 0;
}
