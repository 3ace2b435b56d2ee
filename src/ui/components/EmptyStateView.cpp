/*
 * Shows a symbol above a short centred text on a translucent rounded panel. The constructor picks
 * both from the scanning flag and builds them once, so a change of state needs a new view.
 */
#include "ui/components/EmptyStateView.h"

#include "engine/Localization.h"
#include "ui/components/Icons.h"
#include "ui/components/Theme.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

EmptyStateView::EmptyStateView(bool isScanning, QWidget* parent) : QWidget(parent), isScanning_(isScanning)
{
    setObjectName(QStringLiteral("emptyState"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 24, 0, 24);
    column->setSpacing(8);

    // The same converted size is used for the pixmap and the label's fixed size, so the symbol is
    // neither cropped nor padded.
    const int glyph = Icons::glyphSize(24);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("symbol"));
    // The symbol's name is kept as a property on the label, because the pixmap alone would not
    // tell which one is shown; the next step reads it back to draw it.
    icon->setProperty("symbol", isScanning ? QStringLiteral("waveform") : QStringLiteral("tray"));
    icon->setPixmap(Icons::pixmap(icon->property("symbol").toString(), Theme::blSecondaryText(), glyph,
                                  devicePixelRatioF()));
    icon->setFixedSize(glyph, glyph);
    auto* text = Theme::label(isScanning ? L::tr(QStringLiteral("正在读取文件系统..."))
                                         : L::tr(QStringLiteral("暂无结果")),
                              Theme::font(13, QFont::Medium), Theme::blSecondaryText(), this);
    text->setObjectName(QStringLiteral("text"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    // The text spans the width and centres itself, so that it wraps only when the panel is narrow.
    column->addWidget(text);
}

void EmptyStateView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Child widgets are painted after their parent, so this panel lies behind the symbol and the
    // text.
    Theme::paintRounded(painter, rect(), 8, Theme::withAlpha(Qt::white, 0.32));
}
