/*
 * Draws key caps into pixmaps and keeps them for later frames. The public methods build a name
 * from width, scheme and down state, then hand make() that name and a drawing callback. make()
 * runs the callback only when the name and pixel ratio are new. The cache is shared by ordinary
 * and Esc keys, whose differing name prefixes keep them apart.
 */
#include "intro/intro_key_pictures.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>

#include <functional>

#include "notch/text_styles.h"

namespace quillet {

namespace {

struct Tones {
    QColor base, body, faceTop, faceBottom, rim;
};

Tones tones(bool dark)
{
    if (dark)
        return {QColor(28, 23, 52), QColor(62, 52, 108), QColor(92, 80, 152), QColor(74, 63, 128), QColor(120, 108, 186)};
    return {QColor(72, 58, 138), QColor(106, 90, 178), QColor(136, 120, 210), QColor(116, 100, 194),
        QColor(160, 146, 226)};
}

// A cap: a darker base under a body, a lit face on top; the picture's
// margin stays clear so neighbours can overlap it.
void drawCap(QPainter& p, const QSizeF& picture, double faceWidth, bool dark, bool down)
{
    const Tones t = tones(dark);
    const double bodyW = faceWidth + 16;
    const double bodyH = IntroKeyCap::kFaceHeight + 12;
    // A pressed body sinks by 2 while its base offset drops from 3 to 1, so the base stays put: 0
    // + 3 equals 2 + 1.
    const double sink = down ? 2 : 0;
    const QRectF body((picture.width() - bodyW) / 2, (picture.height() - bodyH) / 2 - 1.5 + sink, bodyW, bodyH);
    p.setPen(Qt::NoPen);
    p.setBrush(t.base);
    p.drawRoundedRect(body.translated(0, down ? 1 : 3), 14, 14);
    p.setBrush(t.body);
    p.drawRoundedRect(body, 14, 14);
    // The lit face ends up 6 wider and 2 taller than the nominal face: 16 - 10 and 12 - 10.
    const QRectF face = body.adjusted(5, 3, -5, -7);
    QLinearGradient lit(face.topLeft(), face.bottomLeft());
    // When down, both stops are the same colour and the face goes flat.
    lit.setColorAt(0, down ? t.faceBottom : t.faceTop);
    lit.setColorAt(1, t.faceBottom);
    p.setBrush(lit);
    p.setPen(QPen(t.rim, 1));
    p.drawRoundedRect(face, 10, 10);
}

QPixmap make(const QString& name, const QSizeF& size, qreal dpr, const std::function<void(QPainter&)>& draw)
{
    static QHash<QString, QPixmap> cache;
    // A hit skips the drawing, so whatever changes the picture must be in the name. The size is
    // left out because the name already settles it.
    const QString key = name + QLatin1Char('@') + QString::number(dpr);
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    // Rounded to whole device pixels: the Esc key at ratio 2 is 300 by 187. Drawing still uses
    // logical units.
    QPixmap pixmap((size * dpr).toSize());
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    p.end();
    cache.insert(key, pixmap);
    return pixmap;
}

QString scheme(bool dark) { return dark ? QStringLiteral("dark") : QStringLiteral("light"); }
QString downText(bool down) { return down ? QStringLiteral("-down") : QString(); }

} // namespace

QString IntroKeyPictures::keyName(IntroKeyCap::Width width, bool dark, bool down)
{
    return QStringLiteral("IntroKey-") + QString::fromUtf8(IntroKeyCap::widthName(width)) + QLatin1Char('-')
        + scheme(dark) + downText(down);
}

QString IntroKeyPictures::escKeyName(bool dark, bool down)
{
    return QStringLiteral("IntroEscKey-") + scheme(dark) + downText(down);
}

QPixmap IntroKeyPictures::key(IntroKeyCap::Width width, bool dark, bool down, qreal dpr)
{
    const QSizeF size(IntroKeyCap::pictureWidth(width), IntroKeyCap::kPictureHeight);
    // Capturing by reference is fine because make() calls the callback before it returns and
    // doesn't store it.
    return make(keyName(width, dark, down), size, dpr,
        [&](QPainter& p) { drawCap(p, size, IntroKeyCap::faceWidth(width), dark, down); });
}

QPixmap IntroKeyPictures::escKey(bool dark, bool down, qreal dpr)
{
    const QSizeF size(kEscWidth, kEscHeight);
    return make(escKeyName(dark, down), size, dpr, [&](QPainter& p) {
        // The face is 150 - 44 = 106 wide, which puts its left edge at 22.
        drawCap(p, size, kEscWidth - 44, dark, down);
        p.setPen(QColor(240, 235, 255));
        p.setFont(TextStyles::font(TextStyles::Style::title, QFont::Medium));
        const QRectF face((kEscWidth - (kEscWidth - 44)) / 2, (kEscHeight - IntroKeyCap::kFaceHeight) / 2,
            kEscWidth - 44, IntroKeyCap::kFaceHeight);
        p.setOpacity(down ? 0.88 : 1);
        p.drawText(face.translated(0, down ? 2 : 0), Qt::AlignCenter, QStringLiteral("esc"));
    });
}

} // namespace quillet
