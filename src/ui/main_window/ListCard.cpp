/*
 * Lays out a titled card as one column, with the header first and later rows appended below it.
 * setCount() styles a label and passes it through addHeaderWidget().
 */
#include "ui/main_window/ListCard.h"

#include "ui/main_window/PanelText.h"

#include <QBoxLayout>
#include <QLabel>

ListCard::ListCard(const QString& title, QWidget* parent) : GlassPanel(8, parent)
{
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(18, 18, 18, 18);
    column_->setSpacing(12);
    header_ = PanelText::header(title, nullptr, this);
    // The title must be the header's first item and a QLabel; otherwise the cast gives null and
    // the next line dereferences it.
    title_ = qobject_cast<QLabel*>(header_->itemAt(0)->widget());
    title_->setObjectName(QStringLiteral("panelTitle"));
    column_->addLayout(header_);
}

QLabel* ListCard::setCount(const QString& text)
{
    QLabel* count = PanelText::text(text, Theme::font(12, QFont::Medium), Theme::blSecondaryText(), this);
    count->setObjectName(QStringLiteral("panelCount"));
    addHeaderWidget(count);
    return count;
}

void ListCard::addHeaderWidget(QWidget* widget)
{
    header_->addWidget(widget, 0, Qt::AlignVCenter);
}

void ListCard::addRow(QWidget* row)
{
    column_->addWidget(row);
}
