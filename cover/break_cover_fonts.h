// The rounded face of the cover's words: Quicksand, loaded once from its
// files; DejaVu Sans where they are missing. Which one is used is logged
// once ("effects", info).
#pragma once

#include <QFont>
#include <QString>

namespace quillet {

struct BreakCoverFonts {
    static constexpr const char* kQuicksandFolder = "/usr/share/fonts/truetype/quicksand";
    static constexpr const char* kFallbackFamily = "DejaVu Sans";

    QString family;
    bool isQuicksand = false;

    // Loads the faces in `quicksandFolder` (Regular, Medium, Bold); the
    // fallback when none could be added. Does not log.
    static BreakCoverFonts load(const QString& quicksandFolder);
    // The program's fonts: loaded from kQuicksandFolder on first use and logged.
    static const BreakCoverFonts& shared();

    // `size` in points (device-independent pixels). `weight` is what the
    // words ask for; Quicksand has no semibold, so semibold comes out bold
    // and other weights the nearest face it has.
    QFont font(double size, QFont::Weight weight) const;
};

} // namespace quillet
