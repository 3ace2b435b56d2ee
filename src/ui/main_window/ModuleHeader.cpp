#include "ui/main_window/ModuleHeader.h"

#include "engine/Localization.h"
#include "ui/components/ElidedLabel.h"
#include "ui/components/Icons.h"
#include "ui/main_window/PanelContext.h"
#include "ui/main_window/PanelParts.h"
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
    QPixmap tile(QSize(side, side) * ratio);
    tile.setDevicePixelRatio(ratio);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, side, side), 8, 8);
    painter.fillPath(shape, Theme::color(PanelParts::moduleTint(module)));
    const int glyph = Icons::glyphSize(34);
    painter.drawPixmap((side - glyph) / 2, (side - glyph) / 2,
                       Icons::pixmap(PanelParts::moduleSymbol(module), Qt::white, glyph, ratio));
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
    for (const auto& [text, symbol] : labels)
        features->addWidget(PanelText::symbolText(QString::fromLatin1(symbol), QColor(),
                                                  L::tr(QString::fromUtf8(text)), featureFont,
                                                  Theme::blSecondaryText(), this));
    features->addStretch();
    column->addLayout(features);
    row->addLayout(column, 1);

    row->addWidget(
        new ScanButton(context, L::tr(QStringLiteral("扫描此模块")), QStringLiteral("magnifyingglass"), this),
        0, Qt::AlignVCenter);
}

QString ModuleHeader::headline(CleanerModule module)
{
    switch (module) {
    case CleanerModule::smartScan:
        return L::tr(QStringLiteral("一键扫描整个 Mac"));
    case CleanerModule::systemJunk:
        return L::tr(QStringLiteral("清理系统缓存和临时文件"));
    case CleanerModule::largeFiles:
        return L::tr(QStringLiteral("定位最占空间的文件"));
    case CleanerModule::privacy:
        return L::tr(QStringLiteral("查看浏览器和应用隐私痕迹"));
    case CleanerModule::appUninstaller:
        return L::tr(QStringLiteral("查看大型应用"));
    case CleanerModule::performance:
        return L::tr(QStringLiteral("管理开机自启动应用"));
    case CleanerModule::memoryOptimization:
        return L::tr(QStringLiteral("释放预计可释放内存"));
    case CleanerModule::trash:
        return L::tr(QStringLiteral("检查并清空废纸篓"));
    }
    return QString();
}

QString ModuleHeader::description(CleanerModule module)
{
    switch (module) {
    case CleanerModule::smartScan:
        return L::tr(QStringLiteral("整合系统垃圾、大文件、隐私痕迹、启动项、内存状态和废纸篓。"));
    case CleanerModule::systemJunk:
        return L::tr(
            QStringLiteral("扫描用户缓存、系统日志、开发工具缓存和下载残留，清理前会展示完整列表。"));
    case CleanerModule::largeFiles:
        return L::tr(QStringLiteral("按体积、位置、修改时间筛选文件，避免误删仍在使用的项目。"));
    case CleanerModule::privacy:
        return L::tr(
            QStringLiteral("检查浏览器历史、下载记录、Cookie、缓存和本地存储；浏览器退出后可清理。"));
    case CleanerModule::appUninstaller:
        return L::tr(QStringLiteral("展示 /Applications 中的大型应用；卸载残留清理会在后续版本继续细化。"));
    case CleanerModule::performance:
        return L::tr(QStringLiteral("查看用户 LaunchAgents，禁用或恢复应用的登录自启动配置。"));
    case CleanerModule::memoryOptimization:
        return L::tr(QStringLiteral("读取实时内存状态，释放文件缓存并请求 macOS 整理内存压力。"));
    case CleanerModule::trash:
        return L::tr(QStringLiteral("读取当前用户废纸篓内容，并在确认后永久移除。"));
    }
    return QString();
}
