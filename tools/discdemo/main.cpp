// SPDX-License-Identifier: GPL-2.0-or-later
// qdemo: the sample disc's demo program. It shows one small window saying
// where it was started from, and does nothing else.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("QRAX sample demo"));
    auto *layout = new QVBoxLayout(&window);
    auto *text = new QLabel(QStringLiteral("This demo was started from the disc.\n"
                                           "Folder: %1")
                                .arg(QDir::currentPath()));
    layout->addWidget(text);
    auto *close = new QPushButton(QStringLiteral("Close"));
    QObject::connect(close, &QPushButton::clicked, &window, &QWidget::close);
    layout->addWidget(close);
    window.show();
    return QApplication::exec();
}
