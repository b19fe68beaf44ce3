/*
 * Shows a frameless, always-on-top splash with the emblem, product name, a line of text and the
 * version, centred on the primary screen. It closes after a 1.5 s timer, a key press, or a mouse
 * press on the window, its frame or any of its labels. Every path goes through giveWay, which
 * unloads the splash and shows frmInizio.
 */
#include "patients/frmSplash.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "patients/PatientTexts.h"
#include "patients/core/ProgramVersion.h"
#include "patients/StartPictures.h"
#include "patients/frmInizio.h"
#include "platform/Forms.h"
#include "platform/TextLabel.h"

using namespace quendra;

frmSplash::frmSplash()
{
    // A fixed frame without title buttons, kept out of the taskbar.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(patients::texts::SplashProduct);

    auto* outer = new QFrame(this);
    outer->setObjectName(QStringLiteral("splashOuter"));
    outer->setFrameShape(QFrame::Panel);
    outer->setFrameShadow(QFrame::Raised);
    outer->setLineWidth(3);
    outer->setStyleSheet(QStringLiteral("#splashOuter { background: #f3f1ea; }"));
    setCentralWidget(outer);

    Frame1 = new QFrame(outer);
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setFrameShadow(QFrame::Sunken);
    TextLabel* pic = new TextLabel(Frame1);
    pic->setPixmap(quendra::startpictures::splashEmblem());
    pic->setAlignment(Qt::AlignCenter);
    lblProductName = new TextLabel(patients::texts::SplashProduct, Frame1);
    QFont title(QStringLiteral("Verdana"), 30, QFont::Bold);
    lblProductName->setFont(title);
    lblProductName->setStyleSheet(QStringLiteral("color: rgb(0,128,128);"));
    lblProductName->setAlignment(Qt::AlignCenter);
    lblLine = new TextLabel(patients::texts::SplashLine, Frame1);
    lblLine->setWordWrap(true);
    lblLine->setAlignment(Qt::AlignCenter);
    QFont lineFont = lblLine->font();
    lineFont.setPointSizeF(11);
    lblLine->setFont(lineFont);
    lblVersion = new TextLabel(Frame1);
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* inner = new QVBoxLayout(Frame1);
    inner->setContentsMargins(24, 18, 24, 12);
    inner->setSpacing(12);
    inner->addWidget(pic);
    inner->addWidget(lblProductName);
    inner->addWidget(lblLine);
    inner->addStretch(1);
    inner->addWidget(lblVersion);
    auto* lay = new QVBoxLayout(outer);
    lay->setContentsMargins(10, 10, 10, 10);
    lay->addWidget(Frame1);

    setFixedSize(520, 360);
    // Clicks on the frame and on its labels count as clicks on the window.
    Frame1->installEventFilter(this);
    for (TextLabel* l : {pic, lblProductName, lblLine, lblVersion})
        l->installEventFilter(this);

    // The timer is started only in onLoad, so the 1.5 s count from when the splash is loaded.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1500);
    connect(Timer1, &QTimer::timeout, this, [this] { giveWay(); });
}

void frmSplash::onLoad()
{
    lblVersion->setText(patients::texts::VersionPrefix + versionText());
    // Without a primary screen, the window keeps its default position.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
    Timer1->start();
}

void frmSplash::onUnload(bool& cancel)
{
    // Stopping the timer keeps a pending timeout from calling giveWay after the unload.
    Timer1->stop();
}

void frmSplash::keyPressEvent(QKeyEvent* event)
{
    // Any key closes the splash.
    event->accept();
    giveWay();
}

void frmSplash::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    giveWay();
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        giveWay();
        // The press is consumed here, so the frame and labels do not handle it themselves.
        return true;
    }
    return Form::eventFilter(watched, event);
}

void frmSplash::giveWay()
{
    // The guard makes a second trigger, such as the timer firing after a click, do nothing once
    // the splash is unloaded.
    if (!isLoaded())
        return;
    Forms::unload(*this);
    Forms::show<frmInizio>();
}
