// Why a program could not be built from the shader library.
#pragma once

#include <string>

namespace quillet {

struct ShaderBuildError {
    enum class Kind {
        missingFunction, // the library has no function of that name
        missingSnippet, // the function includes a snippet the library lacks (named in `detail`)
        wrongStage, // a vertex function named as fragment, or the other way
        compileFailed,
        linkFailed,
        noContext, // no GL context of the effects to build in
    };

    Kind kind = Kind::missingFunction;
    std::string function;
    // The compiler's or linker's first line, when it said something.
    std::string detail;

    bool operator==(const ShaderBuildError&) const = default;

    // Short and lower-case, for "Couldn't build %s: %s".
    std::string describe() const;
};

} // namespace quillet
