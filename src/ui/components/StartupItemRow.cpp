#include "ui/components/StartupItemRow.h"

#include "engine/Localization.h"
#include "ui/components/ConfirmationAlert.h"
#include "ui/components/ElidedLabel.h"
#include "ui/components/IconTile.h"
#include "ui/components/Icons.h"
#include "ui/components/PlainIconButton.h"
#include "ui/components/TagLabel.h"
#include "ui/components/Theme.h"
#include "ui/components/Workspace.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
TagLabel* tag(const QString& text, const QColor& foreground, const QColor& background, const QString& name,
              QWidget* parent)
{
    auto* label = new TagLabel(text, foreground, background, parent);
    label->setObjectName(name);
    return label;
}
} // namespace

StartupItemRow::StartupItemRow(StartupItem item, bool isWorking, SetEnabledAction onSetEnabled,
                               QWidget* parent)
    : QWidget(parent), item_(std::move(item)), isWorking_(isWorking), onSetEnabled_(std::move(onSetEnabled))
{
    setObjectName(QStringLiteral("startupItemRow"));
    const QColor secondary = Theme::blSecondaryText();
    const QColor green = Theme::color(Tint::green);
    const QColor orange = Theme::color(Tint::orange);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    auto* icon = new IconTile(38, this);
    icon->setObjectName(QStringLiteral("appIcon"));
    if (item_.appURL) {
        // The application's own picture, on no tile.
        icon->setPicture(Workspace::fileIcon(*item_.appURL).pixmap(QSize(38, 38), devicePixelRatioF()));
    } else {
        icon->setSymbol(QStringLiteral("power"), green, 20);
        icon->setBackground(Theme::withAlpha(green, 0.12));
    }
    row->addWidget(icon, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(5);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(8);
    auto* name = new ElidedLabel(QString(), 1, this);
    name->setObjectName(QStringLiteral("itemName"));
    name->setFont(Theme::font(14, QFont::DemiBold));
    name->setText(item_.name);
    titleLine->addWidget(name);
    if (item_.isEnabled)
        titleLine->addWidget(tag(L::tr(QStringLiteral("已启用")), green, Theme::withAlpha(green, 0.12),
                                 QStringLiteral("statusTag"), this));
    else
        titleLine->addWidget(tag(L::tr(QStringLiteral("已禁用")), secondary,
                                 Theme::withAlpha(Theme::color(Tint::gray), 0.12),
                                 QStringLiteral("statusTag"), this));
    titleLine->addWidget(
        tag(item_.startsAtLogin ? L::tr(QStringLiteral("登录启动")) : L::tr(QStringLiteral("后台代理")),
            orange, Theme::withAlpha(orange, 0.12), QStringLiteral("kindTag"), this));
    titleLine->addStretch(1);
    texts->addLayout(titleLine);

    auto* label = new ElidedLabel(QString(), 1, this);
    label->setObjectName(QStringLiteral("itemLabel"));
    label->setFont(Theme::font(11));
    label->setText(item_.label);
    Theme::setTextColor(label, secondary);
    texts->addWidget(label);

    auto* path = new ElidedLabel(QString(), 1, this);
    path->setElideMode(Qt::ElideMiddle);
    path->setObjectName(QStringLiteral("plistPath"));
    path->setFont(Theme::font(11));
    path->setText(QFile::decodeName(item_.plistURL.c_str()));
    Theme::setTextColor(path, secondary);
    texts->addWidget(path);
    row->addLayout(texts, 1);

    auto* change = new QPushButton(
        Icons::icon(item_.isEnabled ? QStringLiteral("pause.circle") : QStringLiteral("play.circle"),
                    Theme::blText(), 14),
        item_.isEnabled ? L::tr(QStringLiteral("禁用")) : L::tr(QStringLiteral("恢复")), this);
    change->setObjectName(QStringLiteral("changeButton"));
    change->setEnabled(!isWorking_);
    change->setAutoDefault(false);
    connect(change, &QPushButton::clicked, this, &StartupItemRow::confirmChange);
    row->addWidget(change, 0, Qt::AlignVCenter);

    auto* reveal = new PlainIconButton(QStringLiteral("magnifyingglass"),
                                       L::tr(QStringLiteral("在 Finder 中显示")), this);
    reveal->setObjectName(QStringLiteral("revealButton"));
    reveal->setFixedSize(28, 28);
    connect(reveal, &QAbstractButton::clicked, this, [this] { Workspace::reveal(item_.plistURL); });
    row->addWidget(reveal, 0, Qt::AlignVCenter);
}

void StartupItemRow::confirmChange()
{
    if (isWorking_)
        return;
    confirmingChange_ = true;
    // The panel may rebuild its rows while the alert is open, destroying this one: the answer works on
    // copies.
    const QPointer<StartupItemRow> self(this);
    const SetEnabledAction onSetEnabled = onSetEnabled_;
    const StartupItem item = item_;
    const bool disabling = item.isEnabled;
    const bool confirmed = ConfirmationAlert::ask(
        this, L::tr(disabling ? QStringLiteral("禁用 %@？") : QStringLiteral("恢复 %@？"), {item.name}),
        disabling ? L::tr(QStringLiteral(
                        "禁用后会停止当前登录会话中的后台代理，并把配置移到 LaunchAgents.disabled。"))
                  : L::tr(QStringLiteral("恢复后会移回 LaunchAgents，并尝试重新加载该启动项。")),
        disabling ? L::tr(QStringLiteral("禁用启动项")) : L::tr(QStringLiteral("恢复启动项")), disabling);
    if (self)
        self->confirmingChange_ = false;
    if (confirmed && onSetEnabled)
        onSetEnabled(item, !item.isEnabled);
}

void StartupItemRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Theme::paintRounded(painter, rect(), 8, Theme::withAlpha(Qt::white, item_.isEnabled ? 0.46 : 0.28),
                        item_.isEnabled ? Theme::withAlpha(Theme::color(Tint::green), 0.24)
                                        : Theme::blLine());
}
