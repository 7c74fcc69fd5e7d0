/*
 * Converts between a program path and the text of an autostart entry. Writing starts in autostart,
 * which has quoteArgument turn the path into a stored Exec value before placing it in a fixed
 * template. Reading starts in parse, which checks the text line by line and collects the main
 * group's keys; startedProgram then judges those keys and has splitExec cut the Exec value into
 * arguments. Nothing is kept between calls, and malformed input comes back as an empty optional.
 */
#include "core/desktop_entry.h"

namespace quillet {

namespace {

// Bytes of non-ASCII characters fall outside these ranges, so a path holding them is quoted rather
// than written bare.
bool isSafe(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '.'
        || c == '_' || c == '+' || c == '-';
}

// Dropping a trailing carriage return lets files with CRLF line ends parse like those with plain
// line feeds.
std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Going through isSafe also admits slash, dot, underscore and plus; a locale suffix as in
// Name[pt_BR] needs the underscore. A space inside a key is refused.
bool isKeyChar(char c)
{
    // Keys are A-Za-z0-9-, with a locale suffix in brackets.
    return isSafe(c) || c == '[' || c == ']' || c == '@';
}

} // namespace

// Two layers are applied in turn, quoting first and file escaping second. The argument a b$
// becomes "a b\$" after the first and "a b\\$" after the second.
std::optional<std::string> DesktopEntry::quoteArgument(std::string_view argument)
{
    if (argument.empty())
        return std::nullopt;
    bool safe = true;
    for (char c : argument) {
        if (c == '\n' || c == '\r')
            return std::nullopt;
        safe = safe && isSafe(c);
    }
    std::string quoted;
    if (safe) {
        quoted = argument;
    } else {
        quoted = "\"";
        for (char c : argument) {
            if (c == '"' || c == '`' || c == '$' || c == '\\')
                quoted += '\\';
            quoted += c;
        }
        quoted += '"';
    }
    // This layer runs over the quoted text, so it also doubles the backslashes the quoting just
    // added. A bare argument passes unchanged, since neither backslash nor percent counts as safe.
    std::string stored;
    for (char c : quoted) {
        if (c == '\\' || c == '%')
            stored += c;
        stored += c;
    }
    return stored;
}

std::string DesktopEntry::unescapeValue(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        // A lone backslash at the very end has nothing to escape and is kept as it is.
        if (c != '\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        switch (value[++i]) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        // An unknown pair keeps its backslash, so a quoting escape such as \$ is still there for
        // splitExec to read.
        default:
            out += '\\';
            out += value[i];
        }
    }
    return out;
}

std::optional<std::vector<std::string>> DesktopEntry::splitExec(std::string_view stored)
{
    // The file's own escapes must go first: the quoting rules below apply to the text underneath
    // them.
    const std::string line = unescapeValue(stored);
    std::vector<std::string> args;
    std::string current;
    bool inWord = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ' ' || c == '\t') {
            if (inWord)
                args.push_back(std::move(current));
            // The string may just have been moved from, so clearing it gives the next word a known
            // empty start.
            current.clear();
            inWord = false;
        } else if (c == '"') {
            // Set before any character is read, so that "" counts as an empty argument. Quoted and
            // bare pieces that touch join into one: a"b c"d gives ab cd.
            inWord = true;
            for (++i;; ++i) {
                if (i >= line.size())
                    return std::nullopt;
                const char q = line[i];
                if (q == '"')
                    break;
                if (q == '\\') {
                    if (i + 1 >= line.size())
                        return std::nullopt;
                    const char e = line[++i];
                    // Inside quotes just these four characters may follow a backslash.
                    if (e != '"' && e != '`' && e != '$' && e != '\\')
                        return std::nullopt;
                    current += e;
                } else if (q == '%' && i + 1 < line.size() && line[i + 1] == '%') {
                    current += '%';
                    ++i;
                } else {
                    current += q;
                }
            }
        } else if (c == '%') {
            if (i + 1 >= line.size())
                return std::nullopt;
            // Stepping past the code's letter drops it. As inWord is left alone, prog %f yields
            // one argument, not a second empty one.
            if (line[++i] == '%') {
                current += '%';
                inWord = true;
            }
            // Any other field code stands for files or addresses we never get.
        } else {
            current += c;
            inWord = true;
        }
    }
    if (inWord)
        args.push_back(std::move(current));
    return args;
}

std::optional<DesktopEntry::Keys> DesktopEntry::parse(std::string_view text)
{
    Keys keys;
    // Three states: empty before the first group, true inside the main group, false inside another
    // one.
    std::optional<bool> inEntry;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            if (line.back() != ']')
                return std::nullopt;
            const bool entry = line == "[Desktop Entry]";
            // The main group comes first.
            if (!inEntry && !entry)
                return std::nullopt;
            // A second main group is refused, while other group names may repeat.
            if (inEntry && entry)
                return std::nullopt;
            inEntry = entry;
            continue;
        }
        const auto eq = line.find('=');
        if (!inEntry || eq == std::string_view::npos)
            return std::nullopt;
        const std::string_view key = trim(line.substr(0, eq));
        if (key.empty())
            return std::nullopt;
        for (char c : key) {
            if (!isKeyChar(c))
                return std::nullopt;
        }
        // Keys of other groups have had their syntax checked by now but are not stored, so repeats
        // among them go unnoticed.
        if (!*inEntry)
            continue;
        // The line was split at its first equals sign, so a value may hold more of them. emplace
        // reports a key already present, which rejects the whole text.
        if (!keys.emplace(std::string(key), unescapeValue(trim(line.substr(eq + 1)))).second)
            return std::nullopt;
    }
    // Reached by text that is empty or holds just blank lines and comments.
    if (!inEntry)
        return std::nullopt;
    return keys;
}

std::optional<std::string> DesktopEntry::autostart(std::string_view program)
{
    // Refusing line breaks here also keeps a path from adding lines of its own to the entry.
    const auto exec = quoteArgument(program);
    if (!exec)
        return std::nullopt;
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Version=1.0\n"
           "Name=Quillet\n"
           "Comment=Focus and break timer\n"
           "Exec="
        + *exec
        + "\n"
          "Terminal=false\n"
          "X-GNOME-Autostart-enabled=true\n";
}

std::string DesktopEntry::hiddenAutostart()
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Version=1.0\n"
           "Name=Quillet\n"
           "Hidden=true\n";
}

std::optional<std::string> DesktopEntry::startedProgram(const Keys& keys)
{
    auto value = [&](std::string_view key) -> std::string {
        const auto it = keys.find(key);
        return it == keys.end() ? std::string() : it->second;
    };
    // A missing key reads as empty, so an entry without Type is refused while one without Hidden
    // or the autostart switch passes.
    if (value("Type") != "Application" || value("Hidden") == "true" || value("X-GNOME-Autostart-enabled") == "false")
        return std::nullopt;
    const auto args = splitExec(value("Exec"));
    if (!args || args->empty() || args->front().empty())
        return std::nullopt;
    return args->front();
}

} // namespace quillet
