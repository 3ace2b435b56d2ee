/*
 * Places a module's main panel and its side column next to each other when the width allows, else
 * one above the other. The constructor picks both from the selected module's style; after that the
 * class deals only with geometry. fitsSideBySide() makes the choice for heightForWidth() and
 * arrange() alike, so the height reported to the parent matches the layout then applied.
 */
#include "ui/main_window/ModuleBody.h"

#include "engine/Localization.h"
#include "ui/components/ModuleStyle.h"
#include "ui/main_window/AppUninstallerListPanel.h"
#include "ui/main_window/CleanupListPanel.h"
#include "ui/main_window/FileCandidatesPanel.h"
#include "ui/main_window/LargeFileBrowser.h"
#include "ui/main_window/LoginItemsPanel.h"
#include "ui/main_window/LoginItemsSummaryPanel.h"
#include "ui/main_window/MemoryPanel.h"
#include "ui/main_window/ModuleSummary.h"
#include "ui/main_window/PanelContext.h"
#include "ui/main_window/PermissionPanel.h"
#include "ui/main_window/WindowState.h"

#include <QVBoxLayout>
#include <algorithm>

namespace {
// The width a panel asks for; a widget without a layout has no hint of its own.
int idealWidth(const QWidget* widget)
{
    // The 0 matters because a hint may be invalid, which Qt reports as -1, and a negative width
    // would spoil the sums made from it.
    return std::max(
        {widget->sizeHint().width(), widget->minimumSizeHint().width(), widget->minimumWidth(), 0});
}

// The height a child needs at a width.
int heightAt(const QWidget* widget, int width)
{
    // Panels with wrapping text grow taller as they get narrower, so their height must be asked
    // for at the real width; others give their plain hint.
    const int height =
        widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
    return std::max({height, widget->minimumSizeHint().height(), widget->minimumHeight(), 0});
}
} // namespace

ModuleBody::ModuleBody(PanelContext& context, QWidget* parent) : SelfArrangingWidget(parent)
{
    setObjectName(QStringLiteral("moduleBody"));
    // Read once: this body keeps the panels of the module selected when it was made.
    const CleanerModule module = context.state.selectedModule();
    primary_ = primaryContent(context, module, this);
    secondary_ = secondaryContent(context, module, this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag a parent layout would not ask heightForWidth() and would go by the size
    // hint alone.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Modules without a panel of their own, smart scan among them, leave the switch and get the
// general cleanup list.
QWidget* ModuleBody::primaryContent(PanelContext& context, CleanerModule module, QWidget* parent)
{
    switch (moduleStyle(module).body) {
    case PageBody::largeFileBrowser:
        return new LargeFileBrowser(context, parent);
    case PageBody::appUninstallerList:
        return new AppUninstallerListPanel(context, parent);
    case PageBody::loginItems:
        return new LoginItemsPanel(context, parent);
    case PageBody::memory:
        return new MemoryPanel(context, parent);
    case PageBody::cleanupList:
    case PageBody::smartScan:
        break;
    }
    return new CleanupListPanel(context, L::tr(QStringLiteral("扫描项目")), parent);
}

// The login-items page gets its own summary and no file candidates; every other page has the
// general summary and the candidates. The permission panel is on all of them, always second.
QWidget* ModuleBody::secondaryContent(PanelContext& context, CleanerModule module, QWidget* parent)
{
    auto* column = new QWidget(parent);
    column->setObjectName(QStringLiteral("moduleSideColumn"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    const bool loginItems = moduleStyle(module).body == PageBody::loginItems;
    if (loginItems)
        layout->addWidget(new LoginItemsSummaryPanel(context, column));
    else
        layout->addWidget(new ModuleSummary(context, column));
    layout->addWidget(new PermissionPanel(context, column));
    if (!loginItems)
        layout->addWidget(new FileCandidatesPanel(context, column));
    return column;
}

// The side column has a fixed width, so only the main panel's wish varies. A width equal to the
// sum still fits; one pixel less stacks the two.
bool ModuleBody::fitsSideBySide(int width) const
{
    return width >= idealWidth(primary_) + spacing + sideColumnWidth;
}

// Asks for the side-by-side layout with the main panel at its ideal width, as high as the taller
// of the two.
QSize ModuleBody::sizeHint() const
{
    const int primaryWidth = idealWidth(primary_);
    const int height = std::max(heightAt(primary_, primaryWidth), heightAt(secondary_, sideColumnWidth));
    return {primaryWidth + spacing + sideColumnWidth, height};
}

QSize ModuleBody::minimumSizeHint() const
{
    // The stacked layout is always on offer, so the body narrows down to its widest panel's minimum.
    const int width = std::max({primary_->minimumSizeHint().width(), primary_->minimumWidth(),
                                secondary_->minimumSizeHint().width(), 0});
    return {width, heightForWidth(width)};
}

// Must use the same widths and spacing as arrange(), otherwise the parent would reserve too much
// or too little height. Side by side the taller panel counts; stacked, both heights and the gap
// add up.
int ModuleBody::heightForWidth(int width) const
{
    if (fitsSideBySide(width))
        return std::max(heightAt(primary_, width - spacing - sideColumnWidth),
                        heightAt(secondary_, sideColumnWidth));
    return heightAt(primary_, width) + spacing + heightAt(secondary_, width);
}

void ModuleBody::arrange()
{
    const int w = width();
    if (fitsSideBySide(w)) {
        // The main panel takes all the width the side column and the gap leave over.
        const int primaryWidth = w - spacing - sideColumnWidth;
        // Each panel gets the height it needs at its width, so the shorter one is not stretched to
        // match the other.
        primary_->setGeometry(0, 0, primaryWidth, heightAt(primary_, primaryWidth));
        secondary_->setGeometry(primaryWidth + spacing, 0, sideColumnWidth,
                                heightAt(secondary_, sideColumnWidth));
    } else {
        const int primaryHeight = heightAt(primary_, w);
        primary_->setGeometry(0, 0, w, primaryHeight);
        // The side column starts below the main panel's height at this width and takes the full
        // width instead of its fixed one.
        secondary_->setGeometry(0, primaryHeight + spacing, w, heightAt(secondary_, w));
    }
}
