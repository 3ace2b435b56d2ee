#pragma once

#include <QString>
#include <QWidget>
#include <limits>

// A plain text limited to a number of lines: it wraps up to that many and cuts the rest off with an
// ellipsis, at the end of the last line or, in the middle mode, inside it (keeping a path's start and end).
// A single-line text may first shrink down to a minimum scale before it is cut. QLabel can do none of
// this.
class ElidedLabel : public QWidget
{
    Q_OBJECT
public:
    // A text that wraps onto as many lines as it needs and is never cut. Unlike a wrapping QLabel it asks
    // for its whole one-line width and wraps only when it gets less, and it may break inside a long word.
    static constexpr int noLineLimit = std::numeric_limits<int>::max();

    explicit ElidedLabel(const QString& text = {}, int maximumLines = 1, QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    // Where the ellipsis goes on the last line: Qt::ElideRight (the default) or Qt::ElideMiddle.
    void setElideMode(Qt::TextElideMode mode);
    // Only single-line texts shrink; 1 (the default) never does.
    double minimumScale() const { return minimumScale_; }
    void setMinimumScale(double scale);

    // How the text is drawn at a width: the lines shown (the last one cut when needed) and its scale.
    struct Fitting
    {
        QStringList lines;
        double scale = 1;
        bool isCut = false;
    };
    Fitting fitting(int width) const;
    Fitting fitting() const { return fitting(width()); }
    // The text as it is drawn at the current width, lines joined by line breaks.
    QString shownText() const { return fitting().lines.join(QLatin1Char('\n')); }
    bool isElided() const { return fitting().isCut; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int lineHeight() const;
    double naturalWidth() const;
    void forgetFitting();
    Fitting fit(int width) const;

    QString text_;
    const int maximumLines_;
    Qt::TextElideMode mode_ = Qt::ElideRight;
    double minimumScale_ = 1;
    // Shaping a text is the dearest part of a layout pass, which asks the same widths over and over.
    mutable double naturalWidth_ = -1;
    mutable int ellipsisWidth_ = -1;
    mutable int fittedWidth_ = -1;
    mutable Fitting fitted_;
};
