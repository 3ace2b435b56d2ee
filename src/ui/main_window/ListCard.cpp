#include "ui/main_window/ListCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

void setForeground(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

ListCard::ListCard(const QString& title, QWidget* parent) : GlassPanel(8, parent)
{
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(18, 18, 18, 18);
    column_->setSpacing(12);
    header_ = new QHBoxLayout;
    header_->setContentsMargins(0, 0, 0, 0);
    title_ = new QLabel(title, this);
    title_->setObjectName(QStringLiteral("panelTitle"));
    title_->setTextFormat(Qt::PlainText);
    title_->setFont(Theme::font(17, QFont::DemiBold));
    header_->addWidget(title_);
    header_->addStretch();
    column_->addLayout(header_);
}

QLabel* ListCard::setCount(const QString& text)
{
    auto* count = new QLabel(text, this);
    count->setObjectName(QStringLiteral("panelCount"));
    count->setTextFormat(Qt::PlainText);
    count->setFont(Theme::font(12, QFont::Medium));
    setForeground(count, Theme::blSecondaryText());
    header_->addWidget(count);
    return count;
}

void ListCard::addHeaderWidget(QWidget* widget)
{
    header_->addWidget(widget);
}

void ListCard::addRow(QWidget* row)
{
    column_->addWidget(row);
}
