#include "ui/components/CleanupResultSheet.h"

#include "engine/Localization.h"
#include "ui/components/IconTile.h"
#include "ui/components/Icons.h"
#include "ui/components/ResultMetric.h"
#include "ui/components/SheetFrame.h"
#include "ui/components/Theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
bool isMemorySheet(CleanerModule module)
{
    return module == CleanerModule::memoryOptimization;
}

// A snapshot without a total has no meaningful share and reads "--"; otherwise a usagePercent() of
// 63 reads "63%".
QString usageText(const MemorySnapshot& snapshot)
{
    return snapshot.totalBytes < 1 ? QStringLiteral("--")
                                   : QStringLiteral("%1%").arg(snapshot.usagePercent());
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: rgba(0,0,0,0.1);"));
    return line;
}

// The footer's backing: a thin translucent white over the sheet.
class FooterBar : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromRgbF(1, 1, 1, 0.55f));
    }
};

// Builds one row per failure under a heading, inside a scroll area, so a long list scrolls within
// the fixed-size sheet instead of being squeezed.
QWidget* failureList(const std::vector<QString>& failures, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("failureList"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content follow the viewport's width, which gives the long failure texts a width to
    // wrap to.
    scroll->setWidgetResizable(true);
    scroll->setMinimumHeight(180);
    // Has no parent yet: setWidget() below takes ownership.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("failureListContent"));
    content->setAutoFillBackground(false);
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(18, 10, 18, 10);
    rows->setSpacing(6);
    QLabel* header = Theme::label(L::tr(QStringLiteral("失败原因")), Theme::font(11, QFont::DemiBold),
                                  Theme::blSecondaryText(), content);
    header->setObjectName(QStringLiteral("failureHeader"));
    rows->addWidget(header);
    for (const QString& failure : failures) {
        auto* row = new QWidget(content);
        row->setObjectName(QStringLiteral("failureRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 2, 0, 2);
        line->setSpacing(6);
        auto* glyph = new QLabel(row);
        // The pixel ratio keeps the glyph sharp on dense screens: at a ratio of 2, a size of 14
        // needs 28 device pixels a side.
        glyph->setPixmap(Icons::pixmap(QStringLiteral("exclamationmark.circle"), Theme::blText(), 14,
                                       row->devicePixelRatioF()));
        // Keeps the glyph beside the first line when the text wraps over several.
        line->addWidget(glyph, 0, Qt::AlignTop);
        // A failure names a path and an error: shown whole, wrapped, never cut.
        QLabel* text = Theme::label(failure, Theme::font(12), Theme::blText(), row);
        text->setObjectName(QStringLiteral("failureText"));
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        line->addWidget(text, 1);
        rows->addWidget(row);
    }
    // Takes the spare height, so a few failures gather at the top instead of spreading over the
    // area.
    rows->addStretch(1);
    // Called once the layout is filled, because QScrollArea expects the widget to have its layout
    // before it is handed over.
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

QWidget* emptyFailures(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("noFailures"));
    auto* outer = new QVBoxLayout(box);
    outer->setContentsMargins(18, 18, 18, 18);
    auto* column = new QVBoxLayout;
    column->setSpacing(10);
    // This stretch and the equal one at the end center the column vertically in whatever height
    // the sheet gives the box.
    column->addStretch(1);
    auto* tray = new IconTile(QStringLiteral("tray.and.arrow.down.fill"), 24, Theme::color(Tint::green),
                              Qt::transparent, 30, 0, box);
    tray->setObjectName(QStringLiteral("noFailuresIcon"));
    column->addWidget(tray, 0, Qt::AlignHCenter);
    QLabel* title =
        Theme::label(L::tr(QStringLiteral("没有失败项目")), Theme::font(14, QFont::DemiBold), {}, box);
    title->setObjectName(QStringLiteral("noFailuresTitle"));
    column->addWidget(title, 0, Qt::AlignHCenter);
    QLabel* message = Theme::label(L::tr(QStringLiteral("选中项目已按确认执行。")), Theme::font(12),
                                   Theme::blSecondaryText(), box);
    column->addWidget(message, 0, Qt::AlignHCenter);
    column->addStretch(1);
    outer->addLayout(column);
    // The 36 matches the layout's top and bottom margins of 18 each, which leaves at least 96 for
    // the column, 132 in all.
    box->setMinimumHeight(96 + 36);
    return box;
}
} // namespace

CleanupResultSheet::CleanupResultSheet(CleanupReport report, CleanerModule module,
                                       std::function<void()> onRescan, std::function<void()> onOpenTrash,
                                       QWidget* parent)
    : QDialog(parent), report_(std::move(report)), module_(module), onRescan_(std::move(onRescan)),
      onOpenTrash_(std::move(onOpenTrash))
{
    setObjectName(QStringLiteral("cleanupResultSheet"));
    setWindowModality(Qt::WindowModal);
    setWindowTitle(title());
    SheetFrame::fit(this, QSize(720, report_.failures.empty() ? 480 : 540));

    const bool failed = report_.failedCount != 0;
    const bool memory = isMemorySheet(module_);

    QWidget* body = SheetFrame::body(this);
    auto* page = new QVBoxLayout(body);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    // Header.
    auto* header = new QHBoxLayout;
    header->setContentsMargins(24, 24, 24, 24);
    header->setSpacing(16);
    auto* mark = new IconTile(
        failed ? QStringLiteral("exclamationmark.triangle.fill") : QStringLiteral("checkmark.circle.fill"),
        42, Theme::color(failed ? Tint::orange : Tint::green), Qt::transparent, 48, 0, this);
    mark->setObjectName(QStringLiteral("resultIcon"));
    header->addWidget(mark, 0, Qt::AlignVCenter);
    auto* headline = new QVBoxLayout;
    headline->setSpacing(4);
    QLabel* titleLabel = Theme::label(title(), Theme::font(24, QFont::Bold), {}, this);
    titleLabel->setObjectName(QStringLiteral("resultTitle"));
    headline->addWidget(titleLabel);
    QLabel* subtitleLabel = Theme::label(subtitle(), Theme::font(13), Theme::blSecondaryText(), this);
    subtitleLabel->setObjectName(QStringLiteral("resultSubtitle"));
    // A sentence that says what failed may be longer than the sheet is wide: it wraps, never cut.
    subtitleLabel->setWordWrap(true);
    headline->addWidget(subtitleLabel);
    header->addLayout(headline, 1);
    page->addLayout(header);

    // Figures.
    auto* figures = new QHBoxLayout;
    figures->setContentsMargins(24, 0, 24, 18);
    figures->setSpacing(12);
    figures->addWidget(new ResultMetric(L::tr(QStringLiteral("预计释放")), formattedBytes(report_.freedBytes),
                                        QStringLiteral("sparkles"), Theme::color(Tint::green), this));
    figures->addWidget(new ResultMetric(L::tr(QStringLiteral("成功处理")),
                                        QString::number(report_.removedCount), QStringLiteral("checkmark"),
                                        Theme::color(Tint::cyan), this));
    figures->addWidget(new ResultMetric(L::tr(QStringLiteral("失败项目")),
                                        QString::number(report_.failedCount),
                                        QStringLiteral("exclamationmark"), Theme::color(Tint::orange), this));
    figures->addWidget(new ResultMetric(
        memory ? L::tr(QStringLiteral("内存占用")) : L::tr(QStringLiteral("选中路径")),
        memoryUsageChangeLabel(), memory ? QStringLiteral("percent") : QStringLiteral("list.bullet"),
        Theme::color(Tint::indigo), this));
    page->addLayout(figures);
    page->addWidget(divider(this));

    // Failure reasons, or the calm empty state.
    if (report_.failures.empty())
        page->addWidget(emptyFailures(this), 1);
    else
        page->addWidget(failureList(report_.failures, this), 1);
    page->addWidget(divider(this));

    // Footer.
    auto* footer = new FooterBar(this);
    auto* buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(20, 20, 20, 20);
    buttons->setSpacing(12);
    if (!memory) {
        auto* openTrash = new QPushButton(Icons::icon(QStringLiteral("trash"), Theme::blText(), 14),
                                          L::tr(QStringLiteral("打开废纸篓")), footer);
        openTrash->setObjectName(QStringLiteral("openTrashButton"));
        openTrash->setAutoDefault(false);
        connect(openTrash, &QPushButton::clicked, this, [this] {
            if (onOpenTrash_)
                onOpenTrash_();
        });
        buttons->addWidget(openTrash);
    }
    buttons->addStretch(1);
    auto* done = new QPushButton(L::tr(QStringLiteral("完成")), footer);
    done->setObjectName(QStringLiteral("doneButton"));
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(done);
    auto* rescanButton = new PrimaryActionButton(L::tr(QStringLiteral("重新扫描")), footer);
    rescanButton->setObjectName(QStringLiteral("rescanButton"));
    rescanButton->setIcon(Icons::icon(QStringLiteral("arrow.clockwise"), Qt::white, 14));
    rescanButton->setIconSize(QSize(14, 14));
    rescanButton->setAutoDefault(false);
    connect(rescanButton, &QPushButton::clicked, this, &CleanupResultSheet::rescan);
    buttons->addWidget(rescanButton);
    SheetFrame::pinFooter(this, footer);
    done->setFocus();
}

void CleanupResultSheet::rescan()
{
    // Closing first; the callback may then drop the report and with it this sheet.
    const std::function<void()> onRescan = onRescan_;
    accept();
    // Uses the local copy and touches no member from here on. If the callback destroys the sheet,
    // onRescan_ goes with it, and a std::function must not be destroyed while it is running.
    if (onRescan)
        onRescan();
}

QString CleanupResultSheet::title() const
{
    return title(report_, module_);
}
QString CleanupResultSheet::subtitle() const
{
    return subtitle(report_, module_);
}
QString CleanupResultSheet::memoryUsageChangeLabel() const
{
    return memoryUsageChangeLabel(report_, module_);
}

// Both modes use the same three outcomes. Two failures with five removals give the partial title,
// and two failures with no removal give the failed one.
QString CleanupResultSheet::title(const CleanupReport& report, CleanerModule module)
{
    if (!isMemorySheet(module)) {
        // Failures are tested before removals, so a report with nothing removed and nothing failed
        // still counts as complete.
        if (report.failedCount == 0)
            return L::tr(QStringLiteral("清理完成"));
        return report.removedCount >= 1 ? L::tr(QStringLiteral("清理已完成，部分项目失败"))
                                        : L::tr(QStringLiteral("清理失败"));
    }
    if (report.failedCount == 0)
        return L::tr(QStringLiteral("内存优化完成"));
    return report.removedCount >= 1 ? L::tr(QStringLiteral("内存优化已完成，部分失败"))
                                    : L::tr(QStringLiteral("内存优化失败"));
}

QString CleanupResultSheet::subtitle(const CleanupReport& report, CleanerModule module)
{
    if (!isMemorySheet(module)) {
        if (report.failedCount == 0)
            return L::tr(QStringLiteral("选中项目已处理完成。"));
        // Say what failed: paths, the memory release, or both.
        const bool memoryFailed = report.memoryReleaseFailed;
        const bool pathsFailed = report.failedCount > (memoryFailed ? 1 : 0);
        if (report.removedCount < 1) {
            if (!pathsFailed)
                return L::tr(QStringLiteral("未能完成内存释放，可查看失败原因后重试。"));
            return memoryFailed
                       ? L::tr(QStringLiteral("所有路径均未能处理，内存也未能释放，可查看失败原因后重试。"))
                       : L::tr(QStringLiteral("所有路径均未能处理，可查看失败原因后重试。"));
        }
        if (!pathsFailed)
            return L::tr(QStringLiteral("路径均已处理，但内存释放未能完成。请查看失败原因后重试。"));
        return memoryFailed ? L::tr(QStringLiteral("部分路径和内存释放未能完成。请查看失败原因后重试。"))
                            : L::tr(QStringLiteral("部分路径未能处理，可查看失败原因后重试。"));
    }
    return report.failedCount == 0 ? L::tr(QStringLiteral("已请求 macOS 释放预计可释放的文件缓存。"))
                                   : L::tr(QStringLiteral("未能完成内存释放，可查看失败原因后重试。"));
}

QString CleanupResultSheet::memoryUsageChangeLabel(const CleanupReport& report, CleanerModule module)
{
    if (!isMemorySheet(module))
        return QString::number(report.attemptedCount);
    // Without a starting snapshot there is no change to show, even if a later one exists.
    if (!report.memoryBefore)
        return QStringLiteral("--");
    // The second figure appears only when the later snapshot has a total. Otherwise the label
    // falls back to the starting figure alone, "71%" rather than "71% -> --".
    if (report.memoryAfter && report.memoryAfter->totalBytes >= 1)
        return usageText(*report.memoryBefore) + QStringLiteral(" -> ") + usageText(*report.memoryAfter);
    return usageText(*report.memoryBefore);
}
