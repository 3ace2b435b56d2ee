/*
 * Lays a dialog out as a scrolling body with an optional footer under it. body() has to run first,
 * since it installs the layout that pinFooter() appends to; fit() only sets the size.
 */
#include "ui/components/SheetFrame.h"

#include "ui/components/PlainScrollArea.h"

#include <QDialog>
#include <QScrollArea>
#include <QVBoxLayout>

namespace SheetFrame {

QWidget* body(QDialog* sheet)
{
    auto* outer = new QVBoxLayout(sheet);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    QScrollArea* scroll =
        makePlainScrollArea(QStringLiteral("sheetScrollArea"), Qt::ScrollBarAsNeeded, sheet);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("sheetBody"));
    content->setAutoFillBackground(false);
    // The scroll area takes ownership of the content, which was created without a parent.
    scroll->setWidget(content);
    outer->addWidget(scroll);
    return content;
}

void pinFooter(QDialog* sheet, QWidget* footer)
{
    sheet->layout()->addWidget(footer);
}

void fit(QDialog* sheet, QSize size)
{
    // Width and height are bounded separately: 600 by 700 over a window of 800 by 500 becomes 600
    // by 500.
    if (const QWidget* parent = sheet->parentWidget())
        size = size.boundedTo(parent->window()->size());
    sheet->setFixedSize(size);
}

} // namespace SheetFrame
