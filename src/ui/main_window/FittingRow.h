#pragma once

#include <QWidget>
#include <vector>

// Widgets side by side while they fit the width they are given, else stacked: the first arrangement that
// fits, like a horizontal "view that fits". The row's height follows the arrangement chosen for its width.
class FittingRow : public QWidget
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
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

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
    void arrange();

    int spacing_;
    Arrangement stacked_;
    std::vector<Entry> entries_;
    bool sideBySide_ = true;
};
