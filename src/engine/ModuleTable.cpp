/*
 * Holds the fixed table that ties each module to its stored name, its texts and the scanner it
 * runs. Lookup uses the enumerator's number as the index and does not compare the row's module
 * field, so a row out of order would silently give one module another's name and scanner. Only the
 * memory scanner uses the snapshot passed in; the other lambdas drop it to fit the shared function
 * pointer type.
 */
#include "engine/ModuleTable.h"

#include "engine/Scanners.h"

namespace {
using namespace CleanerService;

// In the order of CleanerModule.
const std::array<ModuleRow, 8> rows{{
    {CleanerModule::smartScan, "smartScan", "智能扫描", "一键检查可清理空间", "正在读取废纸篓...",
     "废纸篓扫描完成", nullptr},
    {CleanerModule::systemJunk, "systemJunk", "系统垃圾", "缓存、日志和临时文件", "正在扫描系统垃圾...",
     "系统垃圾扫描完成", [](const MemorySnapshot&) { return systemJunkItems(); }},
    {CleanerModule::largeFiles, "largeFiles", "大文件", "查找占用空间的文件", "正在查找大文件...",
     "大文件扫描完成", [](const MemorySnapshot&) { return largeFileItems(false); }},
    {CleanerModule::privacy, "privacy", "隐私保护", "浏览器记录和权限痕迹", "正在检查隐私痕迹...",
     "隐私扫描完成", [](const MemorySnapshot&) { return privacyItems(); }},
    {CleanerModule::appUninstaller, "appUninstaller", "应用卸载", "移除应用和残留文件", "正在分析应用残留...",
     "应用残留扫描完成", [](const MemorySnapshot&) { return applicationItems(); }},
    {CleanerModule::performance, "performance", "启动项管理", "登录启动和后台项目", "正在检查性能项目...",
     "性能项目扫描完成", [](const MemorySnapshot&) { return performanceItems(); }},
    {CleanerModule::memoryOptimization, "memoryOptimization", "内存优化", "释放预计可释放内存",
     "正在读取内存状态...", "内存状态读取完成",
     [](const MemorySnapshot& memory) { return memoryItems(memory); }},
    {CleanerModule::trash, "trash", "废纸篓", "清空所有废纸篓", "正在读取废纸篓...", "废纸篓扫描完成",
     [](const MemorySnapshot&) { return trashItems(); }},
}};
} // namespace

const std::array<ModuleRow, 8>& moduleRows()
{
    return rows;
}

const ModuleRow& moduleRow(CleanerModule module)
{
    // A value outside the enum, even a negative one, which becomes a huge size_t, gets the first
    // row. That row's scan is null, so test scan before calling it.
    const auto index = size_t(module);
    return index < rows.size() ? rows[index] : rows.front();
}
