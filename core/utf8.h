// One code point as UTF-8 bytes.
#pragma once

#include <string>

namespace quillet {

std::string utf8(char32_t codePoint);

} // namespace quillet
