#pragma once

#include <QSize>

class QDialog;
class QWidget;

// A sheet's fixed size and the widget its content is built on. The sheet keeps its own size where its
// window has room for it; over a smaller window (a small screen, a high scale) it takes the window's size
// and its content scrolls, so that every control stays in reach.
namespace SheetFrame {

// The widget to build the sheet's content on: inside a scroll area that fills the sheet and shows a bar
// only where the content does not fit.
QWidget* body(QDialog* sheet);
// Puts the sheet's buttons under the scrolling content, so that they stay in sight; after body().
void pinFooter(QDialog* sheet, QWidget* footer);
// Fixes the sheet at its own size, bounded by its parent window's.
void fit(QDialog* sheet, QSize size);

} // namespace SheetFrame
