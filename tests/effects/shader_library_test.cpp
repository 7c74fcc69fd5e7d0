/*
 * Text-only cases build a small ShaderLibrary by hand and compare the expanded source string,
 * while the display cases hand a library to EffectGPU and check the programs that a real driver
 * links from it. EffectGPU keys its work on function names, so the tests ask for the same names
 * twice and compare both the returned pointers and the log. A display case skips itself unless it
 * runs in the child process, and the last test in the file starts that child. Each case makes its
 * own library and GPU, so no programs or remembered failures pass from one to the next.
 */
#include <gtest/gtest.h>

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLShaderProgram>

#include <algorithm>

#include "effects/effect_gpu.h"
#include "effects/shader_library.h"
#include "platform/fake/log_capture.h"
#include "tests/effects/gl_test_support.h"

// The shader library: snippets put in after #version, each once and in
// order; then, on a real GL (llvmpipe under Xvfb), every program of the
// program's own library built, built once, failures logged once, and the
// geometry and transform-feedback forms.

namespace quillet {
namespace {

using Stage = ShaderLibrary::Stage;

// The includes overlap on purpose: b.glsl brings in a.glsl, and "uses" names both, so a.glsl is
// reached twice. "lacks" names c.glsl, which is added nowhere. The library comes back by value, so
// a test can change its copy freely.
ShaderLibrary withSnippets()
{
    ShaderLibrary library;
    library.addSnippet("a.glsl", "float a() { return 1.0; }\n");
    library.addSnippet("b.glsl", "#include \"a.glsl\"\nfloat b() { return a() + 1.0; }\n");
    library.add("uses", Stage::fragment,
        "#version 330 core\n#include \"b.glsl\"\n#include \"a.glsl\"\nout vec4 colour;\nvoid main() { colour = vec4(b()); }\n");
    library.add("plain", Stage::fragment, "#version 330 core\nout vec4 colour;\nvoid main() { colour = vec4(1.0); }\n");
    library.add("lacks", Stage::fragment, "#version 330 core\n#include \"c.glsl\"\nvoid main() {}\n");
    return library;
}

TEST(ShaderLibrary, PutsTheIncludedSnippetsAfterTheVersionEachOnceAndInOrder)
{
    const ShaderLibrary library = withSnippets();
    const auto source = library.compiledSource("uses");
    ASSERT_TRUE(source);
    EXPECT_EQ(*source, QByteArray("#version 330 core\n"
                                  "float a() { return 1.0; }\n\n"
                                  "float b() { return a() + 1.0; }\n\n"
                                  "#line 2\n"
                                  "\n\nout vec4 colour;\nvoid main() { colour = vec4(b()); }\n"));
    // A function without includes comes back byte for byte, with no "#line" added.
    EXPECT_EQ(*library.compiledSource("plain"), library.find("plain")->source) << "nothing to put in";
    const auto lacking = library.compiledSource("lacks");
    ASSERT_FALSE(lacking);
    // The error is the bare snippet name, just as the include line spells it.
    EXPECT_EQ(lacking.error(), "c.glsl");
}

TEST(ShaderLibrary, TheProgramsOwnLibraryHoldsTheEffectsFunctionsAndSnippets)
{
    const ShaderLibrary library = ShaderLibrary::standard();
    const auto names = library.names();
    // Only the presence of these names is checked, not the size of the list, so the library can
    // gain functions without breaking this test.
    for (const char* name : {"effectVertex", "effectBlur", "snowfallMarkVertex", "snowfallMarkFragment",
             "snowfallFragment"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    EXPECT_EQ(library.find("snowfallMarkVertex")->stage, Stage::vertex);
    EXPECT_EQ(library.find("snowfallFragment")->stage, Stage::fragment);
    const auto snippets = library.snippetNames();
    for (const char* name : {"effectMaths.glsl", "effectColour.glsl", "effectNoise.glsl", "snowfallCommon.glsl"})
        EXPECT_NE(std::find(snippets.begin(), snippets.end(), name), snippets.end()) << name;
    EXPECT_EQ(library.find("effectMaths"), nullptr) << "a snippet is no function";
}

// GTEST_SKIP returns from the function it stands in, so this has to be the first statement of the
// test body itself; in a helper it would leave only the helper. The macro ends without a
// semicolon, which the place of use supplies.
#define ON_DISPLAY_ONLY()                                                                                              \
    if (!testing::isGLChild())                                                                                         \
    GTEST_SKIP() << "runs on a display of its own, from the test below"

TEST(ShaderLibraryOnDisplay, EveryProgramOfTheProgramsOwnLibraryBuilds)
{
    ON_DISPLAY_ONLY();
    // Every snippet, together, in one function that uses each.
    ShaderLibrary library = ShaderLibrary::standard();
    // The raw string starts with #version right after the parenthesis, because GLSL lets only
    // white space and comments come before that directive.
    library.add("testSnippets", Stage::fragment, R"(#version 330 core
#include "effectMaths.glsl"
#include "effectColour.glsl"
#include "effectNoise.glsl"
#include "snowfallCommon.glsl"
in vec2 effectPosition;
out vec4 colour;
void main()
{
    vec3 c = linearToSrgb(srgbToLinear(vec3(effectPosition, 0.5)));
    float n = fbm(effectPosition * 8.0, 3) + valueNoise(vec3(effectPosition, 1.0));
    colour = vec4(c * smoothstep01(n) * shareAt(snow.row[6].x), 1.0);
}
)");
    auto gpu = EffectGPU::make(library);
    ASSERT_TRUE(gpu);
    // Capturing starts after the GPU is made, so the check for an empty log at the end is about
    // the program builds alone.
    LogCapture log;
    // A program links only if each input the fragment function reads is an output of its vertex
    // function with the same name and type. That is why testSnippets reads effectPosition, which
    // effectVertex supplies.
    const std::pair<const char*, const char*> programs[] = {
        {"effectVertex", "effectBlur"},
        {"effectVertex", "snowfallFragment"},
        {"snowfallMarkVertex", "snowfallMarkFragment"},
        {"effectVertex", "testSnippets"},
    };
    for (auto [vertex, fragment] : programs) {
        auto program = gpu->program(vertex, fragment);
        ASSERT_TRUE(program) << fragment;
        EXPECT_TRUE(program->isLinked());
        // A program is labelled with its fragment function, so the three programs that share
        // effectVertex can still be told apart.
        EXPECT_EQ(program->objectName(), QString::fromLatin1(fragment));
    }
    EXPECT_TRUE(log.messages("effects").empty());
}

TEST(ShaderLibraryOnDisplay, BuildsEachProgramOnceAndLogsAFailureOnce)
{
    ON_DISPLAY_ONLY();
    ShaderLibrary library = ShaderLibrary::standard();
    // None of the functions built below includes a.glsl or b.glsl, so the text stored under those
    // names doesn't reach the compiler here.
    for (const auto& name : withSnippets().snippetNames())
        library.addSnippet(name, *ShaderLibrary(withSnippets()).compiledSource("plain"));
    library.add("broken", Stage::fragment,
        "#version 330 core\n#include \"effectMaths.glsl\"\nout vec4 colour;\n\nvoid main() { colour = vec4(saturate(2.0)) }\n");
    library.add("lacks", Stage::fragment, "#version 330 core\n#include \"nowhere.glsl\"\nvoid main() {}\n");
    auto gpu = EffectGPU::make(library);
    ASSERT_TRUE(gpu);
    LogCapture log;

    // The second request must return the same pointer, not an equal program, because the pipelines
    // below are compared with it by address.
    const auto first = gpu->program("effectVertex", "effectBlur");
    EXPECT_EQ(gpu->program("effectVertex", "effectBlur"), first);
    const auto a = gpu->makeRenderPipeline("effectVertex", "effectBlur", EffectPixelFormat::rgba8, EffectBlend::none);
    const auto b = gpu->makeRenderPipeline("effectVertex", "effectBlur", EffectPixelFormat::rgba16Float, EffectBlend::over);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->program, first);
    EXPECT_EQ(b->program, first) << "one program, each pipeline with its own target and blending";
    EXPECT_EQ(b->format, EffectPixelFormat::rgba16Float);
    EXPECT_EQ(b->label, "effectBlur");

    // Four requests fail here but for two causes only. The pipeline for "broken" meets the failure
    // that the plain request already logged, and the second request for "lacks" meets the first,
    // which leaves two lines in the order the failures first came up.
    EXPECT_FALSE(gpu->program("effectVertex", "broken"));
    EXPECT_FALSE(gpu->makeRenderPipeline("effectVertex", "broken", EffectPixelFormat::rgba8, EffectBlend::none));
    EXPECT_FALSE(gpu->program("effectVertex", "lacks"));
    EXPECT_FALSE(gpu->program("effectVertex", "lacks"));
    const auto lines = log.messages("effects");
    ASSERT_EQ(lines.size(), 2u) << "each failure once";
    // Only the start is compared, since the driver's own message follows it and differs between
    // drivers.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Couldn't build broken: broken did not compile: ")))
        << lines[0].toStdString();
    // The compiler counts the lines of the function's own file, not those
    // of the snippets put in before it.
    EXPECT_TRUE(lines[0].contains(QStringLiteral(":5("))) << lines[0].toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("Couldn't build lacks: lacks includes nowhere.glsl, which the shader library lacks"));
}

TEST(ShaderLibraryOnDisplay, BuildsGeometryFunctionsAndTransformFeedbackCaptures)
{
    ON_DISPLAY_ONLY();
    ShaderLibrary library = ShaderLibrary::standard();
    // The triangle passes through unchanged, but its input array effectPosition leaves as
    // `position`, the name testLayered reads. All outputs are set again for each vertex, because
    // GLSL leaves them undefined after EmitVertex. The three turns of the loop use up max_vertices
    // exactly.
    library.add("testLayers", Stage::geometry, R"(#version 330 core
layout(triangles) in;
layout(triangle_strip, max_vertices = 3) out;
in vec2 effectPosition[];
out vec2 position;
void main()
{
    for (int i = 0; i < 3; ++i) {
        gl_Position = gl_in[i].gl_Position;
        position = effectPosition[i];
        gl_Layer = 0;
        EmitVertex();
    }
    EndPrimitive();
}
)");
    library.add("testLayered", Stage::fragment,
        "#version 330 core\nin vec2 position;\nout vec4 colour;\nvoid main() { colour = vec4(position, 0.0, 1.0); }\n");
    // This vertex function has no fragment partner; its result leaves through nextState, which the
    // program has to capture.
    library.add("testStep", Stage::vertex, R"(#version 330 core
in vec4 state;
out vec4 nextState;
void main() { nextState = state + vec4(1.0); }
)");
    auto gpu = EffectGPU::make(library);
    ASSERT_TRUE(gpu);
    LogCapture log;
    auto layered = gpu->program("effectVertex", "testLayered", "testLayers");
    ASSERT_TRUE(layered);
    EXPECT_TRUE(layered->isLinked());
    // The third argument is the geometry function. effectBlur exists, but as another stage, so the
    // request is refused and logged instead of being passed to the linker.
    EXPECT_FALSE(gpu->program("effectVertex", "testLayered", "effectBlur")) << "effectBlur is no geometry function";

    // GL takes the list of captured outputs into account only at link time, so the names belong to
    // the request for the program and can't be added to it afterwards. With something to capture,
    // an empty fragment name is allowed.
    auto step = gpu->program("testStep", {}, {}, {"nextState"});
    ASSERT_TRUE(step);
    GLint captured = 0;
    // The count is read back from the linked program itself, so it shows that GL took the capture
    // and not merely that it was asked for.
    testing::currentGL().glGetProgramiv(step->programId(), GL_TRANSFORM_FEEDBACK_VARYINGS, &captured);
    EXPECT_EQ(captured, 1);
    EXPECT_FALSE(gpu->program("testStep", {})) << "no fragment function and nothing captured";
    // The two lines are the wrong stage and the program with neither fragment function nor
    // capture; the two programs that built add nothing.
    EXPECT_EQ(log.messages("effects").size(), 2u);
}

TEST(ShaderLibrary, RunsItsGLCasesOnARealGL)
{
    // The child runs tests too, and this keeps it from starting a child of its own.
    if (testing::isGLChild())
        GTEST_SKIP();
    // The 3 matches the number of ShaderLibraryOnDisplay cases above, so keep it in step when one
    // is added or removed.
    testing::runOnDisplay(QStringLiteral("ShaderLibraryOnDisplay.*"), 3);
}

} // namespace
} // namespace quillet
