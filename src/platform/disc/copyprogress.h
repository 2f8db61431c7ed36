#pragma once
// How far a copy out of an image has come, shared between the thread that
// copies and the one that shows it: bytes handled of the total, the file at
// hand, and whether the user asked it to stop.
#include <QMutex>
#include <QString>
#include <atomic>

class CopyProgress {
public:
    void start(qint64 total) { m_total = total; }
    qint64 total() const { return m_total; }
    qint64 done() const { return m_done; }
    void add(qint64 bytes) { m_done += bytes; }
    void setFile(const QString &name)
    {
        QMutexLocker lock(&m_lock);
        m_file = name;
    }
    QString file() const
    {
        QMutexLocker lock(&m_lock);
        return m_file;
    }
    void cancel() { m_cancelled = true; }
    bool cancelled() const { return m_cancelled; }

private:
    std::atomic<qint64> m_total{0};
    std::atomic<qint64> m_done{0};
    std::atomic<bool> m_cancelled{false};
    mutable QMutex m_lock;
    QString m_file;
};
