// The two videos: Motion-JPEG frames with a PCM sound track in an AVI file.
#include "Media.h"
#include "Silhouettes.h"
#include "Sounds.h"

#include <QBuffer>
#include <QPainterPath>
#include <cmath>
#include <fstream>
#include <vector>

namespace {

// A growing byte buffer that writes numbers low byte first, the order RIFF files use: U32(0x0A0B)
// appends 0B 0A 00 00. Chunks nest through Open and Close, which must be paired from the inside
// out.
struct Bytes {
    std::vector<uint8_t> b;
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void U16(uint32_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    }
    void Tag(const char* t) { b.insert(b.end(), t, t + 4); }
    // Writes the tag and a zero size to be filled in later, and returns the offset of the first
    // payload byte. Close needs exactly this value, because it finds the size field in the four
    // bytes before it.
    size_t Open(const char* tag) {
        Tag(tag);
        U32(0);
        return b.size();
    }
    void Close(size_t start) {
        const uint32_t size = static_cast<uint32_t>(b.size() - start);
        for (int i = 0; i < 4; ++i)
            b[start - 4 + i] = static_cast<uint8_t>(size >> (8 * i));
        // RIFF chunks start on even offsets, so an odd payload gets a zero byte that its own size
        // leaves out: 5 bytes store the size 5 and take 6. An enclosing chunk, closed later, does
        // count the padding.
        if (size % 2)
            b.push_back(0);
    }
    void Append(const std::vector<uint8_t>& more) { b.insert(b.end(), more.begin(), more.end()); }
};

std::vector<uint8_t> Jpeg(const QImage& frame) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    frame.convertToFormat(QImage::Format_RGB888).save(&buffer, "JPG", 85);
    return {data.begin(), data.end()};
}

struct Video {
    int width, height, fps, frames;
};

