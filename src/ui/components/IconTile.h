#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QPainter;

// A square tile with rounded corners, filled in one colour: a symbol centred on it in another colour, or a
// picture scaled to fit (an application's icon). The sidebar rows, the figure cards and every list row
// show one; a row sets its symbol or picture again whenever its record changes.
class IconTile : public QWidget
{
    Q_OBJECT
public:
    explicit IconTile(int side, QWidget* parent = nullptr, double radius = 8);
    IconTile(const QString& symbol, double symbolPointSize, const QColor& glyphColor,
             const QColor& background, int side = 28, double radius = 8, QWidget* parent = nullptr);

    // The symbol drawn as a glyph of a font of this point size; it replaces a picture.
    void setSymbol(const QString& symbol, const QColor& glyphColor, double pointSize);
    // A picture in place of the symbol.
    void setPicture(const QPixmap& picture);
    void setBackground(const QColor& colour);
    void setColors(const QColor& glyphColor, const QColor& background);

    QString symbol() const { return symbol_; }
    QColor glyphColor() const { return glyphColor_; }
    QColor background() const { return background_; }
    bool showsPicture() const { return !picture_.isNull(); }

    // The symbol tile drawn into a rectangle, for views that paint rows rather than hold widgets.
    static void paint(QPainter& painter, const QRect& tile, const QString& symbol, double pointSize,
                      const QColor& glyphColor, const QColor& background, double radius, qreal pixelRatio);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    QColor glyphColor_;
    double pointSize_ = 0;
    QPixmap picture_;
    QColor background_ = Qt::transparent;
    double radius_;
};
