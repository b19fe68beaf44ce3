#include "intake/frmGetWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include "intake/IntakeTexts.h"
#include "platform/Forms.h"
#include "platform/acquire/ScreenCapture.h"

namespace T = quendra::intake::texts::imagewin;
using namespace quendra;

namespace {
int px(int twips) { return twips / 15; }
}  // namespace

frmGetWindow::frmGetWindow()
{
    setWindowTitle(T::pickerCaption);
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    auto* c = new QWidget(this);
    setCentralWidget(c);
    setFixedSize(px(2235), px(1290));
    lblText = new QLabel(T::pickerText, c);
    lblText->setWordWrap(true);
    lblText->setGeometry(px(60), px(60), px(2115), px(600));
    imgSelect = new QLabel(c);
    imgSelect->setPixmap(style()->standardIcon(QStyle::SP_TitleBarMaxButton).pixmap(32, 32));
    imgSelect->setGeometry(px(900), px(700), 32, 32);
    imgSelect->setCursor(Qt::CrossCursor);
    m_Capture = new WindowSelection(imgSelect);
    connect(m_Capture, &WindowSelection::windowSelectionFinished, this, &frmGetWindow::windowSelectionFinished);
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}

void frmGetWindow::onLoad() { SelectedWindow = 0; }

void frmGetWindow::windowSelectionFinished(WId window)
{
    if (window != 0 && window != winId())
        SelectedWindow = window;
    emit picked(SelectedWindow);
    Forms::unload(*this);
}
