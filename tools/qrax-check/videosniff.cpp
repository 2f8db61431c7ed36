/*
 * Works out a video file's container from its leading bytes, then searches the same buffer for
 * codec tags and collects the GStreamer plugin files they call for. SniffVideo reads the buffer
 * once and hands it to at most one container routine, which fills the shared VideoSniff result.
 * The routines look for byte patterns instead of parsing the structure, so a tag is found wherever
 * it lies in the buffer, and one beyond it is missed. GStreamerPluginFolder is independent of this
 * and locates the directory where such plugins are installed.
 */
#include "videosniff.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QtEndian>

namespace {

constexpr qint64 kSniffBytes = 256 * 1024;

// Reads a little-endian 16-bit value at any offset, aligned or not. An offset outside the data
// gives 0, so callers can't tell a truncated file from a stored zero.
quint16 le16(const QByteArray &data, qsizetype at)
{
    if (at < 0 || at + 2 > data.size()) return 0;
    return qFromLittleEndian<quint16>(data.constData() + at);
}

// Keeps plugins free of duplicates in order of first need: H264 video with 0x2000 sound asks for
// libgstlibav.so twice but lists it once. The codecs list has no such check, so two PCM tracks
// give two entries.
void need(VideoSniff &sniff, const QString &plugin)
{
    if (!sniff.plugins.contains(plugin)) sniff.plugins << plugin;
}

// A video codec of an AVI stream, by its four-character code.
void aviVideo(VideoSniff &sniff, const QByteArray &fourcc)
{
    // Only the comparison ignores case: "xvid" matches XVID, while the result lists the code as
    // the file spells it.
    const QByteArray code = fourcc.toUpper();
    sniff.codecs << QString::fromLatin1(fourcc);
    if (code == "MJPG" || code == "JPEG" || code == "AVRN")
        need(sniff, QStringLiteral("libgstjpeg.so"));
    else if (fourcc == QByteArray(4, '\0') || code == "DIB " || code == "RGB ")
        return; // raw frames: the demuxer hands them on as they are
    else if (code == "VP80" || code == "VP90")
        need(sniff, QStringLiteral("libgstvpx.so"));
    else if (code == "XVID" || code == "DIVX" || code == "DX50" || code == "FMP4" ||
             code == "MP4V" || code == "H264" || code == "X264" || code == "AVC1" ||
             code == "MP42" || code == "MP43" || code == "WMV1" || code == "WMV2" ||
             code == "CVID" || code == "IV50" || code == "MSVC" || code == "CRAM")
        need(sniff, QStringLiteral("libgstlibav.so"));
    else
        sniff.unknownCodecs << QString::fromLatin1(fourcc);
}

// A sound codec of an AVI stream, by its WAVE format tag.
void aviAudio(VideoSniff &sniff, quint16 tag)
{
    switch (tag) {
    // PCM is listed without a plugin of its own, as no decoder is requested for it.
    case 0x0001: sniff.codecs << QStringLiteral("PCM"); return;
    case 0x0006:
        sniff.codecs << QStringLiteral("A-law");
        need(sniff, "libgstalaw.so");
        return;
    case 0x0007:
        sniff.codecs << QStringLiteral("mu-law");
        need(sniff, "libgstmulaw.so");
        return;
    case 0x0055:
        sniff.codecs << QStringLiteral("MP3");
        need(sniff, QStringLiteral("libgstmpg123.so"));
        return;
    case 0x0002:
    case 0x0011:
    case 0x0050:
    case 0x2000:
    case 0x00FF:
        // The tag is padded to four hex digits, so 0x0011 is listed as "audio 0x0011".
        sniff.codecs << QStringLiteral("audio 0x%1").arg(tag, 4, 16, QLatin1Char('0'));
        need(sniff, QStringLiteral("libgstlibav.so"));
        return;
    default: sniff.unknownCodecs << QStringLiteral("audio 0x%1").arg(tag, 4, 16, QLatin1Char('0'));
    }
}

// The stream headers of an AVI file: each "strh" gives the stream type and
// the "strf" after it the codec.
void sniffAvi(VideoSniff &sniff, const QByteArray &data)
{
    sniff.container = QStringLiteral("AVI");
    need(sniff, QStringLiteral("libgstavi.so"));
    qsizetype at = 0;
    while ((at = data.indexOf("strh", at)) >= 0) {
        // Eight bytes of chunk id and size precede the chunk data, so the stream type is at offset
        // 8 and the handler code right after it at 12.
        const QByteArray type = data.mid(at + 8, 4);
        const QByteArray handler = data.mid(at + 12, 4);
        const qsizetype strf = data.indexOf("strf", at + 8);
        if (type == "vids") {
            // BITMAPINFOHEADER: biCompression at offset 16 of the chunk data.
            const QByteArray compression = strf >= 0 ? data.mid(strf + 8 + 16, 4) : handler;
            // mid() returns fewer than four bytes when the buffer ends inside the field; the
            // handler from "strh" then stands in for the compression code.
            aviVideo(sniff, compression.size() == 4 ? compression : handler);
        } else if (type == "auds") {
            // Without a "strf" the tag is 0, which aviAudio records among the unknown codecs as
            // "audio 0x0000".
            aviAudio(sniff, strf >= 0 ? le16(data, strf + 8) : 0);
        }
        // Steps past the tag just handled; otherwise indexOf would find the same "strh" again and
        // the loop would never end.
        at += 4;
    }
}

void sniffOgg(VideoSniff &sniff, const QByteArray &data)
{
    sniff.container = QStringLiteral("Ogg");
    need(sniff, QStringLiteral("libgstogg.so"));
    // The byte before the name is part of the codec's header packet, which makes a chance match on
    // the plain word less likely.
    if (data.contains("\x80theora")) {
        sniff.codecs << QStringLiteral("theora");
        need(sniff, QStringLiteral("libgsttheora.so"));
    }
    if (data.contains("\x01vorbis")) {
        sniff.codecs << QStringLiteral("vorbis");
        need(sniff, QStringLiteral("libgstvorbis.so"));
    }
    if (data.contains("OpusHead")) {
        sniff.codecs << QStringLiteral("opus");
        need(sniff, QStringLiteral("libgstopus.so"));
    }
    if (data.contains("OVP80")) {
        sniff.codecs << QStringLiteral("VP8");
        need(sniff, QStringLiteral("libgstvpx.so"));
    }
}

void sniffMatroska(VideoSniff &sniff, const QByteArray &data)
{
    sniff.container = QStringLiteral("Matroska");
    need(sniff, QStringLiteral("libgstmatroska.so"));
    // Ids are matched as substrings, so "V_MPEG4/" covers every longer id that starts with it. A
    // null plugin means the codec is listed but needs no decoder plugin. Results follow the order
    // of this table, not that of the tracks, and an id absent from it isn't reported, not even as
    // unknown.
    static const struct {
        const char *id;
        const char *plugin;
    } codecs[] = {
        {"V_VP8", "libgstvpx.so"},        {"V_VP9", "libgstvpx.so"},
        {"V_THEORA", "libgsttheora.so"},  {"V_MJPEG", "libgstjpeg.so"},
        {"V_MPEG4/", "libgstlibav.so"},   {"V_MPEGH/", "libgstlibav.so"},
        {"V_AV1", "libgstlibav.so"},      {"A_VORBIS", "libgstvorbis.so"},
        {"A_OPUS", "libgstopus.so"},      {"A_PCM/", nullptr},
        {"A_MPEG/L3", "libgstmpg123.so"}, {"A_AAC", "libgstlibav.so"},
        {"A_AC3", "libgstlibav.so"},      {"A_FLAC", "libgstflac.so"},
    };
    for (const auto &codec : codecs) {
        if (!data.contains(codec.id)) continue;
        sniff.codecs << QString::fromLatin1(codec.id);
        if (codec.plugin) need(sniff, QString::fromLatin1(codec.plugin));
    }
}

void sniffMp4(VideoSniff &sniff, const QByteArray &data)
{
    sniff.container = QStringLiteral("MP4");
    need(sniff, QStringLiteral("libgstisomp4.so"));
    // The sample descriptions may stand at the file's end, past what is read:
    // any video codec of this container goes through libav.
    for (const char *id : {"avc1", "hvc1", "hev1", "mp4v", "mp4a", "jpeg", "mjpa"})
        if (data.contains(id)) sniff.codecs << QString::fromLatin1(id);
    // The else branch also runs when no tag was found, so a file whose descriptions lie beyond the
    // buffer still asks for libav.
    if (data.contains("jpeg") || data.contains("mjpa"))
        need(sniff, QStringLiteral("libgstjpeg.so"));
    else
        need(sniff, QStringLiteral("libgstlibav.so"));
}

// An MPEG program stream (a "system stream" in MPEG-1): the demuxer is in the
// bad plugins; libav decodes its MPEG-1/2 pictures and MPEG audio.
void sniffMpegPs(VideoSniff &sniff, const QByteArray &data)
{
    sniff.container = QStringLiteral("MPEG-PS");
    need(sniff, QStringLiteral("libgstmpegpsdemux.so"));
    // The explicit length is needed because the pattern starts with zero bytes: taken as a C
    // string it would be empty and match everything.
    if (data.contains(QByteArray("\x00\x00\x01\xB3", 4)))
        sniff.codecs << QStringLiteral("MPEG video");
    if (data.contains(QByteArray("\x00\x00\x01\xC0", 4)))
        sniff.codecs << QStringLiteral("MPEG audio");
    // libav is requested only if one of the two start codes was seen; otherwise the demuxer is the
    // sole plugin listed.
    if (!sniff.codecs.isEmpty()) need(sniff, QStringLiteral("libgstlibav.so"));
}

} // namespace

