// The try-out's words over the backdrop on one screen: the cover's dark
// patch at the centre, and over it the effect's title with, below it, a
// drawn mouse pointer with click marks and "Click to dismiss". Painted, with
// a clear background; lengths between the parts are multiples of
// k = height / 800. A change of the words repaints only the patch and the
// words. Clicks go through to the window.
#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <QWidget>

#include "cover/break_cover_preview_words.h"

class QPainter;

namespace quillet {

class BreakCoverPreviewWordsView : public QWidget {
    Q_OBJECT

public:
    explicit BreakCoverPreviewWordsView(BreakCoverPreviewWords& words, QWidget* parent = nullptr);

    // 0...1, multiplies everything drawn (the window's own fade).
    void setWindowFade(double fade);
    double windowFade() const { return windowFade_; }

    double k() const { return height() / 800.0; }
    // Where the parts are drawn, in this widget, without their shadows.
    QRectF patchRect() const;
    QRectF titleRect() const;
    QRectF hintRowRect() const;
    QRectF iconRect() const;
    QRectF hintTextRect() const;

    // The pointer with its click marks, filling `box` (a square).
    static void paintClickSymbol(QPainter& painter, const QRectF& box, const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Layout {
        QRectF title;
        QRectF row;
        QRectF icon;
        QRectF hint;
    };
    const Layout& layout() const;
    QRectF drawnArea() const;
    void wordsChanged();
    void makeSprite() const;

    BreakCoverPreviewWords& words_;
    double windowFade_ = 1;
    mutable bool laidOut_ = false;
    mutable Layout layout_;
    // The title and the hint row with their shadows, remade when the title,
    // the size or the pixel ratio change.
    mutable QImage sprite_;
    mutable QRectF spriteRect_;
    mutable QString spriteKey_;
    QString laidTitle_;
};

} // namespace quillet
