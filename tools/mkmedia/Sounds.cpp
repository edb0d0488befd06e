/*
 * Builds each sound as a buffer of doubles, brings it to a common peak level and writes it as a
 * WAV. A buffer starts as silence, and the shot, tone, engine and noise generators add into it, so
 * layers mix by plain addition and may pass 1.0 until the finishing step scales them. Random draws
 * come from a seeded generator passed by reference, so the order of calls decides which numbers
 * each layer gets. WriteSounds makes the folder first, then sends every buffer through Save, which
 * finishes it as a one-shot effect or as a seamless loop before writing.
 */
#include "Sounds.h"

#include "Media.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {

constexpr double Tau = 6.283185307179586;

// The fraction of a sample is dropped; 2.0 seconds gives 44100 zeros.
Samples Silence(double seconds) {
    return Samples(static_cast<size_t>(seconds * SampleRate), 0.0);
}

// A one-pole low-pass filter state for coloured noise.
struct LowPass {
    // The last output y is the filter's memory, so one object must serve one continuous stream; a
    // new object starts again from zero.
    double a, y = 0;
    // The coefficient is the share of the gap to the input closed per sample. A cutoff of 3000 Hz
    // gives about 0.57, one of 250 Hz about 0.07, so low cutoffs also come out quieter at equal
    // gain.
    explicit LowPass(double cutoff) : a(1 - std::exp(-Tau * cutoff / SampleRate)) {}
    double operator()(double x) { return y += a * (x - y); }
};

// A decaying noise burst with a low thump: a shot, a boom or a blast.
void Bang(Samples& s, double at, double length, double cutoff, double thumpHz, double gain, Rng& rng) {
    LowPass lp(cutoff);
    // The start time must not be negative, because it is converted to an unsigned index. A burst
    // that runs past the buffer is cut by the loop condition, and one that starts past it adds
    // nothing.
    const size_t start = static_cast<size_t>(at * SampleRate);
    const size_t n = static_cast<size_t>(length * SampleRate);
    for (size_t i = 0; i < n && start + i < s.size(); ++i) {
        const double t = i / double(SampleRate);
        // The decay reaches e^-6, about 0.0025, at the end of the burst, whatever its length. The
        // second factor ramps up over the first 2.5 ms so that the start does not click.
        const double env = std::exp(-t * 6 / length) * std::min(1.0, t * 400);
        const double noise = lp(rng.Range(-1, 1));
        // The pitch slides down during the burst: the phase term gives a momentary frequency of
        // thumpHz * (1 - 0.6 * t / length), so 45 Hz ends at 18 Hz. Zero thumpHz leaves bare
        // noise.
        const double thump =
            thumpHz > 0 ? std::sin(Tau * thumpHz * t * (1 - 0.3 * t / length)) * std::exp(-t * 4 / length)
                        : 0;
        s[start + i] += gain * env * (noise * 2.5 + thump * 0.8);
    }
}

// Adds four partials, each weaker than the last by the factor harmonics: 0.6 gives weights 1, 0.6,
// 0.36 and 0.216.
void Tone(Samples& s, double at, double length, double hz, double gain, double harmonics) {
    const size_t start = static_cast<size_t>(at * SampleRate);
    const size_t n = static_cast<size_t>(length * SampleRate);
    for (size_t i = 0; i < n && start + i < s.size(); ++i) {
        const double t = i / double(SampleRate);
        // Attack takes 25 ms and release 50 ms. A note shorter than their sum does not reach full
        // level: one of 0.03 s peaks at 0.18 of the gain.
        const double env = std::min(1.0, t * 40) * std::min(1.0, (length - t) * 20);
        double v = 0;
        for (int h = 1; h <= 4; ++h)
            v += std::sin(Tau * hz * h * t) * std::pow(harmonics, h - 1);
        s[start + i] += gain * env * v;
    }
}

// An engine: a buzzing fundamental with a rough edge, its pitch slowly wandering.
void Engine(Samples& s, double hz, double roughness, double gain, Rng& rng, double doppler = 0) {
    LowPass lp(900);
    // The phase is summed step by step because the frequency changes; computing it as frequency
    // times t would make the pitch jump about.
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = i / double(SampleRate);
        // The pitch wanders by 3 percent over about 3.3 seconds. A doppler of 0.2 adds a slide
        // from 10 percent above to 10 percent below, so 90 Hz runs from about 99 to 81.
        const double f =
            hz * (1 + 0.03 * std::sin(Tau * 0.3 * t) + doppler * (0.5 - t / (s.size() / double(SampleRate))));
        phase += Tau * f / SampleRate;
        const double buzz = std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.3 * std::sin(3 * phase);
        s[i] += gain * (buzz * 0.4 + roughness * lp(rng.Range(-1, 1)) * 3);
    }
}

