/*
 * Holds the try-out's title and the values its views draw with. The setters go through store(),
 * which signals changes; the static functions build their text anew on each call, so a translator
 * installed later counts from the next call on.
 */
#include "cover/break_cover_preview_words.h"

#include <QCoreApplication>

namespace quillet {

namespace {

// QT_TRANSLATE_NOOP only marks the string for the translation tools; the lookup happens where it
// is used.
constexpr const char* kTitle = QT_TRANSLATE_NOOP("Direct", "%1 effect preview");
constexpr const char* kHint = QT_TRANSLATE_NOOP("Direct", "Click to dismiss");
constexpr const char* kAnnouncement
    = QT_TRANSLATE_NOOP("Direct", "%1 effect preview. Click or press any key to close.");

QString effectTitle(ScreenEffect effect)
{
    const std::string_view source = title(effect);
    // translate() needs a null-terminated string, which a string_view does not promise; the copy
    // adds the terminator.
    const QByteArray key(source.data(), qsizetype(source.size()));
    return QCoreApplication::translate("Direct", key.constData());
}

} // namespace

BreakCoverPreviewWords::BreakCoverPreviewWords(QObject* parent) : QObject(parent) {}

template <class T>
void BreakCoverPreviewWords::store(T& field, const T& value)
{
    // Compared before the write and signalled after it, so a slot that reads the model sees the
    // new value.
    const bool same = field == value;
    field = value;
    if (!same)
        emit changed();
}

void BreakCoverPreviewWords::setTitle(const QString& value) { store(title_, value); }
void BreakCoverPreviewWords::setTone(const BreakCoverTone& value) { store(tone_, value); }
void BreakCoverPreviewWords::setOptions(const DisplayOptions& value) { store(options_, value); }
void BreakCoverPreviewWords::setLevel(double value) { store(level_, value); }

QString BreakCoverPreviewWords::previewTitle(ScreenEffect effect)
{
    return QCoreApplication::translate("Direct", kTitle).arg(effectTitle(effect));
}

QString BreakCoverPreviewWords::hintText() { return QCoreApplication::translate("Direct", kHint); }

QString BreakCoverPreviewWords::announcement(ScreenEffect effect)
{
    return QCoreApplication::translate("Direct", kAnnouncement).arg(effectTitle(effect));
}

} // namespace quillet
