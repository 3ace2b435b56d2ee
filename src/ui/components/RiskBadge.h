#pragma once

#include "engine/Models.h"

#include <QString>
#include <QWidget>

class QLabel;
class QPainter;

// A risk's label in the current language, read anew each time.
QString title(CleanupRisk risk);
// The badge's symbol and colour for a risk.
QString symbol(CleanupRisk risk);
Tint tint(CleanupRisk risk);

// The small coloured label that says how safe cleaning an item is: symbol and title in the risk's colour on
// a faint backing of the same colour, as wide as its content.
class RiskBadge : public QWidget
{
    Q_OBJECT
public:
    explicit RiskBadge(CleanupRisk risk, QWidget* parent = nullptr);

    CleanupRisk risk() const { return risk_; }
    // Another risk in the same badge.
    void setRisk(CleanupRisk risk);
    QString text() const;

    // The same badge drawn at a point, for views that paint rows; its size at the current language.
    static QSize paintedSize(CleanupRisk risk);
    static void paint(QPainter& painter, const QPoint& topLeft, CleanupRisk risk, qreal pixelRatio);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showRisk(CleanupRisk risk);

    CleanupRisk risk_;
    QLabel* icon_;
    QLabel* text_;
};
