#pragma once

#include <QString>
#include <Qt>

class QScrollArea;
class QWidget;

// A scroll area that draws nothing of its own (no frame, no background) and takes no focus: what it
// holds is the page, and Tab goes from control to control inside it. The content is laid out at the
// area's width, or wider where it needs more; the vertical bar shows when the content is taller.
QScrollArea* makePlainScrollArea(const QString& name, Qt::ScrollBarPolicy horizontal, QWidget* parent);
