/*
 * Turns a QSettings value into a plain C++ type, or into nothing when its form does not fit. A
 * value just set in this run still has its own type while one parsed from the INI file is text, so
 * the readers accept both. They check the metatype themselves, as QVariant's own conversions are
 * more lenient.
 */
#include "preferences/preference_values.h"

#include <QStringList>
#include <QVariant>

#include <limits>

namespace quillet::StoredValue {

namespace {
bool isType(const QVariant& v, QMetaType::Type type) { return v.metaType().id() == int(type); }
} // namespace

// Only the exact words count: "True" or "1" gives none, where QVariant::toBool would make true of
// either.
std::optional<bool> boolean(const QSettings& store, const QString& key)
{
    const QVariant v = store.value(key);
    if (isType(v, QMetaType::Bool))
        return v.toBool();
    if (isType(v, QMetaType::QString)) {
        const QString s = v.toString();
        if (s == QLatin1String("true"))
            return true;
        if (s == QLatin1String("false"))
            return false;
    }
    return std::nullopt;
}

std::optional<std::int64_t> integer(const QSettings& store, const QString& key)
{
    const QVariant v = store.value(key);
    bool ok = false;
    std::int64_t n = 0;
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        n = v.toLongLong(&ok);
        break;
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort: {
        const qulonglong u = v.toULongLong(&ok);
        // An unsigned value above the signed maximum would turn negative in the cast, so it reads
        // as none.
        ok = ok && u <= qulonglong(std::numeric_limits<std::int64_t>::max());
        n = std::int64_t(u);
        break;
    }
    case QMetaType::QString:
        // The whole text must be a decimal number: "25" gives 25, while "25.5" or an empty text
        // leaves `ok` false.
        n = v.toString().toLongLong(&ok, 10);
        break;
    default:
        break;
    }
    if (!ok)
        return std::nullopt;
    return n;
}

// An unquoted comma in the INI file makes Qt parse the value as a list, which gives none here.
std::optional<std::string> text(const QSettings& store, const QString& key)
{
    const QVariant v = store.value(key);
    if (!isType(v, QMetaType::QString) && !isType(v, QMetaType::QByteArray))
        return std::nullopt;
    return v.toString().toStdString();
}

std::vector<std::string> list(const QSettings& store, const QString& key)
{
    const QVariant v = store.value(key);
    std::vector<std::string> out;
    if (isType(v, QMetaType::QString)) {
        out.push_back(v.toString().toStdString());
    } else if (isType(v, QMetaType::QStringList)) {
        for (const QString& s : v.toStringList())
            out.push_back(s.toStdString());
    } else if (isType(v, QMetaType::QVariantList)) {
        for (const QVariant& item : v.toList()) {
            // One item that is not text discards the whole list, not just that item.
            if (!isType(item, QMetaType::QString))
                return {};
            out.push_back(item.toString().toStdString());
        }
    }
    return out;
}

} // namespace quillet::StoredValue
