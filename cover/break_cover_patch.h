// The soft dark oval behind the cover's timer and words: a radial gradient
// of the patch colour, d = patchSize x k across, stretched patchStretch
// times across about its centre. Draws from its fields alone.
#pragma once

#include <QPointF>
#include <QRectF>

#include "core/break_cover_tone.h"
#include "core/display_options.h"
#include "core/look_table.h"

class QPainter;

namespace quillet {

struct BreakCoverPatch {
    BreakCoverTone tone;      // only `patch` is read
    DisplayOptions options;   // only `increaseContrast` is read
    double k = 1;
    double level = 0;         // fades the patch in and out

    // The opacity at the centre: the tone's patch (raised under Increase
    // Contrast) times `level`.
    double centreOpacity(const LookTable& look = LookTable::standard()) const;
    // d x d, before stretching.
    double diameter(const LookTable& look = LookTable::standard()) const;
    // What the drawing covers around `centre`, stretched.
    QRectF drawnRect(QPointF centre, const LookTable& look = LookTable::standard()) const;
    // Multiplies what it draws by `opacity` (the window's fade).
    void paint(QPainter& painter, QPointF centre, double opacity = 1,
        const LookTable& look = LookTable::standard()) const;
};

} // namespace quillet
