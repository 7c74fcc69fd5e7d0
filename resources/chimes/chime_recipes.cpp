/*
 * Turns a chime identifier into finished samples: the identifier picks a function from a static
 * map, the function plays voices into a zeroed Track of the requested length, and the track is
 * finished and its buffer moved out. Voices add into that one buffer, so a loop or shape call over
 * the whole of it acts on just what was mixed in before it. Times are in seconds from the start of
 * the track, and pitches are MIDI notes passed through hz or plain Hz. Levels set the balance
 * between voices and the drive into any clipping, because the final step rescales the whole mix.
 */
#include "resources/chimes/chime_recipes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>

#include "resources/chimes/chime_synth.h"

namespace quillet::chimes {

namespace {

using K = Filter::Kind;

// Envelope shorthands.
Envelope held(double attack = 0.004, double release = 0.02) { return {attack, 0, release}; }
// Takes the decay first although Envelope stores the attack first: dying(0.17, 0.002, 0.05) gives
// attack 0.002, decay 0.17, release 0.05. Bare braces such as {0.01, 0.9, 0.06} follow the
// struct's order instead.
Envelope dying(double decay, double attack = 0.003, double release = 0.03) { return {attack, decay, release}; }

// A wooden tap: low, quickly damped partials over a short click.
void tap(Track& track, double at, double frequency, double level, std::uint64_t seed)
{
    // The 0.6 s is only an upper limit: the slowest partial has a time constant of 0.034 s, so it
    // has passed more than 17 of them by then.
    track.partials(at, 0.6, fixed(frequency), {{1.0, 1.0, 0.034}, {2.31, 0.45, 0.030}, {3.93, 0.2, 0.024}}, level, 0.0004);
    track.noise(at, 0.012, K::bandPass, fixed(2600), 1.2, level * 0.25, dying(0.003, 0.0002, 0.002), seed);
}

// A soft bell: inharmonic partials, the high ones dying first.
void bell(Track& track, double at, double length, double frequency, double level)
{
    // The partial at ratio 0.5 sounds an octave below the named frequency and has the longest
    // decay, so the tone darkens into a quiet hum as it fades.
    track.partials(at, length, fixed(frequency),
        {{1.0, 1.0, 0.42}, {2.0, 0.25, 0.3}, {2.76, 0.18, 0.2}, {5.4, 0.06, 0.09}, {0.5, 0.12, 0.5}}, level, 0.006);
}

// A piano note: slightly stretched harmonics, each decaying faster than the one
// below, and a soft hammer knock.
void piano(Track& track, double at, double length, double note, double level, std::uint64_t seed)
{
    const double f = hz(note);
    const double stretch = 0.0004;
    std::vector<Partial> parts;
    for (int k = 1; k <= 8; ++k) {
        // The stretch grows with k: the first harmonic stays at about 1.0002, while the eighth
        // lands near 8.10 instead of 8, roughly 22 cents sharp.
        const double ratio = k * std::sqrt(1 + stretch * k * k);
        // Level and decay both fall with k: k = 1 gives level 1 and 0.9 s, k = 8 gives about 0.026
        // and 0.24 s.
        parts.push_back({ratio, 1.0 / (k * k * 0.6 + 0.4), 0.9 / (0.6 + 0.4 * k)});
    }
    track.partials(at, length, fixed(f), parts, level, 0.004);
    track.noise(at, 0.02, K::lowPass, fixed(1200), 0.7, level * 0.08, dying(0.006, 0.0005, 0.005), seed);
}

using Recipe = std::function<void(Track&)>;

// The map is built on the first call and shared by later ones. Keys must be unique: of two entries
// with the same key only one would survive, without an error.
const std::map<std::string, Recipe>& recipes()
{
    static const std::map<std::string, Recipe> all {
        // Games: pulse and triangle waves, quick pitch moves.
        {"pickup",
            [](Track& t) {
                t.tone(0.00, 0.06, fixed(hz(86)), Wave::pulse25, 0.5, held(0.002, 0.01));
                t.tone(0.06, 0.06, fixed(hz(90)), Wave::pulse25, 0.5, held(0.002, 0.01));
                t.tone(0.12, 0.75, fixed(hz(93)), Wave::pulse25, 0.5, dying(0.17, 0.002, 0.05));
            }},
        {"power-up",
            [](Track& t) {
                // Two octaves in sixteen quick steps, then a held note that wobbles.
                for (int i = 0; i < 16; ++i)
                    t.tone(i * 0.028, 0.028, fixed(hz(64 + i * 1.5)), Wave::square, 0.32, held(0.001, 0.004));
                // The run ends at 16 * 0.028 = 0.448 s on note 86.5, so note 88 at 0.45 s is
                // simply its next step of 1.5 semitones. A change to the run's length or step has
                // to be carried over here.
                t.tone(0.45, 0.72, vibrato(fixed(hz(88)), 9, 0.7), Wave::triangle, 0.7, dying(0.3, 0.005, 0.08));
                t.tone(0.45, 0.72, vibrato(fixed(hz(76)), 9, 0.7), Wave::pulse12, 0.12, dying(0.25, 0.005, 0.08));
            }},
        {"level-up",
            [](Track& t) {
                const double notes[] = {74, 78, 81, 78, 86};
                const double starts[] = {0.0, 0.09, 0.18, 0.27, 0.36};
                // Stops before the fifth note, which needs a longer, ringing voice of its own.
                // Each note lasts 85 ms of a 90 ms step, and the short gap keeps neighbours apart.
                for (int i = 0; i < 4; ++i)
                    t.tone(starts[i], 0.085, fixed(hz(notes[i])), Wave::square, 0.3, held(0.002, 0.01));
                t.tone(0.36, 0.9, fixed(hz(notes[4])), Wave::square, 0.3, dying(0.3, 0.003, 0.1));
                // Hollow bass: a thin pulse an octave and a half below.
                t.tone(0.0, 0.36, fixed(hz(50)), Wave::pulse12, 0.35, held(0.004, 0.01));
                t.tone(0.36, 0.9, fixed(hz(50)), Wave::pulse12, 0.35, dying(0.28, 0.003, 0.1));
            }},
        {"jump",
            [](Track& t) {
                // The glide tops out at 0.16 s and then holds 920 Hz; by that time the decay has
                // brought the level down to about a third, so the rise is the loudest part.
                t.tone(0.0, 0.58, glide(260, 920, 0.16), Wave::square, 0.4, dying(0.14, 0.002, 0.06));
            }},
        {"laser",
            [](Track& t) {
                // The two sweeps start 50 Hz apart and end 5 Hz apart, so the beating between them
                // slows down as the pitch falls.
                t.tone(0.0, 0.58, glide(2600, 180, 0.32), Wave::saw, 0.35, dying(0.11, 0.001, 0.05));
                t.tone(0.0, 0.58, glide(2650, 185, 0.32), Wave::square, 0.2, dying(0.09, 0.001, 0.05));
            }},
        {"game-over",
            [](Track& t) {
                // Slow steps down through a minor chord, the last one sagging.
                const double notes[] = {69, 65, 62};
                for (int i = 0; i < 3; ++i)
                    t.tone(i * 0.42, 0.4, fixed(hz(notes[i])), Wave::triangle, 0.6, {0.01, 0.9, 0.06});
                // Starts at 3 * 0.42 s, where the loop's next note would fall. The pitch sinks 0.7
                // semitones over 0.7 s, and the vibrato waits 0.1 s so that the note is first
                // heard steady.
                t.tone(1.26, 0.72, vibrato(glide(hz(57), hz(56.3), 0.7), 5, 0.25, 0.1), Wave::triangle, 0.6,
                    dying(0.3, 0.01, 0.15));
            }},
        {"warp",
            [](Track& t) {
                // The 0.35 s release begins at 0.65 s, before the glide arrives at 0.85 s, so the
                // sound fades while still climbing.
                t.tone(0.0, 1.0, vibrato(glide(140, 2400, 0.85), 18, 0.6), Wave::triangle, 0.45, {0.08, 0, 0.35});
                // The whoosh: noise whose band climbs with the sweep.
                t.noise(0.0, 1.05, K::bandPass, glide(300, 5000, 0.9), 2.5, 1.6, {0.25, 0, 0.5}, 7);
            }},
        {"chiptune",
            [](Track& t) {
                const double melody[] = {76, 79, 81, 84, 83, 79, 81, 88};
                for (int i = 0; i < 7; ++i)
                    t.tone(i * 0.14, 0.13, fixed(hz(melody[i])), Wave::pulse25, 0.33, held(0.002, 0.015));
                // Melody steps last 0.14 s and bass steps 0.28 s, two melody notes to each bass
                // note. This last melody note takes the eighth slot, at 7 * 0.14 = 0.98 s.
                t.tone(0.98, 0.7, fixed(hz(melody[7])), Wave::pulse25, 0.33, dying(0.22, 0.002, 0.1));
                const double bass[] = {45, 45, 41, 43};
                for (int i = 0; i < 4; ++i)
                    t.tone(i * 0.28, 0.27, fixed(hz(bass[i])), Wave::triangle, 0.5, held(0.003, 0.02));
                // The closing bass note comes at 4 * 0.28 = 1.12 s, one melody step after the
                // final melody note began, and returns to the bass line's first pitch.
                t.tone(1.12, 0.55, fixed(hz(45)), Wave::triangle, 0.5, dying(0.2, 0.003, 0.1));
            }},

        // Computers: beeps, dual tones, clicks and noise.
        {"watch",
            [](Track& t) {
                // Beeps fall at 0, 0.1, 0.44, 0.54 s and so on; the last one starts at 3 * 0.44 +
                // 0.1 = 1.42 s.
                for (int pair = 0; pair < 4; ++pair)
                    for (int beep = 0; beep < 2; ++beep)
                        t.tone(pair * 0.44 + beep * 0.1, 0.055, fixed(2730), Wave::square, 0.25, held(0.001, 0.004));
            }},
        {"touch-tone",
            [](Track& t) {
                // Keys of the usual keypad grid (row, column), with the star
                // and the hash among them, so it is nobody's number.
                const double low[] = {697, 770, 852, 941};
                const double high[] = {1209, 1336, 1477};
                // Each pair indexes low by row and high by column, and both tones sound at once:
                // {1, 0} plays 770 and 1209 Hz. Rows must stay in 0...3 and columns in 0...2.
                const int keys[][2] = {{1, 0}, {3, 0}, {2, 1}, {0, 1}, {3, 2}, {1, 2}, {3, 1}};
                for (int i = 0; i < 7; ++i) {
                    const double at = 0.04 + i * 0.21;
                    t.tone(at, 0.12, fixed(low[keys[i][0]]), Wave::sine, 0.3, held(0.003, 0.006));
                    t.tone(at, 0.12, fixed(high[keys[i][1]]), Wave::sine, 0.3, held(0.003, 0.006));
                }
            }},
        {"modem",
            [](Track& t) {
                // An answer tone, a warble of two tones, then a rough squeal.
                t.tone(0.0, 0.4, fixed(2100), Wave::sine, 0.4, held(0.01, 0.02));
                // Used as a source of random bits, not as sound: the sign of each draw picks one
                // of the two tones. The fixed seed gives the same warble in every build.
                Noise bits(11);
                // A tone lasts 18 ms but the next starts after 16 ms, so one's 2 ms release
                // overlaps the other's 2 ms attack and no gap is heard.
                for (int i = 0; i < 30; ++i)
                    t.tone(0.42 + i * 0.016, 0.018, fixed(bits.next() > 0 ? 1650 : 1850), Wave::sine, 0.35, held(0.002, 0.002));
                // The ratio 1.37 puts the sidebands off the harmonic series, and the index rising
                // from 4 to 9 spreads them wider, which roughens the tone as it climbs.
                t.fm(0.92, 0.6, glide(900, 2300, 0.5), 1.37, 4, 9, 0.3, held(0.01, 0.05));
                t.noise(0.92, 1.2, K::bandPass, glide(1800, 2600, 1.0), 1.5, 1.4, {0.05, 0.6, 0.3}, 12);
                t.fm(1.5, 0.55, fixed(1200), 2.01, 6, 2, 0.25, dying(0.25, 0.01, 0.1));
            }},
        {"computer-chatter",
            [](Track& t) {
                // Note and waveform are drawn in turn from this one sequence, so an extra draw, or
                // a swap of the two, changes the whole pattern that follows.
                Noise pick(21);
                const double notes[] = {79, 82, 84, 86, 89, 91, 94, 96};
                for (int i = 0; i < 20; ++i) {
                    // Truncation with 7.999 keeps the index within 0...7, even for a draw of
                    // exactly 1. A draw of 0.5 gives 3.9995, hence entry 3, note 86. The factor is
                    // tied to the table's eight entries.
                    const double note = notes[std::size_t(pick.unit() * 7.999)];
                    const Wave wave = pick.next() > 0 ? Wave::sine : Wave::triangle;
                    t.tone(i * 0.062, 0.05, fixed(hz(note)), wave, 0.4, held(0.002, 0.006));
                }
            }},
        {"printer",
            [](Track& t) {
                // Each burst: the print head's needles as quick clicks over a motor hum.
                for (int burst = 0; burst < 2; ++burst) {
                    const double from = burst * 0.55;
                    // The seeds run from 100 to 219 over both bursts, so each click gets its own
                    // noise; a shared seed would repeat one waveform at every click.
                    for (int i = 0; i < 60; ++i)
                        t.noise(from + i * 0.0058, 0.004, K::bandPass, fixed(3200), 1.5, 0.9, dying(0.0012, 0.0002, 0.0008),
                            100 + std::uint64_t(burst * 60 + i));
                    // Clicks 5.8 ms apart come about 172 times a second, the same rate as this
                    // hum, so the two should change together.
                    t.tone(from, 0.36, fixed(172), Wave::saw, 0.05, held(0.01, 0.03));
                }
            }},
        {"warning",
            [](Track& t) {
                const double notes[] = {83, 80, 77};
                for (int round = 0; round < 3; ++round)
                    for (int i = 0; i < 3; ++i)
                        t.tone(round * 0.72 + i * 0.15, 0.13, fixed(hz(notes[i])), Wave::square, 0.3, held(0.003, 0.01));
            }},
        {"siren",
            [](Track& t) {
                // The sine sits in the exponent, so the pitch moves by equal musical intervals
                // above and below 900 Hz. The -0.25 starts it at the bottom: about 529 Hz at s =
                // 0, then 1530 Hz near 0.21 s. About three sweeps fit in the voice.
                const auto swing = [](double s) {
                    return 900 * std::pow(1.7, std::sin(2 * std::numbers::pi * (2.4 * s - 0.25)));
                };
                t.tone(0.0, 1.26, swing, Wave::triangle, 0.5, {0.05, 0, 0.2});
                // Doubling the same function keeps this voice exactly an octave above the first
                // throughout the sweep.
                t.tone(0.0, 1.26, [&](double s) { return 2 * swing(s); }, Wave::sine, 0.12, {0.05, 0, 0.2});
            }},
        {"buzz",
            [](Track& t) {
                for (int i = 0; i < 2; ++i) {
                    // The fundamentals are 5.5 Hz apart, so the pair beats. The clipping below has
                    // to follow both voices, since it works on their sum.
                    t.tone(i * 0.4, 0.3, fixed(98), Wave::saw, 0.4, held(0.004, 0.02));
                    t.tone(i * 0.4, 0.3, fixed(103.5), Wave::square, 0.3, held(0.004, 0.02));
                }
                // Rough: hard clipping.
                for (double& v : t.samples())
                    v = std::clamp(v * 2.2, -0.6, 0.6);
            }},

        // Classic: FM, glides and filtered noise.
        {"spring",
            [](Track& t) {
                // A pitch that swings around its rest and settles there.
                const auto boing = [](double s) {
                    // The swing starts at up to 0.9 octave and shrinks with a 0.35 s time
                    // constant: its first peak, near 0.023 s, reaches about 574 Hz, and by 1 s the
                    // pitch stays within some 12 Hz of 320.
                    return 320 * std::pow(2.0, 0.9 * std::exp(-s / 0.35) * std::sin(2 * std::numbers::pi * 11 * s));
                };
                t.tone(0.0, 1.58, boing, Wave::sine, 0.6, dying(0.4, 0.002, 0.1));
                t.tone(0.0, 1.58, [&](double s) { return 2 * boing(s); }, Wave::triangle, 0.15, dying(0.25, 0.002, 0.1));
            }},
        {"slide-whistle",
            [](Track& t) {
                // u runs from 0 to 1 over 1.6 s while the voice lasts 1.75 s; the clamp holds it
                // at 1 for the remainder, so the pitch rests at 520 Hz instead of starting another
                // swing.
                const auto slide = [](double s) {
                    const double u = std::clamp(s / 1.6, 0.0, 1.0);
                    return 520 * std::pow(2.6, std::sin(std::numbers::pi * u) * (u < 0.5 ? 1.0 : 0.85));
                };
                t.tone(0.0, 1.75, vibrato(slide, 6, 0.12), Wave::sine, 0.55, {0.06, 0, 0.25});
                // The breath follows the same slide as the whistle, but without its vibrato; the q
                // of 8 keeps the noise close around the pitch.
                t.noise(0.0, 1.75, K::bandPass, slide, 8, 0.12, {0.06, 0, 0.25}, 31);
            }},
        {"fm-jingle",
            [](Track& t) {
                const double notes[] = {67, 72, 74, 71, 76, 74};
                const double starts[] = {0.0, 0.15, 0.3, 0.45, 0.6, 0.82};
                for (int i = 0; i < 5; ++i)
                    t.fm(starts[i], 0.2, fixed(hz(notes[i])), 2.0, 3.5, 0.8, 0.35, dying(0.12, 0.003, 0.03));
                t.fm(0.82, 0.95, fixed(hz(notes[5])), 2.0, 3.5, 0.3, 0.35, dying(0.3, 0.003, 0.15));
                t.fm(0.0, 0.8, fixed(hz(43)), 1.0, 2.5, 1.0, 0.3, dying(0.5, 0.004, 0.05));
                t.fm(0.82, 0.95, fixed(hz(38)), 1.0, 2.0, 0.5, 0.3, dying(0.35, 0.004, 0.15));
            }},
        {"fanfare",
            [](Track& t) {
                const double notes[] = {65, 67, 70};
                for (int i = 0; i < 3; ++i)
                    t.fm(i * 0.11, 0.1, fixed(hz(notes[i])), 1.0, 2.5, 3.5, 0.35, held(0.008, 0.015));
                // The long note swells brighter, with a late vibrato.
                t.fm(0.33, 1.25, vibrato(fixed(hz(72)), 5.5, 0.18, 0.3), 1.0, 2.0, 4.0, 0.35, {0.03, 0.5, 0.3});
                // Same rate, depth and delay of vibrato as the voice above, so the two waver
                // together and stay exactly an octave apart.
                t.fm(0.33, 1.25, vibrato(fixed(hz(60)), 5.5, 0.18, 0.3), 1.0, 1.5, 2.5, 0.18, {0.03, 0.5, 0.3});
            }},
        {"stop",
            [](Track& t) {
                // A clashing cluster, three times, clipped for grit.
                const double notes[] = {57, 58, 63};
                for (int stab = 0; stab < 3; ++stab)
                    for (double n : notes)
                        t.tone(stab * 0.45, stab == 2 ? 0.8 : 0.24, fixed(hz(n)), Wave::saw, 0.3,
                            stab == 2 ? dying(0.18, 0.003, 0.1) : held(0.003, 0.04));
                // Runs after all stabs are mixed, because clipping the sum is what makes the
                // cluster's notes grate on one another. Three saws peaking together at 0.9 come
                // out at tanh(2.25), about 0.98.
                for (double& v : t.samples())
                    v = std::tanh(v * 2.5);
            }},
        {"hard-drive",
            [](Track& t) {
                // One bin is about 10.4 ms, the spacing of the swell table below.
                const double bin = 2.0 / 192;
                // The spin-up: a whine that rises in pitch and swells almost
                // evenly to full over about a quarter second, then eases.
                const auto level = [bin](double s) {
                    static const double swell[] = {0.00, 0.05, 0.08, 0.12, 0.16, 0.20, 0.25, 0.28, 0.33, 0.37, 0.41,
                        0.45, 0.50, 0.53, 0.57, 0.60};
                    const double x = s / bin - 0.5; // in bins, from the first bin's middle
                    if (x < 0)
                        return 0.0;
                    // Interpolates between neighbouring bins. At s = 0.05, x is 4.3, so k is 4 and
                    // the gain is 0.16 + 0.3 * 0.04 = 0.172. With x below 15, k + 1 never passes
                    // the table's last entry.
                    if (x < 15) {
                        const auto k = std::size_t(x);
                        return swell[k] + (x - double(k)) * (swell[k + 1] - swell[k]);
                    }
                    // Continues from the table's final 0.60 and reaches 1.0 at x = 25, about 0.27
                    // s, so the gain has no step at either end.
                    if (x < 25)
                        return 0.60 + 0.04 * (x - 15);
                    if (s < 0.36)
                        return 1.0;
                    // Starts from 1.0 at 0.36 s, matching the plateau before it, and settles
                    // towards 0.55.
                    return 0.55 + 0.45 * std::exp(-(s - 0.36) / 0.12);
                };
                // The whine gets a track of its own because shape scales a whole buffer, and this
                // gain must not touch the seeks. Taking the length from t makes both buffers the
                // same size, which the mixing loop relies on.
                Track whine(t.seconds());
                // No attack is needed here, since the gain applied afterwards starts from 0.
                whine.tone(0.0, 1.7, glide(600, 1900, 0.55), Wave::sine, 0.6, held(0.0, 0.5));
                // Both ends of this glide are 1.5 times those of the first, so it stays a fifth
                // above all the way.
                whine.tone(0.0, 1.7, glide(900, 2850, 0.55), Wave::sine, 0.15, held(0.0, 0.5));
                whine.shape(level);
                for (std::size_t i = 0; i < t.samples().size(); ++i)
                    t.samples()[i] += whine.samples()[i];
                // Seeks: short ticks with a little rattle.
                const double seeks[] = {0.55, 0.68, 0.76, 0.95, 1.02, 1.2};
                for (int i = 0; i < 6; ++i) {
                    t.noise(seeks[i], 0.03, K::bandPass, fixed(1800 + 300 * i), 1.2, 0.9, dying(0.006, 0.0005, 0.005),
                        40 + std::uint64_t(i));
                    t.tone(seeks[i], 0.03, fixed(140), Wave::sine, 0.25, dying(0.01, 0.001, 0.01));
                }
                // The settle: the whine winds down.
                t.shape([](double s) { return s < 1.4 ? 1.0 : std::exp(-(s - 1.4) / 0.15); });
            }},
        {"typewriter",
            [](Track& t) {
                // Supplies the filter centre, thump pitch and gap of every keystroke, three draws
                // per pass in that order; another draw in the loop would alter all the keystrokes
                // after it.
                Noise timing(51);
                double at = 0.02;
                for (int i = 0; i < 9; ++i) {
                    t.noise(at, 0.03, K::bandPass, fixed(2400 + 1200 * timing.unit()), 1.0, 1.2,
                        dying(0.005, 0.0003, 0.004), 60 + std::uint64_t(i));
                    t.partials(at, 0.05, fixed(170 + 40 * timing.unit()), {{1, 1, 0.008}, {2.6, 0.4, 0.006}}, 0.3, 0.0005);
                    // Gaps vary from 0.09 to 0.16 s. The carriage return below has fixed times
                    // that do not follow `at`, so more keystrokes would run into it.
                    at += 0.09 + 0.07 * timing.unit();
                }
                // The carriage return: a bell, then the carriage sliding back.
                t.partials(1.2, 0.75, fixed(2093), {{1, 1, 0.25}, {2.51, 0.3, 0.12}, {4.2, 0.1, 0.06}}, 0.35, 0.001);
                // The ratchet clicks fade from 0.5 to 0.5 * (1 - 13 / 20.0) = 0.175. The divisor
                // has to be a floating-point number, as integer division would give 0 for each i
                // here.
                for (int i = 0; i < 14; ++i)
                    t.noise(1.3 + i * 0.022, 0.012, K::bandPass, fixed(1500), 1.2, 0.5 * (1 - i / 20.0),
                        dying(0.003, 0.0003, 0.003), 80 + std::uint64_t(i));
                t.noise(1.3, 0.35, K::lowPass, fixed(900), 0.7, 0.12, {0.02, 0, 0.1}, 99);
                t.noise(1.66, 0.05, K::bandPass, fixed(700), 1.0, 1.0, dying(0.012, 0.0005, 0.01), 98);
            }},

        // Gentle: bells, wood, piano, strings.
        {"quillet",
            [](Track& t) {
                // Start plus length is 1.6 s for both bells, so they end together.
                bell(t, 0.0, 1.6, hz(81), 0.5);
                bell(t, 0.38, 1.22, hz(76), 0.42);
            }},
        {"knock",
            [](Track& t) {
                tap(t, 0.0, 620, 1.0, 1);
                tap(t, 0.3, 600, 0.8, 2);
            }},
        {"bubble",
            [](Track& t) {
                // A bubble: a sine whose pitch rises as it dies away.
                t.tone(0.0, 0.3, glide(520, 1100, 0.09), Wave::sine, 0.7, dying(0.06, 0.004, 0.03));
                t.tone(0.3, 0.3, glide(700, 1450, 0.08), Wave::sine, 0.6, dying(0.055, 0.004, 0.03));
            }},
        {"piano",
            [](Track& t) {
                // Each note of the roll starts 0.07 s later and is 0.07 s shorter, so all of them,
                // like the three notes after the roll, end at 2.4 s.
                const double roll[] = {53, 57, 60, 65};
                for (int i = 0; i < 4; ++i)
                    piano(t, i * 0.07, 2.4 - i * 0.07, roll[i], 0.3, 200 + std::uint64_t(i));
                piano(t, 0.75, 1.65, 67, 0.3, 210);
                piano(t, 1.25, 1.15, 64, 0.28, 211);
                piano(t, 1.25, 1.15, 60, 0.2, 212);
                // Damps every note together from 1.9 s on; by 2.4 s the gain is down to about
                // 0.04, so the voices' common end is hardly heard.
                t.shape([](double s) { return s < 1.9 ? 1.0 : std::exp(-(s - 1.9) / 0.15); });
            }},
        {"lullaby",
            [](Track& t) {
                const double line[] = {69, 67, 64, 62, 64, 67};
                const double starts[] = {0.0, 0.42, 0.84, 1.26, 1.72, 2.0};
                for (int i = 0; i < 6; ++i)
                    piano(t, starts[i], 2.8 - starts[i], line[i], 0.25, 300 + std::uint64_t(i));
                piano(t, 0.0, 2.8, 50, 0.15, 320);
                t.shape([](double s) { return s < 2.3 ? 1.0 : std::exp(-(s - 2.3) / 0.16); });
            }},
        {"guitar",
            [](Track& t) {
                const double roll[] = {52, 59, 64, 68, 71, 64, 68};
                for (int i = 0; i < 7; ++i)
                    t.pluck(i * 0.12, 2.5 - i * 0.12, hz(roll[i]), 0.5, 0.996, 0.5, 400 + std::uint64_t(i));
                // Damping of 0.998 against 0.996 loses half as much per trip round the string, so
                // this top note rings on over the roll.
                t.pluck(0.9, 1.6, hz(76), 0.6, 0.998, 0.6, 420);
                t.shape([](double s) { return s < 2.0 ? 1.0 : std::exp(-(s - 2.0) / 0.14); });
            }},
        {"strum",
            [](Track& t) {
                const double chord[] = {48, 52, 55, 60, 64};
                // Strings 18 ms apart put the fifth one 72 ms after the first, close enough to be
                // heard as a single stroke.
                for (int i = 0; i < 5; ++i)
                    t.pluck(i * 0.018, 2.5 - i * 0.018, hz(chord[i]), 0.35, 0.995, 0.35, 500 + std::uint64_t(i));
                t.pluck(1.0, 1.5, hz(67), 0.45, 0.997, 0.5, 510);
                t.pluck(1.4, 1.1, hz(72), 0.45, 0.997, 0.5, 511);
                t.shape([](double s) { return s < 2.0 ? 1.0 : std::exp(-(s - 2.0) / 0.14); });
            }},
    };
    return all;
}

} // namespace

std::vector<double> synthesize(const std::string& id, double seconds)
{
    const auto it = recipes().find(id);
    if (it == recipes().end())
        return {};
    Track track(seconds);
    it->second(track);
    // Has to come after the whole recipe: it fades the end and sets the gain from the complete
    // mix.
    track.finish();
    // samples() returns a reference, so without the move the buffer would be copied; the track is
    // local and is not used again.
    return std::move(track.samples());
}

} // namespace quillet::chimes
