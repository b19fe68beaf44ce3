#include "intake/frmSpooling.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>

#include "intake/IntakeTexts.h"

namespace T = quendra::intake::texts::imagewin;

namespace {
int px(int twips) { return twips / 15; }
}  // namespace

frmSpooling::frmSpooling()
{
    setWindowTitle(T::spoolingCaption);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* c = new QWidget(this);
    setCentralWidget(c);
    setFixedSize(px(3510), std::max(px(615), 41));
    lblSpooling = new QLabel(T::spoolingText, c);
    lblSpooling->setGeometry(px(120), px(150), px(2000), px(300));
    cmdCancel = new QPushButton(T::spoolingCancel, c);
    cmdCancel->setGeometry(px(2280), px(90), px(1095), px(375));
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Cancelled = true; });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, cmdCancel, &QPushButton::click);
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}
