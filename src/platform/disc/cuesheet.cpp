/*
 * Parses the text of a cue sheet into files, tracks and a session count, stopping at the first
 * error and giving its line number. ParseCueSheet cuts the text into lines, splitWords cuts each
 * line into words, and Parser acts on the first word. The order of lines carries meaning: a TRACK
 * belongs to the latest FILE and an INDEX to the latest TRACK, both held in the parser's growing
 * sheet. What can be judged only at the end is left to finish(). CueDataLayout separately maps a
 * track mode to its sector layout.
 */
#include "platform/disc/cuesheet.h"

#include <QStringDecoder>

namespace {
// The quoted flag lets FILE tell a complete quoted name from the first word of a bare name with
// spaces.
struct Token {
    QByteArray text;
    bool quoted = false;
};

// White-space separated words; a double-quoted word may hold spaces.
bool splitWords(const QByteArray &line, QList<Token> *words)
{
    // There is no escape for a quote: a quoted word ends at the next one, and "" gives an empty
    // word. A quote inside a bare word is an ordinary character. On false, the words found so far
    // stay in the list.
    qsizetype i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        Token word;
        if (line[i] == '"') {
            const qsizetype end = line.indexOf('"', i + 1);
            if (end < 0) return false;
            word = {line.mid(i + 1, end - i - 1), true};
            i = end + 1;
        } else {
            qsizetype end = i;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t')
                ++end;
            word = {line.mid(i, end - i), false};
            i = end;
        }
        words->append(word);
    }
    return true;
}

QString decodeName(const QByteArray &bytes)
{
    // Bytes that are not valid UTF-8 are read as Latin-1, which has a character for each byte and
    // so cannot fail.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

// "mm:ss:ff" in frames; -1 when it is not a time.
qint64 parseTime(const QByteArray &text)
{
    const QList<QByteArray> parts = text.split(':');
    if (parts.size() != 3) return -1;
    qint64 values[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        values[i] = parts[i].toLongLong(&ok);
        // Six characters a part keep the sum far inside 64 bits: 999999:59:74 is 4499999999
        // frames, which 32 bits could not hold.
        if (!ok || parts[i].isEmpty() || parts[i].size() > 6 || values[i] < 0) return -1;
    }
    // Minutes have no limit of their own. There are 75 frames to a second, so 00:02:00 gives (0 *
    // 60 + 2) * 75 + 0 = 150.
    if (values[1] >= 60 || values[2] >= 75) return -1;
    return (values[0] * 60 + values[1]) * 75 + values[2];
}

TrackMode modeOf(const QByteArray &name)
{
    const QByteArray upper = name.toUpper();
    if (upper == "MODE1/2048") return TrackMode::Mode1_2048;
    if (upper == "MODE1/2352") return TrackMode::Mode1_2352;
    if (upper == "MODE2/2352") return TrackMode::Mode2_2352;
    if (upper == "MODE2/2336") return TrackMode::Mode2_2336;
    if (upper == "AUDIO") return TrackMode::Audio;
    // An unknown mode is no error here; the track keeps its name in modeName, and CueDataLayout
    // has no layout for it.
    return TrackMode::Other;
}

// Holds the state between lines, so each sheet needs a fresh parser. Its methods return an empty
// string for success.
class Parser {
public:
    // Reads one line; an error text when it is wrong.
    QString line(const QList<Token> &words, int number);
    // Checks the whole sheet; *line is set to the line at fault.
    QString finish(int *line);
    CueSheet sheet;

private:
    QString file(const QList<Token> &words, int number);
    QString track(const QList<Token> &words, int number);
    QString index(const QList<Token> &words);
};

QString Parser::line(const QList<Token> &words, int number)
{
    if (words.isEmpty()) return {};
    const QByteArray command = words[0].text.toUpper();
    if (command == "FILE") return file(words, number);
    if (command == "TRACK") return track(words, number);
    if (command == "INDEX") return index(words);
    if (command == "REM" && words.size() >= 3 && words[1].text.toUpper() == "SESSION") {
        // The highest session number and the line that first gave it are kept. Text that is no
        // number reads as 0.
        const int session = words[2].text.toInt();
        if (session > sheet.sessions) {
            sheet.sessions = session;
            sheet.sessionLine = number;
        }
    }
    // Commands not handled above are accepted and ignored.
    return {};
}

QString Parser::file(const QList<Token> &words, int number)
{
    if (words.size() < 3) return QStringLiteral("FILE needs a name and a type");
    // A bare name with spaces runs up to the type, the last word.
    QByteArray name = words[1].text;
    // FILE My Game.bin BINARY joins "My" and "Game.bin"; a run of spaces between them becomes one
    // space. With a quoted name, entering this loop at all means there are words too many.
    for (qsizetype i = 2; i + 1 < words.size(); ++i) {
        if (words[1].quoted) return QStringLiteral("FILE has words after its type");
        name += ' ' + words[i].text;
    }
    if (name.isEmpty()) return QStringLiteral("FILE has an empty name");
    sheet.files.append({decodeName(name), words.last().text.toUpper(), number});
    return {};
}

QString Parser::track(const QList<Token> &words, int number)
{
    if (sheet.files.isEmpty()) return QStringLiteral("TRACK comes before any FILE");
    if (words.size() != 3) return QStringLiteral("TRACK needs a number and a mode");
    bool ok = false;
    const int n = words[1].text.toInt(&ok);
    if (!ok || n < 1 || n > 99) return QStringLiteral("TRACK number is not 1 to 99");
    // Numbers must rise through the whole sheet, across FILE lines too. Gaps are allowed,
    // duplicates are not.
    if (!sheet.tracks.isEmpty() && n <= sheet.tracks.last().number)
        return QStringLiteral("TRACK %1 comes after TRACK %2")
            .arg(n)
            .arg(sheet.tracks.last().number);
    CueTrack t;
    t.number = n;
    t.modeName = words[2].text;
    t.mode = modeOf(t.modeName);
    // The position of the latest FILE in sheet.files; the check at the top ensures there is one.
    t.file = int(sheet.files.size()) - 1;
    t.line = number;
    sheet.tracks.append(t);
    return {};
}

QString Parser::index(const QList<Token> &words)
{
    if (sheet.tracks.isEmpty()) return QStringLiteral("INDEX comes before any TRACK");
    if (words.size() != 3) return QStringLiteral("INDEX needs a number and a time");
    bool ok = false;
    const int n = words[1].text.toInt(&ok);
    if (!ok || n < 0 || n > 99) return QStringLiteral("INDEX number is not 0 to 99");
    const qint64 frames = parseTime(words[2].text);
    if (frames < 0)
        return QStringLiteral("INDEX time \"%1\" is not mm:ss:ff").arg(decodeName(words[2].text));
    CueTrack &t = sheet.tracks.last();
    // Indexes 2 to 99 are checked but not stored, and a repeated 0 or 1 replaces the earlier time.
    if (n == 0) t.index00 = frames;
    if (n == 1) t.index01 = frames;
    return {};
}

QString Parser::finish(int *line)
{
    // Leaves *line as the caller set it, as no single line is at fault.
    if (sheet.tracks.isEmpty()) return QStringLiteral("the cue sheet has no TRACK");
    for (const CueTrack &t : sheet.tracks)
        if (t.index01 < 0) {
            *line = t.line;
            return QStringLiteral("TRACK %1 has no INDEX 01").arg(t.number);
        }
    return {};
}
} // namespace

