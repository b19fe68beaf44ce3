#include "patients/frmLente.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "common/Units.h"
#include "patients/core/MagnifierView.h"
#include "platform/acquire/ScreenCapture.h"

using namespace quendra;

frmLente::frmLente()
{
    setWindowTitle(QStringLiteral("Magnifier"));
    // A tool window on top of the others, with neither close box nor maximize button, that is
    // never activated: the window being clicked keeps the focus.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    auto* central = new QWidget(this);
    auto* l = new QVBoxLayout(central);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    PictureBox1 = new PictureBox(central);
    PictureBox1->setScaleMode(ScaleMode::Pixels);
    PictureBox1->setAutoRedraw(true);
    PictureBox1->setFixedSize(twipsToPx(5895), twipsToPx(5895));
    l->addWidget(PictureBox1);
    HScroll1 = new QScrollBar(Qt::Horizontal, central);
    HScroll1->setRange(100, 400);
    HScroll1->setPageStep(10);
    HScroll1->setValue(100);
    HScroll1->setFixedSize(twipsToPx(5895), twipsToPx(255));
    HScroll1->setCursor(Qt::SizeHorCursor);
    HScroll1->setFocusPolicy(Qt::NoFocus);
    l->addWidget(HScroll1);
    Text1 = new QLineEdit(QStringLiteral("200"), central);
    Text2 = new QLineEdit(QStringLiteral("200"), central);
    Check1 = new QCheckBox(central);
    Check1->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{Text1, Text2, Check1})
        w->hide();
    setCentralWidget(central);
    setFixedSize(twipsToPx(6135), twipsToPx(6300));

    // Only a drag of the thumb sets the zoom; arrows and track move the bar alone.
    connect(HScroll1, &QScrollBar::sliderMoved, this, [this](int v) { Text1->setText(QString::number(v)); });
    connect(Text1, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (Check1->isChecked() && Text2->text() != t)
            Text2->setText(t);
    });
    connect(Text2, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (Check1->isChecked() && Text1->text() != t)
            Text1->setText(t);
    });
    Timer2 = new QTimer(this);
    Timer2->setInterval(10);
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2_Timer(); });
}

void frmLente::showAt(int leftTwips, int topTwips)
{
    // The window is placed at the nearest whole pixel, as the system places a topmost window.
    move(qRound(twipsToPixels(leftTwips)), qRound(twipsToPixels(topTwips)));
    show();
    raise();
}

void frmLente::showEvent(QShowEvent* e)
{
    Form::showEvent(e);
    Timer2->start();
}

void frmLente::hideEvent(QHideEvent* e)
{
    // Hidden, it shows nothing: no screen is read.
    Timer2->stop();
    Form::hideEvent(e);
}

void frmLente::Timer2_Timer()
{
    const auto zx = patients::zoomValue(Text1->text());
    const auto zy = patients::zoomValue(Text2->text());
    if (!zx || !zy)
        return;
    const QSize view = PictureBox1->size();
    const QRect source = patients::magnifierSource(QCursor::pos(), view, *zx, *zy);
    QImage shown(view, QImage::Format_RGB32);
    shown.fill(Qt::black);
    if (!source.isEmpty()) {
        // The part of the rectangle on a screen; what lies beyond the desktop stays black.
        QScreen* screen = QGuiApplication::primaryScreen();
        const QRect desktop = screen ? screen->virtualGeometry() : QRect();
        const QRect inside = source.intersected(desktop);
        const CaptureResult grab = inside.isEmpty() ? CaptureResult{} : ScreenCapture::captureRectangle(inside);
        if (grab.ok()) {
            QImage canvas(source.size(), QImage::Format_RGB32);
            canvas.fill(Qt::black);
            QPainter p(&canvas);
            p.drawImage(QRect(inside.topLeft() - source.topLeft(), inside.size()), grab.image);
            p.end();
            shown = canvas.scaled(view, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        }
    }
    // The cross that marks the point under the pointer.
    QPainter p(&shown);
    p.setPen(Qt::black);
    const int a = twipsToPx(2160);
    const int b = twipsToPx(3720);
    p.drawLine(a, a, b, b);
    p.drawLine(a, b, b, a);
    p.end();
    PictureBox1->setPicture(shown);
}
