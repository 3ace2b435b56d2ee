/*
 * Shows one running application with its memory use, and asks before passing on a request to quit
 * it. The constructor builds the widgets and fills them through showApp(), which sets the icon and
 * then calls showTexts(). A newer reading comes in through setApp(), which redoes the icon only
 * when the path has changed. The quit button leads to confirmQuit(), which hands a copy of the
 * application to the owner's callback; the row itself ends no process.
 */
#include "ui/components/MemoryAppRow.h"

#include "engine/Localization.h"
#include "ui/components/ConfirmationAlert.h"
#include "ui/components/ElidedLabel.h"
#include "ui/components/IconTile.h"
#include "ui/components/PlainIconButton.h"
#include "ui/components/RowSkeleton.h"
#include "ui/components/TagLabel.h"
#include "ui/components/Theme.h"
#include "ui/components/Workspace.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {
PlainIconButton* glyphButton(const QString& symbol, const QString& help, const QString& name, QWidget* parent)
{
    auto* button = new PlainIconButton(symbol, help, parent);
    button->setObjectName(name);
    button->setFixedSize(28, 28);
    return button;
}
} // namespace

MemoryAppRow::MemoryAppRow(MemoryApp app, QuitAction onQuit, QWidget* parent)
    : QWidget(parent), app_(std::move(app)), onQuit_(std::move(onQuit))
{
    setObjectName(QStringLiteral("memoryAppRow"));
    const QColor secondary = Theme::blSecondaryText();
    // The skeleton is a local here: after construction only its tile and title are written again,
    // so just those two pointers are kept.
    RowSkeleton skeleton = RowSkeleton::build(this, {.checkBox = false,
                                                     .tileName = "appIcon",
                                                     .titleName = "appName",
                                                     .textSpacing = 4,
                                                     .titleSpacing = 8});
    QHBoxLayout* row = skeleton.line;
    icon_ = skeleton.tile;
    name_ = skeleton.title;
    // These colours are set once; showTexts() reads them back from the pill whenever it writes a
    // new count.
    processes_ = new TagLabel(QString(), secondary, QColor::fromRgbF(0, 0, 0, 0.06f), this);
    processes_->setObjectName(QStringLiteral("processPill"));
    skeleton.finishTitleLine({processes_});

    subtitle_ = new ElidedLabel(QString(), 1, this);
    subtitle_->setElideMode(Qt::ElideMiddle);
    subtitle_->setObjectName(QStringLiteral("appSubtitle"));
    subtitle_->setFont(Theme::font(11));
    Theme::setTextColor(subtitle_, secondary);
    skeleton.texts->addWidget(subtitle_);

    auto* memoryColumn = new QWidget(this);
    memoryColumn->setFixedWidth(86);
    auto* memory = new QVBoxLayout(memoryColumn);
    memory->setContentsMargins(0, 0, 0, 0);
    memory->setSpacing(3);
    bytes_ = Theme::label(QString(), Theme::font(15, QFont::Bold), {}, memoryColumn);
    bytes_->setObjectName(QStringLiteral("appMemory"));
    memory->addWidget(bytes_, 0, Qt::AlignRight);
    memory->addWidget(
        Theme::label(L::tr(QStringLiteral("内存占用")), Theme::font(11), secondary, memoryColumn), 0,
        Qt::AlignRight);
    row->addWidget(memoryColumn, 0, Qt::AlignVCenter);

    auto* quit = glyphButton(QStringLiteral("xmark.circle"), L::tr(QStringLiteral("退出应用")),
                             QStringLiteral("quitButton"), this);
    Theme::setTextColor(quit, Theme::color(Tint::orange));
    connect(quit, &QAbstractButton::clicked, this, &MemoryAppRow::confirmQuit);
    row->addWidget(quit, 0, Qt::AlignVCenter);

    auto* monitor =
        glyphButton(QStringLiteral("chart.line.uptrend.xyaxis"), L::tr(QStringLiteral("在活动监视器中查看")),
                    QStringLiteral("activityMonitorButton"), this);
    connect(monitor, &QAbstractButton::clicked, this, [] { Workspace::openActivityMonitor(); });
    row->addWidget(monitor, 0, Qt::AlignVCenter);
    showApp();
}

void MemoryAppRow::setApp(MemoryApp app)
{
    // Must be compared before app_ is overwritten. Two absent paths count as equal, so an
    // application that still has no path keeps its generic symbol and only its texts are
    // rewritten.
    const bool samePath = app.path == app_.path;
    app_ = std::move(app);
    if (samePath)
        return showTexts();
    showApp();
}

void MemoryAppRow::showApp()
{
    // The icon is asked for at 38 × 38 logical pixels with the widget's pixel ratio, so at a ratio
    // of 2 it can carry up to 76 × 76 real pixels and stay sharp.
    if (app_.path)
        icon_->setPicture(Workspace::fileIcon(QFile::encodeName(*app_.path).toStdString())
                              .pixmap(QSize(38, 38), devicePixelRatioF()));
    else
        icon_->setSymbol(QStringLiteral("cpu"), Theme::color(Tint::mint), 20);
    showTexts();
}

void MemoryAppRow::showTexts()
{
    name_->setText(app_.name);
    // Hidden, the pill takes no room in its line, as if it were not there.
    processes_->setVisible(app_.processCount >= 2);
    // A count of 1 goes unmentioned. When it falls from 3 to 1, the pill keeps its old text but is
    // hidden, and the text is rewritten once the count is 2 or more again.
    if (app_.processCount >= 2)
        processes_->setLook(L::tr(QStringLiteral("%d 个进程"), {app_.processCount}), processes_->foreground(),
                            processes_->background());
    // The first one present wins: bundle identifier, then path, then a general "running
    // application" text.
    subtitle_->setText(app_.bundleIdentifier ? *app_.bundleIdentifier
                       : app_.path           ? *app_.path
                                             : L::tr(QStringLiteral("运行中的应用")));
    bytes_->setText(formattedBytes(app_.bytes));
}

void MemoryAppRow::confirmQuit()
{
    // Stays true for as long as the question is open, so the owner can ask isConfirmingQuit() in
    // the meantime.
    confirmingQuit_ = true;
    // A rescan may drop this row while the alert is open: everything the answer needs is copied first.
    const QPointer<MemoryAppRow> self(this);
    const QuitAction onQuit = onQuit_;
    // The copy also fixes what is being confirmed: if setApp() brings a newer reading while the
    // alert is open, the callback still gets the application as it was when the question was
    // asked.
    const MemoryApp app = app_;
    const bool confirmed = ConfirmationAlert::ask(
        this, L::tr(QStringLiteral("退出 %@？"), {app.name}),
        L::tr(QStringLiteral("将请求应用正常退出以释放内存。请先确认应用中没有未保存内容。")),
        L::tr(QStringLiteral("退出应用")), true);
    // The QPointer turns null when the row is destroyed, so members may be touched after the alert
    // only behind this test.
    if (self)
        self->confirmingQuit_ = false;
    // Uses only the local copies, so a confirmed quit goes through even if the row is gone. The
    // flag is cleared first, so a callback that looks at the row no longer finds it confirming.
    if (confirmed && onQuit)
        onQuit(app);
}

// Paints just the card's ground and outline; Qt draws the child widgets afterwards, on top of it.
void MemoryAppRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Theme::paintRounded(painter, rect(), 8, Theme::withAlpha(Qt::white, 0.42), Theme::blLine());
}
