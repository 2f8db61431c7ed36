// SPDX-License-Identifier: GPL-2.0-or-later
// The disc checker on small fixture discs: a clean disc reports nothing, each
// trap gives exactly its lines, hostile files give errors without blocking,
// --list shows the layout the front-end makes, and the command line keeps its
// exit codes.
#include "app/mainwindow.h"
#include "checker.h"
#include "common/recordingreporter.h"
#include "common/scenefiles.h"
#include "common/testpaths.h"
#include "common/testutil.h"
#include "data/random.h"
#include "makedisc/gifwriter.h"

#include <QProcess>
#include <QtTest>
#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A short mono 8-bit PCM WAV.
QByteArray wavFile()
{
    // 0x80 is the middle of unsigned 8-bit samples, so the track is silence.
    const QByteArray data(200, '\x80');
    QByteArray wav = "RIFF";
    // RIFF sizes are little-endian. Shifting the bytes out one by one gives the same file on a
    // machine of either byte order.
    const auto le32 = [](qsizetype n) {
        const auto v = static_cast<quint32>(n);
        const char bytes[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF),
                               char(v >> 24)};
        return QByteArray(bytes, 4);
    };
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk with its
    // head, 8 of the data chunk's head and the samples, here 36 + 200 = 236.
    wav += le32(36 + data.size()) + "WAVEfmt " + le32(16);
    wav += QByteArray::fromHex("01000100112b0000112b000001000800");
    wav += "data" + le32(data.size()) + data;
    return wav;
}

QList<QByteArray> featureLines(int n, const QByteArray &demo = "\"Install it\", setup.sh")
{
    return {"*FeatureTitle",
            "Game " + QByteArray::number(n),
            "*FeatureImage",
            "feat.bmp",
            "*FeatureMovie",
            "*NONE",
            "*FeatureURL",
            "http://www.game.example/",
            "*Demo Path",
            demo,
            "*Patches Path",
            "*NONE",
            "*Tools Path",
            "*NONE",
            "*MapsGif",
            "*NONE",
            "*InterviewMoviePath",
            "*NONE",
            "*StrategyGif",
            "*NONE",
            "*AVMoviePath",
            "*NONE",
            "*FeatureTextBegin",
            "About the game.",
            "*FeatureTextEnd"};
}

// Replaces the line after a key in a list of lines.
QList<QByteArray> with(QList<QByteArray> lines, const QByteArray &key, const QByteArray &value)
{
    // The key has to be in the list: for a missing one indexOf() gives -1 and the first line would
    // be replaced. The list is taken by value, so calls can be nested and the caller's list stays
    // as it was.
    lines[lines.indexOf(key) + 1] = value;
    return lines;
}

QList<QByteArray> ctrLines(const QByteArray &count)
{
    QList<QByteArray> lines{"*spritecount", count, "*xmethod",   "-1",
                            "*ymethod",     "-1",  "*bgymethod", "-1"};
    // 27 sprites, numbered 0 to 26, match the largest count the checker accepts. The keys are
    // written in full whatever count is given.
    for (int n = 0; n < 27; ++n)
        lines << "*xpr" + QByteArray::number(n) << "clBlack";
    for (int n = 0; n < 3; ++n)
        lines << "*bgxpr" + QByteArray::number(n) << "opaque";
    return lines;
}

// A disc on which the checker finds nothing: every file start-up, the pages,
// the banners and the music read, in order.
void writeCleanDisc(const FixtureDisc &disc, int features = 2)
{
    disc.writeLines("Engine/Control/Default.txt", {"*CDMUSIC", "yes", "*USEGRID", "yes"});
    // The sprite count has to equal the number of feature files written below. A count above it
    // would make the missing files an error.
    disc.writeLines("Engine/Control/Ctr.txt", ctrLines(QByteArray::number(features)));
    QImage frame(16, 8, QImage::Format_RGB32);
    frame.fill(qRgb(200, 40, 40));
    const QByteArray gif = makedisc::encodeGif({{frame, 10}}, 0);
    disc.write("Database/Banners/a.gif", gif);
    disc.write("Database/Banners/b.gif", gif);
    for (int k = 1; k <= 3; ++k)
        disc.writeLines(QStringLiteral("Database/Control/gban%1.txt").arg(k),
                        {"*1", "Database/Banners/a.gif", "http://www.a.example/", "*2",
                         "Database/Banners/b.gif", "http://www.b.example/", "*3",
                         "Database/Banners/a.gif", "http://www.a.example/"});
    writeSceneFiles();
    disc.writeBitmap("Engine/Images/shellbg.bmp", 8, 8);
    disc.writeBitmap("Engine/Images/credits.bmp", 8, 8);
    // One picture serves every feature, so damaging or removing it is reported once for each of
    // them. At 320x240 it leaves room for the single launch button of the default list, which
    // needs 303x89.
    disc.writeBitmap("Database/Images/feat.bmp", 320, 240);
    for (int n = 0; n < features; ++n)
        disc.writeLines(QStringLiteral("Database/Control/featur%1.txt").arg(n), featureLines(n));
    // The target of the default launch list. Without it every feature would draw a warning about a
    // target that names no file.
    disc.write("Exes/setup.sh", "#!/bin/sh\n");
    disc.write("Engine/Audio/Music/track1.wav", wavFile());
    disc.write("Engine/Audio/Music/track2.wav", wavFile());
}

