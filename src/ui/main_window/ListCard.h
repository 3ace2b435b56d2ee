#pragma once

#include "ui/components/Theme.h"

#include <QString>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The card the list panels share: a column (spacing 12, padding 18) inside the glass card, headed by a
// 17-pt semibold title with its trailing part on the right. Rows are direct children of the column, so the
// header and every row stand 12 apart.
class ListCard : public GlassPanel
{
    Q_OBJECT
public:
    ListCard(const QString& title, QWidget* parent);

    // The small grey count on the right of the header.
    QLabel* setCount(const QString& text);
    // Anything else on the right of the header.
    void addHeaderWidget(QWidget* widget);
    void addRow(QWidget* row);

    QLabel* titleLabel() const { return title_; }

private:
    QVBoxLayout* column_;
    QHBoxLayout* header_;
    QLabel* title_;
};

// Text colour of a label, as the theme's foreground style.
void setForeground(QWidget* widget, const QColor& colour);
