// The sound tool: `sounds OUTPUT_DIR` synthesises every sound effect and both music loops of the game as
// 16-bit stereo WAV files at 44100 Hz, laid out the way the audio manager reads them: "Sounds/<group>.wav", one
// file per named sound group, and "Music/<playlist>/<clip>.wav". Everything is made from code (oscillators,
// noise and envelopes), the same bytes on every run.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
// Loudness every effect is brought to (RMS over its sounding part, dB of full scale), and the music's, 6 dB under.
constexpr double kEffectLoudnessDb = -16.0;
constexpr double kMusicLoudnessDb = kEffectLoudnessDb - 6.0;
// No sample goes above this share of full scale.
constexpr double kPeakLimit = 0.95;

using Buffer = std::vector<double>;  // mono

double Db(double db) { return std::pow(10.0, db / 20.0); }
double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
int Samples(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

/// A small deterministic noise source.
struct Noise {
    uint32_t state = 0x9e3779b9u;
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

/// Attack-decay envelope: rises in `attack` seconds, then falls exponentially with time constant `decay`.
double Envelope(double t, double attack, double decay) {
    if (t < 0.0) return 0.0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

/// Adds a tone whose frequency follows `freq(t)`; `shape` 0 is a sine, 1 adds odd harmonics (softer square).
void Tone(Buffer& out, double start, double length, const std::function<double(double)>& freq, double attack,
          double decay, double gain, double shape = 0.0, bool wrap = false) {
    double phase = 0.0;
    const int n = Samples(length);
    const int first = Samples(start);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += 2.0 * kPi * freq(t) / kRate;
        double v = std::sin(phase);
        if (shape > 0.0) v += shape * (std::sin(3.0 * phase) / 3.0 + std::sin(5.0 * phase) / 5.0);
        // A short fade at the very end keeps a cut-off tone from clicking.
        const double tail = std::min(1.0, (length - t) / 0.005);
        const double s = v * Envelope(t, attack, decay) * gain * tail;
        int at = first + i;
        if (wrap) at %= static_cast<int>(out.size());
        if (at >= 0 && at < static_cast<int>(out.size())) out[static_cast<size_t>(at)] += s;
    }
}

void NoiseBurst(Buffer& out, double start, double length, double attack, double decay, double gain, double lowpass,
                Noise& noise) {
    double y = 0.0;
    const double a = std::exp(-2.0 * kPi * lowpass / kRate);
    const int first = Samples(start);
    for (int i = 0; i < Samples(length); ++i) {
        const double t = static_cast<double>(i) / kRate;
        y = (1.0 - a) * noise.Next() + a * y;
        const size_t at = static_cast<size_t>(first + i);
        if (at < out.size()) out[at] += y * Envelope(t, attack, decay) * gain * std::min(1.0, (length - t) / 0.005);
    }
}

/// Scales to the target loudness (RMS over samples above -60 dB of the peak), then limits the peak.
void Normalise(Buffer& b, double loudnessDb) {
    double peak = 0.0;
    for (double v : b) peak = std::max(peak, std::fabs(v));
    if (peak <= 0.0) return;
    double sum = 0.0;
    size_t counted = 0;
    for (double v : b)
        if (std::fabs(v) > peak * 1e-3) {
            sum += v * v;
            ++counted;
        }
    const double rms = std::sqrt(sum / std::max<size_t>(counted, 1));
    double gain = Db(loudnessDb) / rms;
    if (peak * gain > kPeakLimit) gain = kPeakLimit / peak;
    for (double& v : b) v *= gain;
}

bool WriteWav(const std::filesystem::path& path, const Buffer& left, const Buffer& right) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    const uint32_t frames = static_cast<uint32_t>(left.size());
    const uint32_t dataBytes = frames * 4;
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    u32(36 + dataBytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(2);
    u32(kRate);
    u32(kRate * 4);
    u16(4);
    u16(16);
    f.write("data", 4);
    u32(dataBytes);
    for (uint32_t i = 0; i < frames; ++i)
        for (double v : {left[i], right[i]}) {
            const auto s = static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
            f.write(reinterpret_cast<const char*>(&s), 2);
        }
    return static_cast<bool>(f);
}

/// The same file under another folder (and name), for sounds that play under two names.
bool CopyInto(const std::filesystem::path& file, const std::filesystem::path& folder, const std::string& name = {}) {
    std::error_code ec;
    std::filesystem::copy_file(file, folder / (name.empty() ? file.filename().string() : name),
                               std::filesystem::copy_options::overwrite_existing, ec);
    return !ec;
}

bool Effect(const std::filesystem::path& dir, const std::string& name, double seconds,
            const std::function<void(Buffer&, Noise&)>& make) {
    Buffer b(static_cast<size_t>(Samples(seconds)), 0.0);
    Noise noise;
    make(b, noise);
    Normalise(b, kEffectLoudnessDb);
    return WriteWav(dir / (name + ".wav"), b, b);
}

// ---- Music ------------------------------------------------------------------------------------------------------

struct Song {
    const char* name;
    double bpm;
    int bars;
    int key;  // MIDI note of the tonic
    std::array<int, 4> progression;  // scale degrees (0-based) of the chords, one per bar, repeating
    double swing;
};

/// The major scale's degree `d` (may pass the octave) above `key`.
int Degree(int key, int d) {
    static constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
    const int octave = d >= 0 ? d / 7 : -((-d + 6) / 7);
    return key + 12 * octave + kMajor[((d % 7) + 7) % 7];
}

/// Renders a loop into circular buffers: every note that runs past the end sounds again from the start, so the
/// loop joins without a click or a gap.
bool Music(const std::filesystem::path& dir, const Song& song) {
    const double beat = 60.0 / song.bpm;
    const double length = song.bars * 4 * beat;
    const size_t n = static_cast<size_t>(Samples(length));
    Buffer left(n, 0.0), right(n, 0.0);
    Noise noise;
    for (int bar = 0; bar < song.bars; ++bar) {
        const int root = song.progression[static_cast<size_t>(bar % 4)];
        const double t0 = bar * 4 * beat;
        // Pad: the chord's three notes, soft and long, a little apart in the stereo field.
        for (int k = 0; k < 3; ++k) {
            const double f = Midi(Degree(song.key, root + 2 * k));
            Buffer& side = k == 1 ? right : left;
            Tone(side, t0, 4 * beat + 0.6, [f](double) { return f; }, 0.4, 2.5, 0.05, 0.2, true);
        }
        // Bass on beats one and three.
        for (int b : {0, 2}) {
            const double f = Midi(Degree(song.key - 12, root));
            for (Buffer* side : {&left, &right})
                Tone(*side, t0 + b * beat, 2 * beat, [f](double) { return f; }, 0.01, 0.5, 0.12, 0.3, true);
        }
        // Melody: an arpeggio over the chord with a gentle pattern that changes every four bars.
        static constexpr int kPattern[4][8] = {{0, 2, 4, 2, 5, 4, 2, 4}, {4, 2, 0, 2, 4, 5, 7, 5},
                                               {2, 4, 5, 4, 2, 0, 2, 4}, {7, 5, 4, 2, 4, 2, 0, -1}};
        const int* pattern = kPattern[(bar / 4) % 4];
        for (int e = 0; e < 8; ++e) {
            if (pattern[e] < 0) continue;
            const double swing = (e % 2 == 1) ? song.swing * beat * 0.5 : 0.0;
            const double f = Midi(Degree(song.key + 12, root + pattern[e]));
            const double at = t0 + e * beat * 0.5 + swing;
            Tone(left, at, beat * 1.2, [f](double t) { return f * (1.0 + 0.003 * std::sin(2 * kPi * 5 * t)); }, 0.01, 0.35,
                 0.09, 0.0, true);
            Tone(right, at + 0.012, beat * 1.2, [f](double) { return f; }, 0.01, 0.35, 0.07, 0.0, true);
        }
        // A soft shaker on the off-beats.
        for (int b = 0; b < 4; ++b) {
            Buffer tick(static_cast<size_t>(Samples(0.08)), 0.0);
            NoiseBurst(tick, 0.0, 0.08, 0.002, 0.02, 0.04, 6000.0, noise);
            const size_t at = static_cast<size_t>(Samples(t0 + (b + 0.5) * beat));
            for (size_t i = 0; i < tick.size(); ++i) {
                left[(at + i) % n] += tick[i];
                right[(at + i) % n] += tick[i] * 0.8;
            }
        }
    }
    // One gain for both channels, so the stereo picture stays.
    Buffer both(left);
    both.insert(both.end(), right.begin(), right.end());
    Buffer scaled = both;
    Normalise(scaled, kMusicLoudnessDb);
    double gain = 0.0;
    for (size_t i = 0; i < both.size(); ++i)
        if (std::fabs(both[i]) > 1e-9) {
            gain = scaled[i] / both[i];
            break;
        }
    for (double& v : left) v *= gain;
    for (double& v : right) v *= gain;
    return WriteWav(dir / (std::string(song.name) + ".wav"), left, right);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sounds OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "sounds: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    const std::filesystem::path sounds = dir / "Sounds";
    for (const auto& sub : {sounds, dir / "Music" / "Level", dir / "Music" / "BubbleGame", dir / "Music" / "MiniGame"})
        std::filesystem::create_directories(sub, ec);
    if (ec) {
        std::fprintf(stderr, "sounds: cannot create the folders in %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    bool ok = true;
    // A short upward chirp as a bubble leaves the turret.
    ok &= Effect(sounds, "bubble_shoot", 0.22, [](Buffer& b, Noise& noise) {
        Tone(b, 0, 0.2, [](double t) { return 380.0 + 900.0 * t; }, 0.005, 0.07, 0.6, 0.3);
        NoiseBurst(b, 0, 0.08, 0.002, 0.02, 0.15, 3000.0, noise);
    });
    // A bright tick off the wall.
    ok &= Effect(sounds, "bounce", 0.12, [](Buffer& b, Noise&) {
        Tone(b, 0, 0.12, [](double) { return 1320.0; }, 0.002, 0.03, 0.5);
        Tone(b, 0, 0.12, [](double) { return 1980.0; }, 0.002, 0.02, 0.2);
    });
    // A soft knock as a bubble joins the board.
    ok &= Effect(sounds, "bubble_collide", 0.2, [](Buffer& b, Noise& noise) {
        Tone(b, 0, 0.2, [](double t) { return 240.0 - 80.0 * t; }, 0.003, 0.05, 0.7, 0.2);
        NoiseBurst(b, 0, 0.05, 0.001, 0.012, 0.2, 1500.0, noise);
    });
    // Pops, one step up the major scale for each bubble further along a chain.
    for (int step = 0; step < 8; ++step) {
        const double f = Midi(Degree(72, step));
        ok &= Effect(sounds, "pop_" + std::to_string(step + 1), 0.18, [f](Buffer& b, Noise& noise) {
            Tone(b, 0, 0.16, [f](double t) { return f * (1.0 + 1.5 * std::exp(-t / 0.01)); }, 0.002, 0.045, 0.6);
            NoiseBurst(b, 0, 0.03, 0.001, 0.006, 0.25, 5000.0, noise);
        });
    }
    // A falling whistle as loose bubbles drop, and the low thud when they land.
    ok &= Effect(sounds, "drop", 0.4, [](Buffer& b, Noise&) {
        Tone(b, 0, 0.4, [](double t) { return 900.0 * std::exp(-t * 3.0); }, 0.01, 0.2, 0.5);
    });
    ok &= Effect(sounds, "land", 0.3, [](Buffer& b, Noise& noise) {
        Tone(b, 0, 0.3, [](double t) { return 110.0 - 50.0 * t; }, 0.003, 0.09, 0.9, 0.4);
        NoiseBurst(b, 0, 0.08, 0.001, 0.02, 0.3, 600.0, noise);
    });
    // A round, soft boom.
    ok &= Effect(sounds, "bomb", 0.9, [](Buffer& b, Noise& noise) {
        Tone(b, 0, 0.8, [](double t) { return 90.0 * std::exp(-t * 2.0) + 40.0; }, 0.005, 0.25, 0.9, 0.3);
        NoiseBurst(b, 0, 0.9, 0.005, 0.25, 0.5, 900.0, noise);
    });
    // A roaring whoosh as the fireball leaves the turret.
    ok &= Effect(sounds, "fireball", 0.9, [](Buffer& b, Noise& noise) {
        NoiseBurst(b, 0, 0.9, 0.03, 0.3, 0.6, 1200.0, noise);
        Tone(b, 0, 0.6, [](double t) { return 160.0 + 220.0 * t; }, 0.02, 0.2, 0.4, 0.3);
    });
    // A sweeping beam.
    ok &= Effect(sounds, "laser", 0.5, [](Buffer& b, Noise&) {
        Tone(b, 0, 0.5, [](double t) { return 1800.0 - 2600.0 * t + 60.0 * std::sin(2 * kPi * 30 * t); }, 0.01, 0.2, 0.5, 0.5);
    });
    // A crackle with a bright zap.
    ok &= Effect(sounds, "lightning", 0.6, [](Buffer& b, Noise& noise) {
        NoiseBurst(b, 0, 0.6, 0.002, 0.15, 0.6, 7000.0, noise);
        Tone(b, 0, 0.3, [](double t) { return 2400.0 - 3000.0 * t; }, 0.002, 0.08, 0.3, 0.6);
    });
    // Win: a rising major arpeggio; lose: a falling one, slower and lower.
    ok &= Effect(sounds, "win", 1.4, [](Buffer& b, Noise&) {
        int k = 0;
        for (int d : {0, 2, 4, 7, 9, 11, 14}) {
            const double f = Midi(Degree(67, d));
            Tone(b, 0.09 * k++, 0.8, [f](double) { return f; }, 0.005, 0.25, 0.35, 0.2);
        }
    });
    ok &= Effect(sounds, "lose", 1.4, [](Buffer& b, Noise&) {
        int k = 0;
        for (int d : {7, 4, 2, 0, -3}) {
            const double f = Midi(Degree(60, d));
            Tone(b, 0.18 * k++, 0.9, [f](double t) { return f * (1.0 - 0.02 * t); }, 0.01, 0.35, 0.35, 0.2);
        }
    });
    // Buttons: a click, and a short up and down glide for opening and closing a panel.
    ok &= Effect(sounds, "UIClick", 0.08, [](Buffer& b, Noise& noise) {
        Tone(b, 0, 0.06, [](double) { return 1000.0; }, 0.001, 0.012, 0.5);
        NoiseBurst(b, 0, 0.02, 0.0005, 0.004, 0.2, 4000.0, noise);
    });
    ok &= Effect(sounds, "UIOpen", 0.2, [](Buffer& b, Noise&) {
        Tone(b, 0, 0.2, [](double t) { return 500.0 + 2000.0 * t; }, 0.005, 0.06, 0.5);
    });
    ok &= Effect(sounds, "UIClose", 0.2, [](Buffer& b, Noise&) {
        Tone(b, 0, 0.2, [](double t) { return 900.0 - 2000.0 * t; }, 0.005, 0.06, 0.5);
    });
    ok &= CopyInto(sounds / "UIClick.wav", sounds, "Button_1.wav");
    // Sparkles: a coin (two bright notes), a star (a shimmering run), buying (a cash-register pair).
    ok &= Effect(sounds, "CollectItem", 0.45, [](Buffer& b, Noise&) {
        Tone(b, 0, 0.4, [](double) { return Midi(88); }, 0.002, 0.08, 0.4);
        Tone(b, 0.07, 0.35, [](double) { return Midi(93); }, 0.002, 0.12, 0.4);
    });
    ok &= Effect(sounds, "star", 0.8, [](Buffer& b, Noise&) {
        int k = 0;
        for (int d : {7, 9, 11, 14, 16}) {
            const double f = Midi(Degree(72, d));
            Tone(b, 0.05 * k++, 0.5, [f](double t) { return f * (1.0 + 0.004 * std::sin(2 * kPi * 9 * t)); }, 0.002, 0.12, 0.3);
        }
    });
    ok &= Effect(sounds, "BuyItem", 0.5, [](Buffer& b, Noise&) {
        Tone(b, 0, 0.3, [](double) { return Midi(84); }, 0.002, 0.06, 0.4, 0.3);
        Tone(b, 0.1, 0.4, [](double) { return Midi(91); }, 0.002, 0.12, 0.4, 0.3);
    });
    ok &= CopyInto(sounds / "CollectItem.wav", sounds, "coin.wav");
    // The black hole drawing a bubble in: a falling swirl.
    ok &= Effect(sounds, "Absort", 0.6, [](Buffer& b, Noise&) {
        Tone(b, 0, 0.6, [](double t) { return 700.0 * std::exp(-t * 2.5) * (1.0 + 0.05 * std::sin(2 * kPi * 14 * t)); }, 0.03, 0.25, 0.5, 0.3);
    });
    // The rescue mode's alarm: two falling-rising siren swells.
    ok &= Effect(sounds, "alarm", 1.0, [](Buffer& b, Noise&) {
        for (int k = 0; k < 2; ++k)
            Tone(b, 0.5 * k, 0.45, [](double t) { return 660.0 + 220.0 * std::sin(2 * kPi * 2.2 * t); }, 0.05, 0.5, 0.45, 0.3);
    });
    // The mascot's voice: a low, round hum with a slow vibrato, bent into a few short calls.
    auto voice = [](Buffer& b, double start, double length, std::function<double(double)> pitch, double gain) {
        Tone(b, start, length, [pitch](double t) { return pitch(t) * (1.0 + 0.015 * std::sin(2 * kPi * 5.5 * t)); },
             0.03, length * 0.6, gain, 0.7);
        Tone(b, start, length, [pitch](double t) { return 2.0 * pitch(t); }, 0.03, length * 0.4, gain * 0.3);
    };
    // Glad: two rising calls.
    ok &= Effect(sounds, "bear_win", 0.9, [voice](Buffer& b, Noise&) {
        voice(b, 0.0, 0.35, [](double t) { return 220.0 + 180.0 * t; }, 0.5);
        voice(b, 0.4, 0.45, [](double t) { return 290.0 + 260.0 * t; }, 0.5);
    });
    // Uneasy: a low wavering murmur.
    ok &= Effect(sounds, "bear_nervous", 0.8, [voice](Buffer& b, Noise&) {
        voice(b, 0.0, 0.75, [](double t) { return 170.0 + 25.0 * std::sin(2 * kPi * 7.0 * t); }, 0.5);
    });
    // Sad: one long falling call.
    ok &= Effect(sounds, "bear_fail", 1.0, [voice](Buffer& b, Noise&) {
        voice(b, 0.0, 0.95, [](double t) { return 260.0 * std::exp(-t * 0.9); }, 0.55);
    });
    // Hello: up, then down a little.
    ok &= Effect(sounds, "bear_greeting", 0.7, [voice](Buffer& b, Noise&) {
        voice(b, 0.0, 0.25, [](double t) { return 200.0 + 120.0 * t; }, 0.5);
        voice(b, 0.28, 0.4, [](double t) { return 300.0 - 90.0 * t; }, 0.5);
    });
    // Startled: a quick rise.
    ok &= Effect(sounds, "bear_surprise", 0.5, [voice](Buffer& b, Noise&) {
        voice(b, 0.0, 0.45, [](double t) { return 180.0 + 600.0 * t; }, 0.5);
    });
    // Laughing: four short bursts, each a little lower.
    ok &= Effect(sounds, "bear_laugh", 0.9, [voice](Buffer& b, Noise& noise) {
        for (int k = 0; k < 4; ++k) {
            const double f = 320.0 - 25.0 * k;
            voice(b, 0.2 * k, 0.14, [f](double t) { return f - 60.0 * t; }, 0.5);
            NoiseBurst(b, 0.2 * k, 0.05, 0.002, 0.02, 0.08, 2500.0, noise);
        }
    });
    // Alice, the rescue mode's girl: the same voice an octave and more higher, in three short calls.
    ok &= Effect(sounds, "alice_win", 0.9, [voice](Buffer& b, Noise&) {
        voice(b, 0.0, 0.3, [](double t) { return 520.0 + 260.0 * t; }, 0.45);
        voice(b, 0.35, 0.5, [](double t) { return 660.0 + 330.0 * t; }, 0.45);
    });
    ok &= Effect(sounds, "alice_nervous", 0.7, [voice](Buffer& b, Noise&) {
        voice(b, 0.0, 0.65, [](double t) { return 480.0 + 60.0 * std::sin(2 * kPi * 9.0 * t); }, 0.4);
    });
    ok &= Effect(sounds, "alice_fail", 1.0, [voice](Buffer& b, Noise&) {
        voice(b, 0.0, 0.95, [](double t) { return 620.0 * std::exp(-t * 1.1); }, 0.45);
    });
    // The two music loops, about a minute each, in major keys.
    // The map's playlist is "Level"; the game and the rescue mode share the livelier loop.
    ok &= Music(dir / "Music" / "Level", {"music_map", 84.0, 21, 65, {0, 4, 5, 3}, 0.15});    // F major, I-V-vi-IV
    ok &= Music(dir / "Music" / "BubbleGame", {"music_level", 112.0, 28, 67, {0, 5, 3, 4}, 0.0});  // G major, I-vi-IV-V
    ok &= CopyInto(dir / "Music" / "BubbleGame" / "music_level.wav", dir / "Music" / "MiniGame");
    if (!ok) {
        std::fprintf(stderr, "sounds: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
