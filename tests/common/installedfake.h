#pragma once
// Puts a recording fake in place of a device while it lives: from its
// construction every device the code asks `install`'s factory for is a Fake
// writing into this guard's record, and at its end the factory installed
// before comes back. Make it before the code that asks for the device.
#include <QStringList>
#include <memory>
#include <utility>

template <class Record, class Fake, class Factory, Factory (*install)(Factory)>
class InstalledFake {
public:
    InstalledFake()
        : m_old(install([this] {
              auto fake = std::make_unique<Fake>(record);
              last = fake.get();
              return fake;
          }))
    {
    }
    ~InstalledFake() { install(std::move(m_old)); }
    InstalledFake(const InstalledFake &) = delete;
    InstalledFake &operator=(const InstalledFake &) = delete;

    // The calls recorded since the last take().
    QStringList take() { return std::exchange(record.calls, {}); }

    Record record;
    // The fake made last (owned by whoever asked for it).
    Fake *last = nullptr;

private:
    Factory m_old;
};