// Paths as they stand on the disc, used both to write the files and to begin the expected report
// lines.
const QString F0 = QStringLiteral("Database/Control/featur0.txt");
const QString F1 = QStringLiteral("Database/Control/featur1.txt");
const QString CTR = QStringLiteral("Engine/Control/Ctr.txt");

// Feature 0 with a picture of its own of the given size, and launch lists.
void launcherPage(const FixtureDisc &d, QSize picture, const QByteArray &demo,
                  const QByteArray &tools = "*NONE")
{
    // A picture under a name of its own leaves feature 1 with feat.bmp, so a size that is too
    // small is reported for feature 0 alone.
    d.writeBitmap("Database/Images/pic.bmp", picture.width(), picture.height());
    d.writeLines(
        F0, with(with(featureLines(0, demo), "*FeatureImage", "pic.bmp"), "*Tools Path", tools));
}

QByteArray launchPairs(int count)
{
    // launchPairs(2) gives "Part 1", setup.sh, "Part 2", setup.sh, each name in quotes because it
    // holds a space. The comma left at the end adds no item.
    QByteArray list;
    for (int i = 1; i <= count; ++i)
        list += "\"Part " + QByteArray::number(i) + "\", setup.sh, ";
    return list;
}

// The launcher window of feature 0's picture cuts a button: the warning's
// whole text.
QString cutButton(QSize picture, int button, const char *key, int line, int buttons,
                  const char *need)
{
    return QStringLiteral("%1:4: warning: feature picture Database/Images/pic.bmp is %2x%3 and "
                          "the launcher window takes its size: button %4 of \"%5\" (line %6) is "
                          "cut; its %7 buttons need %8")
        .arg(F0)
        .arg(picture.width())
        .arg(picture.height())
        .arg(button)
        .arg(QLatin1String(key))
        .arg(line)
        .arg(buttons)
        .arg(QLatin1String(need));
}

// The longest start of a long name that a launch button shows whole, or that
// start and one more character. The button is 295 px wide; its caption, in
// bold 16-px DejaVu Sans, starts after a 16-px glyph standing 3 px in and
// 4 px of space.
QByteArray captionStart(bool fits)
{
    // Measured when the test runs, because the width of a text depends on the fonts of the
    // machine. No character count could be written down here.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    font.setBold(true);
    const QFontMetrics metrics(font);
    const QString name =
        QStringLiteral("Install the complete Thunderkeel demo with its music and maps");
    qsizetype n = 1;
    // The caption has 295 - 3 - 16 - 4 = 272 px. The loop looks one character ahead, so n ends as
    // the longest start that fits and n + 1 is the first too wide. It relies on the whole name
    // being wider than 272 px, or it would not end.
    while (metrics.horizontalAdvance(name.left(n + 1)) <= 295 - 3 - 16 - 4)
        ++n;
    return name.left(fits ? n : n + 1).toLatin1();
}

// One damaged disc and what the checker must say of it. The number of features goes to
// writeCleanDisc() first, and make() then changes that clean disc. An empty list of expected lines
// means that the change must go unreported.
struct Trap {
    const char *name;
    int features;
    std::function<void(const FixtureDisc &)> make;
    QStringList expected; // the start of each reported line, notes left out
};

