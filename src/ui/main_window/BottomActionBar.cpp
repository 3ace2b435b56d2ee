#include "ui/main_window/BottomActionBar.h"

#include "engine/Localization.h"
#include "state/CleanerStore.h"
#include "ui/components/Icons.h"
#include "ui/components/Theme.h"
#include "ui/main_window/BusySpinner.h"
#include "ui/main_window/CleanConfirmation.h"
#include "ui/main_window/PanelContext.h"
#include "ui/main_window/WindowState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {
QPalette secondary(QPalette palette)
{
    palette.setColor(QPalette::WindowText, Theme::blSecondaryText());
    return palette;
}

// A symbol and a text side by side, 13 points medium, secondary colour.
QWidget* summaryLabel(const QString& symbol, const QString& text, QWidget* parent)
{
    auto* label = new QWidget(parent);
    label->setObjectName(QStringLiteral("summaryLabel"));
    auto* row = new QHBoxLayout(label);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* icon = new QLabel(label);
    icon->setPixmap(Icons::pixmap(symbol, Theme::blSecondaryText(), 14, label->devicePixelRatioF()));
    auto* words = new QLabel(text, label);
    words->setObjectName(QStringLiteral("summaryText"));
    words->setFont(Theme::font(13, QFont::Medium));
    words->setPalette(secondary(words->palette()));
    row->addWidget(icon);
    row->addWidget(words);
    return label;
}

void addProgress(QHBoxLayout* row, const QString& text, QWidget* parent)
{
    row->addWidget(new BusySpinner(parent));
    auto* line = new QLabel(text, parent);
    line->setObjectName(QStringLiteral("progressText"));
    line->setFont(Theme::font(12, QFont::Medium));
    line->setPalette(secondary(line->palette()));
    line->setWordWrap(false);
    line->setTextFormat(Qt::PlainText);
    // One line; a long stage text is cut rather than widening the bar.
    line->setMinimumWidth(0);
    line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(line, 1);
}

QPushButton* borderedButton(const QString& name, const QString& symbol, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(Icons::icon(symbol, Theme::blText(), 14), text, parent);
    button->setObjectName(name);
    button->setFont(Theme::font(13));
    return button;
}

PrimaryActionButton* primaryButton(const QString& name, const QString& symbol, const QString& text,
                                   QWidget* parent)
{
    auto* button = new PrimaryActionButton(text, parent);
    button->setObjectName(name);
    button->setIcon(Icons::icon(symbol, Qt::white, 14));
    button->setIconSize({14, 14});
    return button;
}
} // namespace

BottomActionBar::BottomActionBar(PanelContext& context, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("bottomActionBar"));
    const CleanerStore& store = context.store;
    const CleanerModule module = context.state.selectedModule();
    const bool busy = store.isScanning() || store.isCleaning();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 14, 24, 14);
    row->setSpacing(14);

    if (module == CleanerModule::performance) {
        const auto& items = store.startupItems();
        const auto enabled =
            std::count_if(items.begin(), items.end(), [](const StartupItem& item) { return item.isEnabled; });
        row->addWidget(summaryLabel(QStringLiteral("power.circle.fill"),
                                    L::tr("已启用 %d 项", {int64_t(enabled)}), this));
        if (busy)
            addProgress(row, store.isScanning() ? store.scanStage() : L::tr("正在更新启动项..."), this);
        else
            row->addStretch(1);

        auto* settings = borderedButton(QStringLiteral("loginItemsSettingsButton"),
                                        QStringLiteral("gearshape"), L::tr("系统登录项"), this);
        connect(settings, &QPushButton::clicked, this, [&context] { context.openLoginItemsSettings(); });
        row->addWidget(settings);

        auto* refresh = primaryButton(QStringLiteral("refreshScanButton"), QStringLiteral("arrow.clockwise"),
                                      store.isScanning() ? L::tr("扫描中...") : L::tr("刷新"), this);
        refresh->setEnabled(!busy);
        connect(refresh, &QPushButton::clicked, this, [&context] { context.beginScan(); });
        row->addWidget(refresh);
        return;
    }

    const bool memory = module == CleanerModule::memoryOptimization;
    row->addWidget(summaryLabel(QStringLiteral("checkmark.circle.fill"),
                                L::tr("当前选择 %@", {formattedBytes(store.selectedBytes(module))}), this));
    if (busy)
        addProgress(row, store.isScanning() ? store.scanStage() : L::tr("正在清理选中项目..."), this);
    else
        row->addStretch(1);

    auto* preview = borderedButton(QStringLiteral("previewButton"), QStringLiteral("list.bullet.rectangle"),
                                   memory ? L::tr("预览项目") : L::tr("预览文件"), this);
    preview->setEnabled(!store.items(module).empty());
    connect(preview, &QPushButton::clicked, this, [&context] { context.state.setShowingPreview(true); });
    row->addWidget(preview);

    auto* clean = primaryButton(
        QStringLiteral("cleanButton"), memory ? QStringLiteral("memorychip") : QStringLiteral("sparkles"),
        store.isCleaning() ? CleanTexts::actionInProgressTitle(module) : CleanTexts::actionTitle(module),
        this);
    clean->setEnabled(!store.selectedItems(module).empty() && !busy);
    connect(clean, &QPushButton::clicked, this, [&context] { context.state.setConfirmingClean(true); });
    row->addWidget(clean);
}

void BottomActionBar::paintEvent(QPaintEvent*)
{
    // A light translucent material under the bar and a hairline along its top edge.
    QPainter painter(this);
    painter.fillRect(rect(), QColor(255, 255, 255, 110));
    painter.fillRect(QRect(0, 0, width(), 1), Theme::blLine());
}
