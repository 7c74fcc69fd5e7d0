// The cases of a stored enumeration that pass a test, in declaration order:
// the members of a group, for lists that show them by group.
#pragma once

#include <vector>

#include "core/enum_names.h"

namespace quillet {

template <NamedEnum E, class Test>
std::vector<E> casesWhere(Test test)
{
    std::vector<E> out;
    for (const E c : allCases<E>())
        if (test(c))
            out.push_back(c);
    return out;
}

} // namespace quillet
