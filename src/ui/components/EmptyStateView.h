#pragma once

#include <QWidget>

// What a list panel shows instead of its rows when it has nothing to list; a running scan reads differently
// from an empty result.
class EmptyStateView : public QWidget
{
    Q_OBJECT
public:
    explicit EmptyStateView(bool isScanning, QWidget* parent = nullptr);

    bool isScanning() const { return isScanning_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool isScanning_;
};
