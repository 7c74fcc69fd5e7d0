// The GLSL functions effects draw with, found by name. The program's own
// library is the ":/shaders" resources: "<name>.vert" holds a vertex function,
// "<name>.frag" a fragment function (our stand-in for compute kernels too:
// GL 3.3 has no compute stage, so a kernel is a pass over every pixel of its
// target).
#pragma once

#include <QByteArray>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

class ShaderLibrary {
public:
    enum class Stage { vertex, fragment };
    struct Function {
        Stage stage;
        QByteArray source;
    };

    // Every function of ":/shaders".
    static ShaderLibrary standard();

    // Replaces a function of the same name.
    void add(std::string name, Stage stage, QByteArray source);
    const Function* find(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, Function, std::less<>> functions_;
};

} // namespace quillet
