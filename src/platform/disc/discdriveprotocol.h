#pragma once
// The control socket of a disc drive (qrax-discfs serving a disc through
// FUSE): a client connects, sends one run request and reads one answer, and
// the connection ends. Each is one frame: four bytes of magic ("QRXR" for a
// request, "QRXA" for an answer), the length of the rest (32 bits, little
// endian), then the fields. A string field is its length (32 bits, little
// endian) and its bytes; a list is its count (the same) and its strings.
//   request: the working folder (a disc name: relative to the disc's top,
//            "/" or "\" between folders, any letter case), the arguments
//            (the program first) and the environment (KEY=VALUE), each a list
//            but the folder
//   answer:  one byte, 1 when the command started and 0 when not; its
//            process id (32 bits, little endian; 0 when not started); and a
//            string: why it did not start, empty when it did
// The bytes are the system's: paths and environment as the kernel takes them.
#include <QByteArray>
#include <QList>
#include <optional>
#include <vector>

struct DriveRunRequest {
    QByteArray folder;
    QList<QByteArray> arguments;
    QList<QByteArray> environment;
};

struct DriveRunAnswer {
    bool started = false;
    qint64 pid = 0;
    QByteArray reason;
};

// A frame's size limit: a longer one is refused, not waited for.
constexpr qsizetype kDriveFrameLimit = qsizetype(4) << 20;

QByteArray EncodeDriveRequest(const DriveRunRequest &request);
QByteArray EncodeDriveAnswer(const DriveRunAnswer &answer);

// How far the bytes received so far hold a whole frame.
enum class DriveFrame { Incomplete, Whole, Damaged };
// Whole when bytes begin with a complete frame of this kind (bytes past it
// are a damage: one frame per connection); Damaged on another magic or a
// length past the limit.
DriveFrame DriveRequestFrame(const QByteArray &bytes);
DriveFrame DriveAnswerFrame(const QByteArray &bytes);

// The request or answer of a whole frame; none when its fields do not fill
// it exactly (a count or length past its end, bytes left over), or the
// request names no program, holds a NUL byte in a string or a variable
// without "=".
std::optional<DriveRunRequest> DecodeDriveRequest(const QByteArray &frame);
std::optional<DriveRunAnswer> DecodeDriveAnswer(const QByteArray &frame);

// The pointers execve and execvp take (a null one last), into byte arrays
// that outlive them: a command's arguments or environment.
std::vector<char *> ExecPointers(const QList<QByteArray> &list);
