/*
 * Lists the permission hints under a shield that turns orange when the selected module is limited,
 * with two buttons that call the window's actions. The constructor builds the fixed parts, and
 * refresh() brings shield and rows up to date, at first directly and later through the watched
 * store signals. The hints last shown are remembered, so a signal that leaves them unchanged does
 * not rebuild the rows. The shield depends on the selected module, whereas the rows show all the
 * hints in the store.
 */
#include "ui/main_window/PermissionPanel.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "ui/components/ElidedLabel.h"
#include "ui/components/Icons.h"
#include "ui/main_window/PanelContext.h"
#include "ui/main_window/PanelText.h"
#include "ui/main_window/ShownRefresh.h"
#include "ui/main_window/WindowState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// The row is a snapshot of the hint: it keeps no link to it, and refresh() replaces it when the
// hint changes.
QWidget* hintRow(const PermissionHint& hint, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("permissionHint"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(hint.isGranted ? PanelText::glyph(QStringLiteral("checkmark.circle.fill"),
                                                        Theme::color(Tint::green), 16, row)
                                     : PanelText::glyph(QStringLiteral("exclamationmark.circle.fill"),
                                                        Theme::color(Tint::orange), 16, row),
                      0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QHBoxLayout;
    title->setSpacing(6);
    const QFont titleFont = Theme::font(12, QFont::DemiBold);
    title->addWidget(PanelText::glyph(hint.symbol, Theme::blSecondaryText(), Icons::glyphSize(12), row));
    auto* titleText = PanelText::lines(hint.title, ElidedLabel::noLineLimit, titleFont, QColor(), row);
    titleText->setObjectName(QStringLiteral("hintTitle"));
    title->addWidget(titleText);
    title->addStretch();
    texts->addLayout(title);
    auto* description = PanelText::lines(hint.description, 2, Theme::font(11), Theme::blSecondaryText(), row);
    description->setObjectName(QStringLiteral("hintDescription"));
    // A hidden widget takes no room in a layout, so a hint without a description does not leave an
    // empty line under its title.
    description->setVisible(!hint.description.isEmpty());
    texts->addWidget(description);
    layout->addLayout(texts, 1);
    return row;
}

QPushButton* wideButton(const QString& symbol, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(Icons::icon(symbol, Theme::blText(), 14), text, parent);
    button->setFont(Theme::font(11));
    // Expanding across and fixed in height: the buttons fill the width of the card but do not grow
    // taller with it.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}
} // namespace

PermissionPanel::PermissionPanel(PanelContext& context, QWidget* parent)
    : GlassPanel(8, parent), context_(context)
{
    setObjectName(QStringLiteral("permissionPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(14);
    // Kept as a member because refresh() swaps its picture; the green shield set here is only the
    // starting state.
    shield_ = PanelText::glyph(QStringLiteral("checkmark.shield.fill"), Theme::color(Tint::green),
                               Icons::glyphSize(17), this);
    column->addLayout(PanelText::header(L::tr(QStringLiteral("权限状态")), shield_, this));

    // The rows have a layout of their own so that refresh() can empty it without touching the
    // title above or the buttons below.
    hints_ = new QVBoxLayout;
    hints_->setContentsMargins(0, 0, 0, 0);
    hints_->setSpacing(column->spacing());
    column->addLayout(hints_);

    auto* openSettings =
        wideButton(QStringLiteral("lock.open"), L::tr(QStringLiteral("打开完全磁盘访问权限")), this);
    openSettings->setObjectName(QStringLiteral("openFullDiskAccess"));
    // The lambda holds its own copy of the action. Calling an empty std::function throws, hence
    // the check; with no action set the button does nothing.
    connect(openSettings, &QPushButton::clicked, this, [open = context.openFullDiskAccessSettings] {
        if (open)
            open();
    });
    column->addWidget(openSettings);

    auto* recheck =
        wideButton(QStringLiteral("arrow.clockwise"), L::tr(QStringLiteral("重新检测权限")), this);
    recheck->setObjectName(QStringLiteral("recheckPermissions"));
    // Nothing is refreshed here directly: the panel follows through the store signals it watches
    // below.
    connect(recheck, &QPushButton::clicked, this, [recheckPermissions = context.recheckPermissions] {
        if (recheckPermissions)
            recheckPermissions();
    });
    column->addWidget(recheck);

    (new ShownRefresh(this, [this] { refresh(); }))
        ->watch(&context.store, &CleanerStore::resultsChanged)
        ->watch(&context.store, &CleanerStore::permissionHintsChanged)
        ->watch(&context.store, &CleanerStore::activeModuleChanged);
    // The rows are still missing at this point, since the signals only report later changes.
    refresh();
}

void PermissionPanel::refresh()
{
    const CleanerStore& store = context_.store;
    // The shield is updated before the early return below, because the selected module can change
    // while the hints stay the same.
    const bool limited = !store.permissionLimitations(context_.state.selectedModule()).empty();
    shield_->setPixmap(limited ? Icons::pixmap(QStringLiteral("exclamationmark.shield.fill"),
                                               Theme::color(Tint::orange), Icons::glyphSize(17))
                               : Icons::pixmap(QStringLiteral("checkmark.shield.fill"),
                                               Theme::color(Tint::green), Icons::glyphSize(17)));
    shield_->setObjectName(limited ? QStringLiteral("limitedShield") : QStringLiteral("grantedShield"));

    // The rows hold nothing to focus or press: new hints give new rows.
    std::vector<PermissionHint> hints = activeHints(store);
    // The identifier is left out on purpose of the comparison: activeHints() gives its waiting
    // hint a new one on each call, so comparing it would rebuild that row every time.
    const auto same = [](const PermissionHint& a, const PermissionHint& b) {
        return a.title == b.title && a.description == b.description && a.isGranted == b.isGranted &&
               a.symbol == b.symbol;
    };
    // With both end iterators given, lists of different length count as different. On the first
    // call shownHints_ is empty while activeHints() returns at least one hint, so the rows do get
    // built.
    if (std::equal(hints.begin(), hints.end(), shownHints_.begin(), shownHints_.end(), same))
        return;
    // takeAt() only detaches the layout item, so the row widget and the item must each be deleted.
    // It returns null once the layout is empty, which ends the loop.
    while (QLayoutItem* item = hints_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const auto& hint : hints)
        hints_->addWidget(hintRow(hint, this));
    // Moved only after the loop above has read the hints.
    shownHints_ = std::move(hints);
}

std::vector<PermissionHint> PermissionPanel::activeHints(const CleanerStore& store)
{
    // While the store has no hints, one stand-alone row says that the state is checked after a
    // scan. It is marked as granted, so it shows the green check mark, but it has no influence on
    // the shield, which asks the store for the limitations.
    if (!store.permissionHints().empty())
        return store.permissionHints();
    return {PermissionHint{newIdentifier(),
                           L::tr(QStringLiteral("用户资料目录")),
                           L::tr(QStringLiteral("等待扫描后检测权限状态")),
                           true,
                           QStringLiteral("house"),
                           {},
                           QString()}};
}
