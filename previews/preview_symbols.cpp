/*
 * Forwards its arguments unchanged to SymbolPainter and does no drawing of its own.
 */
#include "previews/preview_symbols.h"

#include "notch/symbol_painter.h"

namespace quillet {

void PreviewSymbols::paint(QPainter& painter, std::string_view name, const QRectF& box, const QColor& color)
{
    SymbolPainter::paint(painter, name, box, color);
}

} // namespace quillet
