#include "ui/components/MemoryAppRow.h"

#include "engine/Localization.h"
#include "ui/components/ConfirmationAlert.h"
#include "ui/components/ElidedLabel.h"
#include "ui/components/IconTile.h"
#include "ui/components/PlainIconButton.h"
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
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);

    auto* icon = new IconTile(38, this);
    icon->setObjectName(QStringLiteral("appIcon"));
    if (app_.path)
        icon->setPicture(Workspace::fileIcon(QFile::encodeName(*app_.path).toStdString())
                             .pixmap(QSize(38, 38), devicePixelRatioF()));
    else
        icon->setSymbol(QStringLiteral("cpu"), Theme::color(Tint::mint), 20);
    row->addWidget(icon, 0, Qt::AlignVCenter);

    auto* names = new QVBoxLayout;
    names->setSpacing(4);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(8);
    auto* name = new ElidedLabel(QString(), 1, this);
    name->setObjectName(QStringLiteral("appName"));
    name->setFont(Theme::font(14, QFont::DemiBold));
    name->setText(app_.name);
    titleLine->addWidget(name);
    if (app_.processCount >= 2) {
        auto* pill = new TagLabel(L::tr(QStringLiteral("%d 个进程"), {app_.processCount}), secondary,
                                  QColor::fromRgbF(0, 0, 0, 0.06f), this);
        pill->setObjectName(QStringLiteral("processPill"));
        titleLine->addWidget(pill);
    }
    titleLine->addStretch(1);
    names->addLayout(titleLine);

    auto* subtitle = new ElidedLabel(QString(), 1, this);
    subtitle->setElideMode(Qt::ElideMiddle);
    subtitle->setObjectName(QStringLiteral("appSubtitle"));
    subtitle->setText(app_.bundleIdentifier ? *app_.bundleIdentifier
                      : app_.path           ? *app_.path
                                            : L::tr(QStringLiteral("运行中的应用")));
    subtitle->setFont(Theme::font(11));
    Theme::setTextColor(subtitle, secondary);
    names->addWidget(subtitle);
    row->addLayout(names, 1);

    auto* memoryColumn = new QWidget(this);
    memoryColumn->setFixedWidth(86);
    auto* memory = new QVBoxLayout(memoryColumn);
    memory->setContentsMargins(0, 0, 0, 0);
    memory->setSpacing(3);
    auto* bytes = Theme::label(formattedBytes(app_.bytes), Theme::font(15, QFont::Bold), {}, memoryColumn);
    bytes->setObjectName(QStringLiteral("appMemory"));
    memory->addWidget(bytes, 0, Qt::AlignRight);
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
}

void MemoryAppRow::confirmQuit()
{
    confirmingQuit_ = true;
    // The page may be rebuilt while the alert is open, destroying this row: everything the answer needs
    // is copied first.
    const QPointer<MemoryAppRow> self(this);
    const QuitAction onQuit = onQuit_;
    const MemoryApp app = app_;
    const bool confirmed = ConfirmationAlert::ask(
        this, L::tr(QStringLiteral("退出 %@？"), {app.name}),
        L::tr(QStringLiteral("将请求应用正常退出以释放内存。请先确认应用中没有未保存内容。")),
        L::tr(QStringLiteral("退出应用")), true);
    if (self)
        self->confirmingQuit_ = false;
    if (confirmed && onQuit)
        onQuit(app);
}

void MemoryAppRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Theme::paintRounded(painter, rect(), 8, Theme::withAlpha(Qt::white, 0.42), Theme::blLine());
}
