/*
 * Stores the full text and works out the elided form from the current width and font whenever it
 * is asked for, so a resize leaves no cached string to update. The size hints measure the same
 * one-line form that is painted.
 */
#include "ui/components/TruncatingText.h"

#include <QEvent>
#include <QPainter>

TruncatingText::TruncatingText(Qt::TextElideMode mode, QWidget* parent) : QWidget(parent), mode_(mode)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TruncatingText::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    updateGeometry();
    update();
}

QString TruncatingText::oneLine() const
{
    QString line = text_;
    // Characters are swapped one for one, so a "\r\n" pair becomes two spaces.
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line.replace(QChar::LineSeparator, QLatin1Char(' '));
    line.replace(QChar::ParagraphSeparator, QLatin1Char(' '));
    return line;
}

QString TruncatingText::shownText() const
{
    return fontMetrics().elidedText(oneLine(), mode_, width());
}

QSize TruncatingText::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    return {metrics.horizontalAdvance(oneLine()) + 1, metrics.height()};
}

QSize TruncatingText::minimumSizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    // A text narrower than the ellipsis asks only for its own width: an empty one gives 0 + 1 = 1
    // pixel.
    return {qMin(sizeHint().width(), metrics.horizontalAdvance(QStringLiteral("…")) + 1), metrics.height()};
}

void TruncatingText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
}

void TruncatingText::changeEvent(QEvent* event)
{
    // Both hints are measured in the widget's font, so the layout must ask for them again.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}
