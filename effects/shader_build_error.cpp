/*
 * Words each kind of build failure as one phrase, drawing on the function name and the detail only
 * where that kind uses them.
 */
#include "effects/shader_build_error.h"

namespace quillet {

std::string ShaderBuildError::describe() const
{
    // Compile and link failures append this; with no detail the phrase ends there, without a
    // trailing colon.
    const std::string more = detail.empty() ? std::string() : ": " + detail;
    switch (kind) {
    case Kind::missingFunction:
        return "the shader library has no function " + function;
    case Kind::missingSnippet:
        return function + " includes " + detail + ", which the shader library lacks";
    case Kind::wrongStage:
        return function + " is not a function of that stage";
    case Kind::compileFailed:
        return function + " did not compile" + more;
    case Kind::linkFailed:
        return "the program did not link" + more;
    case Kind::noContext:
        return "there is no gpu context to build in";
    }
    return "unknown";
}

} // namespace quillet
