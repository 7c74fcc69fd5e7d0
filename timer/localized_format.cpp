#include "timer/localized_format.h"

#include <QLocale>

namespace quillet {

namespace {

// Length of a conversion ("lld" or "@") at `at`, 0 when there is none.
qsizetype conversionLength(const QString& text, qsizetype at)
{
    if (text.mid(at, 3) == QLatin1String("lld"))
        return 3;
    if (text.mid(at, 1) == QLatin1String("@"))
        return 1;
    return 0;
}

} // namespace

QString fillPlaceholders(const QString& format, const QStringList& arguments)
{
    QString out;
    out.reserve(format.size() + 16);
    qsizetype nextArgument = 0;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        if (c != QLatin1Char('%') || i + 1 >= format.size()) {
            out += c;
            ++i;
            continue;
        }
        if (format.at(i + 1) == QLatin1Char('%')) {
            out += QLatin1Char('%');
            i += 2;
            continue;
        }
        // Optional position: digits followed by '$'.
        qsizetype j = i + 1;
        qsizetype position = -1;
        while (j < format.size() && format.at(j).isDigit())
            ++j;
        if (j > i + 1 && j < format.size() && format.at(j) == QLatin1Char('$')) {
            position = format.mid(i + 1, j - i - 1).toLongLong() - 1;
            ++j;
        } else {
            j = i + 1;
        }
        const qsizetype length = conversionLength(format, j);
        if (length == 0) {
            out += c;
            ++i;
            continue;
        }
        const qsizetype index = position >= 0 ? position : nextArgument++;
        if (index < arguments.size())
            out += arguments.at(index);
        else
            out += format.mid(i, j + length - i);
        i = j + length;
    }
    return out;
}

QString localizedNumber(std::int64_t value)
{
    // Digits of the locale, without grouping: counts here stay small, and
    // "1,000" would read as two numbers in a spoken list.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(qlonglong(value));
}

} // namespace quillet
