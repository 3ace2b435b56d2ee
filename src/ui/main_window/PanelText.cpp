/*
 * Builds the labels, glyphs, title rows and rules that cards are put together from. The functions
 * keep no state: each creates its widgets under the given parent, and symbolText(), header() and
 * titleBlock() are composed from the simpler ones. header() and titleBlock() return layouts that
 * belong to no widget yet, so the caller has to add them to a layout of its own.
 */
#include "ui/main_window/PanelText.h"

#include "ui/components/ElidedLabel.h"
#include "ui/components/Icons.h"
#include "ui/components/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace PanelText {

QLabel* text(const QString& text, const QFont& font, const QColor& colour, QWidget* parent)
{
    return Theme::label(text, font, colour, parent);
}

// An invalid colour is skipped here, so the label stays with the colour it inherits.
ElidedLabel* lines(const QString& text, int maximumLines, const QFont& font, const QColor& colour,
                   QWidget* parent)
{
    auto* label = new ElidedLabel(text, maximumLines, parent);
    label->setFont(font);
    if (colour.isValid())
        Theme::setTextColor(label, colour);
    return label;
}

QLabel* glyph(const QString& symbol, const QColor& tint, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(Icons::pixmap(symbol, tint, size));
    label->setFixedSize(size, size);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QWidget* symbolText(const QString& symbol, const QColor& symbolTint, const QString& content,
                    const QFont& font, const QColor& colour, QWidget* parent, Wrapping wrapping)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // A glyph is painted into a pixmap and cannot inherit a colour, so one is settled here: the
    // symbol's own tint, else the text's colour, else the theme's text colour.
    const QColor tint = symbolTint.isValid() ? symbolTint : (colour.isValid() ? colour : Theme::blText());
    layout->addWidget(glyph(symbol, tint, Icons::glyphSize(font), row), 0, Qt::AlignVCenter);
    // Stretch 1 hands the wrapping label all the width left beside the glyph; the plain label
    // stays at its preferred width.
    if (wrapping == Wrapping::wraps)
        layout->addWidget(lines(content, ElidedLabel::noLineLimit, font, colour, row), 1, Qt::AlignVCenter);
    else
        layout->addWidget(text(content, font, colour, row), 0, Qt::AlignVCenter);
    return row;
}

QBoxLayout* header(const QString& title, QWidget* trailing, QWidget* parent)
{
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text(title, Theme::font(17, QFont::DemiBold), QColor(), parent));
    layout->addStretch();
    // trailing may be null; the stretch before it keeps the title at the leading edge either way.
    if (trailing)
        layout->addWidget(trailing, 0, Qt::AlignVCenter);
    return layout;
}

TitleBlock titleBlock(const QString& title, const QString& line, Wrapping wrapping, QWidget* parent)
{
    TitleBlock block;
    block.layout = new QVBoxLayout;
    block.layout->setSpacing(4);
    block.title = text(title, Theme::font(17, QFont::DemiBold), QColor(), parent);
    block.line = text(line, Theme::font(12), Theme::blSecondaryText(), parent);
    block.line->setWordWrap(wrapping == Wrapping::wraps);
    block.layout->addWidget(block.title);
    block.layout->addWidget(block.line);
    return block;
}

QWidget* divider(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    // A plain QWidget paints no background of its own; without this the palette colour set below
    // would not show.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, Theme::blLine());
    line->setPalette(palette);
    return line;
}

} // namespace PanelText