void Noise(Samples& s, double cutoff, double gain, Rng& rng) {
    LowPass lp(cutoff);
    for (double& v : s)
        v += gain * lp(rng.Range(-1, 1)) * 3;
}

// The class number picks the recipe and the variant mainly changes the seed; in the heavier
// impacts it also raises the cutoff, 500 Hz for variant 0 and 800 for 1.
Samples Weapon(int cls, int variant, bool impact) {
    Rng rng(Seed(impact ? "impact" : "weapon", cls, variant));
    Samples s = Silence(impact ? 1.6 : 1.2);
    const bool smallArms =
        cls == 0 || cls == 1 || cls == 7 || cls == 8 || cls == 14 || cls == 15 || cls == 22 || cls == 25;
    const bool mg = cls == 11 || cls == 13;
    const bool gun = cls == 3 || cls == 4 || cls == 12 || cls == 24 || cls == 20 || cls == 21 || cls == 27;
    const bool cannon = cls == 2 || cls == 6 || cls == 10;
    const bool rocket = cls == 5 || cls == 23;
    const bool air = cls >= 16 && cls <= 19;
    if (impact) {
        if (smallArms || mg) {
            // Six short hits at random times stand in for one blast when the class fires small
            // rounds.
            for (int i = 0; i < 6; ++i)
                Bang(s, rng.Range(0, 0.9), 0.08, 3000, 0, 0.25, rng);
        } else {
            Bang(s, 0.02, 1.3, 500 + 300 * variant, 45 + cls, 1.0, rng);
            Bang(s, 0.05, 0.4, 2500, 0, 0.3, rng);
        }
        return s;
    }
    if (smallArms) {
        const int shots = 5 + rng.Int(6);
        for (int i = 0; i < shots; ++i)
            Bang(s, rng.Range(0, 0.8), 0.12, 2600, 0, 0.6, rng);
    } else if (mg || cls == 9) {
        // Class 9 fires slower and with a thump: 7 shots in the second, against 11 for the others.
        for (double t = 0.02; t < 1.0; t += cls == 9 ? 0.16 : 0.09)
            Bang(s, t, 0.08, 3000, cls == 9 ? 120 : 0, 0.6, rng);
    } else if (gun) {
        // Higher classes thump at a higher pitch, 61 Hz for class 3 and 109 Hz for class 27.
        Bang(s, 0.02, 1.0, 700, 55 + cls * 2, 1.0, rng);
    } else if (cannon) {
        Bang(s, 0.02, 0.6, 1800, 90, 1.0, rng);
    } else if (rocket) {
        LowPass lp(4000);
        for (size_t i = 0; i < s.size(); ++i) {
            const double t = i / double(SampleRate);
            // A rush that swells in 1/30 s and has decayed to about 9 percent after 1.2 s.
            s[i] += 0.5 * lp(rng.Range(-1, 1)) * 3 * std::exp(-t * 2) * std::min(1.0, t * 30);
        }
    } else if (air) {
        for (double t = 0.05; t < 0.9; t += 0.05)
            Bang(s, t, 0.05, 3500, 0, 0.4, rng);
    } else {
        // Of classes 0 to 27, 26 alone gets here: a hiss that swells over 2000 samples, about 0.09
        // s, then dies away.
        LowPass lp(1500);
        for (size_t i = 0; i < s.size(); ++i)
            s[i] += 0.6 * lp(rng.Range(-1, 1)) * 3 * std::min(1.0, i / 2000.0) *
                    std::exp(-static_cast<double>(i) / 15000.0);
    }
    return s;
}

