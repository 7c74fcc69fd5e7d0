/*
 * Renders voices by adding samples into a Track's mono buffer, then brings the mix to a common
 * level. Each voice method turns its start and length into a range of samples clipped to the
 * track, and counts time from the voice's own start for pitch and envelope. Oscillators accumulate
 * phase in cycles, wrapped to 0...1, so a moving pitch bends the wave without a jump. shape and
 * finish work on the whole buffer in track time, so finish belongs after all voices and gains.
 */
#include "resources/chimes/chime_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quillet::chimes {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Band-limited step correction, so square and saw waves do not alias.
double polyBlep(double phase, double step)
{
    // Just after the wrap the correction runs from -1 up to 0, and just before it from 0 up to 1,
    // so a jump of 2 is spread over two samples. Half a step past the wrap, t = 0.5 gives -0.25.
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1;
    }
    if (phase > 1 - step) {
        const double t = (phase - 1) / step;
        return t * t + t + t + 1;
    }
    return 0;
}

double pulse(double phase, double step, double duty)
{
    double v = phase < duty ? 1 : -1;
    // The rise at phase 0 is corrected by adding. The fall at `duty` is a jump the other way, so
    // its phase is shifted to put the edge at 0 and the correction is subtracted.
    v += polyBlep(phase, step);
    double shifted = phase - duty;
    if (shifted < 0)
        shifted += 1;
    v -= polyBlep(shifted, step);
    // An uneven pulse averages 2 * duty - 1, which is -0.5 at a duty of 0.25; removing it leaves
    // the levels 1.5 and -0.5.
    return v - (2 * duty - 1); // centred
}

double wave(Wave kind, double phase, double step)
{
    switch (kind) {
    case Wave::sine: return std::sin(kTwoPi * phase);
    // A triangle has corners but no jumps, so it needs no step correction. It starts at -1, where
    // the sine starts at 0.
    case Wave::triangle: return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
    case Wave::square: return pulse(phase, step, 0.5);
    case Wave::pulse25: return pulse(phase, step, 0.25);
    case Wave::pulse12: return pulse(phase, step, 0.125);
    case Wave::saw: return 2 * phase - 1 - polyBlep(phase, step);
    }
    return 0;
}

} // namespace

// Fractional notes are allowed: each whole step is a semitone, so 57 gives 220 Hz and 56.3 a
// little less.
double hz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12); }

Pitch fixed(double frequency)
{
    return [frequency](double) { return frequency; };
}

Pitch glide(double from, double to, double seconds)
{
    // Equal times give equal ratios: halfway from 260 to 920 Hz is about 489 Hz, not 590. Both
    // ends must be above 0; with `seconds` at 0 the first test returns `to` before the division.
    return [=](double t) { return t >= seconds ? to : from * std::pow(to / from, t / seconds); };
}

Pitch vibrato(Pitch base, double rate, double depth, double delay)
{
    return [=](double t) {
        // The sine is timed from the end of the delay, so the vibrato grows out of zero and the
        // pitch does not jump.
        const double amount = t < delay ? 0 : depth * std::sin(kTwoPi * rate * (t - delay));
        return base(t) * std::pow(2.0, amount / 12);
    };
}

double Envelope::at(double t, double length) const
{
    if (t < 0 || t >= length)
        return 0;
    double a = attack > 0 && t < attack ? t / attack : 1;
    // The decay counts from the end of the attack, so it leaves the rise untouched and starts at
    // full level.
    if (decay > 0)
        a *= std::exp(-std::max(0.0, t - attack) / decay);
    const double left = length - t;
    // Multiplies whatever the decay has left. A release longer than the voice is already under way
    // at t = 0 and keeps the peak below full level.
    if (release > 0 && left < release)
        a *= 0.5 - 0.5 * std::cos(std::numbers::pi * left / release);
    return a;
}

// A zero state would stay zero for good; the + 1 in the constructor keeps seed 0 away from it.
double Noise::next()
{
    // xorshift64*: the same numbers on every machine.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    const std::uint64_t v = state_ * 0x2545F4914F6CDD1Dull;
    // The top 53 bits fill a double exactly: dividing by 2^52 gives 0 up to just under 2, so the
    // result includes -1 but stays below 1.
    return double(v >> 11) / double(1ull << 52) - 1.0;
}

Filter::Filter(Kind kind, double frequency, double q) : kind_(kind), q_(q) { tune(frequency); }

