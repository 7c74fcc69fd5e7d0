#include "signals/chime_length_text.h"

#include <QCoreApplication>
#include <QLocale>

namespace quillet {

QString lengthText(const ChimeSound& sound)
{
    // QLocale() follows the default locale each time it is made.
    return QCoreApplication::translate("Localizable", "%1 s", "A sound's length in seconds, for example 1.8 s")
        .arg(QLocale().toString(sound.length, 'f', 1));
}

} // namespace quillet
