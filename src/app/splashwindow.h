#pragma once
// The splash window and the view of its picture.
#include <QImage>
#include <QTimer>
#include <QWidget>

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

// Shown while the main window loads, until it asks for the hand-over: five
// seconds after the application first becomes active, or at a click on the
// picture. Its close box ends the program.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    SplashWindow();

    // Starts the count to the hand-over; a count already running goes on.
    void startHandOverCount();
    // The count ended or the picture was clicked.
    void requestHandOver();
    // After the hand-over: hidden, the count stopped.
    void dismiss();

    SplashView *view = nullptr;

    // The built-in 640x480, 256-colour splash picture.
    static QImage SplashPicture();

signals:
    void handOverWanted();
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTimer m_handOverTimer{this};
};
