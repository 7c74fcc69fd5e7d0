// Makes the chime files of the catalogue at build time:
//   quillet_chime_generator --out <folder>     writes QuilletChime-<id>.wav
//                                              and IntroSnow.wav
//   quillet_chime_generator --table <file>     writes the shapes measured
//                                              from those sounds as C++
// Mono 16-bit PCM at 44.1 kHz, each exactly the catalogue length.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>

#include "core/chime_shape.h"
#include "core/chime_sound.h"
#include "core/intro_snow_noise.h"
#include "resources/chimes/chime_recipes.h"
#include "resources/chimes/chime_synth.h"

namespace {

using namespace quillet;

void put32(std::ostream& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.put(char((v >> (8 * i)) & 0xFF));
}

void put16(std::ostream& out, std::uint16_t v)
{
    out.put(char(v & 0xFF));
    out.put(char(v >> 8));
}

// 16-bit samples exactly as the file will hold them, back as -1...1.
std::vector<double> quantised(const std::vector<double>& samples)
{
    std::vector<double> out;
    out.reserve(samples.size());
    for (double v : samples)
        out.push_back(std::clamp(std::round(v * 32767.0), -32768.0, 32767.0) / 32768.0);
    return out;
}

bool writeWav(const std::filesystem::path& path, const std::vector<double>& samples)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const auto bytes = std::uint32_t(samples.size() * 2);
    out.write("RIFF", 4);
    put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, chimes::kRate);
    put32(out, chimes::kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, bytes);
    for (double v : samples)
        put16(out, std::uint16_t(std::int16_t(std::lround(v * 32768.0))));
    return bool(out);
}

std::string tableSource()
{
    std::ostringstream out;
    out << "// Made by quillet_chime_generator --table; do not edit by hand.\n"
           "#include \"core/chime_shape_table.h\"\n\n"
           "#include <array>\n\n"
           "namespace quillet {\n\nnamespace {\n\n"
           "struct Row {\n    const char* id;\n    std::array<double, "
        << kChimeShapeBins << "> values;\n};\n\n"
        << "// clang-format off\nconst Row rows[] = {\n";
    for (const auto& sound : ChimeSound::catalog()) {
        const auto shape = measureShape(quantised(chimes::synthesize(sound.id, sound.length)));
        out << "    {\"" << sound.id << "\", {";
        for (std::size_t i = 0; i < shape.size(); ++i) {
            if (i % 16 == 0)
                out << "\n        ";
            out << std::fixed << std::setprecision(2) << shape[i] << (i + 1 < shape.size() ? "," : "");
            if (i % 16 != 15 && i + 1 < shape.size())
                out << ' ';
        }
        out << "}},\n";
    }
    out << "};\n// clang-format on\n\n} // namespace\n\n"
           "std::vector<double> chimeShapeTable(std::string_view id)\n{\n"
           "    for (const auto& row : rows)\n"
           "        if (id == row.id)\n"
           "            return {row.values.begin(), row.values.end()};\n"
           "    return {};\n}\n\n} // namespace quillet\n";
    return out.str();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " --out <folder> | --table <file>\n";
        return 2;
    }
    const std::string mode = argv[1];
    const std::filesystem::path target = argv[2];
    if (mode == "--table") {
        std::ofstream(target, std::ios::trunc) << tableSource();
        return 0;
    }
    if (mode != "--out") {
        std::cerr << "unknown option " << mode << "\n";
        return 2;
    }
    std::filesystem::create_directories(target);
    for (const auto& sound : ChimeSound::catalog()) {
        const auto samples = chimes::synthesize(sound.id, sound.length);
        if (samples.empty()) {
            std::cerr << "no recipe for chime " << sound.id << "\n";
            return 1;
        }
        if (!writeWav(target / sound.fileName(), quantised(samples))) {
            std::cerr << "cannot write " << (target / sound.fileName()).string() << "\n";
            return 1;
        }
    }
    // The intro's snow sound is ours too, made beside the chimes.
    if (!writeWav(target / "IntroSnow.wav", quantised(IntroSnowNoise::make()))) {
        std::cerr << "cannot write " << (target / "IntroSnow.wav").string() << "\n";
        return 1;
    }
    return 0;
}
