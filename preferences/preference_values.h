// Reading values back from the settings store in the forms Qt keeps them in an
// INI file: every value as text ("true", "25"), a one-element list as a lone
// text, an empty list as "@Invalid()". A value of another type reads as none.
#pragma once

#include <QSettings>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillet::StoredValue {

std::optional<bool> boolean(const QSettings& store, const QString& key);
std::optional<std::int64_t> integer(const QSettings& store, const QString& key);
std::optional<std::string> text(const QSettings& store, const QString& key);
std::vector<std::string> list(const QSettings& store, const QString& key);

} // namespace quillet::StoredValue