// frames must hold at least v.frames pictures of v.width by v.height, since the count comes from v
// and the headers repeat its size without looking at the pictures.
void WriteAvi(const std::string& path, const Video& v, const std::vector<QImage>& frames,
              const Samples& sound) {
    // The frames are encoded before anything is written, because the headers ahead of the picture
    // data state the size of the largest one.
    std::vector<std::vector<uint8_t>> jpegs;
    uint32_t largest = 0;
    for (const QImage& f : frames) {
        jpegs.push_back(Jpeg(f));
        largest = std::max<uint32_t>(largest, static_cast<uint32_t>(jpegs.back().size()));
    }
    // Samples that go with one frame. The division drops a remainder, so a frame rate that divides
    // SampleRate keeps sound and picture equally long.
    const int perFrame = SampleRate / v.fps;
    Bytes a;
    const size_t riff = a.Open("RIFF");
    a.Tag("AVI ");
    const size_t hdrl = a.Open("LIST");
    a.Tag("hdrl");
    const size_t avih = a.Open("avih");
    a.U32(1000000 / v.fps);
    a.U32(largest * v.fps + SampleRate * 2);
    a.U32(0);
    a.U32(0x10); // has an index
    a.U32(static_cast<uint32_t>(v.frames));
    a.U32(0);
    a.U32(2);
    a.U32(largest);
    a.U32(static_cast<uint32_t>(v.width));
    a.U32(static_cast<uint32_t>(v.height));
    for (int i = 0; i < 4; ++i)
        a.U32(0);
    a.Close(avih);
    {
        const size_t strl = a.Open("LIST");
        a.Tag("strl");
        const size_t strh = a.Open("strh");
        a.Tag("vids");
        a.Tag("MJPG");
        a.U32(0);
        a.U32(0);
        a.U32(0);
        a.U32(1);
        a.U32(static_cast<uint32_t>(v.fps));
        a.U32(0);
        a.U32(static_cast<uint32_t>(v.frames));
        a.U32(largest);
        a.U32(0xffffffff);
        a.U32(0);
        a.U16(0);
        a.U16(0);
        a.U16(static_cast<uint32_t>(v.width));
        a.U16(static_cast<uint32_t>(v.height));
        a.Close(strh);
        const size_t strf = a.Open("strf");
        a.U32(40);
        a.U32(static_cast<uint32_t>(v.width));
        a.U32(static_cast<uint32_t>(v.height));
        a.U16(1);
        a.U16(24);
        a.Tag("MJPG");
        a.U32(static_cast<uint32_t>(v.width * v.height * 3));
        for (int i = 0; i < 4; ++i)
            a.U32(0);
        a.Close(strf);
        a.Close(strl);
    }
    {
        const size_t strl = a.Open("LIST");
        a.Tag("strl");
        const size_t strh = a.Open("strh");
        a.Tag("auds");
        a.U32(0);
        a.U32(0);
        a.U32(0);
        a.U32(0);
        a.U32(1);
        a.U32(SampleRate);
        a.U32(0);
        a.U32(static_cast<uint32_t>(sound.size()));
        a.U32(static_cast<uint32_t>(perFrame * 2));
        a.U32(0xffffffff);
        a.U32(2);
        a.U32(0);
        a.U32(0);
        a.Close(strh);
        const size_t strf = a.Open("strf");
        a.U16(1);
        a.U16(1);
        a.U32(SampleRate);
        a.U32(SampleRate * 2);
        a.U16(2);
        a.U16(16);
        a.Close(strf);
        a.Close(strl);
    }
    a.Close(hdrl);
    struct Entry {
        const char* id;
        uint32_t offset, size;
    };
    std::vector<Entry> index;
    const size_t movi = a.Open("LIST");
    a.Tag("movi");
    // An index offset counts from the "movi" tag to the chunk's own tag.
    const size_t moviStart = movi;
    for (int f = 0; f < v.frames; ++f) {
        std::vector<uint8_t> pcm;
        for (int i = 0; i < perFrame; ++i) {
            const size_t at = static_cast<size_t>(f * perFrame + i);
            // Sound that ends before the pictures is filled up with silence; samples past the last
            // frame are not written.
            const double s = at < sound.size() ? sound[at] : 0;
            // Clamping comes first because a value beyond 1 would not fit 16 bits after scaling;
            // 1.0 becomes 32767 and -1.0 becomes -32767.
            const int16_t q = static_cast<int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767));
            pcm.push_back(static_cast<uint8_t>(q));
            pcm.push_back(static_cast<uint8_t>(static_cast<uint16_t>(q) >> 8));
        }
        // The entry is taken before Open, while the end of the buffer is still the place of the
        // chunk's tag. The first offset is 4, just after "movi"; the next is 4 + 8 + the sound
        // bytes, the 8 being tag and size.
        index.push_back(
            {"01wb", static_cast<uint32_t>(a.b.size() - moviStart), static_cast<uint32_t>(pcm.size())});
        const size_t wb = a.Open("01wb");
        a.Append(pcm);
        a.Close(wb);
        const std::vector<uint8_t>& jpeg = jpegs[static_cast<size_t>(f)];
        index.push_back(
            {"00dc", static_cast<uint32_t>(a.b.size() - moviStart), static_cast<uint32_t>(jpeg.size())});
        const size_t dc = a.Open("00dc");
        a.Append(jpeg);
        a.Close(dc);
    }
    a.Close(movi);
    const size_t idx = a.Open("idx1");
    for (const Entry& e : index) {
        a.Tag(e.id);
        // 0x10 marks a key frame; a JPEG can be decoded without its neighbours, so every picture
        // entry has it.
        a.U32(std::string(e.id) == "00dc" ? 0x10 : 0);
        a.U32(e.offset);
        a.U32(e.size);
    }
    a.Close(idx);
    // Closed last so that the outermost size also takes in the index.
    a.Close(riff);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(a.b.data()), static_cast<std::streamsize>(a.b.size()));
}

