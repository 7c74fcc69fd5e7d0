// A small synthesiser for the chime files: oscillators with pitch glides,
// partials that die away, plucked strings, two-operator FM and filtered
// noise, mixed into one mono track. Everything is deterministic (our own
// noise source), so a build makes the same files every time.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace quillet::chimes {

inline constexpr int kRate = 44100;

// Hz of a MIDI note number (69 = A 440 Hz).
double hz(double note);

// Pitch over the time since a voice started, in Hz.
using Pitch = std::function<double(double)>;
Pitch fixed(double frequency);
// Exponential glide from `from` to `to` over `seconds`, then held.
Pitch glide(double from, double to, double seconds);
// A pitch with vibrato of `depth` semitones at `rate` Hz.
Pitch vibrato(Pitch base, double rate, double depth, double delay = 0);

enum class Wave { sine, triangle, square, pulse25, pulse12, saw };

// Amplitude over a voice: a linear attack, then an exponential decay with time
// constant `decay` (0: held), and a cosine release over the voice's last
// `release` seconds.
struct Envelope {
    double attack = 0.004;
    double decay = 0;
    double release = 0.02;

    double at(double t, double length) const;
};

class Noise {
public:
    explicit Noise(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    // Uniform in -1...1.
    double next();
    // Uniform in 0...1.
    double unit() { return 0.5 * (next() + 1); }

private:
    std::uint64_t state_;
};

// A biquad band-pass, low-pass or high-pass (RBJ cookbook forms).
class Filter {
public:
    enum class Kind { lowPass, highPass, bandPass };
    Filter(Kind kind, double frequency, double q = 0.707);
    void tune(double frequency);
    double process(double x);

private:
    Kind kind_;
    double q_;
    double b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

struct Partial {
    double ratio; // of the voice's frequency
    double level;
    double decay; // time constant in seconds
};

class Track {
public:
    explicit Track(double seconds);

    double seconds() const { return double(samples_.size()) / kRate; }
    std::vector<double>& samples() { return samples_; }

    // One oscillator voice from `start` for `length` seconds.
    void tone(double start, double length, const Pitch& pitch, Wave wave, double level, Envelope envelope = {});
    // A sum of sine partials, each dying away on its own.
    void partials(double start, double length, const Pitch& pitch, const std::vector<Partial>& parts, double level,
        double attack = 0.002);
    // Carrier and modulator at `ratio` times its frequency; the modulation
    // index moves from `indexFrom` to `indexTo` over the voice.
    void fm(double start, double length, const Pitch& pitch, double ratio, double indexFrom, double indexTo,
        double level, Envelope envelope = {});
    // A plucked string (Karplus-Strong): `damping` near 1 rings longer,
    // `brightness` 0...1 shapes the first pluck.
    void pluck(double start, double length, double frequency, double level, double damping, double brightness,
        std::uint64_t seed);
    // Noise through a filter whose centre may move over the voice.
    void noise(double start, double length, Filter::Kind kind, const Pitch& centre, double q, double level,
        Envelope envelope, std::uint64_t seed);
    // Multiplies everything by a gain over time.
    void shape(const std::function<double(double)>& gain);

    // Removes any DC, fades the last `fade` seconds to silence and scales to
    // the common loudness: the loudest 50 ms at -16 dBFS RMS, sample peaks
    // kept at or below -1 dBFS.
    void finish(double fade = 0.04);

private:
    std::size_t index(double t) const;
    std::vector<double> samples_;
};

// The level used for loudness: RMS of the loudest 50 ms window, in dBFS.
double loudestWindowDb(const std::vector<double>& samples);

} // namespace quillet::chimes