const QList<Trap> &trapTable()
{
    // Built at the first call, not when the program loads: captionStart() measures a font, which
    // needs the application object that QTEST_MAIN creates.
    static const QList<Trap> table = {
        {"missing control file",
         2,
         [](const FixtureDisc &d) { d.remove(CTR); },
         {CTR + ": error: missing; the front-end fails with \"Cannot open file "
                "Engine\\Control\\Ctr.txt\""}},
        {"sprite count not a number",
         2,
         [](const FixtureDisc &d) { d.writeLines(CTR, ctrLines("two")); },
         {CTR + ":2: error: \"*spritecount\": 'two' is not a valid integer value"}},
        {"sprite count not a number, and a trap in a feature file",
         2,
         [](const FixtureDisc &d) {
             d.writeLines(CTR, ctrLines("two"));
             d.writeLines(F1, featureLines(1) << "*DemoTextBegin");
         },
         {CTR + ":2: error: \"*spritecount\": 'two' is not a valid integer value",
          F1 + ":26: warning: no \"*DemoTextEnd\" line: the text block is empty",
          F1 + ":26: error: \"*DemoTextBegin\" is the last line"}},
        {"sprite count negative",
         2,
         [](const FixtureDisc &d) { d.writeLines(CTR, ctrLines("-5")); },
         {CTR + ":2: error: \"*spritecount\" is -5, outside 0 ... 27: the front-end shows 0"}},
        {"placement method not a number",
         2,
         [](const FixtureDisc &d) { d.writeLines(CTR, with(ctrLines("2"), "*ymethod", "12 ")); },
         {CTR + ":6: error: \"*ymethod\": '12 ' is not a valid integer value"}},
        {"valued key on the last line",
         2,
         [](const FixtureDisc &d) {
             d.writeLines("Engine/Control/Default.txt", {"*CDMUSIC", "yes", "*USEGRID"});
         },
         {"Engine/Control/Default.txt:3: error: \"*USEGRID\" is the last line: reading its "
          "value fails with \"List index out of bounds (3)\""}},
        {"switch value in the wrong case",
         2,
         [](const FixtureDisc &d) {
             // The value is compared with its letter case, so "Yes" counts as no. The front-end
             // still runs, hence a warning and not an error.
             d.writeLines("Engine/Control/Default.txt", {"*CDMUSIC", "Yes", "*USEGRID", "yes"});
         },
         {"Engine/Control/Default.txt:2: warning: \"*CDMUSIC\" is \"Yes\", which is not "
          "\"yes\": the music is off"}},
        {"missing valued key",
         2,
         [](const FixtureDisc &d) {
             QList<QByteArray> lines = featureLines(1);
             lines.remove(lines.indexOf("*FeatureMovie"), 2);
             d.writeLines(F1, lines);
         },
         {F1 + ":1: warning: no \"*FeatureMovie\" line: the front-end takes line 1 "
               "(\"*FeatureTitle\") as its value",
          // ... and takes that line for a video's name.
          F1 + ":1: warning: video Database/Video/*FeatureTitle is missing"}},
        {"unknown colour name",
         2,
         [](const FixtureDisc &d) { d.writeLines(CTR, with(ctrLines("2"), "*xpr1", "clPink")); },
         {CTR + ":12: warning: \"*xpr1\" is \"clPink\", neither \"opaque\" nor one of the "
                "eighteen colour names"}},
        {"keys differing in case or with trailing spaces",
         2,
         [](const FixtureDisc &d) {
             d.writeLines(CTR, ctrLines("2") << "*XMETHOD"
                                             << "5"
                                             << "*bgymethod "
                                             << "7");
         },
         {CTR + ":69: warning: \"*XMETHOD\" differs only in letter case from \"*xmethod\" on "
                "line 3",
          CTR + ":71: warning: \"*bgymethod \" has white space around it, so it is not the key "
                "\"*bgymethod\""}},
        {"banner entry never shown, key past the line count",
         2,
         [](const FixtureDisc &d) {
             d.writeLines("Database/Control/gban2.txt",
                          {"*1", "Database/Banners/a.gif", "http://www.a.example/", "*2",
                           "Database/Banners/b.gif", "http://www.b.example/", "*9"});
         },
         {"Database/Control/gban2.txt:4: warning: entry 2 is never shown",
          "Database/Control/gban2.txt:7: warning: entry 9 is not counted"}},
        {"banner entry without its target line",
         2,
         [](const FixtureDisc &d) {
             // Two lines, index 0 and 1. The target of entry 1 would be index 2, the number in the
             // message.
             d.writeLines("Database/Control/gban3.txt", {"*1", "Database/Banners/a.gif"});
         },
         {
             "Database/Control/gban3.txt:1: error: entry 1 lacks its target line: when it is "
             "picked, start-up fails with \"List index out of bounds (2)\"",
             // The start layout stops at that pick.
         }},
        {"banner picture missing",
         2,
         [](const FixtureDisc &d) { d.remove("Database/Banners/b.gif"); },
         {"Database/Control/gban1.txt:5: warning: banner picture \"Database/Banners/b.gif\" is "
          "missing",
          "Database/Control/gban2.txt:5: warning: banner picture",
          "Database/Control/gban3.txt:5: warning: banner picture"}},
        {"odd launch list with a name cut at a space",
         2,
         [](const FixtureDisc &d) { d.writeLines(F0, featureLines(0, "Install Demo, setup.sh")); },
         {F0 + ":10: warning: \"*Demo Path\": the unquoted text \"Install Demo\" is cut at "
               "white space into the items \"Install\", \"Demo\"",
          F0 + ":10: error: \"*Demo Path\" has an odd number of items (3): the last name "
               "\"setup.sh\" has no target, and its button fails with \"List index out of "
               "bounds (1)\"",
          F0 + ":10: warning: target \"Demo\" names no file under Exes/"}},
        {"addresses that run from Exes",
         2,
         [](const FixtureDisc &d) {
             // Neither the upper-case scheme nor https makes a launch target a web address: both
             // are run as programs below Exes/, so the checker warns of each.
             d.writeLines(F0, featureLines(0, "\"Web\", HTTP://www.game.example/, \"Secure\", "
                                              "https://www.game.example/"));
         },
         {F0 + ":10: warning: target \"HTTP://www.game.example/\" looks like a web address but "
               "runs as \"Exes/HTTP://www.game.example/\"",
          F0 + ":10: warning: target \"https://www.game.example/\" looks like a web address"}},
        {"more than ten launcher pairs",
         2,
         [](const FixtureDisc &d) {
             QByteArray list;
             // One pair more than the ten buttons. The 320x240 picture is big enough for ten
             // buttons with a scroll bar, 320x202, so no button is reported as cut.
             for (int i = 1; i <= 11; ++i)
                 list += "\"Part " + QByteArray::number(i) + "\", setup.sh, ";
             d.writeLines(F0, featureLines(0, list));
         },
         {F0 + ":10: warning: \"*Demo Path\" has 11 names: the launcher shows ten buttons, so "
               "\"Part 11\""}},
        {"feature in no section",
         2,
         [](const FixtureDisc &d) {
             // In featureLines() the demo list is the one launch list that is not "*NONE". Without
             // it no section has a reason to take the feature.
             d.writeLines(F1, with(featureLines(1, "*NONE"), "*FeatureImage", "*NONE"));
         },
         {F1 + ":1: warning: feature 1 is in no section of the tab strip"}},
        {"text block ends before it begins",
         2,
         [](const FixtureDisc &d) {
             d.writeLines(F0, featureLines(0) << "*DemoTextEnd"
                                              << "Press F1."
                                              << "*DemoTextBegin"
                                              << "x");
         },
         {F0 + ":26: warning: \"*DemoTextEnd\" stands before \"*DemoTextBegin\" (line 28): the "
               "text block is empty"}},
        {"action text begin key on the last line",
         2,
         [](const FixtureDisc &d) { d.writeLines(F0, featureLines(0) << "*DemoTextBegin"); },
         {F0 + ":26: warning: no \"*DemoTextEnd\" line: the text block is empty",
          F0 + ":26: error: \"*DemoTextBegin\" is the last line: showing its text fails with "
               "\"List index out of bounds (26)\""}},
        {"feature file missing",
         2,
         [](const FixtureDisc &d) { d.remove(F1); },
         {F1 + ": error: feature 1's file is missing; start-up fails with \"Cannot open file "
               "database/control/featur1.txt\""}},
        {"page window too wide to slide out",
         2,
         [](const FixtureDisc &d) { d.writeBitmap("Engine/Images/window2.bmp", 348, 20); },
         {"Engine/Images/window2.bmp: warning: 348 px wide: the page slides out only 348 px"}},
        {"undecodable scene picture and feature picture",
         2,
         [](const FixtureDisc &d) {
             d.write("Engine/Images/botbar.bmp", "BM");
             // Both features show this picture, so besides the start-up error for the bar two
             // lines are expected for it. The longer expected start comes first, since the shorter
             // one would match either line.
             d.write("Database/Images/feat.bmp", "not a picture");
         },
         {"Engine/Images/botbar.bmp: error: not a picture the front-end can read; start-up "
          "fails with \"Cannot open file Engine\\Images\\botbar.bmp\"",
          "Database/Images/feat.bmp: error: not a picture the front-end can read; opening the "
          "page fails with",
          "Database/Images/feat.bmp: error: not a picture"}},
        {"feature picture missing",
         2,
         [](const FixtureDisc &d) { d.remove("Database/Images/feat.bmp"); },
         {F0 + ":4: warning: feature picture Database/Images/feat.bmp is missing",
          F1 + ":4: warning: feature picture Database/Images/feat.bmp is missing",
          // The launcher takes the size of the built-in picture.
          F0 + ":4: warning: the built-in picture is 105x105 and the launcher window takes its "
               "size: button 1 of \"*Demo Path\" (line 10) is cut; its button needs 303x89",
          F1 + ":4: warning: the built-in picture is 105x105"}},
        {"launcher: three buttons at rest, just room",
         2,
         [](const FixtureDisc &d) {
             // A button adds 56 px of height to a base of 33: one needs 89, two 145, three 201 and
             // four 257, all at a width of 303. This picture is exactly the size for three.
             launcherPage(d, {303, 201}, launchPairs(3));
         },
         {}},
        {"launcher: a pixel too narrow for the buttons",
         2,
         [](const FixtureDisc &d) {
             // The width is short for all three buttons, and the report names the first one that
             // is cut.
             launcherPage(d, {302, 201}, launchPairs(3));
         },
         {cutButton({302, 201}, 1, "*Demo Path", 10, 3, "303x201")}},
        {"launcher: a pixel too low for the third button",
         2,
         [](const FixtureDisc &d) {
             // At 200 px the first two buttons, which need 145, still show whole, so the third is
             // named.
             launcherPage(d, {303, 200}, launchPairs(3));
         },
         {cutButton({303, 200}, 3, "*Demo Path", 10, 3, "303x201")}},
        {"launcher: the longest list counts",
         2,
         [](const FixtureDisc &d) {
             launcherPage(d, {303, 145}, launchPairs(1), launchPairs(3));
         },
         {cutButton({303, 145}, 3, "*Tools Path", 14, 3, "303x201")}},
        {"launcher: four buttons get no scroll bar",
         2,
         [](const FixtureDisc &d) {
             // Four buttons need 33 + 4 * 56 = 257 px, more than 240, and the scroll bar comes
             // with the fifth.
             launcherPage(d, {320, 240}, launchPairs(4));
         },
         {cutButton({320, 240}, 4, "*Demo Path", 10, 4, "303x257")}},
        {"launcher: five buttons, the scroll bar reaches each",
         2,
         [](const FixtureDisc &d) {
             // From five buttons on the list scrolls, so the height has to hold little more than
             // one button: 58 px are enough, but the width grows from 303 to 320 for the scroll
             // bar.
             launcherPage(d, {320, 58}, launchPairs(5));
         },
         {}},
        {"launcher: five buttons, a pixel too low even with the scroll bar",
         2,
         [](const FixtureDisc &d) {
             launcherPage(d, {320, 57}, launchPairs(5));
         },
         {cutButton({320, 57}, 2, "*Demo Path", 10, 5, "320x58, the scroll bar included")}},
        {"launcher: five buttons, the scroll bar not wholly in the window",
         2,
         [](const FixtureDisc &d) {
             // The height is ample for scrolling, but the bar is a pixel short of its width. The
             // first button out of sight without it is the fourth, which needs 257 of the 240 px.
             launcherPage(d, {319, 240}, launchPairs(5));
         },
         {cutButton({319, 240}, 4, "*Demo Path", 10, 5, "320x58, the scroll bar included")}},
        {"launcher: ten buttons scrolled into a window just high enough",
         2,
         [](const FixtureDisc &d) {
             // The eleventh name gets no button, so the size is judged for ten. They need 202 px
             // of height where five need 58.
             launcherPage(d, {320, 202}, launchPairs(11));
         },
         {F0 + ":10: warning: \"*Demo Path\" has 11 names"}},
        {"launcher: ten buttons, the last one a pixel short",
         2,
         [](const FixtureDisc &d) {
             launcherPage(d, {320, 201}, launchPairs(10));
         },
         {cutButton({320, 201}, 10, "*Demo Path", 10, 10, "320x202, the scroll bar included")}},
        {"launch name that just fits its button",
         2,
         [](const FixtureDisc &d) {
             // The partner of the next trap: together they pin the limit to a single character.
             d.writeLines(F0, featureLines(0, "\"" + captionStart(true) + "\", setup.sh"));
         },
         {}},
        {"launch name a character wider than its button",
         2,
         [](const FixtureDisc &d) {
             // The expected line stops before the measured width, a number that changes with the
             // fonts installed.
             d.writeLines(F0, featureLines(0, "\"" + captionStart(false) + "\", setup.sh"));
         },
         {F0 + ":10: warning: \"*Demo Path\": the name \"" +
          QString::fromLatin1(captionStart(false)) + "\" is " /* its width */}},
        {"videos missing or in no known container",
         2,
         [](const FixtureDisc &d) {
             // Three videos, two warnings. intro.avi is not on the disc, talk.avi is there but
             // holds nothing but zeros, and period.mpg starts with MPEG headers and must pass
             // without a word.
             d.writeLines(F0, with(with(featureLines(0), "*FeatureMovie", "intro.avi"),
                                   "*InterviewMoviePath", "period.mpg"));
             d.writeLines(F1, with(featureLines(1), "*AVMoviePath", "talk.avi"));
             d.write("Database/Video/talk.avi", QByteArray(600, '\0'));
             // An MPEG-1 system stream: pack, system and sequence headers.
             d.write("Database/Video/period.mpg",
                     QByteArray("\x00\x00\x01\xBA\x21\x00\x01\x00\x01\x80\x1B\x91"
                                "\x00\x00\x01\xB3\x0F\x00\xB0\x13",
                                20) +
                         QByteArray(600, '\0'));
         },
         {F0 + ":6: warning: video Database/Video/intro.avi is missing",
          F1 + ":22: warning: video Database/Video/talk.avi is not in a container"}},
        {"music track missing",
         2,
         [](const FixtureDisc &d) {
             d.remove("Engine/Audio/Music/track2.wav");
             // The file begins and continues like a RIFF WAVE but has no format or data chunk, so
             // the two names alone must not pass for a track.
             d.write("Engine/Audio/Music/track1.wav", "RIFF....WAVE");
         },
         {"Engine/Audio/Music/track1.wav: warning: not a PCM WAV file",
          "Engine/Audio/Music/track2.wav: warning: missing: choosing track 2 plays nothing"}},
        {"entries below the strip",
         20,
         [](const FixtureDisc &d) {
             // With the demo list off and a maps list set, each feature has its one entry under
             // Xtras. Entries start at 140 and stand 11 px apart: number 18 at 338 still fits,
             // number 19 at 140 + 19 * 11 = 349 does not.
             for (int n = 0; n < 20; ++n)
                 d.writeLines(QStringLiteral("Database/Control/featur%1.txt").arg(n),
                              with(featureLines(n, "*NONE"), "*MapsGif", "\"Map\", setup.sh"));
         },
         {"Database/Control/featur19.txt: warning: the Xtras entry \"Game 19\" lies below the "
          "tab strip (its line starts at y 349 of 357)"}},
    };
    return table;
}

