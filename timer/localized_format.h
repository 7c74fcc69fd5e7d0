// Fills the placeholders of a localized text. Our keys keep the printf-style
// placeholders of their English text ("Round %lld of %lld", "%@ left"), so a
// translation may reorder them with positional forms ("%2$lld", "%1$@").
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace quillet {

// Each "%lld" or "%@" takes the next argument; "%N$lld" and "%N$@" take
// argument N (1-based); "%%" is a percent sign. A placeholder without an
// argument is left as it is.
QString fillPlaceholders(const QString& format, const QStringList& arguments);

// An integer argument, written for the current locale.
QString localizedNumber(std::int64_t value);

} // namespace quillet
