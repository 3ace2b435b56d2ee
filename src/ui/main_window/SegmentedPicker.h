#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QButtonGroup;

// A row of equal, exclusive segments; picking one calls back with its position. The chosen segment is
// whatever the caller last read from its state.
class SegmentedPicker : public QWidget
{
    Q_OBJECT
public:
    SegmentedPicker(const QStringList& titles, int chosen, std::function<void(int)> onPick, QWidget* parent);

    int chosen() const;
    // Shows another segment as chosen, without calling onPick.
    void setChosen(int index);
    QAbstractButton* segment(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elideTitles();

    QStringList titles_;
    QButtonGroup* group_;
};
