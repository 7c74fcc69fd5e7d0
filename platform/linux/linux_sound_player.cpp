/*
 * Plays WAV files from a list of folders through a QAudioSink that pulls its samples straight from
 * disk. Loading finds the name in the folders, parses the header, maps the bit depth to a Qt
 * sample format and hands out a sound whose file is already open. Playing rewinds the reader and
 * starts a new sink on it. What the sink then asks for comes through the reader, which keeps to
 * the sample bytes and scales them by the current gain. A fade just sets numbers in the reader, so
 * it moves on only while the sink reads.
 */
#include "platform/linux/linux_sound_player.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/linux/wav_file.h"

namespace quillet {

namespace {

const QString kSoundsFolder = QStringLiteral("quillet/sounds");

// 8-bit WAV samples are unsigned and the wider ones signed, hence the mix. Other depths, such as
// 24, give nullopt, and load() then returns null.
std::optional<QAudioFormat::SampleFormat> sampleFormat(int bits)
{
    switch (bits) {
    case 8: return QAudioFormat::UInt8;
    case 16: return QAudioFormat::Int16;
    case 32: return QAudioFormat::Int32;
    }
    return std::nullopt;
}

// The samples of a WAV file, read from the file as they are asked for: the
// header and anything after the samples stay out. The volume is applied to
// each sample as it is read, ramping a little every frame: no timer, no steps.
class SampleReader final : public QIODevice {
public:
    // The lower bound of 1 keeps frameBytes_ from being zero, as applyGain() divides by it. 16-bit
    // stereo gives 2 bytes a sample and 4 a frame.
    SampleReader(const QString& path, const WavFile& wav)
        : file_(path)
        , wav_(wav)
        , sampleBytes_(std::max(1, wav.bitsPerSample / 8))
        , frameBytes_(std::max(1, wav.channels) * sampleBytes_)
    {
    }

    bool open(OpenMode mode) override
    {
        // Unbuffered: pos() is then where the next read starts.
        return mode == ReadOnly && file_.open(QIODevice::ReadOnly) && QIODevice::open(ReadOnly | Unbuffered);
    }
    qint64 size() const override { return qint64(wav_.dataBytes); }
    bool isSequential() const override { return false; }

    // Starts from the gain reached so far, so a fade begun during another goes on without a jump.
    // From 1 to 0 over 0.5 s at 48000 Hz is 24000 frames with a step of -1/24000. Less than one
    // frame, as with zero seconds, sets the gain at once.
    void fadeTo(double volume, double seconds)
    {
        target_ = std::clamp(volume, 0.0, 1.0);
        const double frames = seconds * wav_.sampleRate;
        framesLeft_ = frames >= 1 ? std::int64_t(frames) : 0;
        if (framesLeft_ == 0)
            gain_ = target_;
        step_ = framesLeft_ > 0 ? (target_ - gain_) / double(framesLeft_) : 0;
    }
    double gain() const { return gain_; }

protected:
    qint64 readData(char* data, qint64 most) override
    {
        const qint64 left = size() - pos();
        if (left <= 0)
            return 0;
        // Seeking this device moves its own pos() and not file_, so the file is placed afresh
        // before each read.
        if (!file_.seek(qint64(wav_.dataOffset) + pos()))
            return -1;
        const qint64 read = file_.read(data, std::min(most, left));
        if (read > 0)
            applyGain(data, read, pos());
        return read;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    void applyGain(char* data, qint64 length, qint64 at)
    {
        if (gain_ >= 1 && framesLeft_ == 0)
            return;
        for (qint64 i = 0; i + sampleBytes_ <= length; i += sampleBytes_) {
            // at + i is the offset within the samples, so the gain moves at the first channel of a
            // frame and its channels share one value: with 4-byte frames, at offsets 0, 4, 8.
            if ((at + i) % frameBytes_ == 0 && framesLeft_ > 0) {
                gain_ += step_;
                // Landing on the exact target drops the rounding error built up by adding step_
                // many times.
                if (--framesLeft_ == 0)
                    gain_ = target_;
            }
            scale(data + i);
        }
    }

    void scale(char* sample) const
    {
        switch (sampleBytes_) {
        case 1: {
            // Unsigned silence is 128, so the distance from it is scaled: 228 at gain 0.5 becomes
            // 128 + 50 = 178.
            auto* u = reinterpret_cast<unsigned char*>(sample);
            *u = static_cast<unsigned char>(std::lround(128 + (int(*u) - 128) * gain_));
            return;
        }
        case 2: {
            std::int16_t v;
            // Copied through a local, as the buffer need not be aligned for the type.
            std::memcpy(&v, sample, 2);
            v = static_cast<std::int16_t>(std::lround(v * gain_));
            std::memcpy(sample, &v, 2);
            return;
        }
        case 4: {
            std::int32_t v;
            std::memcpy(&v, sample, 4);
            v = static_cast<std::int32_t>(std::llround(double(v) * gain_));
            std::memcpy(sample, &v, 4);
            return;
        }
        }
    }

    QFile file_;
    WavFile wav_;
    int sampleBytes_;
    int frameBytes_;
    double gain_ = 1;
    double target_ = 1;
    double step_ = 0;
    std::int64_t framesLeft_ = 0;
};

class LinuxSound final : public Sound {
public:
    LinuxSound(const QString& path, const WavFile& wav, QAudioFormat format)
        : samples_(path, wav)
        , wav_(wav)
        , format_(format)
    {
    }
    // The sink reads from samples_, so it has to be gone before the reader is.
    ~LinuxSound() override { stop(); }

