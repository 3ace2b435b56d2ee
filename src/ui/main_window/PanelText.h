#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class ElidedLabel;
class QBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

// The few text pieces every card of the main window is made of.
namespace PanelText {

// A text in a font; an invalid colour keeps the colour the window sets for all text.
QLabel* text(const QString& text, const QFont& font, const QColor& colour, QWidget* parent);
// A text that wraps onto at most a number of lines and is cut with an ellipsis after them.
ElidedLabel* lines(const QString& text, int maximumLines, const QFont& font, const QColor& colour,
                   QWidget* parent);
// A glyph of the icon lookup at a size, in a colour.
QLabel* glyph(const QString& symbol, const QColor& tint, int size, QWidget* parent);
// A glyph followed by a text, as one row. A wrapping text goes on below when the row gets narrower than it.
enum class Wrapping { none, wraps };
QWidget* symbolText(const QString& symbol, const QColor& symbolTint, const QString& text, const QFont& font,
                    const QColor& colour, QWidget* parent, Wrapping wrapping = Wrapping::none);
// The card header: a 17-point semibold title, the space between, and what stands at the trailing end.
QBoxLayout* header(const QString& title, QWidget* trailing, QWidget* parent);
// A card's title block: the 17-point semibold title and under it, 4 apart, a 12-point line in the
// secondary colour, which wraps where asked.
struct TitleBlock
{
    QVBoxLayout* layout;
    QLabel* title;
    QLabel* line;
};
TitleBlock titleBlock(const QString& title, const QString& line, Wrapping wrapping, QWidget* parent);
// A 1-point rule in the line colour.
QWidget* divider(QWidget* parent);

} // namespace PanelText
