#pragma once

#include "ui/components/Theme.h"

#include <QString>

class QBoxLayout;
class QLabel;
class QVBoxLayout;

// The card the list panels share: a column (spacing 12, padding 18) inside the glass card, headed by the
// card header. Rows are direct children of the column, so the header and every row stand 12 apart.
class ListCard : public GlassPanel
{
    Q_OBJECT
public:
    // The title is shown as given.
    ListCard(const QString& title, QWidget* parent);

    // The small grey count at the header's trailing end.
    QLabel* setCount(const QString& text);
    // Anything else at the header's trailing end.
    void addHeaderWidget(QWidget* widget);
    void addRow(QWidget* row);

    QLabel* titleLabel() const { return title_; }
    // The column the header and rows stand in.
    QVBoxLayout* column() const { return column_; }

private:
    QVBoxLayout* column_;
    QBoxLayout* header_;
    QLabel* title_;
};