Samples Movement(int cls) {
    Rng rng(Seed("movement", cls));
    Samples s = Silence(2.0);
    switch (cls) {
    case 0: // foot: marching steps
    case 1:
        // Seven steps, each up to 20 ms early or late. The first is at 0.05, so the shifted time
        // stays above zero as Bang needs.
        for (double t = 0.05; t < 1.9; t += 0.28)
            Bang(s, t + rng.Range(-0.02, 0.02), 0.09, 600, 0, 0.5, rng);
        break;
    case 2: // bicycles: chains and bells
        Noise(s, 3000, 0.08, rng);
        Tone(s, 0.4, 0.25, 1800, 0.25, 0.3);
        break;
    case 3: // horses: hooves
        // Six strides of four beats. The last beat falls at 2.01 s, past the end of the buffer,
        // and Bang drops it.
        for (double t = 0.05; t < 1.9; t += 0.35) {
            for (double d : {0.0, 0.07, 0.15, 0.21})
                Bang(s, t + d, 0.06, 900, 150, 0.45, rng);
        }
        break;
    case 11: // aircraft
        Engine(s, 90, 0.15, 0.5, rng, 0.2);
        break;
    case 12: // ships
        Engine(s, 35, 0.2, 0.6, rng);
        break;
    case 13: // helicopters
        for (double t = 0.0; t < 2.0; t += 0.09)
            Bang(s, t, 0.07, 500, 60, 0.5, rng);
        break;
    default: // engines and tracks
        // Pitch climbs with the class, 64 Hz for 4 and 100 Hz for 10; from 8 on the noise is
        // stronger, and 8 and 9 get a fast rattle on top.
        Engine(s, 40 + cls * 6, cls >= 8 ? 0.35 : 0.15, 0.5, rng);
        if (cls == 9 || cls == 8)
            for (double t = 0.0; t < 2.0; t += 0.06)
                Bang(s, t, 0.03, 4000, 0, 0.12, rng);
        break;
    }
    return s;
}

Samples Bugle(double start, const std::vector<double>& notes, double noteLength, double total) {
    Samples s = Silence(total);
    double t = start;
    for (double hz : notes) {
        // Each note sounds for 92 percent of its slot, which leaves a gap between repeats. The
        // caller's total must cover start plus all slots, or the last notes are cut.
        Tone(s, t, noteLength * 0.92, hz, 0.3, 0.6);
        t += noteLength;
    }
    return s;
}

Samples Loop(const char* kind, int variant, double seconds) {
    Rng rng(Seed(kind, variant));
    // The extra half second is used up by FinishLoop, which folds it into the head, so the
    // finished loop lasts exactly the given seconds.
    Samples s = Silence(seconds + 0.5);
    const std::string k = kind;
    if (k == "rain") {
        Noise(s, 5000, 0.5, rng);
        for (int i = 0; i < 400; ++i)
            Bang(s, rng.Range(0, seconds), 0.02, 6000, 0, 0.15, rng);
    } else if (k == "sand") {
        LowPass lp(800);
        // The swell has a period of 5 seconds, so a 10-second loop holds two whole swells and they
        // meet at the seam.
        for (size_t i = 0; i < s.size(); ++i)
            s[i] += lp(rng.Range(-1, 1)) * 3 * (0.6 + 0.4 * std::sin(Tau * 0.2 * i / SampleRate));
    } else if (k == "snow") {
        Noise(s, 300, 0.4, rng);
    } else if (k == "night") {
        Noise(s, 200, 0.05, rng);
        for (double t = 0.2; t < seconds; t += rng.Range(0.3, 0.9)) {
            for (int c = 0; c < 3; ++c)
                Tone(s, t + c * 0.05, 0.03, 4200 + 200 * variant, 0.15, 0.2);
        }
    } else { // background: wind, distant guns and birds
        Noise(s, 250, 0.25, rng);
        // Each distant shot lasts 1 second and starts before seconds - 1, so it ends before the
        // stretch that is folded away.
        for (double t = 1; t < seconds - 1; t += rng.Range(1.5, 4))
            Bang(s, t, 1.0, 250, 40, 0.35, rng);
        for (double t = 0.5; t < seconds; t += rng.Range(2, 5))
            Tone(s, t, 0.12, 2600 + rng.Range(0, 800), 0.08, 0.1);
    }
    return s;
}

// The buffer is taken by value, so finishing leaves the caller's samples as they were. A loop must
// carry the half second that is cut here.
void Save(const std::string& folder, const std::string& name, Samples s, bool loop = false) {
    if (loop)
        FinishLoop(s, SampleRate / 2);
    else
        FinishEffect(s);
    WriteWav(folder + "/" + name, s);
}

} // namespace

