/*
 * Shows one startup item as a card and lets the user enable or disable it after a confirmation.
 * The constructor creates the widgets mostly empty, and showItem() fills them from item_ and
 * isWorking_; setItem() replaces both and runs it again. A click on the change button goes through
 * confirmChange() to the owner's callback. The row never flips its own state: it shows the old one
 * until the owner passes the changed item to setItem().
 */
#include "ui/components/StartupItemRow.h"

#include "engine/Localization.h"
#include "ui/components/ConfirmationAlert.h"
#include "ui/components/ElidedLabel.h"
#include "ui/components/IconTile.h"
#include "ui/components/Icons.h"
#include "ui/components/PlainIconButton.h"
#include "ui/components/RowSkeleton.h"
#include "ui/components/TagLabel.h"
#include "ui/components/Theme.h"
#include "ui/components/Workspace.h"

#include <QFile>
#include <QHBoxLayout>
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

    // Options not named here keep their defaults, among them the tile side of 38 that showItem()
    // relies on for the picture's size.
    RowSkeleton skeleton = RowSkeleton::build(this, {.checkBox = false,
                                                     .tileName = "appIcon",
                                                     .titleName = "itemName",
                                                     .textSpacing = 5,
                                                     .titleSpacing = 8});
    QHBoxLayout* row = skeleton.line;
    QVBoxLayout* texts = skeleton.texts;
    icon_ = skeleton.tile;
    name_ = skeleton.title;
    // Both tags start without text or colour of their own; showItem() sets their look from the
    // item.
    status_ = tag(QString(), secondary, Qt::transparent, QStringLiteral("statusTag"), this);
    kind_ = tag(QString(), secondary, Qt::transparent, QStringLiteral("kindTag"), this);
    skeleton.finishTitleLine({status_, kind_});

    label_ = new ElidedLabel(QString(), 1, this);
    label_->setObjectName(QStringLiteral("itemLabel"));
    label_->setFont(Theme::font(11));
    Theme::setTextColor(label_, secondary);
    texts->addWidget(label_);

    path_ = new ElidedLabel(QString(), 1, this);
    // Cutting in the middle keeps both ends of the path readable, the folder it starts in and the
    // file name.
    path_->setElideMode(Qt::ElideMiddle);
    path_->setObjectName(QStringLiteral("plistPath"));
    path_->setFont(Theme::font(11));
    Theme::setTextColor(path_, secondary);
    texts->addWidget(path_);

    change_ = new QPushButton(this);
    change_->setObjectName(QStringLiteral("changeButton"));
    // In a dialog, an auto-default button could be pressed by Enter; this one has to be chosen on
    // purpose.
    change_->setAutoDefault(false);
    connect(change_, &QPushButton::clicked, this, &StartupItemRow::confirmChange);
    row->addWidget(change_, 0, Qt::AlignVCenter);

    auto* reveal = new PlainIconButton(QStringLiteral("magnifyingglass"),
                                       L::tr(QStringLiteral("在 Finder 中显示")), this);
    reveal->setObjectName(QStringLiteral("revealButton"));
    reveal->setFixedSize(28, 28);
    // Reads item_ at the click, so after setItem() it reveals the new item's file.
    connect(reveal, &QAbstractButton::clicked, this, [this] { Workspace::reveal(item_.plistURL); });
    row->addWidget(reveal, 0, Qt::AlignVCenter);
    // Needs every widget above to exist, so it comes last.
    showItem();
}

// The new item does not affect a confirmation that is already open, which works on its own copies.
void StartupItemRow::setItem(const StartupItem& item, bool isWorking)
{
    item_ = item;
    isWorking_ = isWorking;
    showItem();
}

