#include "ui/main_window/PanelFactory.h"

#include "ui/components/Sidebar.h"
#include "ui/components/Theme.h"
#include "ui/main_window/CleanupListPanel.h"
#include "ui/main_window/FileCandidatesPanel.h"
#include "ui/main_window/HealthPanel.h"
#include "ui/main_window/ModuleBody.h"
#include "ui/main_window/ModuleHeader.h"
#include "ui/main_window/PanelContext.h"
#include "ui/main_window/PermissionPanel.h"
#include "ui/main_window/SmartScanHeader.h"
#include "ui/main_window/StorageOverview.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Stands in for a panel that is not built yet: an empty card with the place's name.
QWidget* placeholder(const QString& name, QWidget* parent, int height = 120)
{
    auto* card = new GlassPanel(8, parent);
    card->setObjectName(name);
    card->setMinimumHeight(height);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(18, 18, 18, 18);
    auto* label = new QLabel(name, card);
    label->setFont(Theme::font(12, QFont::Medium));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Theme::blSecondaryText());
    label->setPalette(palette);
    layout->addWidget(label, 0, Qt::AlignTop | Qt::AlignLeft);
    return card;
}

QPushButton* dialogButton(QDialog* dialog, QLayout* row, const QString& name, const QString& text)
{
    auto* button = new QPushButton(text, dialog);
    button->setObjectName(name);
    row->addWidget(button);
    return button;
}
} // namespace

namespace PanelFactory {

QWidget* sidebar(Binding<CleanerModule> selectedModule, LanguageManager& languageManager, QWidget* parent)
{
    return new Sidebar(std::move(selectedModule), languageManager, parent);
}

void refreshSidebar(QWidget* sidebar)
{
    if (auto* shown = qobject_cast<Sidebar*>(sidebar))
        shown->refresh();
}

QWidget* smartScanHeader(PanelContext& context, QWidget* parent)
{
    return new SmartScanHeader(context, parent);
}
QWidget* moduleHeader(PanelContext& context, QWidget* parent)
{
    return new ModuleHeader(context, parent);
}
QWidget* storageOverview(PanelContext& context, QWidget* parent)
{
    return new StorageOverview(context, parent);
}
QWidget* healthPanel(PanelContext& context, QWidget* parent)
{
    return new HealthPanel(context, parent);
}
QWidget* permissionPanel(PanelContext& context, QWidget* parent)
{
    return new PermissionPanel(context, parent);
}
QWidget* moduleBody(PanelContext& context, QWidget* parent)
{
    return new ModuleBody(context, parent);
}
QWidget* cleanupList(PanelContext& context, const QString& title, QWidget* parent)
{
    return new CleanupListPanel(context, title, parent);
}
QWidget* fileCandidates(PanelContext& context, QWidget* parent)
{
    return new FileCandidatesPanel(context, parent);
}

QDialog* detailSheet(PanelContext&, QWidget* parent)
{
    auto* sheet = new QDialog(parent);
    sheet->setObjectName(QStringLiteral("cleanupDetailSheet"));
    sheet->resize(900, 640);
    auto* row = new QHBoxLayout(sheet);
    QObject::connect(dialogButton(sheet, row, "doneButton", L::tr("完成")), &QPushButton::clicked, sheet,
                     &QDialog::accept);
    return sheet;
}

void refreshDetailSheet(QDialog*)
{
}

QDialog* resultSheet(const CleanupReport&, CleanerModule, std::function<void()> onRescan,
                     std::function<void()> onOpenTrash, QWidget* parent)
{
    auto* sheet = new QDialog(parent);
    sheet->setObjectName(QStringLiteral("cleanupResultSheet"));
    sheet->resize(720, 480);
    auto* row = new QHBoxLayout(sheet);
    QObject::connect(dialogButton(sheet, row, "openTrashButton", L::tr("打开废纸篓")), &QPushButton::clicked,
                     sheet, [onOpenTrash] { onOpenTrash(); });
    QObject::connect(dialogButton(sheet, row, "doneButton", L::tr("完成")), &QPushButton::clicked, sheet,
                     &QDialog::accept);
    QObject::connect(dialogButton(sheet, row, "rescanButton", L::tr("重新扫描")), &QPushButton::clicked,
                     sheet, [sheet, onRescan] {
                         sheet->accept();
                         onRescan();
                     });
    return sheet;
}

} // namespace PanelFactory
