/*
 * Runs a copy on a worker thread while the calling thread keeps serving events, and returns its
 * result once the thread has ended. The first event loop ends when the worker finishes or the
 * delay runs out; only in the second case does the progress window appear. Worker and window share
 * the CopyProgress, through which the window reads progress and asks for cancellation.
 */
#include "platform/desktop/copywindow.h"

#include "platform/desktop/errorreporter.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The window: the file, a bar of how far, and "Cancel". It reads the
// progress ten times a second.
class CopyWindow : public QDialog {
public:
    explicit CopyWindow(CopyProgress &progress) : m_progress(progress)
    {
        setObjectName(QStringLiteral("copyWindow"));
        setWindowTitle(QString::fromLatin1(kApplicationTitle));
        setWindowModality(Qt::ApplicationModal);
        setWindowFlag(Qt::WindowStaysOnTopHint);
        auto *layout = new QVBoxLayout(this);
        m_file = new QLabel(this);
        m_file->setMinimumWidth(320);
        m_bar = new QProgressBar(this);
        m_bar->setRange(0, 100);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
        layout->addWidget(m_file);
        layout->addWidget(m_bar);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::rejected, this, [this] { stop(); });
        connect(&m_timer, &QTimer::timeout, this, [this] { update(); });
        m_timer.start(100);
        update();
    }

    // Doesn't close the dialog: it stays up until the worker has ended.
    void reject() override { stop(); } // Escape, the window's close box

private:
    void stop()
    {
        // Only a request; the work function has to notice it. From then on update() leaves the
        // file label alone, so the text set below stays.
        m_progress.cancel();
        m_file->setText(QStringLiteral("Cancelling…"));
    }
    void update()
    {
        if (!m_progress.cancelled())
            m_file->setText(
                QStringLiteral("Copying \"%1\" out of the disc image").arg(m_progress.file()));
        const qint64 total = m_progress.total();
        // A total of 0 shows 0 and avoids a division by zero; 150 of 600 gives 25, and the cap
        // holds the bar at 100.
        m_bar->setValue(total > 0 ? int(std::min<qint64>(100, m_progress.done() * 100 / total))
                                  : 0);
    }

    CopyProgress &m_progress;
    QLabel *m_file = nullptr;
    QProgressBar *m_bar = nullptr;
    QTimer m_timer;
};

void centreOverActiveWindow(QWidget &window)
{
    // The size must be settled first, as the centre is computed from it.
    window.adjustSize();
    if (const QWidget *over = QApplication::activeWindow())
        window.move(over->geometry().center() - window.rect().center());
}
} // namespace

LocalCopy CopyWithWindow(const std::function<LocalCopy(CopyProgress &)> &work)
{
    CopyProgress progress;
    LocalCopy result;
    QEventLoop loop;
    bool done = false; // set on this thread, once the worker has ended
    // The worker writes to locals of this function by reference, so the function must not return
    // before the thread has ended.
    const std::unique_ptr<QThread> worker(QThread::create([&] { result = work(progress); }));
    // Connected before the start so the end can't be missed. With loop as context the handler runs
    // on this thread, so done needs no lock.
    QObject::connect(worker.get(), &QThread::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    worker->start();
    // A short copy: the frames go on, clicks wait for its end.
    QTimer::singleShot(kCopyWindowDelayMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!done) {
        CopyWindow window(progress);
        centreOverActiveWindow(window);
        window.show();
        // Loops on done because exec() can also return for other reasons, such as the application
        // quitting.
        while (!done)
            loop.exec();
    }
    // finished() is emitted just before the thread ends; waiting makes it safe to destroy the
    // QThread.
    worker->wait();
    return result;
}
