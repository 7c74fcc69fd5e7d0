/*
 * Runs GL tests in a second process on a private X server, and gives them small GL objects and
 * ways to measure pictures. An environment variable tells the two processes apart: the drawing
 * tests run where it is set, and the test that launches them runs where it is not. For measuring,
 * radialProfile() samples an image through a function such as drawableLight(), and peakNear()
 * searches the curve it returns; a negative value means no pixel throughout.
 */
#include "tests/effects/gl_test_support.h"

#include <gtest/gtest.h>

#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "tests/support/private_display.h"
#include "tests/support/renders.h"

namespace quillet::testing {

// Only the variable's presence counts, not its value.
bool isGLChild() { return qEnvironmentVariableIsSet(kGLChildSwitch); }

void runOnDisplay(const QString& filter, int count, const QString& screen)
{
    // Without this a child whose filter matched the launching test would start another child.
    if (isGLChild())
        GTEST_SKIP();
    PrivateDisplay display(screen);
    ASSERT_TRUE(display.isUp());
    const auto child = display.runThisBinary(filter, kGLChildSwitch);
    const std::string output = child.output.toStdString();
    ASSERT_TRUE(child.finished) << output;
    EXPECT_EQ(child.exitCode, 0) << output;
    // A filter that matches nothing still ends with exit code 0, so the number of passed tests is
    // checked as well. The text stops at "test" to fit both "1 test." and "3 tests."
    EXPECT_TRUE(child.output.contains(QStringLiteral("[  PASSED  ] %1 test").arg(count))) << output;
    // Skipped tests don't change the exit code either.
    EXPECT_FALSE(child.output.contains(QStringLiteral("SKIPPED"))) << output;
}

QOpenGLFunctions_3_3_Core& currentGL()
{
    // A context that offers 3.3 core must be current, or get() returns null.
    return *QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(QOpenGLContext::currentContext());
}

unsigned makeFloatTexture(int width, int height, const std::vector<float>& rgba, unsigned internalFormat)
{
    auto& gl = currentGL();
    GLuint texture = 0;
    gl.glGenTextures(1, &texture);
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    // GL's default minifying filter needs mipmaps, and with level 0 alone the texture would be
    // incomplete. Nearest also returns the stored floats unblended.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // An empty vector only reserves storage, with undefined contents, which suits a texture to be
    // drawn into. Otherwise it must hold width * height * 4 floats.
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GLint(internalFormat), width, height, 0, GL_RGBA, GL_FLOAT,
        rgba.empty() ? nullptr : rgba.data());
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

unsigned makeTarget(unsigned texture)
{
    auto& gl = currentGL();
    GLuint framebuffer = 0;
    gl.glGenFramebuffers(1, &framebuffer);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // An ASSERT can't be used in a function that returns a value, so the framebuffer is returned
    // even when this fails.
    EXPECT_EQ(gl.glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return framebuffer;
}

std::vector<float> readFloats(unsigned framebuffer, int width, int height)
{
    auto& gl = currentGL();
    std::vector<float> out(std::size_t(width) * height * 4);
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    gl.glReadBuffer(GL_COLOR_ATTACHMENT0);
    gl.glReadPixels(0, 0, width, height, GL_RGBA, GL_FLOAT, out.data());
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return out;
}

void saveRenderOver(const QImage& image, const QColor& ground, const QString& name)
{
    QImage shown(image.size(), QImage::Format_ARGB32_Premultiplied);
    shown.fill(ground);
    QPainter painter(&shown);
    painter.drawImage(0, 0, image);
    // Ends the painting before the image is saved.
    painter.end();
    saveRender(shown, name);
}

double meanAlpha(const QImage& frame)
{
    // Fixes the byte order to red, green, blue, alpha whatever the frame's format was, so alpha is
    // byte 3 of each pixel.
    const QImage a = frame.convertToFormat(QImage::Format_RGBA8888);
    double total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            total += a.constScanLine(y)[4 * x + 3];
    return total / (double(a.width()) * a.height()) / 255;
}

double drawableLight(const QImage& image, int x, int y)
{
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return -1;
    const uchar* p = image.constScanLine(y) + 4 * x;
    // The weights add up to 1, so white gives 1. The bytes are already multiplied by alpha, so
    // white at half alpha gives about 0.5.
    return (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255.0;
}

std::vector<double> radialProfile(
    const QImage& image, QPointF centre, double angle, int most, double halfWidth, LightAt lightAt)
{
    std::vector<double> out(std::size_t(most), -1);
    for (int r = 0; r < most; ++r) {
        double sum = 0;
        int count = 0;
        // Steps of 0.01 radians. At small radii many directions round to the same pixel, which
        // then counts several times in the mean.
        for (double a = angle - halfWidth; a <= angle + halfWidth; a += 0.01) {
            const double v = lightAt(image, int(std::lround(centre.x() + r * std::cos(a))),
                int(std::lround(centre.y() + r * std::sin(a))));
            if (v < 0)
                continue;
            sum += v;
            ++count;
        }
        // A radius with no pixel inside the image keeps its -1 and can't be taken for a dark one.
        if (count > 0)
            out[std::size_t(r)] = sum / count;
    }
    return out;
}

int peakNear(const std::vector<double>& profile, double around, int span)
{
    int best = -1;
    // Both ends are included and the centre is cut to a whole number: 50.7 with a span of 5
    // searches 45 to 55. On a tie the smaller radius wins, and a range wholly outside the profile
    // gives -1.
    for (int r = std::max(0, int(around) - span); r <= int(around) + span && r < int(profile.size()); ++r)
        if (best < 0 || profile[std::size_t(r)] > profile[std::size_t(best)])
            best = r;
    return best;
}

} // namespace quillet::testing
