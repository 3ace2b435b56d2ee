#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// A square tile with a rounded outline filled in one colour and a symbol centred on it in another, as the
// sidebar rows and the figure cards show them.
class IconTile : public QWidget
{
    Q_OBJECT
public:
    IconTile(const QString& symbol, double symbolPointSize, const QColor& glyphColor,
             const QColor& background, int side = 28, double radius = 8, QWidget* parent = nullptr);

    QString symbol() const { return symbol_; }
    QColor glyphColor() const { return glyphColor_; }
    QColor background() const { return background_; }
    void setColors(const QColor& glyphColor, const QColor& background);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    int glyphSize_;
    QColor glyphColor_;
    QColor background_;
    double radius_;
};
