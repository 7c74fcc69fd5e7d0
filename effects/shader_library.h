// The GLSL functions effects draw with, found by name. The program's own
// library is the ":/shaders" resources: "<name>.vert" holds a vertex function,
// "<name>.frag" a fragment function (our stand-in for compute kernels too:
// GL 3.3 has no compute stage, so a kernel is a pass over every pixel of its
// target), "<name>.geom" a geometry function, and "<name>.glsl" a snippet of
// shared helpers. GLSL 3.30 has no #include, so a function names the
// snippets it needs on lines of its own, `#include "effectMaths.glsl"`, and
// the library puts each one (once, in order) right after the #version line.
#pragma once

#include <QByteArray>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"

namespace quillet {

class ShaderLibrary {
public:
    enum class Stage { vertex, fragment, geometry };
    struct Function {
        Stage stage;
        QByteArray source;
    };

    // Every function and snippet of ":/shaders".
    static ShaderLibrary standard();

    // Replaces a function of the same name.
    void add(std::string name, Stage stage, QByteArray source);
    // `name` with its ending, as functions name it: "effectMaths.glsl".
    void addSnippet(std::string name, QByteArray source);
    const Function* find(std::string_view name) const;
    std::vector<std::string> names() const;
    std::vector<std::string> snippetNames() const;

    // The function's source as the compiler gets it: the snippets it
    // includes (and the ones they include) after its #version line, and a
    // #line that keeps the compiler's line numbers those of the function's
    // own file. The error is the name of a snippet the library lacks.
    Expected<QByteArray, std::string> compiledSource(std::string_view name) const;

private:
    std::map<std::string, Function, std::less<>> functions_;
    std::map<std::string, QByteArray, std::less<>> snippets_;
};

} // namespace quillet
