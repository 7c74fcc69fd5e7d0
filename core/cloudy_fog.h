// The cloudy fog's rules that need no GPU: the quality presets, the march
// grid and photo pyramid sizes, the wind and its drift, the show curves of a
// frame and the 288-byte record every pass of a frame reads.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillet {

struct CloudyFogQuality {
    double scale = 0.3; // the march grid per side, as a share of the drawable
    int steps = 36; // march steps
    float fps = 30;
    bool operator==(const CloudyFogQuality&) const = default;

    // Hardware GL: the ordinary preset. Software rasterisers cannot march
    // that grid at 30 fps, so they get a smaller one with fewer steps.
    static CloudyFogQuality standard() { return {0.3, 36, 30}; }
    static CloudyFogQuality software() { return {0.2, 24, 30}; }
};

// The show curves of one frame.
struct FogStage {
    double amount = 0;
    double front = 0;
    double clearing = 0;
    double visibility = 0;
    bool operator==(const FogStage&) const = default;
};

// The cover's look over the fog: blur, tint and an sRGB colour.
struct FogCoverLook {
    double blur = 0;
    double tint = 0;
    std::array<float, 3> colour {0, 0, 0};
};

struct FogSize {
    int width = 1;
    int height = 1;
    bool operator==(const FogSize&) const = default;
};

class CloudyFog {
public:
    static constexpr std::string_view kName = "Cloudy fog";
    static constexpr std::string_view kOverPhotoName = "Cloudy fog, over a photo";
    static constexpr double kExitDuration = 3;
    static constexpr double kStillTime = 37;
    static constexpr double kFrontEdge = 1.4535540501027944; // tan 37 degrees + 0.7
    static constexpr double kClearingEdge = 1.2035540501027941; // tan 37 degrees + 0.45
    static constexpr double kDensest = 0.26;
    static constexpr double kHaze = 0.001;
    static constexpr double kMostHidden = 3.0;
    static constexpr std::string_view kNoGPU = "the GPU couldn't make the cloud";

    // "Cloudy fog" / "Cloudy fog, over a photo", plus " (Reduce Motion)" when still.
    static std::string sceneName(bool overPhoto, bool still);

    // Halves away from zero, each side at least 1.
    static FogSize marchSize(int pixelWidth, int pixelHeight, double scale);
    // Half the photo (1 on a side under 4) and max(1, min(L, 6)) levels.
    static FogSize pyramidSize(int photoWidth, int photoHeight);
    static int pyramidLevels(int photoWidth, int photoHeight);
    static int mipLevelCount(int width, int height, int depth = 1);

    static std::array<double, 3> wind(double t);
    // The integral of the wind from 0 to t (t below 0 counts as 0).
    static std::array<double, 3> drift(double t);

    // `elapsed` since the clock's start (at least 0), `leaving` since the exit began.
    static FogStage stage(double elapsed, std::optional<double> leaving, bool still);

    static float srgbToLinear(float c);
};

// The record of one frame: 18 rows of four floats.
struct FogUniforms {
    std::array<std::array<float, 4>, 18> rows {};

    struct Inputs {
        double t = 0; // the frame time (37 for the still variant)
        std::optional<double> lastCloudTime;
        FogStage stage;
        int steps = 36;
        std::uint64_t frameNumber = 0;
        int drawn = 0;
        bool still = false;
        FogSize march;
        double pixelWidth = 1;
        double pixelHeight = 1;
        bool hasPhoto = false;
        double headroom = 1;
        int pyramidLevels = 1;
        FogCoverLook cover;
    };
    static FogUniforms make(const Inputs& in);
};

static_assert(sizeof(FogUniforms) == 288, "the shaders' block is 288 bytes");

} // namespace quillet
