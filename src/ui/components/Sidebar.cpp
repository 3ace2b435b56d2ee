#include "ui/components/Sidebar.h"

#include "state/CleanerStore.h"
#include "ui/components/IconTile.h"
#include "ui/components/Icons.h"
#include "ui/components/PlainScrollArea.h"
#include "ui/components/SidebarRow.h"
#include "ui/components/Theme.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Qt's combo box on Linux gives assistive tools its shown value as its name too, so the language menu
// would be read as "English, English". This one names it for what it sets and keeps the shown language
// as its value; its list and the action that opens it stay the combo box's.
class LanguageMenuAccessible : public QAccessibleWidget
{
public:
    explicit LanguageMenuAccessible(QComboBox* menu) : QAccessibleWidget(menu, QAccessible::ComboBox)
    {
        addControllingSignal(QStringLiteral("activated(int)"));
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return menu()->currentText();
        return QAccessibleWidget::text(kind);
    }

    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(menu()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == menu()->view() ? 0 : -1;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action == showMenuAction() || action == pressAction())
            menu()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QComboBox* menu() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* languageMenuAccessible(const QString&, QObject* object)
{
    // Known by its parent, which it has from its construction on, before anything asks for it.
    auto* menu = qobject_cast<QComboBox*>(object);
    if (menu && qobject_cast<Sidebar*>(menu->parent()))
        return new LanguageMenuAccessible(menu);
    return nullptr;
}

} // namespace

Sidebar::Sidebar(const CleanerStore& store, LanguageManager& languageManager, QWidget* parent)
    : QWidget(parent), store_(store), languageManager_(languageManager)
{
    static const bool namedLanguageMenu = [] {
        QAccessible::installFactory(languageMenuAccessible);
        return true;
    }();
    (void)namedLanguageMenu;
    setObjectName(QStringLiteral("sidebar"));
    setFixedWidth(240);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 18);
    outer->setSpacing(18);

    // The header and the rows scroll where the window is too short for them, rather than being crushed;
    // the language menu stays at the bottom.
    rowsScroll_ = makePlainScrollArea(QStringLiteral("sidebarScrollArea"), Qt::ScrollBarAlwaysOff, this);
    auto* rowsHolder = new QWidget;
    rowsHolder->setObjectName(QStringLiteral("sidebarRows"));
    rowsHolder->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(rowsHolder);
    column->setContentsMargins(16, 0, 16, 0);
    column->setSpacing(18);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 18, 0, 0);
    header->setSpacing(10);
    header->addWidget(
        new IconTile(QStringLiteral("sparkles"), 18, Qt::white, Theme::color(Tint::cyan), 36, 8, rowsHolder),
        0, Qt::AlignVCenter);
    auto* names = new QVBoxLayout;
    names->setSpacing(1);
    // The product name reads the same in every language.
    auto* product =
        Theme::label(QStringLiteral("Brimlora"), Theme::font(18, QFont::Bold), Theme::blText(), rowsHolder);
    product->setObjectName(QStringLiteral("productName"));
    tagline_ = Theme::label(QString(), Theme::font(11), Theme::blSecondaryText(), rowsHolder);
    tagline_->setObjectName(QStringLiteral("tagline"));
    names->addWidget(product);
    names->addWidget(tagline_);
    header->addLayout(names, 1);
    column->addLayout(header);

    auto* modules = new QVBoxLayout;
    modules->setSpacing(6);
    for (CleanerModule module : Enums::allModules()) {
        auto* row = new SidebarRow(
            module, false, [this, module] { emit moduleChosen(module); }, rowsHolder);
        rows_.push_back(row);
        modules->addWidget(row);
    }
    column->addLayout(modules);
    column->addStretch(1);
    rowsScroll_->setWidget(rowsHolder);
    outer->addWidget(rowsScroll_, 1);
    // Tab onto a row out of sight scrolls it into view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && rowsScroll_->widget()->isAncestorOf(now))
            rowsScroll_->ensureWidgetVisible(now, 0, 6);
    });

    languageMenu_ = new QComboBox(this);
    languageMenu_->setObjectName(QStringLiteral("languageMenu"));
    languageMenu_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const QIcon globe = Icons::icon(QStringLiteral("globe"), Theme::blText(), 14);
    for (AppLanguage language : Languages::allLanguages())
        // The languages are named in their own words, whatever the interface language.
        languageMenu_->addItem(
            globe, language == AppLanguage::chinese ? QStringLiteral("中文") : QStringLiteral("English"),
            Languages::rawValue(language));
    connect(languageMenu_, &QComboBox::activated, this, [this](int index) {
        const auto language = Languages::fromRaw(languageMenu_->itemData(index).toString());
        if (!language)
            return;
        // Queued: a language change rebuilds the window, this sidebar and its menu included, which must
        // not happen inside the menu's own signal.
        QMetaObject::invokeMethod(
            &languageManager_,
            [manager = &languageManager_, value = *language] { manager->setLanguage(value); },
            Qt::QueuedConnection);
    });
    auto* menuRow = new QHBoxLayout;
    menuRow->setContentsMargins(16, 0, 16, 0);
    menuRow->addWidget(languageMenu_);
    outer->addLayout(menuRow);

    connect(&store_, &CleanerStore::activeModuleChanged, this, &Sidebar::showModule);
    connect(&languageManager_, &LanguageManager::languageChanged, this, &Sidebar::retranslate);
    showModule();
    retranslate();
}

void Sidebar::showModule()
{
    const CleanerModule shown = store_.activeModule();
    for (SidebarRow* row : rows_)
        row->setSelected(row->module() == shown);
}

void Sidebar::retranslate()
{
    tagline_->setText(L::tr(QStringLiteral("磁盘清理工具")));
    for (SidebarRow* row : rows_)
        row->retranslate();
    const int current = languageMenu_->findData(Languages::rawValue(languageManager_.language()));
    languageMenu_->setCurrentIndex(current);
    // Named for what it sets: its shown value is already read out as the value.
    languageMenu_->setAccessibleName(L::tr(QStringLiteral("语言")));
}

void Sidebar::paintEvent(QPaintEvent*)
{
    // Stands in for the platform's ultra-thin material: a faint white veil over the window's background.
    QPainter painter(this);
    painter.fillRect(rect(), Theme::withAlpha(Qt::white, 0.38));
}