// Findings other than notes, as text.
QStringList reported(const DiscChecker &checker)
{
    // Keeps the order of the findings. Notes are left out because the traps do not list them.
    QStringList lines;
    for (const Finding &f : checker.findings())
        if (f.severity != Finding::Note) lines << f.text();
    return lines;
}

} // namespace

// Most tests make a disc of their own. sampleDisc() and sameFindingsOnTheImages() read a prepared
// one instead, and put the current folder back afterwards so that the next test starts from a
// known place.
class TestChecker : public QObject {
    Q_OBJECT
private slots:
    void cleanDisc();
    void traps_data();
    void traps();
    void hostile_data();
    void hostile();
    void listMatchesFrontEnd();
    void listNamesEachProgramsKind();
    void sampleDisc();
    void sameFindingsOnTheImages_data();
    void sameFindingsOnTheImages();
    void commandLine_data();
    void commandLine();
};

void TestChecker::cleanDisc()
{
    FixtureDisc disc;
    writeCleanDisc(disc);
    DiscChecker checker;
    checker.run();
    // Compared first, because a failure here prints the lines. The count after it is stricter,
    // since it also rules out notes.
    QCOMPARE(reported(checker), QStringList());
    QCOMPARE(checker.findings().size(), 0);
}

void TestChecker::traps_data()
{
    QTest::addColumn<int>("index");
    // The row carries the index and not the trap, which would have to be a registered meta type to
    // be a column.
    for (int i = 0; i < trapTable().size(); ++i)
        QTest::newRow(trapTable()[i].name) << i;
}

