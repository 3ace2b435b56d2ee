/*
 * Builds the bare scroll area behind the sheets and the sidebar; the caller fills it with
 * setWidget().
 */
#include "ui/components/PlainScrollArea.h"

#include <QScrollArea>

QScrollArea* makePlainScrollArea(const QString& name, Qt::ScrollBarPolicy horizontal, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(name);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(horizontal);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setAutoFillBackground(false);
    // The viewport is a separate widget with its own fill flag.
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}