void StartupItemRow::showItem()
{
    const QColor secondary = Theme::blSecondaryText();
    const QColor green = Theme::color(Tint::green);
    const QColor orange = Theme::color(Tint::orange);
    // The icon is looked up again only when the application changed.
    if (!iconShown_ || iconFor_ != item_.appURL) {
        // The flag covers the first call: an item without an application could otherwise match the
        // still empty iconFor_ and never get its symbol.
        iconShown_ = true;
        iconFor_ = item_.appURL;
        if (item_.appURL) {
            // The application's own picture, on no tile.
            icon_->setPicture(Workspace::fileIcon(*item_.appURL).pixmap(QSize(38, 38), devicePixelRatioF()));
            icon_->setBackground(Qt::transparent);
        } else {
            // Without an application, the tile shows a green power symbol on a faint fill of the
            // same green.
            icon_->setSymbol(QStringLiteral("power"), green, 20);
            icon_->setBackground(Theme::withAlpha(green, 0.12));
        }
    }
    name_->setText(item_.name);
    if (item_.isEnabled)
        status_->setLook(L::tr(QStringLiteral("已启用")), green, Theme::withAlpha(green, 0.12));
    else
        status_->setLook(L::tr(QStringLiteral("已禁用")), secondary,
                         Theme::withAlpha(Theme::color(Tint::gray), 0.12));
    kind_->setLook(item_.startsAtLogin ? L::tr(QStringLiteral("登录启动"))
                                       : L::tr(QStringLiteral("后台代理")),
                   orange, Theme::withAlpha(orange, 0.12));
    label_->setText(item_.label);
    // The path is held as native bytes; decodeName() turns them into text for display.
    path_->setText(QFile::decodeName(item_.plistURL.c_str()));
    // Icon and text name what a click will do, not the present state: an enabled item offers to
    // pause, a disabled one to resume.
    change_->setIcon(
        Icons::icon(item_.isEnabled ? QStringLiteral("pause.circle") : QStringLiteral("play.circle"),
                    Theme::blText(), 14));
    change_->setText(item_.isEnabled ? L::tr(QStringLiteral("禁用")) : L::tr(QStringLiteral("恢复")));
    // Blocks a second request while one is being carried out; confirmChange() checks the same
    // flag.
    change_->setEnabled(!isWorking_);
}

// Asks first, then hands the opposite of the item's state to the callback. For an enabled item,
// disabling is true, the alert uses the disabling texts, and a yes calls onSetEnabled(item,
// false).
void StartupItemRow::confirmChange()
{
    if (isWorking_)
        return;
    confirmingChange_ = true;
    // A rescan may drop this row while the alert is open, destroying it: the answer works on copies.
    const QPointer<StartupItemRow> self(this);
    const SetEnabledAction onSetEnabled = onSetEnabled_;
    // Fixes what the question is about: if setItem() brings another state while the alert is open,
    // the answer still applies to the item the user was asked about.
    const StartupItem item = item_;
    const bool disabling = item.isEnabled;
    const bool confirmed = ConfirmationAlert::ask(
        this, L::tr(disabling ? QStringLiteral("禁用 %@？") : QStringLiteral("恢复 %@？"), {item.name}),
        disabling ? L::tr(QStringLiteral(
                        "禁用后会停止当前登录会话中的后台代理，并把配置移到 LaunchAgents.disabled。"))
                  : L::tr(QStringLiteral("恢复后会移回 LaunchAgents，并尝试重新加载该启动项。")),
        disabling ? L::tr(QStringLiteral("禁用启动项")) : L::tr(QStringLiteral("恢复启动项")), disabling);
    // Members may be touched only while the row exists; from here on, only the local copies are
    // used.
    if (self)
        self->confirmingChange_ = false;
    // The callback runs even if the row is gone, and an empty one makes a yes do nothing.
    if (confirmed && onSetEnabled)
        onSetEnabled(item, !item.isEnabled);
}

void StartupItemRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // An enabled item gets a stronger white fill and a green outline, a disabled one a fainter
    // fill and the neutral line colour.
    Theme::paintRounded(painter, rect(), 8, Theme::withAlpha(Qt::white, item_.isEnabled ? 0.46 : 0.28),
                        item_.isEnabled ? Theme::withAlpha(Theme::color(Tint::green), 0.24)
                                        : Theme::blLine());
}
