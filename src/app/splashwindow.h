#pragma once
// The splash window shown while the main window loads.
#include <QImage>
#include <QTimer>
#include <QWidget>

class WindowSet;

// The splash picture, drawn from the 8-bit picture itself: no screen-sized
// copy of it is made.
class SplashView : public QWidget {
public:
    SplashView(const QImage &picture, QWidget *parent);
    const QImage &picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
};

class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(WindowSet *windows);

    // Hands the screen over to the main window.
    void termTimer();
    void Image1Click();
    void FormClose();

    SplashView *Image1 = nullptr;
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
