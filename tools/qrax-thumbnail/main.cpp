// SPDX-License-Identifier: GPL-2.0-or-later
// qrax-thumbnail -s SIZE INPUT OUTPUT: writes the cover of the disc image or
// folder INPUT as a PNG of at most SIZE pixels on its longer side, for file
// managers that make thumbnails through share/thumbnailers/qrax.thumbnailer.
#include "shelf/cover.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QUrl>
#include <malloc.h>

namespace {

const char kUsage[] =
    "Usage: qrax-thumbnail -s SIZE INPUT OUTPUT\n"
    "Write the cover of the QRAX disc INPUT (a disc image or a disc folder, as a\n"
    "path or a file:// URI) to OUTPUT as a PNG picture of at most SIZE pixels on\n"
    "its longer side: the disc's main view as it first appears.\n"
    "\n"
    "      --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "\n"
    "Exit status: 0 when the picture is written, 1 when INPUT is not a disc of\n"
    "this kind or its pictures cannot be read, 2 for a bad command line.\n";

// Nothing a stranger's image holds keeps a file manager's thumbnailer longer.
constexpr int kSeconds = 20;

QString pathOf(const QString &input)
{
    const QUrl url(input);
    return url.isLocalFile() ? url.toLocalFile() : input;
}

int usage(QTextStream &err, const QString &what)
{
    err << "qrax-thumbnail: " << what << "\n"
        << "Try 'qrax-thumbnail --help' for more information.\n";
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    // The cover's few large pictures come from the heap and go back to it:
    // each mapped and unmapped on its own cost more than drawing them.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
    // Pictures only: no window, no font (the cover's text was drawn at build
    // time), so no GUI application either.
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    int size = 0;
    QStringList operands;
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == QLatin1String("--help")) {
            out << kUsage;
            return 0;
        }
        if (arg == QLatin1String("--version")) {
            out << "qrax-thumbnail (QRAX: The Disc) " << QRAX_VERSION << "\n";
            return 0;
        }
        if (arg == QLatin1String("-s") || arg == QLatin1String("--size")) {
            if (i + 1 >= args.size()) return usage(err, QStringLiteral("-s needs a size"));
            bool ok = false;
            size = args[++i].toInt(&ok);
            if (!ok || size < 1) return usage(err, QStringLiteral("bad size '%1'").arg(args[i]));
        } else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            return usage(err, QStringLiteral("unrecognized option '%1'").arg(arg));
        } else {
            operands << arg;
        }
    }
    if (size == 0 || operands.size() != 2)
        return usage(err, QStringLiteral("a size, an input and an output are needed"));

    const QString input = pathOf(operands[0]);
    const Cover cover = CoverOf(input, QDeadlineTimer(kSeconds * 1000));
    if (cover.kind == Cover::Kind::NotADisc) {
        err << "qrax-thumbnail: " << input << ": not a disc of this kind\n";
        return 1;
    }
    if (cover.kind == Cover::Kind::Plain) {
        err << "qrax-thumbnail: " << input << ": the disc's pictures cannot be read\n";
        return 1;
    }
    // Stored without compression: the file manager reads it once and writes
    // its own thumbnail of it.
    if (!ScaledCover(cover.picture, size).save(operands[1], "png", 100)) {
        err << "qrax-thumbnail: " << operands[1] << ": cannot be written\n";
        return 1;
    }
    return 0;
}
