/*
 * Holds the fixed table of per-module presentation data and looks rows up by the enum's numeric
 * value. The symbol and tint helpers both go through moduleStyle(), so they share its fallback.
 */
#include "ui/components/ModuleStyle.h"

#include <array>

namespace {
// In the order of CleanerModule.
const std::array<ModuleStyle, 8> styles{{
    {CleanerModule::smartScan, "sparkles", Tint::cyan, "一键扫描整个 Mac",
     "整合系统垃圾、大文件、隐私痕迹、启动项、内存状态和废纸篓。", PageBody::smartScan},
    {CleanerModule::systemJunk, "shippingbox", Tint::teal, "清理系统缓存和临时文件",
     "扫描用户缓存、系统日志、开发工具缓存和下载残留，清理前会展示完整列表。", PageBody::cleanupList},
    {CleanerModule::largeFiles, "doc.zipper", Tint::indigo, "定位最占空间的文件",
     "按体积、位置、修改时间筛选文件，避免误删仍在使用的项目。", PageBody::largeFileBrowser},
    {CleanerModule::privacy, "hand.raised", Tint::pink, "查看浏览器和应用隐私痕迹",
     "检查浏览器历史、下载记录、Cookie、缓存和本地存储；浏览器退出后可清理。", PageBody::cleanupList},
    {CleanerModule::appUninstaller, "app.badge", Tint::orange, "查看大型应用",
     "展示 /Applications 中的大型应用；卸载残留清理会在后续版本继续细化。", PageBody::appUninstallerList},
    {CleanerModule::performance, "power", Tint::green, "管理开机自启动应用",
     "查看用户 LaunchAgents，禁用或恢复应用的登录自启动配置。", PageBody::loginItems},
    {CleanerModule::memoryOptimization, "memorychip", Tint::mint, "释放预计可释放内存",
     "读取实时内存状态，释放文件缓存并请求 macOS 整理内存压力。", PageBody::memory},
    {CleanerModule::trash, "trash", Tint::red, "检查并清空废纸篓",
     "读取当前用户废纸篓内容，并在确认后永久移除。", PageBody::cleanupList},
}};
} // namespace

const ModuleStyle& moduleStyle(CleanerModule module)
{
    // A negative value would wrap to a huge index, so the single upper bound check covers both
    // ends. Anything out of range gets the first row, smartScan.
    const auto index = size_t(module);
    return index < styles.size() ? styles[index] : styles.front();
}

QString symbol(CleanerModule module)
{
    // Latin-1 suffices because the symbol names are ASCII; the Chinese headline and description
    // would be garbled by it.
    return QString::fromLatin1(moduleStyle(module).symbol);
}

Tint tint(CleanerModule module)
{
    return moduleStyle(module).tint;
}
