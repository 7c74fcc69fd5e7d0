/*
 * Turns the font files in a folder into one family name and builds sized fonts from it. The shared
 * instance loads on first use and stays for the rest of the run; after that, each font request
 * only reads its two fields. The faces are registered through QFontDatabase, so a QGuiApplication
 * must exist before the first load.
 */
#include "cover/break_cover_fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QStringList>

#include <algorithm>

#include "platform/log.h"

namespace quillet {

BreakCoverFonts BreakCoverFonts::load(const QString& quicksandFolder)
{
    const QDir folder(quicksandFolder);
    QString family;
    for (const char* file : {"Quicksand-Regular.ttf", "Quicksand-Medium.ttf", "Quicksand-Bold.ttf"}) {
        const QString path = folder.filePath(QString::fromLatin1(file));
        // A file that is missing or refused is skipped, so one usable face is enough; the last one
        // that loads names the family.
        if (!QFile::exists(path))
            continue;
        const int id = QFontDatabase::addApplicationFont(path);
        if (id < 0)
            continue;
        if (const QStringList families = QFontDatabase::applicationFontFamilies(id); !families.isEmpty())
            family = families.front();
    }
    if (family.isEmpty())
        return {QString::fromLatin1(kFallbackFamily), false};
    return {family, true};
}

const BreakCoverFonts& BreakCoverFonts::shared()
{
    static const BreakCoverFonts fonts = [] {
        BreakCoverFonts loaded = load(QString::fromLatin1(kQuicksandFolder));
        qCInfo(Log::effects()).noquote()
            << QStringLiteral("Break cover words in %1%2")
                   .arg(loaded.family, loaded.isQuicksand ? QString() : QStringLiteral(" (no Quicksand font)"));
        return loaded;
    }();
    return fonts;
}

QFont BreakCoverFonts::font(double size, QFont::Weight weight) const
{
    // A size of 0.4 rounds to 0, which QFont rejects, so 1 pixel is the floor.
    QFont font(family);
    // Pixel sizes: the cover is laid out in points that are device-independent
    // pixels, whatever the screen's dots per inch.
    font.setPixelSize(std::max(1, qRound(size)));
    // A request for 600 comes out as 700 and 300 as 400; the fallback family keeps the weight
    // asked for.
    if (isQuicksand) {
        // Regular 400, Medium 500, Bold 700 are all the faces there are.
        if (weight >= QFont::DemiBold)
            weight = QFont::Bold;
        else if (weight >= QFont::Medium)
            weight = QFont::Medium;
        else
            weight = QFont::Normal;
    }
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace quillet
