#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

// A small fact of an application card: a coloured dot, a title and a value on a translucent white pill.
class AppInfoPill : public QWidget
{
    Q_OBJECT
public:
    AppInfoPill(const QString& title, const QString& value, const QColor& color, QWidget* parent = nullptr);

    QString title() const;
    QString value() const;
    QColor color() const { return color_; }
    void setValue(const QString& value, const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
    QWidget* dot_;
    QLabel* title_;
    QLabel* value_;
};
