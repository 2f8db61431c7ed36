// SPDX-License-Identifier: GPL-2.0-or-later
// The kind of a program, read from its bytes: each header the period's discs
// carry, and headers that are cut short or point past the end.
#include "platform/formats/programkind.h"

#include <QBuffer>
#include <QtEndian>
#include <QtTest>

namespace {
// An MZ header of 64 bytes whose e_lfanew points at `at`, followed by `tail`
// written at that offset (the file is padded with zeros up to it).
QByteArray mz(quint32 at, const QByteArray &tail, qsizetype size = 0)
{
    QByteArray bytes(64, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    qToLittleEndian<quint32>(at, bytes.data() + 0x3c);
    // With an empty tail the file stays at 64 bytes, so an offset such as 0x7fffffff can be stored
    // without padding the file up to it.
    if (!tail.isEmpty()) {
        if (bytes.size() < qsizetype(at)) bytes.resize(at, '\0');
        bytes = bytes.left(at) + tail;
    }
    // The size only ever lengthens the file and never cuts the tail.
    if (size > bytes.size()) bytes.resize(size, '\0');
    return bytes;
}

QByteArray pe(quint16 machine)
{
    // The 4-byte signature and the 20-byte file header make 24 bytes, with the machine type right
    // after the signature. The explicit length keeps the two zeros.
    QByteArray header("PE\0\0", 4);
    header.resize(24, '\0');
    qToLittleEndian<quint16>(machine, header.data() + 4);
    return header;
}
} // namespace

class TestProgramKind : public QObject {
    Q_OBJECT
private slots:
    void kindFromBytes_data();
    void kindFromBytes();
};

void TestProgramKind::kindFromBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<ProgramKind>("kind");
    const auto row = [](const char *tag, const QByteArray &bytes, const char *name,
                        ProgramKind kind) {
        QTest::newRow(tag) << bytes << QString::fromLatin1(name) << kind;
    };
    // The literal is split after \x7f because the E that follows is a hex digit and would be read
    // as part of the escape.
    row("ELF",
        QByteArray("\x7f"
                   "ELF\x02\x01\x01",
                   7) +
            QByteArray(64, '\0'),
        "demo", ProgramKind::Native);
    row("script", "#!/bin/sh\necho hi\n", "install.sh", ProgramKind::Native);
    row("PE i386", mz(0x80, pe(0x14c)), "SETUP.EXE", ProgramKind::Windows32);
    row("PE x86-64", mz(0x80, pe(0x8664)), "setup.exe", ProgramKind::Windows64);
    // The bytes outrank the name: a .com extension does not make this a DOS program.
    row("PE named .com", mz(0x80, pe(0x14c)), "SETUP.COM", ProgramKind::Windows32);
    row("NE", mz(0x80, "NE\x05\x0a"), "WINDEMO.EXE", ProgramKind::Windows16);
    row("LE extender", mz(0x80, "LE\0\0"), "DOOM.EXE", ProgramKind::Dos);
    row("LX extender", mz(0x80, "LX\0\0"), "GAME.EXE", ProgramKind::Dos);
    row("plain MZ", mz(0, {}, 512), "DEMO.EXE", ProgramKind::Dos);
    row("MZ with junk at e_lfanew", mz(0x80, "xxxxxx"), "DEMO.EXE", ProgramKind::Dos);
    row("e_lfanew past the end", mz(0x7fffffff, {}, 200), "DEMO.EXE", ProgramKind::Dos);
    // 0x10 lies inside the 64-byte MZ header, so no newer header can start there and the file
    // counts as plain DOS.
    row("e_lfanew into its own header", mz(0x10, {}, 200), "DEMO.EXE", ProgramKind::Dos);
    // The file ends right after the letters PE, at 130 bytes, so the signature is incomplete and
    // only the MZ header counts.
    row("PE cut short", mz(0x80, "PE\0", 0), "SETUP.EXE", ProgramKind::Dos);
    row("MZ cut short", "MZ\x90", "DEMO.EXE", ProgramKind::Dos);
    // These programs carry no signature, so the extension decides, even for an empty file. An .exe
    // name without the MZ bytes is only a document.
    row(".COM", "\xb4\x09\xba\x08\x01\xcd\x21", "PROG.COM", ProgramKind::Dos);
    row(".bat, lower case", "@echo off\r\n", "go.bat", ProgramKind::Dos);
    row("empty .exe", "", "DEMO.EXE", ProgramKind::Document);
    row("empty .com", "", "DEMO.COM", ProgramKind::Dos);
    row("text", "Read me first\r\n", "README.TXT", ProgramKind::Document);
    row("text named .exe", "not a program", "SETUP.EXE", ProgramKind::Document);
    row("picture", "GIF89a", "BOX.GIF", ProgramKind::Document);
}

void TestProgramKind::kindFromBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(ProgramKind, kind);
    QBuffer file(&bytes);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Comparing the names makes a failure print kinds by name, not as bare numbers.
    QCOMPARE(ProgramKindName(ProgramKindOf(file, name)), ProgramKindName(kind));
}

QTEST_APPLESS_MAIN(TestProgramKind)
#include "test_programkind.moc"
