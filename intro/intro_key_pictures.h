// Our drawings of the intro's key caps and Esc keys, made once per name and
// pixel ratio so a frame only picks one.
#pragma once

#include <QPixmap>
#include <QString>

#include "core/intro_key_cap.h"

namespace quillet {

class IntroKeyPictures {
public:
    static constexpr double kEscWidth = 150;
    static constexpr double kEscHeight = 93.5;

    // "IntroKey-mid-dark-down", "IntroEscKey-light".
    static QString keyName(IntroKeyCap::Width width, bool dark, bool down);
    static QString escKeyName(bool dark, bool down);

    static QPixmap key(IntroKeyCap::Width width, bool dark, bool down, qreal dpr);
    static QPixmap escKey(bool dark, bool down, qreal dpr);
};

} // namespace quillet