QImage IntroFrame(int f, int frames) {
    QImage image(320, 240, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Runs from 0 at the first frame to 1 at the last, so frames has to be at least 2.
    const double t = f / double(frames - 1);
    QLinearGradient sky(0, 0, 0, 240);
    sky.setColorAt(0, Mix(QColor(20, 24, 50), QColor(100, 140, 190), t));
    sky.setColorAt(1, Mix(QColor(80, 50, 40), QColor(240, 200, 140), t));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(50, 70, 40));
    QPainterPath hill;
    hill.moveTo(0, 240);
    for (int x = 0; x <= 320; x += 8)
        hill.lineTo(x, 170 - 20 * std::sin(x * 0.02));
    hill.lineTo(320, 240);
    p.drawPath(hill);
    for (int i = 0; i < 5; ++i) {
        p.save();
        // The riders follow the hill's own sine, 30 pixels below its edge, because 200 replaces
        // 170. The front one (i = 4) moves from x = 120 to 320, the right border.
        p.translate(-40 + t * 200 + i * 40, 200 - 20 * std::sin((-40 + t * 200 + i * 40) * 0.02));
        PaintSilhouette(p, SilRider, 1.6, {QColor(30, 30, 36), QColor(10, 10, 10), QColor(0, 0, 0), 0});
        p.restore();
    }
    QFont font("DejaVu Sans");
    font.setPixelSize(34);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Mix(QColor(20, 20, 20), QColor(250, 236, 200), t));
    p.drawText(QRect(0, 30, 320, 60), Qt::AlignCenter, "MORVANE");
    return image;
}

QImage NuclearFrame(int f, int frames) {
    QImage image(320, 240, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = f / double(frames - 1);
    p.fillRect(image.rect(), Mix(QColor(255, 250, 230), QColor(60, 30, 20), t));
    p.setPen(Qt::NoPen);
    p.setBrush(Mix(QColor(255, 230, 150), QColor(120, 80, 60), t));
    // The ball's radius grows from 20 to 100 while its centre rises from y = 140 to 80.
    const double r = 20 + 80 * t;
    p.drawEllipse(QPointF(160, 140 - 60 * t), r, r * 0.7);
    p.setBrush(QColor(90, 70, 60));
    p.drawRect(QRectF(150, 140 - 60 * t, 20, 100));
    p.setBrush(QColor(40, 36, 30));
    p.drawRect(QRectF(0, 210, 320, 30));
    return image;
}

} // namespace

void WriteVideos(const std::string& folder) {
    MakeFolder(folder);
    const Video intro{320, 240, 12, 48};
    std::vector<QImage> frames;
    for (int f = 0; f < intro.frames; ++f)
        frames.push_back(IntroFrame(f, intro.frames));
    Rng rng(Seed("intro"));
    Samples music(static_cast<size_t>(intro.frames * SampleRate / intro.fps), 0.0);
    const double notes[] = {392, 523, 659, 784, 659, 784, 1046, 784};
    for (size_t i = 0; i < music.size(); ++i) {
        const double t = i / double(SampleRate);
        // Eight notes of half a second fill the four seconds of 48 frames at 12 a second.
        const double hz = notes[static_cast<int>(t / 0.5) % 8];
        // The last factor climbs from 0 to 1 in the first thirtieth of a second of a note, which
        // softens the jump between pitches.
        music[i] = 0.3 * std::sin(6.283185 * hz * t) * std::min(1.0, std::fmod(t, 0.5) * 30);
    }
    FinishEffect(music);
    WriteAvi(folder + "/intro.avi", intro, frames, music);

    const Video nuclear{320, 240, 12, 36};
    frames.clear();
    for (int f = 0; f < nuclear.frames; ++f)
        frames.push_back(NuclearFrame(f, nuclear.frames));
    Samples boom(static_cast<size_t>(nuclear.frames * SampleRate / nuclear.fps), 0.0);
    double y = 0;
    for (size_t i = 0; i < boom.size(); ++i) {
        // A simple low-pass filter: y moves 2 % of the way to a new random value at each sample,
        // which leaves a dull rumble of the noise.
        y += 0.02 * (rng.Range(-1, 1) - y);
        // Fades to about 0.30 after one second and 0.03 at the end of the third.
        boom[i] = y * std::exp(-static_cast<double>(i) / SampleRate * 1.2);
    }
    FinishEffect(boom);
    WriteAvi(folder + "/nuclear.avi", nuclear, frames, boom);
}
