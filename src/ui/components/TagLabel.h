#pragma once

#include <QColor>
#include <QWidget>

// A small tag: a short text in 10-point semibold on a tinted rounded rectangle (radius 6), padded 6 × 3.
class TagLabel : public QWidget
{
    Q_OBJECT
public:
    TagLabel(const QString& text, const QColor& foreground, const QColor& background,
             QWidget* parent = nullptr);

    QString text() const { return text_; }
    // Another text and tint on the same tag.
    void setLook(const QString& text, const QColor& foreground, const QColor& background);
    QColor foreground() const { return foreground_; }
    QColor background() const { return background_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QColor foreground_;
    QColor background_;
};