void TestChecker::traps()
{
    QFETCH(int, index);
    const Trap &trap = trapTable()[index];
    FixtureDisc disc;
    writeCleanDisc(disc, trap.features);
    trap.make(disc);
    DiscChecker checker;
    checker.run();
    const QStringList lines = reported(checker);
    const QString all = lines.join(QLatin1Char('\n'));
    // Checked before the matching, so a line too many fails as surely as one missing, with the
    // whole report printed.
    QVERIFY2(lines.size() == trap.expected.size(), qPrintable(all));
    QStringList left = lines;
    // The order of the report does not matter. Each start uses up the line it matches, so two
    // equal findings need two entries in the table.
    for (const QString &start : trap.expected) {
        const auto it = std::find_if(left.begin(), left.end(),
                                     [&](const QString &line) { return line.startsWith(start); });
        QVERIFY2(it != left.end(), qPrintable(QStringLiteral("no line starting ") + start +
                                              QStringLiteral(" in\n") + all));
        left.erase(it);
    }
    // Ties the severity count to the texts: it may be above zero exactly when one of the expected
    // lines is an error.
    const bool errors = std::any_of(trap.expected.begin(), trap.expected.end(),
                                    [](const QString &s) { return s.contains(": error: "); });
    QCOMPARE(checker.count(Finding::Error) > 0, errors);
}

