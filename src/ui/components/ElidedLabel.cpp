#include "ui/components/ElidedLabel.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>

namespace {
// Every kind of line break becomes the one the text layout wraps at.
QString withLineSeparators(QString text)
{
    text.replace(QStringLiteral("\r\n"), QChar(QChar::LineSeparator));
    for (QChar breaking :
         {QChar(QLatin1Char('\n')), QChar(QLatin1Char('\r')), QChar(QChar::ParagraphSeparator)})
        text.replace(breaking, QChar::LineSeparator);
    return text;
}

QString onOneLine(QString text)
{
    return text.replace(QChar::LineSeparator, QLatin1Char(' '));
}
} // namespace

ElidedLabel::ElidedLabel(const QString& text, int maximumLines, QWidget* parent)
    : QWidget(parent), text_(text), maximumLines_(std::max(1, maximumLines))
{
    // One line is as tall as the font; more lines take the height their width needs.
    QSizePolicy policy(QSizePolicy::Preferred,
                       maximumLines_ == 1 ? QSizePolicy::Fixed : QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(text_);
}

void ElidedLabel::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    forgetFitting();
    setAccessibleName(text_);
    updateGeometry();
    update();
}

void ElidedLabel::setElideMode(Qt::TextElideMode mode)
{
    mode_ = mode;
    forgetFitting();
    update();
}

void ElidedLabel::setMinimumScale(double scale)
{
    minimumScale_ = std::clamp(scale, 0.01, 1.0);
    forgetFitting();
    update();
}

int ElidedLabel::lineHeight() const
{
    return qCeil(QFontMetricsF(font()).lineSpacing());
}

void ElidedLabel::forgetFitting()
{
    naturalWidth_ = -1;
    fittedWidth_ = -1;
}

double ElidedLabel::naturalWidth() const
{
    if (naturalWidth_ < 0)
        naturalWidth_ = QFontMetricsF(font()).horizontalAdvance(onOneLine(withLineSeparators(text_)));
    return naturalWidth_;
}

ElidedLabel::Fitting ElidedLabel::fitting(int width) const
{
    width = std::max(1, width);
    if (width != fittedWidth_) {
        fitted_ = fit(width);
        fittedWidth_ = width;
    }
    return fitted_;
}

ElidedLabel::Fitting ElidedLabel::fit(int width) const
{
    const QFontMetricsF metrics(font());
    const double available = width;
    // Line breaks in the text count as wrapping points, as in any label.
    const QString text = withLineSeparators(text_);

    Fitting result;
    if (maximumLines_ == 1) {
        const QString line = onOneLine(text);
        const double natural = naturalWidth();
        if (natural <= available) {
            result.lines = {line};
            return result;
        }
        result.scale = std::max(minimumScale_, available / natural);
        if (natural * result.scale <= available) {
            result.lines = {line};
            return result;
        }
        result.lines = {metrics.elidedText(line, mode_, available / result.scale)};
        result.isCut = true;
        return result;
    }

    // A text whose one line fits is never wrapped: the text layout measures a line a fraction wider than
    // its advance, so at exactly its own width it would break off the last letter or at a hyphen.
    if (!text.contains(QChar::LineSeparator) && naturalWidth() <= available) {
        result.lines = {text};
        return result;
    }

    QTextLayout layout(text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<std::pair<int, int>> spans;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(available);
        spans.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();

    const int shown = std::min<int>(spans.size(), maximumLines_);
    for (int index = 0; index < shown; ++index) {
        QString piece = text.mid(spans[index].first, spans[index].second);
        piece.remove(QChar::LineSeparator);
        result.lines.append(piece);
    }
    if (spans.size() > maximumLines_) {
        // The last line takes all the rest and is cut at its end.
        const QString rest = onOneLine(text.mid(spans[shown - 1].first));
        result.lines.last() = metrics.elidedText(rest, mode_, available);
        result.isCut = result.lines.last() != rest;
    }
    return result;
}

QSize ElidedLabel::sizeHint() const
{
    return {qCeil(naturalWidth()), lineHeight()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    // It may become as narrow as its ellipsis.
    if (ellipsisWidth_ < 0)
        ellipsisWidth_ = qCeil(QFontMetricsF(font()).horizontalAdvance(QStringLiteral("…")));
    const int ellipsis = ellipsisWidth_;
    return {std::min(sizeHint().width(), ellipsis), lineHeight()};
}

int ElidedLabel::heightForWidth(int width) const
{
    if (maximumLines_ == 1)
        return lineHeight();
    return std::max<int>(1, fitting(width).lines.size()) * lineHeight();
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    const Fitting shown = fitting();
    const QFontMetricsF metrics(font());
    // Lines that need less height than the widget has stand in its vertical middle.
    painter.translate(0, std::max(0, (height() - int(shown.lines.size()) * lineHeight()) / 2));
    if (shown.scale < 1) {
        // Shrunk text stays centred on the line it would have filled.
        painter.translate(0, (lineHeight() - lineHeight() * shown.scale) / 2);
        painter.scale(shown.scale, shown.scale);
    }
    for (int index = 0; index < shown.lines.size(); ++index)
        painter.drawText(QPointF(0, index * lineHeight() + metrics.ascent()), shown.lines[index]);
}

void ElidedLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        forgetFitting();
        ellipsisWidth_ = -1;
        updateGeometry();
    }
    QWidget::changeEvent(event);
}
