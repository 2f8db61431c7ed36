#pragma once
// A control file read whole into an ordered list of byte lines, with key
// lookup ignoring letter case and the value on the line after the key.
#include <QByteArray>
#include <QList>
#include <QString>

class ControlList {
public:
    // Reading past the end: Strict raises "List index out of bounds (%d)",
    // Lenient yields empty text.
    enum Mode { Strict, Lenient };

    explicit ControlList(Mode mode = Strict) : m_mode(mode) {}

    // Replaces all lines by those of the disc file; on failure raises
    // "Cannot open file %s" with the name as given and keeps the old lines.
    void LoadLines(const QString &path);
    // Index of the first line equal to text ignoring case, or -1.
    int FindLine(const QByteArray &text) const;
    QByteArray LineAt(int index) const;
    QByteArray ValueOf(const QByteArray &key) const { return LineAt(FindLine(key) + 1); }
    bool HasLine(const QByteArray &text) const { return FindLine(text) != -1; }
    void SetValue(const QByteArray &key, const QByteArray &text);
    void AddLine(const QByteArray &text) { m_lines.append(text); }
    void ClearLines() { m_lines.clear(); }
    int LineCount() const { return static_cast<int>(m_lines.size()); }

    Mode mode() const { return m_mode; }
    const QList<QByteArray> &lines() const { return m_lines; }
    void setLines(const QList<QByteArray> &lines) { m_lines = lines; }

    // Cuts text into lines: CR LF, lone CR and lone LF each end a line (LF CR
    // is two breaks), a NUL ends the text, a final break adds no empty line.
    static QList<QByteArray> splitLines(const QByteArray &text);

private:
    Mode m_mode;
    QList<QByteArray> m_lines;
};

// A 32-bit signed number: optional leading spaces, optional sign, decimal
// digits or "$" and hex digits, to the end of the text. Anything else raises
// "'%s' is not a valid integer value".
qint32 StrToInt(const QByteArray &text);
