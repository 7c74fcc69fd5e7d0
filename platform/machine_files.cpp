#include "platform/machine_files.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <system_error>

namespace quillet {

MachineFiles::MachineFiles(std::filesystem::path root)
    : root_(std::move(root))
{
}

std::filesystem::path MachineFiles::locate(std::string_view machinePath) const
{
    while (!machinePath.empty() && machinePath.front() == '/')
        machinePath.remove_prefix(1);
    return root_ / std::filesystem::path(std::string(machinePath));
}

std::optional<std::string> MachineFiles::read(std::string_view machinePath) const
{
    std::ifstream file(locate(machinePath), std::ios::binary);
    if (!file)
        return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        return std::nullopt;
    return text;
}

std::optional<std::string> MachineFiles::readValue(std::string_view machinePath) const
{
    auto text = read(machinePath);
    if (!text || text->empty() || *text == "\n")
        return std::nullopt;
    if (const auto nul = text->find('\0'); nul != std::string::npos)
        text->resize(nul);
    while (!text->empty() && (text->back() == '\n' || text->back() == '\r'))
        text->pop_back();
    return text;
}

std::optional<long long> MachineFiles::readNumber(std::string_view machinePath) const
{
    const auto text = readValue(machinePath);
    if (!text)
        return std::nullopt;
    std::string_view digits = *text;
    while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t'))
        digits.remove_prefix(1);
    while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t'))
        digits.remove_suffix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
        return std::nullopt;
    return value;
}

std::vector<std::string> MachineFiles::list(std::string_view machineFolder) const
{
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(locate(machineFolder), error), end; !error && it != end;
         it.increment(error))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace quillet
