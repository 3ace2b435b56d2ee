#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

// A square tile with rounded corners (radius 8): a symbol in an accent colour on a faint fill of the same
// colour, or a picture scaled to fit (an application's icon).
class RowTile : public QWidget
{
    Q_OBJECT
public:
    RowTile(int side, QWidget* parent = nullptr);

    // The symbol drawn as a glyph of a font of this point size.
    void setSymbol(const QString& symbol, const QColor& tint, double pointSize);
    void setPicture(const QPixmap& picture);
    void setBackground(const QColor& colour);

    QString symbol() const { return symbol_; }
    QColor tint() const { return tint_; }
    QColor background() const { return background_; }
    bool showsPicture() const { return !picture_.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    QColor tint_;
    double pointSize_ = 0;
    QPixmap picture_;
    QColor background_ = Qt::transparent;
};