    // Must succeed before play(), whose seek fails on a closed reader; load() sees to it.
    bool open() { return samples_.open(QIODevice::ReadOnly); }

    double duration() const override { return wav_.duration(); }

    bool play() override
    {
        // The old sink goes before the reader is rewound under it, so playing again starts over.
        // The gain is not reset: a sound faded to 0 stays silent until the next fadeTo().
        stop();
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull() || !samples_.seek(0))
            return false;
        // The sink pulls from the file as it plays.
        sink_ = std::make_unique<QAudioSink>(device, format_);
        QAudioSink* sink = sink_.get();
        // With the sink as context, the connection and the queued stop vanish with it, so a stop()
        // in between leaves no call to a dead sink.
        QObject::connect(sink, &QAudioSink::stateChanged, sink, [this, sink](QAudio::State state) {
            // At the file's end (not a mere underrun) the stream goes back to
            // the server; not from inside the sink's own signal.
            if (state == QAudio::IdleState && samples_.atEnd())
                QMetaObject::invokeMethod(sink, [sink] { sink->stop(); }, Qt::QueuedConnection);
        });
        sink->start(&samples_);
        if (sink->error() != QAudio::NoError || sink->state() == QAudio::StoppedState) {
            sink_.reset();
            return false;
        }
        return true;
    }

    void stop() override
    {
        if (!sink_)
            return;
        sink_->stop();
        sink_.reset();
    }

    void fadeTo(double volume, double seconds) override { samples_.fadeTo(volume, seconds); }
    double volume() const override { return samples_.gain(); }

    double position() const override { return sink_ ? double(sink_->processedUSecs()) / 1e6 : 0; }

    bool isPlaying() const override
    {
        // Idle at the file's end counts as finished even before the queued stop has run.
        return sink_ && sink_->state() != QAudio::StoppedState && !(sink_->state() == QAudio::IdleState && samples_.atEnd());
    }

private:
    SampleReader samples_;
    WavFile wav_;
    QAudioFormat format_;
    std::unique_ptr<QAudioSink> sink_;
};

} // namespace

LinuxSoundPlayer::LinuxSoundPlayer(QStringList folders) : folders_(std::move(folders)) {}

QStringList LinuxSoundPlayer::defaultFolders()
{
    const QString binary = QCoreApplication::applicationDirPath();
    QStringList out {QDir(binary).filePath(QStringLiteral("share/") + kSoundsFolder),
        QDir::cleanPath(QDir(binary).filePath(QStringLiteral("../share/") + kSoundsFolder))};
    // For a binary in /usr/bin the second folder above is /usr/share/quillet/sounds, which the
    // data folders may name again.
    for (const QString& folder :
        QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, kSoundsFolder, QStandardPaths::LocateDirectory))
        if (!out.contains(folder))
            out << folder;
    return out;
}

QString LinuxSoundPlayer::locate(const std::string& fileName) const
{
    const QString name = QString::fromStdString(fileName);
    // Only a plain file name of ours, never a path.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
        return {};
    for (const QString& folder : folders_) {
        const QFileInfo file(QDir(folder).filePath(name));
        if (file.isFile())
            return file.absoluteFilePath();
    }
    return {};
}

std::shared_ptr<Sound> LinuxSoundPlayer::load(const std::string& fileName)
{
    const QString path = locate(fileName);
    if (path.isEmpty())
        return nullptr;
    const auto wav = WavFile::open(path.toStdString());
    if (!wav)
        return nullptr;
    const auto format = sampleFormat(wav->bitsPerSample);
    if (!format)
        return nullptr;
    QAudioFormat audio;
    audio.setSampleRate(wav->sampleRate);
    audio.setChannelCount(wav->channels);
    audio.setSampleFormat(*format);
    auto sound = std::make_shared<LinuxSound>(path, *wav, audio);
    if (!sound->open())
        return nullptr;
    return sound;
}

} // namespace quillet
