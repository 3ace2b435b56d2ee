#pragma once

#include <QAbstractButton>

// An icon-only button drawn as its glyph alone, with a help tooltip; dimmed while pressed.
class PlainIconButton : public QAbstractButton
{
    Q_OBJECT
public:
    PlainIconButton(const QString& symbol, const QString& help, QWidget* parent = nullptr);

    QString symbol() const { return symbol_; }
    void setSymbol(const QString& symbol);

    QSize sizeHint() const override { return {22, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
};