// The device must already be open for reading and stand at the start of the file, since reading
// begins at its current position and moves it. An empty, unreadable or unrecognised file gives a
// result with all fields empty.
VideoSniff SniffVideo(QIODevice &file)
{
    VideoSniff sniff;
    const QByteArray data = file.read(kSniffBytes);
    // RIFF is shared by other formats, so the form type at offset 8 has to match as well. On short
    // data mid() returns what there is, and the comparison simply fails.
    if (data.startsWith("RIFF") && data.mid(8, 4) == "AVI ")
        sniffAvi(sniff, data);
    else if (data.startsWith("OggS"))
        sniffOgg(sniff, data);
    else if (data.startsWith("\x1A\x45\xDF\xA3"))
        sniffMatroska(sniff, data);
    else if (data.mid(4, 4) == "ftyp" || data.mid(4, 4) == "moov" || data.mid(4, 4) == "mdat")
        sniffMp4(sniff, data);
    else if (data.startsWith(QByteArray("\x00\x00\x01\xBA", 4)))
        sniffMpegPs(sniff, data);
    return sniff;
}

// Candidates are tried in order: the folders from the two environment variables, the multiarch
// directories under /usr/lib, then the two plain ones. Just the first match is returned, so
// plugins spread over several folders are not combined.
QString GStreamerPluginFolder()
{
    QStringList candidates;
    // An unset variable yields an empty string, which SkipEmptyParts turns into no candidates at
    // all.
    for (const char *variable : {"GST_PLUGIN_SYSTEM_PATH_1_0", "GST_PLUGIN_SYSTEM_PATH"})
        candidates << qEnvironmentVariable(variable).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &lib :
         QDir(QStringLiteral("/usr/lib")).entryList({QStringLiteral("*-linux-gnu*")}, QDir::Dirs))
        candidates << QStringLiteral("/usr/lib/") + lib + QStringLiteral("/gstreamer-1.0");
    candidates << QStringLiteral("/usr/lib64/gstreamer-1.0")
               << QStringLiteral("/usr/lib/gstreamer-1.0");
    // Existence of the folder isn't enough: it counts only if it holds libgstcoreelements.so,
    // which passes over empty or leftover directories.
    for (const QString &folder : candidates)
        if (QFileInfo::exists(folder + QStringLiteral("/libgstcoreelements.so"))) return folder;
    return {};
}
