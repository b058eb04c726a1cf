/*
 * Writes a trial's sound as a 16-bit mono PCM WAV through a QSaveFile: a 44-byte header, then the
 * sound rendered in chunks of 65,536 samples, each turned little-endian before it is written.
 * Nothing replaces the old file until commit() succeeds; any failure becomes one line naming the
 * path and the reason.
 */
#include "speech/WavFile.h"

#include "speech/SpeechEngine.h"
#include "speech/TrialSound.h"

#include <QDataStream>
#include <QList>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>

namespace {
constexpr qint64 ChunkSamples = 1 << 16;
constexpr int BytesPerSample = 2;

QByteArray wavHeader(qint64 sampleCount)
{
    const quint32 dataBytes = quint32(sampleCount * BytesPerSample);
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size counts everything after its own field: the 36 bytes of header that follow it
    // plus the data.
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    // The format chunk: 16 bytes long, PCM, one channel, the sample rate, bytes per second (rate ×
    // 2), 2 bytes per frame, 16 bits.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(SpeechSampleRate)
        << quint32(SpeechSampleRate * BytesPerSample) << quint16(BytesPerSample) << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    return header;
}

QString failure(const QString& path, const QString& reason)
{
    return QStringLiteral("无法保存“%1”：%2").arg(path, reason);
}

bool writeAll(QSaveFile& file, const char* data, qint64 size)
{
    return file.write(data, size) == size;
}
} // namespace

QString writeTrialWav(const TrialSound& sound, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure(path, file.errorString());
    const QByteArray header = wavHeader(sound.sampleCount());
    bool written = writeAll(file, header.constData(), header.size());
    QList<qint16> chunk(ChunkSamples);
    // Stops after the first failed write; the last chunk may be short: 100,000 samples go as
    // 65,536 and then 34,464.
    for (qint64 first = 0; written && first < sound.sampleCount(); first += ChunkSamples) {
        const qint64 count = std::min(ChunkSamples, sound.sampleCount() - first);
        sound.render(first, chunk.data(), count);
        // Converted in place in the chunk buffer; on a little-endian machine the samples stay as
        // they are.
        qToLittleEndian<qint16>(chunk.constData(), count, chunk.data());
        written = writeAll(file, reinterpret_cast<const char*>(chunk.constData()),
                           count * BytesPerSample);
    }
    // commit() can report success after a failed write, so the error is checked first.
    if (!written || !file.flush() || file.error() != QFileDevice::NoError) {
        const QString reason = file.errorString();
        // Dropping the temporary file leaves any earlier file at the path as it was.
        file.cancelWriting();
        return failure(path, reason);
    }
    if (!file.commit())
        return failure(path, file.errorString());
    // An empty text means the file was written whole.
    return QString();
}
