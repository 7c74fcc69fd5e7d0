// Desktop Entry files as freedesktop.org defines them: the
// quoting of an Exec line, reading it back into arguments, and the keys of
// the "[Desktop Entry]" group. Only what an autostart entry needs.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

class DesktopEntry {
public:
    using Keys = std::map<std::string, std::string, std::less<>>;

    // One argument of an Exec line, as it goes into the file: bare when it
    // holds only safe characters, else double-quoted with " ` $ \ escaped;
    // then \ doubled for the string value and % doubled for the field codes.
    // None for an empty argument or one with a line break, which no Exec
    // line can carry.
    static std::optional<std::string> quoteArgument(std::string_view argument);
    // The arguments of an Exec value as stored in the file; field codes such
    // as %f are dropped. None for an unclosed quote or a bad escape.
    static std::optional<std::vector<std::string>> splitExec(std::string_view stored);

    // The "[Desktop Entry]" group's keys with their values unescaped; none
    // when the text is no desktop file (no such group, a line that is
    // neither a group, a key nor a comment, a key given twice).
    static std::optional<Keys> parse(std::string_view text);

    // The whole autostart entry starting `program`; none when the path
    // cannot be quoted.
    static std::optional<std::string> autostart(std::string_view program);
    // The same entry switched off: what hides a system-wide copy.
    static std::string hiddenAutostart();

    // The program an autostart entry would start, as written in its Exec
    // line: none for an entry that is not an application, is hidden or
    // switched off, or has no Exec.
    static std::optional<std::string> startedProgram(const Keys& keys);

    static std::string unescapeValue(std::string_view value);
};

} // namespace quillet