void Filter::tune(double frequency)
{
    // The clamp keeps the frequency between 10 Hz and 19845 Hz, below half the sample rate.
    // Retuning replaces the coefficients and leaves the sample history alone, so a sweep runs on
    // without a restart. q_ must be above 0.
    const double w = kTwoPi * std::clamp(frequency, 10.0, kRate * 0.45) / kRate;
    const double alpha = std::sin(w) / (2 * q_);
    const double c = std::cos(w);
    const double a0 = 1 + alpha;
    switch (kind_) {
    case Kind::lowPass:
        b0_ = (1 - c) / 2 / a0;
        b1_ = (1 - c) / a0;
        b2_ = b0_;
        break;
    case Kind::highPass:
        b0_ = (1 + c) / 2 / a0;
        b1_ = -(1 + c) / a0;
        b2_ = b0_;
        break;
    case Kind::bandPass:
        // This form has gain 1 at its centre whatever the q, so a higher q narrows the band and
        // lets less noise through in total.
        b0_ = alpha / a0;
        b1_ = 0;
        b2_ = -alpha / a0;
        break;
    }
    a1_ = -2 * c / a0;
    a2_ = (1 - alpha) / a0;
}

double Filter::process(double x)
{
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older value must move first, or both history slots would hold the same sample.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

Track::Track(double seconds) : samples_(std::size_t(std::lround(seconds * kRate)), 0.0) {}

std::size_t Track::index(double t) const
{
    // Clamping both ends lets a voice overrun the track: it is cut off there, before its release
    // if need be, and one that starts past the end adds nothing.
    return std::min(samples_.size(), std::size_t(std::max(0.0, std::round(t * kRate))));
}

void Track::tone(double start, double length, const Pitch& pitch, Wave kind, double level, Envelope envelope)
{
    double phase = 0;
    const std::size_t from = index(start);
    const std::size_t to = index(start + length);
    for (std::size_t i = from; i < to; ++i) {
        const double t = double(i - from) / kRate;
        // The step is in cycles per sample, which is also the width that the edge correction in
        // wave needs.
        const double step = pitch(t) / kRate;
        samples_[i] += level * envelope.at(t, length) * wave(kind, phase, step);
        phase += step;
        phase -= std::floor(phase);
    }
}

void Track::partials(double start, double length, const Pitch& pitch, const std::vector<Partial>& parts,
    double level, double attack)
{
    std::vector<double> phases(parts.size(), 0.0);
    const std::size_t from = index(start);
    const std::size_t to = index(start + length);
    // No decay here, since each partial has its own; this only rounds off the start and the last
    // 10 ms.
    const Envelope edge {attack, 0, 0.01};
    for (std::size_t i = from; i < to; ++i) {
        const double t = double(i - from) / kRate;
        const double f = pitch(t);
        double v = 0;
        for (std::size_t p = 0; p < parts.size(); ++p) {
            const double pf = f * parts[p].ratio;
            // Partials too close to half the sample rate are left silent so they do not alias, but
            // their phase still advances.
            if (pf < kRate * 0.45)
                v += parts[p].level * std::exp(-t / parts[p].decay) * std::sin(kTwoPi * phases[p]);
            phases[p] += pf / kRate;
            phases[p] -= std::floor(phases[p]);
        }
        samples_[i] += level * edge.at(t, length) * v;
    }
}

void Track::fm(double start, double length, const Pitch& pitch, double ratio, double indexFrom, double indexTo,
    double level, Envelope envelope)
{
    double carrier = 0;
    double modulator = 0;
    const std::size_t from = index(start);
    const std::size_t to = index(start + length);
    for (std::size_t i = from; i < to; ++i) {
        const double t = double(i - from) / kRate;
        const double f = pitch(t);
        // The depth is in radians added to the carrier's phase; a larger value gives stronger
        // sidebands and a brighter tone.
        const double depth = indexFrom + (indexTo - indexFrom) * std::min(1.0, t / length);
        samples_[i] += level * envelope.at(t, length) * std::sin(kTwoPi * carrier + depth * std::sin(kTwoPi * modulator));
        carrier += f / kRate;
        carrier -= std::floor(carrier);
        modulator += f * ratio / kRate;
        modulator -= std::floor(modulator);
    }
}

void Track::pluck(double start, double length, double frequency, double level, double damping, double brightness,
    std::uint64_t seed)
{
    const double period = kRate / frequency;
    const auto size = std::size_t(std::floor(period));
    const double fraction = period - double(size);
    std::vector<double> line(size + 1, 0.0);
    Noise noise(seed);
    // The first pluck: noise smoothed by `brightness`, without DC.
    const double follow = std::clamp(brightness, 0.05, 1.0);
    double smooth = 0;
    double mean = 0;
    for (double& v : line) {
        smooth += follow * (noise.next() - smooth);
        v = smooth;
        mean += v;
    }
    // The loop's averaging lets a constant offset through, losing only `damping` per trip, so it
    // is taken out before the string starts.
    mean /= double(line.size());
    for (double& v : line)
        v -= mean;

    const std::size_t from = index(start);
    const std::size_t to = index(start + length);
    std::size_t at = 0;
    double previous = 0;
    const Envelope edge {0.0005, 0, 0.03};
    for (std::size_t i = from; i < to; ++i) {
        const double t = double(i - from) / kRate;
        const std::size_t next = (at + 1) % line.size();
        // Averaging two neighbours lowers the highs; the fraction keeps it in tune.
        const double out = line[at];
        // The fraction shifts weight from the next sample to the previous one, which moves the
        // loop's delay smoothly across one whole sample.
        const double fed = damping * ((1 - fraction) * 0.5 * (out + line[next]) + fraction * 0.5 * (out + previous));
        // Keeps the value as read, because the slot is about to be overwritten with the damped
        // one.
        previous = out;
        line[at] = fed;
        at = next;
        samples_[i] += level * edge.at(t, length) * out;
    }
}

void Track::noise(double start, double length, Filter::Kind kind, const Pitch& centre, double q, double level,
    Envelope envelope, std::uint64_t seed)
{
    Noise source(seed);
    Filter filter(kind, centre(0), q);
    const std::size_t from = index(start);
    const std::size_t to = index(start + length);
    for (std::size_t i = from; i < to; ++i) {
        const double t = double(i - from) / kRate;
        // Retuning costs a sine and a cosine, so it happens every 32 samples, about 0.7 ms, which
        // still follows a sweep closely.
        if ((i - from) % 32 == 0)
            filter.tune(centre(t));
        samples_[i] += level * envelope.at(t, length) * filter.process(source.next());
    }
}

void Track::shape(const std::function<double(double)>& gain)
{
    for (std::size_t i = 0; i < samples_.size(); ++i)
        samples_[i] *= gain(double(i) / kRate);
}

void Track::finish(double fade)
{
    // DC blocker.
    double x1 = 0, y1 = 0;
    // Blocks a constant offset while passing everything above a few hertz. It runs before the
    // fade, so the faded end stays at zero.
    for (double& v : samples_) {
        const double y = v - x1 + 0.9995 * y1;
        x1 = v;
        y1 = y;
        v = y;
    }
    const std::size_t n = samples_.size();
    const auto fadeCount = std::min(n, std::size_t(fade * kRate));
    for (std::size_t i = 0; i < fadeCount; ++i) {
        const double left = double(i) / double(fadeCount); // 0 at the last sample
        samples_[n - 1 - i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * left);
    }
    const double level = loudestWindowDb(samples_);
    // A level of -22 dB gives a gain of about 2. A silent track reports -200 and gets a huge gain,
    // but zeros stay zero.
    double gain = std::pow(10.0, (-16.0 - level) / 20);
    double peak = 0;
    for (double v : samples_)
        peak = std::max(peak, std::abs(v));
    const double ceiling = std::pow(10.0, -1.0 / 20);
    // Peaks win over loudness: a peak of 0.8 with a gain of 2 would reach 1.6, so the gain drops
    // to about 1.11 and the chime ends up quieter than -16 dB. The test cannot pass with a peak of
    // 0, so the division is defined.
    if (peak * gain > ceiling)
        gain = ceiling / peak;
    for (double& v : samples_)
        v *= gain;
}

double loudestWindowDb(const std::vector<double>& samples)
{
    // 2205 samples at this rate; a shorter track is measured as one window.
    const std::size_t window = std::min(samples.size(), std::size_t(kRate / 20));
    if (window == 0)
        return -200;
    double sum = 0;
    for (std::size_t i = 0; i < window; ++i)
        sum += samples[i] * samples[i];
    double loudest = sum;
    for (std::size_t i = window; i < samples.size(); ++i) {
        // Sliding the sum by one sample, adding the new square and dropping the oldest, checks
        // every window position in a single pass.
        sum += samples[i] * samples[i] - samples[i - window] * samples[i - window];
        loudest = std::max(loudest, sum);
    }
    const double rms = std::sqrt(std::max(loudest, 0.0) / double(window));
    return rms > 0 ? 20 * std::log10(rms) : -200;
}

} // namespace quillet::chimes
