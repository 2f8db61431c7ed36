/*
 * Wraps a disc so that reading its files draws on one shared ReadBudget of time and bytes.
 * BoundedDisc returns a Bounded, whose open hands out BoundedFile objects; each charges the bytes
 * it gets to that same budget, so files read earlier leave less for later ones. Lookups, listings
 * and labels pass straight through, uncharged.
 */
#include "shelf/boundeddisc.h"

namespace {

// A file of the disc whose reads the budget pays for.
class BoundedFile : public QIODevice {
public:
    BoundedFile(std::unique_ptr<QIODevice> file, ReadBudget &budget)
        : m_file(std::move(file)), m_budget(budget)
    {
        // Buffered: the decoders' many small reads cost one check per
        // buffer's worth.
        QIODevice::open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_file->size(); }
    // Both positions must move together, since readData reads from wherever m_file stands.
    bool seek(qint64 pos) override { return QIODevice::seek(pos) && m_file->seek(pos); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_budget.deadline.hasExpired() || m_budget.bytesLeft <= 0) {
            m_budget.spent = true;
            return -1;
        }
        // With 100 bytes left, a request for 4096 gets at most 100; once bytesLeft is 0, the next
        // call sets spent and returns -1.
        const qint64 n = m_file->read(data, std::min(maxSize, m_budget.bytesLeft));
        if (n > 0) m_budget.bytesLeft -= n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    std::unique_ptr<QIODevice> m_file;
    ReadBudget &m_budget;
};

class Bounded : public DiscFileSystem {
public:
    Bounded(std::shared_ptr<const DiscFileSystem> disc, ReadBudget &budget)
        : m_disc(std::move(disc)), m_budget(budget)
    {
    }
    std::optional<DiscEntry> stat(const QString &name) const override { return m_disc->stat(name); }
    QList<DiscEntry> list(const QString &folder) const override { return m_disc->list(folder); }
    std::unique_ptr<QIODevice> open(const QString &name) const override
    {
        if (m_budget.deadline.hasExpired()) {
            m_budget.spent = true;
            return nullptr;
        }
        std::unique_ptr<QIODevice> file = m_disc->open(name);
        // An oversized file gives null without setting spent, unlike a passed deadline; one of
        // exactly kMaxFileBytes still opens.
        if (!file || file->size() > kMaxFileBytes) return nullptr;
        return std::make_unique<BoundedFile>(std::move(file), m_budget);
    }
    QString volumeLabel() const override { return m_disc->volumeLabel(); }
    QString imageId() const override { return m_disc->imageId(); }
    QString imagePath() const override { return m_disc->imagePath(); }
    qint64 dataBytes() const override { return m_disc->dataBytes(); }

private:
    std::shared_ptr<const DiscFileSystem> m_disc;
    // Held by reference, so the caller's budget must outlive this disc and the files it opened.
    ReadBudget &m_budget;
};

} // namespace

std::shared_ptr<const DiscFileSystem> BoundedDisc(std::shared_ptr<const DiscFileSystem> disc,
                                                  ReadBudget &budget)
{
    return std::make_shared<Bounded>(std::move(disc), budget);
}
