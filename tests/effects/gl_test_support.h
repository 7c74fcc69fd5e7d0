// Helpers of the GL tests: running a test binary's GL cases on an X server of
// its own, and small GL objects made by hand.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QString>

#include <vector>

class QOpenGLFunctions_3_3_Core;

namespace quillet::testing {

// Set in the child run on the private display.
inline constexpr const char* kGLChildSwitch = "QUILLET_GL_CHILD";
bool isGLChild();

// Runs the tests of `filter` of this binary on a fresh Xvfb (GLX on
// llvmpipe) and checks that they all passed; `count` of them.
void runOnDisplay(const QString& filter, int count, const QString& screen = QStringLiteral("640x480x24"));

// The 3.3 core functions of the current context.
QOpenGLFunctions_3_3_Core& currentGL();

// A 2D texture of RGBA floats, `width` x `height`, rows from the bottom.
unsigned makeFloatTexture(int width, int height, const std::vector<float>& rgba, unsigned internalFormat);
// A framebuffer drawing into `texture`.
unsigned makeTarget(unsigned texture);
// Reads a framebuffer's attachment 0 as RGBA floats, rows from the bottom.
std::vector<float> readFloats(unsigned framebuffer, int width, int height);

// Saves `image` drawn over a ground of `ground`, as a person would see it on a screen.
void saveRenderOver(const QImage& image, const QColor& ground, const QString& name);

// The mean alpha of a frame, 0...1.
double meanAlpha(const QImage& frame);

// The light of a pixel of `image`, 0...1; below 0 where (x, y) lies outside it.
using LightAt = double (*)(const QImage& image, int x, int y);
// The light of a pixel of a premultiplied drawable as read back, 0...1; -1 outside it.
double drawableLight(const QImage& image, int x, int y);
// Mean light at each whole radius from `centre`, in a sector of directions
// `angle` +- `halfWidth` (radians, y down); -1 where the sector left the image.
std::vector<double> radialProfile(
    const QImage& image, QPointF centre, double angle, int most, double halfWidth, LightAt lightAt);
// The radius of the brightest point of `profile` within `around` +- `span`.
int peakNear(const std::vector<double>& profile, double around, int span);

} // namespace quillet::testing
