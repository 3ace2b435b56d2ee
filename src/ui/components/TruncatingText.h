#pragma once

#include <QWidget>

// A one-line text that is shortened with an ellipsis when it gets less width than it needs. Line breaks in
// the text are shown as spaces. Its colour is the palette's window text.
class TruncatingText : public QWidget
{
    Q_OBJECT
public:
    explicit TruncatingText(Qt::TextElideMode mode = Qt::ElideRight, QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    // The text as it is drawn at the current width.
    QString shownText() const;
    bool isElided() const { return shownText() != oneLine(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString oneLine() const;

    QString text_;
    Qt::TextElideMode mode_;
};
