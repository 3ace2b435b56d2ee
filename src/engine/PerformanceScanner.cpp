/*
 * Turns two folders of the user's Library into cleanup rows, using each folder's visible children
 * as the roots of its row, and finally drops the cleanable rows that would free nothing.
 */
#include "engine/Localization.h"
#include "engine/ScanRules.h"
#include "engine/Scanners.h"
#include "platform/Services.h"

namespace CleanerService {

std::vector<CleanupItem> performanceItems()
{
    const std::filesystem::path library = platform::services().homeDirectory() / "Library";
    std::vector<CleanupItem> items;
    // Every visible entry, not only property lists: this item only previews what the folder holds.
    items.push_back(categoryItem(CleanerModule::performance, L::tr(QStringLiteral("用户启动代理")),
                                 L::tr(QStringLiteral("~/Library/LaunchAgents 中的登录启动配置")),
                                 detail::visibleEntries(library / "LaunchAgents"), QStringLiteral("power"),
                                 Tint::green, CleanupRisk::previewOnly, {}));
    items.push_back(categoryItem(CleanerModule::performance, L::tr(QStringLiteral("应用恢复状态")),
                                 L::tr(QStringLiteral("窗口恢复状态和临时会话文件")),
                                 detail::visibleEntries(library / "Saved Application State"),
                                 QStringLiteral("clock.arrow.circlepath"), Tint::cyan, CleanupRisk::cautious,
                                 {.cleanable = true}));
    // The size test is tied to isCleanable: an item that cannot be cleaned stays in the list even
    // at 0 bytes, while a cleanable one needs at least 1 byte to be shown.
    std::erase_if(items, [](const CleanupItem& item) { return item.isCleanable && item.bytes <= 0; });
    return items;
}

} // namespace CleanerService
