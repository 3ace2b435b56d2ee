#pragma once

#include "ui/main_window/SelfArrangingWidget.h"

#include <vector>

// Widgets side by side while they fit the width they are given, else stacked: the first arrangement that
// fits, like a horizontal "view that fits". The row's height follows the arrangement chosen for its width.
class FittingRow : public SelfArrangingWidget
{
    Q_OBJECT
public:
    struct Arrangement
    {
        int spacing;
        // Horizontal placement of the stacked widgets (centre or leading).
        Qt::Alignment stackedAlignment;
    };

    FittingRow(int sideBySideSpacing, Arrangement stacked, QWidget* parent);

    // sideBySideWidth: the widget's width while side by side (-1: its own preferred width). Stacked, every
    // widget takes its preferred width, at most the row's.
    void addWidget(QWidget* widget, int sideBySideWidth = -1);

    bool isSideBySide() const { return sideBySide_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

private:
    struct Entry
    {
        QWidget* widget;
        int sideBySideWidth;
    };

    int sideBySideWidth(const Entry& entry) const;
    int neededWidth() const;
    int sideBySideHeight() const;
    int stackedHeight() const;
    void arrange() override;

    int spacing_;
    Arrangement stacked_;
    std::vector<Entry> entries_;
    bool sideBySide_ = true;
};