void FinishEffect(Samples& s) {
    double mean = 0;
    for (double v : s)
        mean += v;
    // The lower bound of 1 keeps an empty buffer from dividing by zero.
    mean /= std::max<size_t>(1, s.size());
    const size_t fade = SampleRate * 5 / 1000;
    // The tiny starting peak keeps an all-silent buffer from dividing by zero below.
    double peak = 1e-9;
    for (size_t i = 0; i < s.size(); ++i) {
        s[i] -= mean;
        // The fades, 110 samples each, bring the first and last sample to exactly zero. The peak
        // is taken after them, so it is the true one.
        if (i < fade)
            s[i] *= i / double(fade);
        if (s.size() - 1 - i < fade)
            s[i] *= (s.size() - 1 - i) / double(fade);
        peak = std::max(peak, std::abs(s[i]));
    }
    // 0.891 is 10^(-1/20), one decibel below full scale.
    for (double& v : s)
        v *= 0.891 / peak;
}

void FinishLoop(Samples& s, int seam) {
    // The tail is cross-faded into the head and cut, so the end runs on into the start.
    const size_t n = s.size() - static_cast<size_t>(seam);
    for (int i = 0; i < seam; ++i) {
        // At i = 0 the head is wholly the old sample n, the one that followed the new last sample,
        // so playback wraps without a jump. The weights then shift to the head's own samples.
        const double t = i / double(seam);
        s[static_cast<size_t>(i)] = s[static_cast<size_t>(i)] * t + s[n + static_cast<size_t>(i)] * (1 - t);
    }
    s.resize(n);
    double mean = 0;
    for (double v : s)
        mean += v;
    mean /= s.size();
    double peak = 1e-9;
    // Subtracts the mean and measures the peak in one pass. There are no end fades, since they
    // would be heard as a dip at each repeat.
    for (double& v : s)
        peak = std::max(peak, std::abs(v -= mean));
    for (double& v : s)
        v *= 0.891 / peak;
}

bool WriteWav(const std::string& path, const Samples& samples) {
    std::ofstream out(path, std::ios::binary);
    // Writes the lowest byte first, as WAV requires, whatever the byte order of the host.
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus the
    // samples.
    put(36 + data, 4);
    out.write("WAVEfmt ", 8);
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(SampleRate, 4);
    put(SampleRate * 2, 4);
    put(2, 2);
    put(16, 2);
    out.write("data", 4);
    put(data, 4);
    for (double v : samples) {
        // Clamping comes before scaling, so a sample beyond full scale flattens at 32767 and
        // cannot wrap to the opposite sign.
        const int q = static_cast<int>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
        put(static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(q))), 2);
    }
    return static_cast<bool>(out);
}

