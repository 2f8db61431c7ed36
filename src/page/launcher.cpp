#include "page/launcher.h"

#include "app/mainform.h"

#include "platform/errorreporter.h"
#include "platform/pictures.h"

Tmaps::Tmaps(WindowSet *windows) : m_windows(windows)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(90, 90, 90));
    setPalette(pal);
    resize(320, 240);
    Image1 = new QLabel(this);
    Image1->setGeometry(0, 0, 337, 249);
    FormCreate();
}

void Tmaps::FormCreate()
{
    RunGuarded([this] {
        Image1->setPixmap(
            QPixmap::fromImage(LoadBitmap(QStringLiteral("Engine\\Images\\shellbg.bmp"))));
    });
}

Launcher::Launcher(TMainForm &form) : m_form(form) {}

void Launcher::RunAction(int n)
{
    static const char *const kModes[] = {"demos",      "patches",  "tools", "maps",
                                         "interviews", "strategy", "av"};
    m_form.frame.HoverTarget = n;
    if (n >= 0 && n <= 6) m_form.page.LoadPageText(kModes[n]);
    // The interview and the AV movie play in the page's video panel; a video
    // already playing is stopped by the start itself.
    if (n == 4) m_form.video.StartVideo(m_form.page.InterviewMoviePath);
    if (n == 6) m_form.video.StartVideo(m_form.page.AVMoviePath);
}
