/*
 * Swaps one child widget for a newly made one when watched values change. changed() either marks a
 * hidden section stale or starts a zero-interval timer, and both routes end in remake(), which the
 * constructor also runs once.
 */
#include "ui/main_window/LiveSection.h"

#include <QShowEvent>
#include <QVBoxLayout>

LiveSection::LiveSection(std::function<QWidget*(QWidget*)> make, QWidget* parent)
    : QWidget(parent), make_(std::move(make))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pending_.setSingleShot(true);
    pending_.setInterval(0);
    connect(&pending_, &QTimer::timeout, this, &LiveSection::remake);
    remake();
}

void LiveSection::remake()
{
    // Both marks are cleared first, so a direct call also settles a queued or noted change.
    pending_.stop();
    stale_ = false;
    QWidget* fresh = make_(this);
    if (content_) {
        // replaceWidget() hands back the old layout item for the caller to delete; the old widget
        // itself is deleted separately.
        delete layout()->replaceWidget(content_, fresh);
        delete content_;
    } else {
        layout()->addWidget(fresh);
    }
    content_ = fresh;
    // Known by its panel's name, so the page reads the same from outside.
    setObjectName(content_->objectName());
    QSizePolicy policy = content_->sizePolicy();
    setSizePolicy(policy);
    fresh->show();
}

void LiveSection::changed()
{
    if (!isVisible()) {
        stale_ = true;
        return;
    }
    if (!pending_.isActive())
        pending_.start();
}

void LiveSection::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (stale_)
        remake();
}

bool LiveSection::hasHeightForWidth() const
{
    return content_ && content_->hasHeightForWidth();
}

int LiveSection::heightForWidth(int width) const
{
    return content_ ? content_->heightForWidth(width) : -1;
}
