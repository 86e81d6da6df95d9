// Writes the alarm sound "Alarm.wav" while building: three short beeps of a
// two-tone chime as 16-bit mono PCM, the format every audio back end plays.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

// Builds the whole file in memory, then writes it in one go: Samples makes the signal, WaveFile
// puts the header before it, and main stores the bytes. The lengths follow from the constants
// here, so the header sizes stay right when these change.
constexpr int SampleRate = 22050;
constexpr int BeepMs = 110;
constexpr int PauseMs = 40;
constexpr int Beeps = 3;
// Fades at both ends of a beep keep the speaker from clicking.
constexpr int FadeMs = 8;
constexpr double Amplitude = 0.6 * 32767.0;
constexpr std::array<double, 2> Tones = {880.0, 1320.0};

// Shifting out the lowest byte first gives little-endian output on any host: 0x1234 in 2 bytes
// becomes 34 12.
void PutLE(std::vector<std::uint8_t>& Out, std::uint32_t V, int Bytes)
{
    for (int I = 0; I < Bytes; ++I)
        Out.push_back(static_cast<std::uint8_t>(V >> (8 * I)));
}

std::vector<std::int16_t> Samples()
{
    // Integer division rounds down: 2425 samples per beep, 882 per pause and 176 per fade.
    const int Beep = SampleRate * BeepMs / 1000;
    const int Pause = SampleRate * PauseMs / 1000;
    const int Fade = SampleRate * FadeMs / 1000;
    std::vector<std::int16_t> S;
    for (int B = 0; B < Beeps; ++B) {
        // The tones alternate: 880, 1320, then 880 Hz again.
        const double Tone = Tones[size_t(B) % Tones.size()];
        for (int I = 0; I < Beep; ++I) {
            // The smallest of the three wins: 0 at the first and last sample, 0.5 at sample 88, 1
            // in the middle.
            const double Envelope = std::min({1.0, double(I) / Fade, double(Beep - 1 - I) / Fade});
            const double V = Amplitude * Envelope * std::sin(2.0 * std::numbers::pi * Tone * I / SampleRate);
            S.push_back(static_cast<std::int16_t>(std::lround(V)));
        }
        S.insert(S.end(), size_t(Pause), 0);
    }
    return S;
}

std::vector<std::uint8_t> WaveFile(const std::vector<std::int16_t>& S)
{
    constexpr int Channels = 1, BitsPerSample = 16, BlockAlign = Channels * BitsPerSample / 8;
    const std::uint32_t DataBytes = std::uint32_t(S.size()) * BlockAlign;
    std::vector<std::uint8_t> Out;
    auto Tag = [&Out](const char* T) { Out.insert(Out.end(), T, T + 4); };
    Tag("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes less 8, plus the data. Here
    // 9921 samples give 19842 data bytes, so 19878.
    PutLE(Out, 36 + DataBytes, 4);
    Tag("WAVE");
    Tag("fmt ");
    PutLE(Out, 16, 4);
    PutLE(Out, 1, 2); // PCM
    PutLE(Out, Channels, 2);
    PutLE(Out, SampleRate, 4);
    PutLE(Out, SampleRate * BlockAlign, 4);
    PutLE(Out, BlockAlign, 2);
    PutLE(Out, BitsPerSample, 2);
    Tag("data");
    PutLE(Out, DataBytes, 4);
    for (std::int16_t V : S)
        PutLE(Out, std::uint16_t(V), 2);
    return Out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_alarm_sound OUTPUT.wav\n");
        return 2;
    }
    const std::vector<std::uint8_t> File = WaveFile(Samples());
    std::FILE* F = std::fopen(argv[1], "wb");
    if (!F) {
        std::fprintf(stderr, "make_alarm_sound: cannot write %s\n", argv[1]);
        return 1;
    }
    const bool Written = std::fwrite(File.data(), 1, File.size(), F) == File.size();
    // fclose() comes first in the test so that it runs even after a short write; it can also
    // report a failed flush.
    if (std::fclose(F) != 0 || !Written) {
        std::fprintf(stderr, "make_alarm_sound: cannot write %s\n", argv[1]);
        // A partial file must not pass for a finished sound.
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