CueParse ParseCueSheet(const QByteArray &text)
{
    CueParse result;
    Parser parser;
    QList<QByteArray> lines = text.split('\n');
    // A final newline leaves an empty last piece, which would make the last line number one too
    // high.
    if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
    // With the byte order mark left on, the first command would not be recognised and its line
    // would be ignored.
    if (!lines.isEmpty() && lines[0].startsWith("\xEF\xBB\xBF")) lines[0].remove(0, 3);
    int number = 0;
    for (QByteArray line : lines) {
        ++number;
        // Otherwise the carriage return would stick to the last word, and "AUDIO" would not match
        // its mode.
        if (line.endsWith('\r')) line.chop(1);
        QList<Token> words;
        QString error = splitWords(line, &words) ? parser.line(words, number)
                                                 : QStringLiteral("a quote is not closed");
        // This return leaves result.sheet unfilled.
        if (!error.isEmpty()) {
            result.error = error;
            result.errorLine = number;
            return result;
        }
    }
    // Set beforehand to the last line, for an error that finish() ties to no track.
    result.errorLine = number;
    result.error = parser.finish(&result.errorLine);
    if (result.error.isEmpty()) result.errorLine = 0;
    // The sheet is handed over even when finish() found an error, so callers must look at the
    // error first.
    result.sheet = parser.sheet;
    return result;
}

std::optional<SectorLayout> CueDataLayout(TrackMode mode)
{
    switch (mode) {
    case TrackMode::Mode1_2048: return SectorLayouts::kPlain;
    case TrackMode::Mode1_2352: return SectorLayouts::kMode1Raw;
    case TrackMode::Mode2_2352: return SectorLayouts::kMode2Raw;
    case TrackMode::Mode2_2336: return SectorLayouts::kMode2Xa;
    // Audio tracks hold no data sectors to lay out.
    case TrackMode::Audio:
    case TrackMode::Other: return std::nullopt;
    }
    return std::nullopt;
}
