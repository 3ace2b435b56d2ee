/*
 * Builds a hint strip from a list of permission limitations and manages its lifetime for panels
 * that show it conditionally. keepInStep() is the entry point for such panels: it creates, updates
 * or deletes the strip according to the list, working on the caller's own pointer. The constructor
 * and setLimitations() both get their sentence from hintText(), so the wording stays the same on
 * either path.
 */
#include "ui/components/PermissionInlineWarning.h"

#include "engine/Localization.h"
#include "ui/components/ElidedLabel.h"
#include "ui/components/Icons.h"
#include "ui/components/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

QString PermissionInlineWarning::hintText(const std::vector<PermissionHint>& limitations)
{
    QStringList titles;
    for (const PermissionHint& hint : limitations)
        titles.append(hint.title);
    // The joined titles fill the %@ placeholder. The separator is translated too: titles A and B
    // read "A、B" with the source text's separator. An empty list would leave a gap in the
    // sentence, which keepInStep() avoids by removing the strip.
    return L::tr(QStringLiteral("开启完全磁盘访问后，可扫描 %@。"),
                 {titles.join(L::tr(QStringLiteral("、")))});
}

PermissionInlineWarning::PermissionInlineWarning(const std::vector<PermissionHint>& limitations,
                                                 std::function<void()> onOpenSettings, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("permissionWarning"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(10);

    const int glyph = Icons::glyphSize(13);
    auto* lock = new QLabel(this);
    // Rendered for the widget's device pixel ratio so that it stays sharp on high-density screens,
    // while the label keeps its size in logical points.
    lock->setPixmap(Icons::pixmap(QStringLiteral("lock.open.fill"), Theme::color(Tint::cyan), glyph,
                                  devicePixelRatioF()));
    lock->setFixedSize(glyph, glyph);
    row->addWidget(lock, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* heading = Theme::label(L::tr(QStringLiteral("想让扫描结果更准确？")),
                                 Theme::font(12, QFont::DemiBold), {}, this);
    heading->setObjectName(QStringLiteral("heading"));
    // At most two lines, so a long list of locations cannot make the strip grow without bound.
    hint_ = new ElidedLabel(hintText(limitations), 2, this);
    hint_->setObjectName(QStringLiteral("hint"));
    hint_->setFont(Theme::font(11));
    Theme::setTextColor(hint_, Theme::blSecondaryText());
    texts->addWidget(heading);
    texts->addWidget(hint_);
    row->addLayout(texts, 1);

    auto* button = new QPushButton(L::tr(QStringLiteral("打开权限设置")), this);
    button->setObjectName(QStringLiteral("openSettings"));
    button->setFont(Theme::font(11));
    button->setAttribute(Qt::WA_MacSmallSize);
    button->setCursor(Qt::PointingHandCursor);
    // Calling an empty std::function throws, so without a callback the button is left unconnected
    // and a click does nothing.
    if (onOpenSettings)
        connect(button, &QPushButton::clicked, this,
                [onOpenSettings = std::move(onOpenSettings)] { onOpenSettings(); });
    row->addWidget(button, 0, Qt::AlignVCenter);
}

void PermissionInlineWarning::setLimitations(const std::vector<PermissionHint>& limitations)
{
    // Only the hint is rebuilt, in the language current at this call; the heading and button keep
    // the text they were built with.
    hint_->setText(hintText(limitations));
}

// The pointer is taken by reference because it is the only record of whether a strip exists. It
// must be null or point to a live strip, so callers should initialise it to null.
void PermissionInlineWarning::keepInStep(PermissionInlineWarning*& warning,
                                         const std::vector<PermissionHint>& limitations,
                                         const std::function<void()>& onOpenSettings, QBoxLayout* layout,
                                         int index)
{
    if (limitations.empty()) {
        // Deleting a null pointer does nothing, so repeated calls with an empty list are harmless.
        // A deleted widget also leaves its layout by itself.
        delete warning;
        warning = nullptr;
    } else if (warning) {
        warning->setLimitations(limitations);
    } else {
        // The layout must already be installed on a widget, since that widget becomes the owner.
        // The callback is used only here; later calls that merely update the strip ignore theirs.
        warning = new PermissionInlineWarning(limitations, onOpenSettings, layout->parentWidget());
        layout->insertWidget(index, warning);
        // A child created under a parent that is already visible starts hidden, so it is shown
        // explicitly.
        warning->show();
    }
}

void PermissionInlineWarning::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor cyan = Theme::color(Tint::cyan);
    Theme::paintRounded(painter, rect(), 8, Theme::withAlpha(cyan, 0.1), Theme::withAlpha(cyan, 0.22));
}