// Hostile files: each gives an error, and no read blocks (a FIFO in place of
// a control file or a picture counts as missing).
void TestChecker::hostile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes"); // empty: a special file of that kind
    QTest::addColumn<QString>("special");
    QTest::addColumn<QString>("errorStart");
    QTest::newRow("zero-length picture") << "Database/Images/ImageA0.bmp" << QByteArray() << ""
                                         << "Database/Images/ImageA0.bmp: error:";
    QTest::newRow("absurd picture size")
        << "Engine/Images/framebar.bmp"
        << QByteArray::fromHex("424d3e000000000000003e0000002800000060ea000060ea000001000100") << ""
        << "Engine/Images/framebar.bmp: error:";
    // 2147483648 is one more than a signed 32-bit number can hold, so reading the count must fail
    // and not wrap round to a negative one.
    QTest::newRow("sprite count past 32 bits")
        << CTR << QByteArray("*spritecount\r\n2147483648\r\n") << "" << CTR + ":2: error:";
    // The "$" marks a hex number. This one is the largest that fits 32 bits, so it is read
    // properly and then refused as outside 0 ... 27.
    QTest::newRow("sprite count in hex past 27")
        << CTR << QByteArray("*spritecount\r\n$7fffffff\r\n") << "" << CTR + ":2: error:";
    // The length is given because a plain C string would end at its first byte, the NUL. The
    // control file is read up to that NUL, so nothing of it is left.
    QTest::newRow("NUL ends the control file") << CTR << QByteArray("\0*spritecount\r\n2\r\n", 17)
                                               << "" << CTR + ": error: the file is empty";
    // A carriage return alone ends a line too: the text splits into three lines, and the key on
    // the third has no value after it.
    QTest::newRow("lone CR keys") << CTR << QByteArray("*spritecount\r2\r*xmethod") << ""
                                  << CTR + ":3: error: \"*xmethod\" is the last line";
    QTest::newRow("control file is a FIFO")
        << CTR << QByteArray() << "fifo" << CTR + ": error: not a readable file";
    QTest::newRow("feature file is a folder")
        << F0 << QByteArray() << "folder" << F0 + ": error: feature 0's file is missing";
    QTest::newRow("banner file is a dangling link")
        << "Database/Control/gban1.txt" << QByteArray() << "dangling link"
        << "Database/Control/gban1.txt: error: missing";
}

void TestChecker::hostile()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, special);
    QFETCH(QString, errorStart);
    FixtureDisc disc;
    writeCleanDisc(disc);
    // The kind decides, not the bytes. The zero-length picture has no bytes either, but is written
    // as an ordinary empty file.
    if (!special.isEmpty())
        makeSpecial(disc, file, special);
    else
        disc.write(file, bytes);
    // A read that blocks ends the run here instead of hanging it.
    ::alarm(20);
    // The alarm set above would end the whole program, since nothing here handles its signal. It
    // is cancelled straight after the run, so it cannot go off in a later row.
    DiscChecker checker;
    checker.run();
    ::alarm(0);
    // One matching line is enough: a damaged file may well draw further reports, which this test
    // leaves open.
    const QStringList lines = reported(checker);
    QVERIFY2(std::any_of(lines.begin(), lines.end(),
                         [&](const QString &l) { return l.startsWith(errorStart); }),
             qPrintable(lines.join(QLatin1Char('\n'))));
}

