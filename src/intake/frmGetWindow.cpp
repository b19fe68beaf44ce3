/*
 * The picker is a small window that stays on top. Its icon is handed to a WindowSelection, which
 * follows the drag. When the drag ends, the picker records the target window, sends picked and
 * unloads itself. onLoad clears the choice, so each showing starts with none.
 */
#include "intake/frmGetWindow.h"

#include "common/Units.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include "intake/IntakeTexts.h"
#include "platform/Forms.h"
#include "platform/acquire/ScreenCapture.h"
#include "platform/TextLabel.h"

namespace T = quendra::intake::texts::imagewin;
using namespace quendra;

frmGetWindow::frmGetWindow()
{
    setWindowTitle(T::pickerCaption);
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    auto* c = new QWidget(this);
    setCentralWidget(c);
    setFixedSize(twipsToPx(2235), twipsToPx(1290));
    lblText = new TextLabel(T::pickerText, c);
    lblText->setWordWrap(true);
    lblText->setGeometry(twipsToPx(60), twipsToPx(60), twipsToPx(2115), twipsToPx(600));
    imgSelect = new TextLabel(c);
    imgSelect->setPixmap(style()->standardIcon(QStyle::SP_TitleBarMaxButton).pixmap(32, 32));
    imgSelect->setGeometry(twipsToPx(900), twipsToPx(700), 32, 32);
    imgSelect->setCursor(Qt::CrossCursor);
    m_Capture = new WindowSelection(imgSelect);
    connect(m_Capture, &WindowSelection::windowSelectionFinished, this, &frmGetWindow::windowSelectionFinished);
    // The picker is centred on the primary screen; with no screen it stays where Qt placed it.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}

void frmGetWindow::onLoad() { SelectedWindow = 0; }

void frmGetWindow::windowSelectionFinished(WId window)
{
    // A drop on nothing, or on the picker's own window, leaves SelectedWindow as it was: 0 after
    // onLoad.
    if (window != 0 && window != winId())
        SelectedWindow = window;
    emit picked(SelectedWindow);
    Forms::unload(*this);
}
