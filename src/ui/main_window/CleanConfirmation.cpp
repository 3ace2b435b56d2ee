/*
 * Chooses the wording for a clean and builds the alert that asks for it. The texts depend on the
 * module and on what the store holds as selected when they are made, so an open alert does not
 * follow later selection changes. The caller opens the returned alert, and the work happens in the
 * callback it passed in.
 */
#include "ui/main_window/CleanConfirmation.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "ui/components/ConfirmationAlert.h"
#include "ui/components/RiskBadge.h"

#include <QMessageBox>
#include <QPushButton>

namespace CleanTexts {

QString actionTitle(CleanerModule module)
{
    return module == CleanerModule::memoryOptimization ? L::tr("优化") : L::tr("清理");
}

QString actionInProgressTitle(CleanerModule module)
{
    return module == CleanerModule::memoryOptimization ? L::tr("优化中...") : L::tr("清理中...");
}

QString confirmationTitle(CleanerModule module)
{
    return module == CleanerModule::memoryOptimization ? L::tr("确认释放内存？")
                                                       : L::tr("确认清理选中项目？");
}

QString confirmationMessage(const CleanerStore& store, CleanerModule module)
{
    const QString selected = formattedBytes(store.selectedBytes(module));
    if (module == CleanerModule::memoryOptimization)
        return L::tr("将请求 macOS "
                     "释放预计可释放的文件缓存并整理内存压力；系统可能会要求管理员授权。当前预计可释放 %@。",
                     {selected});
    // The second placeholder takes the whole risk sentence, which is empty when no risk has a
    // selected item.
    QString message = L::tr("普通项目会移到废纸篓；废纸篓中的项目会被永久删除。当前选择 %@。%@",
                            {selected, selectedRiskSummary(store, module)});
    // A memory item in a wider selection runs a release that may raise an admin prompt: say so up front.
    if (store.selectionHolds(module, CleanerModule::memoryOptimization)) {
        // English sentences stand a space apart; Chinese ones run on.
        if (L::current() == AppLanguage::english && !message.endsWith(QLatin1Char(' ')))
            message += QLatin1Char(' ');
        message += L::tr("其中包含内存释放：将请求 macOS 释放文件缓存，系统可能会要求管理员授权。");
    }
    return message;
}

QString selectedRiskSummary(const CleanerStore& store, CleanerModule module)
{
    QStringList parts;
    for (CleanupRisk risk : Enums::allRisks()) {
        // Risks with a count of zero are left out: counts of 2, 0 and 1 give two parts, joined by
        // one separator.
        if (const int64_t count = store.selectedRiskCount(module, risk); count > 0)
            parts << L::tr("%@ %d 项", {title(risk), count});
    }
    if (parts.isEmpty())
        return {};
    return L::tr("风险级别：%@。", {parts.join(L::tr("，"))});
}

} // namespace CleanTexts

QMessageBox* makeCleanConfirmation(const CleanerStore& store, CleanerModule module,
                                   std::function<void()> onClean, QWidget* parent)
{
    QMessageBox* alert = ConfirmationAlert::make(parent, CleanTexts::confirmationTitle(module),
                                                 CleanTexts::confirmationMessage(store, module),
                                                 CleanTexts::actionTitle(module), true);
    alert->setObjectName(QStringLiteral("cleanConfirmation"));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    // The button must be looked up by the name the alert gave it before the next line renames it.
    auto* clean = alert->findChild<QPushButton*>(QStringLiteral("confirmButton"));
    clean->setObjectName(QStringLiteral("confirmCleanButton"));
    // The alert is the connection's context, so the callback goes with it.
    QObject::connect(clean, &QPushButton::clicked, alert, [onClean = std::move(onClean)] { onClean(); });
    return alert;
}
