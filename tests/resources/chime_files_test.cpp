// The chime files the build made, measured again and held to the catalogue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/chime_shape.h"
#include "core/chime_sound.h"
#include "platform/linux/wav_file.h"

namespace quillet {
namespace {

// The folder is a macro the build supplies, so each test reads the files that build made. The name
// comes from the catalogue entry itself, which ties every file to its entry.
std::string pathOf(const ChimeSound& sound)
{
    return (std::filesystem::path(QUILLET_TEST_SOUNDS_DIR) / sound.fileName()).string();
}

// Zero has no logarithm, so it and anything below give -200, low enough for a silent tail to pass
// the -40 check. Full scale, 1.0, gives 0 dB and 0.5 about -6.
double db(double v) { return v > 0 ? 20 * std::log10(v) : -200; }

// RMS of the loudest 50 ms, the level every chime is made to.
double loudestWindowDb(const std::vector<double>& samples, int rate)
{
    // At 44100 Hz this is 2205 samples. The rate must be at least 20, because the window divides
    // the sum below.
    const std::size_t window = std::size_t(rate / 20);
    double sum = 0;
    double loudest = 0;
    // One pass keeps a running sum of squares: each step adds the new sample and drops the one a
    // window back. At i = 2205 sample 0 leaves, so the sum covers samples 1 to 2205.
    for (std::size_t i = 0; i < samples.size(); ++i) {
        sum += samples[i] * samples[i];
        if (i >= window)
            sum -= samples[i - window] * samples[i - window];
        loudest = std::max(loudest, sum);
    }
    return db(std::sqrt(loudest / double(window)));
}

class ChimeFile : public ::testing::TestWithParam<ChimeSound> {};

TEST_P(ChimeFile, IsThereAndPlaysForTheCatalogueLength)
{
    const ChimeSound& sound = GetParam();
    const auto wav = WavFile::open(pathOf(sound));
    ASSERT_TRUE(wav) << pathOf(sound);
    EXPECT_EQ(wav->sampleRate, 44100);
    EXPECT_EQ(wav->channels, 1);
    EXPECT_EQ(wav->bitsPerSample, 16);
    EXPECT_NEAR(wav->duration(), sound.length, 0.05);
    EXPECT_GE(wav->duration(), 0.6);
    EXPECT_LE(wav->duration(), 2.8);
}

TEST_P(ChimeFile, HasTheShapeTheCatalogueStores)
{
    const ChimeSound& sound = GetParam();
    const auto wav = WavFile::open(pathOf(sound));
    ASSERT_TRUE(wav);
    const auto measured = measureShape(wav->readSamples(pathOf(sound)));
    // The loop indexes the stored shape by the measured size, so the sizes must match before it
    // runs. Rounding to two decimals is off by at most 0.005; the last 0.0001 is room for
    // floating-point error.
    ASSERT_EQ(measured.size(), sound.shape.size());
    // Stored with two decimals.
    for (std::size_t i = 0; i < measured.size(); ++i)
        EXPECT_NEAR(measured[i], sound.shape[i], 0.0051) << sound.id << " value " << i;
}

TEST_P(ChimeFile, EndsInSilenceAtTheCommonLoudness)
{
    const ChimeSound& sound = GetParam();
    const auto wav = WavFile::open(pathOf(sound));
    ASSERT_TRUE(wav);
    const auto samples = wav->readSamples(pathOf(sound));
    ASSERT_FALSE(samples.empty());

    EXPECT_NEAR(loudestWindowDb(samples, wav->sampleRate), -16.0, 1.5) << sound.id;
    double peak = 0;
    for (double v : samples)
        peak = std::max(peak, std::abs(v));
    // -0.9 dB is about 0.90 of full scale.
    EXPECT_LE(db(peak), -0.9) << sound.id; // never clipped

    // No cut-off at full level: the last 10 ms are near silence, the last sample silent.
    double tail = 0;
    // At 44100 Hz the tail is the last 441 samples. The subtraction is unsigned, so the file must
    // hold at least that many.
    for (std::size_t i = samples.size() - std::size_t(wav->sampleRate / 100); i < samples.size(); ++i)
        tail = std::max(tail, std::abs(samples[i]));
    EXPECT_LT(db(tail), -40) << sound.id;
    EXPECT_LE(std::abs(samples.back()), 1.0 / 32768) << sound.id;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ChimeFile, ::testing::ValuesIn(ChimeSound::catalog()),
    [](const ::testing::TestParamInfo<ChimeSound>& info) {
        std::string name = info.param.id;
        // GoogleTest accepts only letters, digits and underscores in these names, so the ids'
        // dashes have to go.
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

TEST(ChimeFiles, OnlyTheCatalogueAndTheSnowAreShipped)
{
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(QUILLET_TEST_SOUNDS_DIR)) {
        const std::string name = entry.path().filename().string();
        if (name == "IntroSnow.wav") {
            // 24 s of mono 16-bit samples behind a 44-byte header.
            EXPECT_EQ(std::filesystem::file_size(entry.path()), 44u + 24u * 44100u * 2u);
            continue;
        }
        // The prefix has 13 characters and the ending 4, which the cut below relies on:
        // "QuilletChime-knock.wav" has 22, leaving 5 for "knock". A name of another form ends the
        // test before it is cut.
        ASSERT_TRUE(name.starts_with("QuilletChime-") && name.ends_with(".wav")) << name;
        const std::string id = name.substr(13, name.size() - 13 - 4);
        EXPECT_NE(ChimeSound::find(id), nullptr) << name;
        ++count;
    }
    // The loop catches files without a catalogue entry; the count catches entries without a file.
    EXPECT_EQ(count, ChimeSound::catalog().size());
}

} // namespace
} // namespace quillet
