/*
 * Lays out a module's header card as one row: an icon tile painted once into a pixmap, a column of
 * texts that takes the spare width, and the scan button. Everything is built in the constructor
 * for the module selected at that time, and nothing here updates it later. The texts come from the
 * module's style entry and are translated when the card is built.
 */
#include "ui/main_window/ModuleHeader.h"

#include "engine/Localization.h"
#include "ui/components/ElidedLabel.h"
#include "ui/components/Icons.h"
#include "ui/components/ModuleStyle.h"
#include "ui/main_window/PanelContext.h"
#include "ui/main_window/PanelText.h"
#include "ui/main_window/ScanButton.h"
#include "ui/main_window/WindowState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
// The module's glyph in white on its accent colour.
QLabel* iconTile(CleanerModule module, QWidget* parent)
{
    constexpr int side = 82;
    constexpr qreal ratio = 2.0;
    // The pixmap holds 164 x 164 pixels, but with its ratio set to 2 the painter works in the
    // 82-point coordinates used below. The ratio has to be set before the painter is opened.
    QPixmap tile(QSize(side, side) * ratio);
    tile.setDevicePixelRatio(ratio);
    // A new pixmap has undefined content; clearing it keeps the corners outside the rounded square
    // see-through.
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, side, side), 8, 8);
    painter.fillPath(shape, Theme::color(tint(module)));
    const int glyph = Icons::glyphSize(34);
    // Half of what is left on either side centres the glyph: a glyph of 34 would start at (82 -
    // 34) / 2 = 24.
    painter.drawPixmap((side - glyph) / 2, (side - glyph) / 2,
                       Icons::pixmap(symbol(module), Qt::white, glyph, ratio));
    // The painter must let go of the pixmap before the label takes its copy.
    painter.end();

    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("moduleIcon"));
    label->setPixmap(tile);
    label->setFixedSize(side, side);
    return label;
}
} // namespace

ModuleHeader::ModuleHeader(PanelContext& context, QWidget* parent) : GlassPanel(8, parent)
{
    setObjectName(QStringLiteral("moduleHeader"));
    const CleanerModule module = context.state.selectedModule();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(22, 22, 22, 22);
    row->setSpacing(18);
    row->addWidget(iconTile(module, this), 0, Qt::AlignVCenter);

    // Made without a parent; addLayout() further down hands it over to the row.
    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    auto* headlineText = PanelText::text(headline(module), Theme::font(22, QFont::Bold), QColor(), this);
    headlineText->setObjectName(QStringLiteral("moduleHeadline"));
    headlineText->setWordWrap(true);
    column->addWidget(headlineText);
    auto* descriptionText =
        PanelText::lines(description(module), 2, Theme::font(13), Theme::blSecondaryText(), this);
    descriptionText->setObjectName(QStringLiteral("moduleDescription"));
    column->addWidget(descriptionText);

    auto* features = new QHBoxLayout;
    features->setSpacing(8);
    const QFont featureFont = Theme::font(11, QFont::Medium);
    const std::pair<const char*, const char*> labels[] = {
        {"真实扫描", "magnifyingglass"}, {"清理前确认", "checkmark.shield"}, {"Finder 预览", "folder"}};
    // The invalid first colour makes symbolText() draw the glyph in the text's own colour. The
    // labels are UTF-8 literals, while the symbol names are plain ASCII, for which Latin-1 is
    // enough.
    for (const auto& [text, symbol] : labels)
        features->addWidget(PanelText::symbolText(QString::fromLatin1(symbol), QColor(),
                                                  L::tr(QString::fromUtf8(text)), featureFont,
                                                  Theme::blSecondaryText(), this));
    features->addStretch();
    column->addLayout(features);
    // The stretch of 1 gives the texts all the spare width and so pushes the button to the
    // trailing edge.
    row->addLayout(column, 1);

    row->addWidget(
        new ScanButton(context, L::tr(QStringLiteral("扫描此模块")), QStringLiteral("magnifyingglass"), this),
        0, Qt::AlignVCenter);
}

QString ModuleHeader::headline(CleanerModule module)
{
    return L::tr(QString::fromUtf8(moduleStyle(module).headline));
}

QString ModuleHeader::description(CleanerModule module)
{
    return L::tr(QString::fromUtf8(moduleStyle(module).description));
}