// --list shows the positions and banner picks the front-end itself makes on
// the same disc: random placement methods, banner files of several entries.
void TestChecker::listMatchesFrontEnd()
{
    FixtureDisc disc;
    writeCleanDisc(disc, 5);
    // Every picture has a size of its own, from 30x20 to 70x140, so a mix-up of two sprites' sizes
    // would show in their positions.
    for (int n = 0; n < 5; ++n)
        disc.writeBitmap(QStringLiteral("Database/Images/ImageA%1.bmp").arg(n), 30 + 10 * n,
                         20 + 30 * n);
    disc.writeBitmap("Database/Images/BGspr1.bmp", 70, 360);
    // Four entries where the other two files have three, so the picks are drawn from different
    // counts.
    disc.writeLines("Database/Control/gban3.txt",
                    {"*1", "Database/Banners/a.gif", "http://www.a.example/", "*2",
                     "Database/Banners/b.gif", "http://www.b.example/", "*3",
                     "Database/Banners/a.gif", "http://www.c.example/", "*4",
                     "Database/Banners/a.gif", "http://www.a.example/"});
    DiscChecker checker;
    checker.run();
    QCOMPARE(checker.count(Finding::Error), 0);
    const QStringList listing = checker.listing();

    // The checker has used random numbers by now. The window makes its picks while it is
    // constructed, so the sequence must be back at its start before that, or the two layouts could
    // not agree.
    ResetRandomSeed();
    // Made before the window, so that whatever start-up reports is caught and can be checked.
    RecordingReporter reporter;
    MainWindow form(nullptr);
    QCOMPARE(reporter.messages, QStringList());
    QStringList expected;
    for (int n = 0; n < 5; ++n)
        expected << QStringLiteral("  sprite %1: %2,%3")
                        .arg(n)
                        .arg(form.scene.Sprites[n].X)
                        .arg(form.scene.Sprites[n].Y);
    // Banners count from 1, sprites from 0. These strings leave out the start of the line with the
    // number of the picked entry, which is why the comparison below looks at the end of each line.
    for (int k = 1; k <= 3; ++k)
        expected << QStringLiteral(" of %1: %2 -> %3")
                        .arg(form.banners.BannerEntryCount[k])
                        .arg(QString::fromLatin1(form.banners.BannerPicture[k]),
                             QString::fromLatin1(form.banners.BannerTarget[k]));
    for (int n = 0; n < 3; ++n)
        expected << QStringLiteral("  background sprite %1: %2,%3")
                        .arg(n)
                        .arg(form.scene.BgSprites[n].X)
                        .arg(form.scene.BgSprites[n].Y);
    const int start = static_cast<int>(listing.indexOf(QStringLiteral("Start layout:")));
    QVERIFY(start >= 0);
    // Everything after the heading counts as layout, so the size check asks for exactly 5 sprites,
    // 3 banners and 3 background sprites, 11 lines, with nothing after them.
    const QStringList layout = listing.mid(start + 1);
    QCOMPARE(layout.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(layout[i].endsWith(expected[i]) || layout[i] == expected[i],
                 qPrintable(layout[i] + QStringLiteral(" vs ") + expected[i]));
    // The entry as the tab strip names it: section letter, two-digit feature number, title.
    QVERIFY(listing.contains(QStringLiteral("    D04Game 4")));
}

// --list names what kind of program each target runs, read from its bytes:
// the runner the front-end starts it in follows from it.
void TestChecker::listNamesEachProgramsKind()
{
    FixtureDisc disc;
    writeCleanDisc(disc);
    // The least that makes a Windows program: "MZ" at the start, the offset of the new header at
    // 0x3c, here 0x40, and there the PE signature followed by the machine code for 32-bit x86.
    QByteArray pe(0x80, '\0');
    pe[0] = 'M';
    pe[1] = 'Z';
    pe[0x3c] = char(0x40);
    pe.replace(0x40, 6, QByteArray("PE\0\0\x4c\x01", 6));
    disc.write("Exes/Win/SETUP.EXE", pe);
    // The same "MZ" start, but the place for the offset holds zeros, so no PE header is found and
    // it counts as a DOS program.
    disc.write("Exes/Dos/GAME.EXE", "MZ" + QByteArray(100, '\0'));
    disc.write("Exes/manual.txt", "Read me");
    // The first target is written with a backslash and in lower case, though the file is
    // Win/SETUP.EXE. The listing must find it all the same and show the disc's own spelling.
    launcherPage(disc, QSize(320, 240),
                 "\"Windows\", win\\setup.exe, \"DOS\", DOS/GAME.EXE, \"Manual\", manual.txt, "
                 "\"Shell\", setup.sh");
    DiscChecker checker;
    checker.run();
    const QStringList listing = checker.listing();
    const qsizetype at = listing.indexOf(QStringLiteral("Programs:"));
    QVERIFY(at >= 0);
    // Sorted by path with capitals before small letters, not in the order of the launch list.
    // setup.sh comes from the clean disc.
    QCOMPARE(listing.mid(at + 1, 4), (QStringList{"  Exes/Dos/GAME.EXE: DOS program",
                                                  "  Exes/Win/SETUP.EXE: Windows program (32-bit)",
                                                  "  Exes/manual.txt: document",
                                                  "  Exes/setup.sh: program of this machine"}));
    // The heading right after the four programs shows that the list has no fifth.
    QCOMPARE(listing.value(at + 5), QStringLiteral("Start layout:"));
}

// The sample disc: no errors. Its warnings are the traps it carries on
// purpose (each shows an edge of the front-end), listed here so that any
// other warning fails.
void TestChecker::sampleDisc()
{
    const QString sample = TestPath("QRAX_SAMPLE_DISC");
    if (!QFileInfo::exists(sample + QStringLiteral("/Engine"))) QSKIP("sample disc not built");
    const QString previous = QDir::currentPath();
    // The checker takes no path and reads the disc in the current folder. Paths already looked up
    // are cached, so the cache is cleared after each change of folder, or answers for the other
    // disc would be used.
    QDir::setCurrent(sample);
    DiscPath::clearCache();
    DiscChecker checker;
    checker.run();
    QDir::setCurrent(previous);
    DiscPath::clearCache();

    QCOMPARE(checker.count(Finding::Error), 0);
    // Starts of lines, so each may leave the rest of the wording open. They include the line
    // numbers, which move when the sample disc's files are edited.
    const QStringList deliberate = {
        "Database/Control/gban1.txt:8: warning: entry 3 is never shown",
        "Database/Control/gban2.txt:12: warning: entry 4 is never shown",
        "Database/Control/gban3.txt:11: warning: entry 4 is never shown",
        "Database/Control/featur3.txt:6: warning: video Database/Video/damaged.avi is not in a "
        "container",
        "Database/Control/featur5.txt:14: warning: \"*Tools Path\": the unquoted text \"Run "
        "benchmark now\" is cut",
        "Database/Control/featur6.txt:16: warning: \"*MapsGif\" has 13 names",
        "Database/Control/featur9.txt:4: warning: feature picture Database/Images/feat9.bmp is "
        "missing",
    };
    // Checked in one direction: every reported line must be in the list, while a listed one that
    // no longer appears does not fail.
    for (const QString &line : reported(checker))
        QVERIFY2(std::any_of(deliberate.begin(), deliberate.end(),
                             [&](const QString &d) { return line.startsWith(d); }),
                 qPrintable(line));
}

// The sample disc as a folder and as images made of it with the same names:
// the same findings and the same listing, line for line.
void TestChecker::sameFindingsOnTheImages_data()
{
    QTest::addColumn<QString>("image");
    QTest::newRow("Joliet and Rock Ridge ISO") << "xorriso.iso";
    QTest::newRow("MODE1/2352, FILE named unlike the cue") << "Disc One.cue";
    QTest::newRow("MODE2/2352 with an audio track") << "mode2.cue";
    QTest::newRow("lone MODE1/2352 BIN") << "mode1.bin";
}

void TestChecker::sameFindingsOnTheImages()
{
    QFETCH(QString, image);
    const auto check = [](const QString &disc) {
        const QString previous = QDir::currentPath();
        const QString refusal = DiscPath::useDisc(disc);
        // useDisc() answers with the reason for a refusal, or an empty text. The lambda returns a
        // value, so QVERIFY, which returns without one, cannot be used in it.
        if (!refusal.isEmpty()) qFatal("%s", qPrintable(refusal));
        DiscChecker checker;
        checker.run();
        QStringList lines = checker.listing();
        // Notes are included here, unlike in reported(), since the folder and the image have to
        // agree on those too.
        for (const Finding &f : checker.findings())
            lines << f.text();
        // Lets go of the image and restores the folder, so the second call and later tests do not
        // read from the first disc.
        DiscPath::setDisc(nullptr);
        QDir::setCurrent(previous);
        return lines;
    };
    const QStringList folder = check(TestPath("QRAX_SAMPLE_DISC"));
    // Guards the comparison below, which two almost empty results would pass as well.
    QVERIFY(folder.size() > 10);
    QCOMPARE(check(TestPath("QRAX_IMAGES") + QStringLiteral("/") + image), folder);
}

void TestChecker::commandLine_data()
{
    QTest::addColumn<QString>("disc"); // "clean", "trap", "long name", "none", "file"
    QTest::addColumn<QStringList>("options");
    // 0 stands for a finished check without errors, even with warnings as in the long name row, 1
    // for a disc with errors, and 2 for something that cannot be checked or an option that is not
    // known.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("outputHas");
    QTest::newRow("clean disc") << "clean" << QStringList() << 0 << ": 0 errors, 0 warnings";
    QTest::newRow("disc with an error")
        << "trap" << QStringList() << 1
        << "Engine/Control/Ctr.txt:2: error: \"*spritecount\": 'x' is not a valid integer value";
    QTest::newRow("disc with a launch name wider than its button")
        << "long name" << QStringList() << 0
        << QString::fromLatin1(": the name \"" + captionStart(false) + "\" is ");
    QTest::newRow("list") << "clean" << QStringList{"--list"} << 0 << "  banner 1: entry 1 of 3";
    QTest::newRow("not a disc") << "none" << QStringList() << 2 << "not a disc";
    QTest::newRow("no disc image") << "file" << QStringList() << 2
                                   << "notes.txt: not a disc image: no ISO 9660 volume descriptor";
    QTest::newRow("help") << "clean" << QStringList{"--help"} << 0 << "Usage: qrax-check";
    QTest::newRow("version") << "clean" << QStringList{"--version"} << 0 << "qrax-check (QRAX";
    QTest::newRow("unknown option")
        << "clean" << QStringList{"--frob"} << 2 << "unrecognized option '--frob'";
}

void TestChecker::commandLine()
{
    QFETCH(QString, disc);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, outputHas);
    FixtureDisc fixture;
    QString folder = fixture.path();
    // The other two kinds leave the fixture without the files of a disc, which is what they test.
    if (disc == QLatin1String("clean") || disc == QLatin1String("trap") ||
        disc == QLatin1String("long name"))
        writeCleanDisc(fixture);
    if (disc == QLatin1String("trap")) fixture.writeLines(CTR, ctrLines("x"));
    if (disc == QLatin1String("long name"))
        fixture.writeLines(F0, featureLines(0, "\"" + captionStart(false) + "\", setup.sh"));
    if (disc == QLatin1String("none")) fixture.write("notes.txt", "x");
    // Hands the checker the path of an ordinary file, which it then tries to read as a disc image.
    if (disc == QLatin1String("file")) folder += QStringLiteral("/notes.txt");
    if (disc == QLatin1String("file")) fixture.write("notes.txt", "x");

    // As from a terminal with no display, where the desktop has chosen the
    // programs' platform: the checker opens no window and needs none.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process.setProcessEnvironment(environment);
    // The disc goes after the options, as the last argument, and also stands there for --help and
    // --version, which do not need it.
    process.start(TestPath("QRAX_CHECK"), options << folder);
    // Up to 30 seconds for the program to end. Without this wait neither its exit code nor its
    // whole output could be read.
    QVERIFY(process.waitForFinished(30000));
    // Both streams are joined, so a row need not say whether its text is a report or an error
    // message.
    const QString output =
        QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    QCOMPARE(process.exitCode(), exitCode);
    QVERIFY2(output.contains(outputHas), qPrintable(output));
}

QTEST_MAIN(TestChecker)
#include "test_checker.moc"
