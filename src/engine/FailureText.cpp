/*
 * Turns the error code of a refused or failed file operation into one sentence in the window's
 * language. The platform's SafetyError codes are tested first, then the move between file systems,
 * then a table of errno values; what matches none of them gets a general message carrying its
 * number. The destination affects the wording only where the message speaks of the folder headed
 * for.
 */
#include "engine/FailureText.h"

#include "engine/Localization.h"
#include "platform/SafetyError.h"

#include <array>
#include <cerrno>

namespace CleanerService {
namespace {

// The errors a move, a removal or a login-item change can meet, each in the user's terms (EXDEV is told
// above, with the destination).
struct ErrnoText
{
    int value;
    const char* text;
};

// Built on the first call and shared afterwards. The texts are stored untranslated and go through
// L::tr at each lookup, so the table does not fix a language. The size must equal the number of
// rows: one too many would leave a row with value 0 and a null text.
const std::array<ErrnoText, 16>& errnoTexts()
{
    static const std::array<ErrnoText, 16> texts{{
        {.value = ENOENT, .text = "项目已不存在"},
        {.value = ENOTDIR, .text = "路径中的某一项不是文件夹"},
        {.value = EISDIR, .text = "该项目是文件夹"},
        {.value = EBUSY, .text = "项目正在使用中"},
        {.value = EPERM, .text = "不允许此操作"},
        {.value = EACCES, .text = "没有权限"},
        {.value = EROFS, .text = "卷宗为只读"},
        {.value = ENOSPC, .text = "磁盘空间不足"},
        {.value = EDQUOT, .text = "已超出磁盘配额"},
        {.value = ENAMETOOLONG, .text = "路径过长"},
        {.value = ELOOP, .text = "路径中的链接过多"},
        {.value = ENOTEMPTY, .text = "文件夹不是空的"},
        {.value = EIO, .text = "读写磁盘时出错"},
        {.value = EINVAL, .text = "无效的参数"},
        {.value = EMFILE, .text = "打开的文件过多"},
        {.value = EEXIST, .text = "已存在同名项目"},
    }};
    return texts;
}

} // namespace

QString failureText(const std::error_code& error, Destination destination)
{
    using platform::SafetyError;
    if (error == SafetyError::linkOnTheWay)
        return L::tr(QStringLiteral("路径中的某个文件夹是链接"));
    if (error == SafetyError::changedSinceScan)
        return L::tr(QStringLiteral("自扫描后已更改"));
    if (error == SafetyError::otherFileSystem)
        return L::tr(QStringLiteral("包含另一个文件系统的挂载点"));
    if (error == SafetyError::folderIsLink) {
        // No default: every Destination returns here, and a new one needs its own case or it falls
        // through to the tests below.
        switch (destination) {
        case Destination::trash:
            return L::tr(QStringLiteral("废纸篓文件夹是一个链接"));
        case Destination::launchAgents:
            return L::tr(QStringLiteral("启动项文件夹是一个链接"));
        case Destination::disabledLaunchAgents:
            return L::tr(QStringLiteral("停用启动项的文件夹是一个链接"));
        }
    }
    if (error == SafetyError::notAFolder) {
        switch (destination) {
        case Destination::trash:
            return L::tr(QStringLiteral("废纸篓不是文件夹"));
        case Destination::launchAgents:
            return L::tr(QStringLiteral("LaunchAgents 不是文件夹"));
        case Destination::disabledLaunchAgents:
            return L::tr(QStringLiteral("LaunchAgents.disabled 不是文件夹"));
        }
    }
    // Compared with a std::errc condition rather than by number; the errno table has no row for
    // it, so here is the only place it gets words.
    if (error == std::errc::cross_device_link) {
        if (destination != Destination::trash)
            return L::tr(QStringLiteral("配置文件与目标文件夹位于不同的文件系统，已保留在原处。"));
        return L::tr(QStringLiteral("项目与废纸篓位于不同的文件系统，已保留在原处。"));
    }
    if (error == SafetyError::moveRefusedByFileSystem)
        return L::tr(QStringLiteral("此文件系统不允许移动该文件夹"));
    // A number means something only within its category, so the table is read for generic codes
    // alone. EACCES (13), for example, passes five rows and returns the sixth one's text.
    if (error.category() == std::generic_category()) {
        for (const auto& [value, text] : errnoTexts()) {
            if (error.value() == value)
                return L::tr(QString::fromUtf8(text));
        }
    }
    // The C library's own words are English whatever the window's language, so they are never shown.
    return L::tr(QStringLiteral("操作失败（错误 %d）"), {error.value()});
}

} // namespace CleanerService
