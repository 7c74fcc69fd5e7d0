/*
 * Makes a bare widget that ignores the mouse, takes no focus and leaves its background unfilled.
 */
#include "effects/paint_view.h"

namespace quillet {

PaintView::PaintView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName({});
}

} // namespace quillet
