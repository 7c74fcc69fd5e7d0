// What the cover's try-out says: the effect's title and a hint that a click
// ends it, over the cover's dark patch. One model the try-out writes and
// every try-out window's view reads; a write of an unchanged value stores it
// silently, only a real change emits `changed`.
#pragma once

#include <QObject>
#include <QString>

#include "core/break_cover_tone.h"
#include "core/display_options.h"
#include "core/screen_effect.h"

namespace quillet {

class BreakCoverPreviewWords : public QObject {
    Q_OBJECT

public:
    explicit BreakCoverPreviewWords(QObject* parent = nullptr);

    const QString& title() const { return title_; }
    // The patch reads its `patch` value.
    const BreakCoverTone& tone() const { return tone_; }
    const DisplayOptions& options() const { return options_; }
    // 0 ... 1: fades the patch and the words.
    double level() const { return level_; }

    void setTitle(const QString& value);
    void setTone(const BreakCoverTone& value);
    void setOptions(const DisplayOptions& value);
    void setLevel(double value);

    // "Snowfall effect preview", translated now (table "Direct").
    static QString previewTitle(ScreenEffect effect);
    // "Click to dismiss", translated now.
    static QString hintText();
    // The screen reader's words when the try-out begins.
    static QString announcement(ScreenEffect effect);

Q_SIGNALS:
    void changed();

private:
    template <class T>
    void store(T& field, const T& value);

    QString title_;
    BreakCoverTone tone_;
    DisplayOptions options_;
    double level_ = 0;
};

} // namespace quillet