void WriteSounds(const std::string& folder) {
    MakeFolder(folder);
    for (int cls = 0; cls < 28; ++cls) {
        for (int v = 0; v < 2; ++v) {
            Save(folder, std::to_string(cls) + "Weapon" + std::to_string(v) + ".wav", Weapon(cls, v, false));
            Save(folder, std::to_string(cls) + "Explosion" + std::to_string(v) + ".wav",
                 Weapon(cls, v, true));
        }
    }
    for (int cls = 0; cls < 14; ++cls)
        Save(folder, std::to_string(cls) + "Movement0.wav", Movement(cls));
    for (int v = 0; v < 2; ++v) {
        Rng rng(Seed("assault", v));
        // Variants 2 and 3 give seeds apart from the class's own two weapon sounds.
        Samples a = Weapon(1, v + 2, false);
        // Lengthens the 1.2-second burst with silence so that the blast at 1.0 fits whole.
        a.resize(SampleRate * 2, 0);
        Bang(a, 1.0, 0.8, 600, 50, 0.8, rng);
        Save(folder, "Assault" + std::to_string(v) + ".wav", a);
        // Six notes end at about 1.13 s, just as the hoofbeats begin.
        Samples charge = Bugle(0.05, {392, 523, 659, 784, 659, 784}, 0.18, 2.4);
        for (double t = 1.1; t < 2.3; t += 0.3)
            Bang(charge, t, 0.06, 900, 150, 0.3, rng);
        Save(folder, "Charge" + std::to_string(v) + ".wav", charge);
        Samples mine = Silence(1.4);
        Bang(mine, 0.02, 1.3, 400 + 200 * v, 38, 1, rng);
        Save(folder, "Mine" + std::to_string(v) + ".wav", mine);
        Samples dig = Silence(1.6);
        for (double t = 0.05; t < 1.5; t += 0.4)
            Bang(dig, t + 0.03 * v, 0.15, 1500, 0, 0.5, rng);
        Save(folder, "Dig" + std::to_string(v) + ".wav", dig);
    }
    // This one generator feeds the sounds below in turn, so adding or moving one changes the noise
    // of those after it.
    Rng rng(Seed("fixed"));
    auto blast = [&](double len, double cutoff, double hz, int count) {
        Samples s = Silence(len);
        // Spreads the starts over the length less 1.2 s, so the last blast can finish: six in 3
        // seconds start 0.3 s apart, the last at 1.52.
        for (int i = 0; i < count; ++i)
            Bang(s, 0.02 + i * (len - 1.2) / std::max(1, count), 1.1, cutoff, hz, 1, rng);
        return s;
    };
    Save(folder, "Bomb.wav", blast(1.8, 500, 40, 1));
    Save(folder, "Carpet.wav", blast(3.0, 500, 40, 6));
    Save(folder, "Mine.wav", blast(1.4, 450, 38, 1));
    Samples dig = Silence(1.5);
    for (double t = 0.05; t < 1.4; t += 0.45)
        Bang(dig, t, 0.15, 1500, 0, 0.5, rng);
    Save(folder, "Dig.wav", dig);
    auto plane = [&](double hz, double rough) {
        Samples s = Silence(2.5);
        Engine(s, hz, rough, 0.5, rng, 0.3);
        return s;
    };
    Save(folder, "Bomber.wav", plane(55, 0.2));
    Save(folder, "AirRecon.wav", plane(110, 0.1));
    Save(folder, "Fighter.wav", plane(140, 0.15));
    Save(folder, "JetBomber.wav", plane(30, 0.8));
    Save(folder, "JetAirRecon.wav", plane(45, 0.7));
    Save(folder, "JetFighter.wav", plane(60, 0.9));
    Samples intercept = plane(140, 0.15);
    for (double t = 0.6; t < 1.6; t += 0.06)
        Bang(intercept, t, 0.05, 3500, 0, 0.3, rng);
    Save(folder, "Interception.wav", intercept);
    Samples sam = Silence(1.6);
    {
        LowPass lp(5000);
        for (size_t i = 0; i < sam.size(); ++i)
            sam[i] = lp(rng.Range(-1, 1)) * 3 * std::min(1.0, i / 500.0) *
                     std::exp(-static_cast<double>(i) / 12000.0);
    }
    Save(folder, "SAM.wav", sam);
    Save(folder, "Airborne.wav", plane(60, 0.2));
    Samples glider = Silence(2.5);
    Noise(glider, 400, 0.5, rng);
    Save(folder, "Glider.wav", glider);
    Samples amphib = Silence(2.5);
    Noise(amphib, 600, 0.4, rng);
    Engine(amphib, 45, 0.1, 0.3, rng);
    Save(folder, "Amphibious.wav", amphib);
    Samples heli = Silence(2.5);
    for (double t = 0.0; t < 2.4; t += 0.09)
        Bang(heli, t, 0.07, 500, 60, 0.5, rng);
    Save(folder, "Helicopter.wav", heli);
    Samples gas = Silence(2.0);
    Noise(gas, 2500, 0.4, rng);
    Save(folder, "Chemical.wav", gas);
    Save(folder, "Nuclear.wav", blast(3.0, 200, 30, 1));
    Save(folder, "cover.wav", Bugle(0.1, {392, 392, 523, 659, 523, 659, 784}, 0.3, 2.6));
    Save(folder, "avictory.wav", Bugle(0.1, {523, 659, 784, 1046, 784, 1046}, 0.35, 2.6));
    Save(folder, "xvictory.wav", Bugle(0.1, {440, 554, 659, 880, 659, 880}, 0.35, 2.6));
    Save(folder, "nvictory.wav", Bugle(0.1, {392, 349, 330, 294}, 0.5, 2.4));
    Save(folder, "Backg0.wav", Loop("backg", 0, 14), true);
    Save(folder, "Backg1.wav", Loop("backg", 1, 18), true);
    Save(folder, "Rain0.wav", Loop("rain", 0, 10), true);
    Save(folder, "Sand0.wav", Loop("sand", 0, 10), true);
    Save(folder, "Snow0.wav", Loop("snow", 0, 10), true);
    Save(folder, "Night0.wav", Loop("night", 0, 12), true);
}
