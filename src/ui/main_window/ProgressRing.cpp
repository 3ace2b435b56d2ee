/*
 * Turns the store's scan state into an arc length and two texts, then paints them. refresh() reads
 * the store and the selected module and has figuresFor() choose the figures; paintEvent() draws
 * from that stored result alone. The ring connects to no signal itself, so whoever owns it must
 * call refresh() when the store changes, as SmartScanHeader does.
 */
#include "ui/main_window/ProgressRing.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "ui/components/Theme.h"
#include "ui/main_window/PanelContext.h"
#include "ui/main_window/WindowState.h"

#include <QConicalGradient>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {
constexpr double lineWidth = 18;

// Pieces of a text between white space of every kind (a no-break space included).
QStringList whiteSpacePieces(const QString& text)
{
    // A run of several spaces gives no empty pieces, since a piece is appended only when it holds
    // something: "  12  MB " becomes "12" and "MB".
    QStringList pieces;
    QString piece;
    for (const QChar c : text) {
        if (c.isSpace()) {
            if (!piece.isEmpty())
                pieces.append(std::exchange(piece, QString()));
        } else {
            piece.append(c);
        }
    }
    // The last piece has no space after it to close it, so it is added here.
    if (!piece.isEmpty())
        pieces.append(piece);
    return pieces;
}
} // namespace

ProgressRing::ProgressRing(PanelContext& context, QWidget* parent) : QWidget(parent), context_(context)
{
    setObjectName(QStringLiteral("progressRing"));
    setFixedSize(150, 150);
    refresh();
}

void ProgressRing::refresh()
{
    const CleanerStore& store = context_.store;
    // The item test covers the whole store while the bytes are the selected module's, so a module
    // with nothing of its own still gets a size once other modules have items.
    figures_ = figuresFor(store.isScanning(), store.scanProgress(), !store.cleanupItems().empty(),
                          store.cleanableBytes(context_.state.selectedModule()));
    setAccessibleName(figures_.number + QLatin1Char(' ') + figures_.unit);
    update();
}

ProgressRing::Figures ProgressRing::figuresFor(bool scanning, double progress, bool hasItems,
                                               int64_t cleanableBytes)
{
    // A running scan is tested first, so items left from an earlier scan don't hide its progress.
    // NaN needs its own test because std::clamp would pass it through to the int conversion.
    if (scanning) {
        // The store keeps its progress within 0…1; anything else must still read sensibly.
        const double shown = std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
        // Only the arc has a floor: progress 0.03 draws 0.08 of the circle but reads "3%". The
        // conversion cuts off decimals, so 0.999 reads "99%".
        return {shown <= 0.08 ? 0.08 : shown, QString::number(int(shown * 100)) + QLatin1Char('%'),
                L::tr(QStringLiteral("扫描中"))};
    }
    if (!hasItems)
        return {0.08, QStringLiteral("--"), L::tr(QStringLiteral("等待扫描"))};
    // With a result the arc stays at 0.72 whatever the size; only the texts vary.
    auto [number, unit] = compactCleanable(cleanableBytes);
    return {0.72, number, unit};
}

std::pair<QString, QString> ProgressRing::compactCleanable(int64_t bytes)
{
    // Decimal gigabytes: 10'500'000'000 bytes read as 11, while 9'999'999'999 still takes the size
    // text below.
    if (bytes >= 10'000'000'000) {
        // std::round rounds halves away from zero.
        const auto gigabytes = int64_t(std::round(double(bytes) / 1'000'000'000.0));
        return {QString::number(gigabytes), L::tr(QStringLiteral("GB 可清理"))};
    }
    const QStringList pieces = whiteSpacePieces(formattedBytes(bytes));
    // A size text without a second piece gets the caption without a unit, and an empty one reads
    // "0".
    const QString number = pieces.isEmpty() ? QStringLiteral("0") : pieces.at(0);
    const QString unit = pieces.size() >= 2 ? L::tr(QStringLiteral("%@ 可清理"), {pieces.at(1)})
                                            : L::tr(QStringLiteral("可清理"));
    return {number, unit};
}

void ProgressRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke lies inside the frame, so the ring is never cut at the widget's edge.
    const QRectF circle =
        QRectF(rect()).adjusted(lineWidth / 2, lineWidth / 2, -lineWidth / 2, -lineWidth / 2);

    painter.setPen(QPen(Theme::withAlpha(Qt::white, 0.68), lineWidth, Qt::SolidLine, Qt::FlatCap));
    painter.drawEllipse(circle);

    // Clockwise from the top: cyan, green, orange and back to cyan. The conical gradient runs
    // counter-clockwise, so the stops are laid out from the far end.
    QConicalGradient gradient(circle.center(), 90);
    // Stop 1/3 lies 120° counter-clockwise from the top, which is 240° clockwise, so orange comes
    // after green.
    gradient.setColorAt(0.0, Theme::color(Tint::cyan));
    gradient.setColorAt(1.0 / 3.0, Theme::color(Tint::orange));
    gradient.setColorAt(2.0 / 3.0, Theme::color(Tint::green));
    gradient.setColorAt(1.0, Theme::color(Tint::cyan));
    painter.setPen(QPen(QBrush(gradient), lineWidth, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arcs in sixteenths of a degree, counter-clockwise when positive, hence the minus
    // sign. A trim of 0.72 gives -4147, about 259° clockwise.
    painter.drawArc(circle, 90 * 16, -qRound(figures_.trim * 360 * 16));

    const QFont numberFont = Theme::font(34, QFont::Bold);
    const QFont unitFont = Theme::font(13, QFont::Medium);
    const QFontMetricsF numberMetrics(numberFont);
    const QFontMetricsF unitMetrics(unitFont);
    // Both lines and the 2-point gap are centred as one block.
    const double total = numberMetrics.height() + 2 + unitMetrics.height();
    const double top = (height() - total) / 2;
    painter.setFont(numberFont);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRectF(0, top, width(), numberMetrics.height()), Qt::AlignCenter, figures_.number);
    painter.setFont(unitFont);
    painter.setPen(Theme::blSecondaryText());
    painter.drawText(QRectF(0, top + numberMetrics.height() + 2, width(), unitMetrics.height()),
                     Qt::AlignCenter, figures_.unit);
}
