#pragma once
// The splash window shown while the main window loads.
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <QWidget>

class WindowSet;

class TForm6 : public QWidget {
    Q_OBJECT
public:
    explicit TForm6(WindowSet *windows);

    // Hands the screen over to the main window.
    void termTimer();
    void Image1Click();
    void FormClose();

    QLabel *Image1 = nullptr;
    QTimer term;

    // The built-in 640x480, 256-colour splash picture.
    static QImage SplashPicture();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void handOver();
    WindowSet *m_windows;
};
