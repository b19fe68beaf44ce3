/*
 * Builds the fixed-size box shown while a print job runs: a label and a Cancel button placed in
 * twips converted to pixels, Escape routed to that button, and the box centred on the primary
 * screen. The job polls Cancelled; nothing here stops the job itself.
 */
#include "intake/frmSpooling.h"

#include "common/Units.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>

#include "intake/IntakeTexts.h"
#include "platform/TextLabel.h"

namespace T = quendra::intake::texts::imagewin;

frmSpooling::frmSpooling()
{
    setWindowTitle(T::spoolingCaption);
    // CustomizeWindowHint with only a title hint leaves no close button, so Cancel or Escape is
    // the user's way to ask for a stop.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* c = new QWidget(this);
    setCentralWidget(c);
    // The 41-pixel floor keeps the button's 375-twip height inside the box when the conversion
    // comes out small.
    setFixedSize(quendra::twipsToPx(3510), std::max(quendra::twipsToPx(615), 41));
    lblSpooling = new quendra::TextLabel(T::spoolingText, c);
    lblSpooling->setGeometry(quendra::twipsToPx(120), quendra::twipsToPx(150), quendra::twipsToPx(2000), quendra::twipsToPx(300));
    cmdCancel = new QPushButton(T::spoolingCancel, c);
    cmdCancel->setGeometry(quendra::twipsToPx(2280), quendra::twipsToPx(90), quendra::twipsToPx(1095), quendra::twipsToPx(375));
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Cancelled = true; });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Going through click() emits clicked, so Escape sets Cancelled exactly as the button does.
    connect(esc, &QShortcut::activated, cmdCancel, &QPushButton::click);
    // With no primary screen the box keeps its default position.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}
