/*
 * Builds the fixed-size progress box: a white outer bar holding a navy inner bar whose width shows
 * the percent, a centred text and a cancel button. The button, and an unload while the box shows,
 * both go through requestCancel, which sets Cancelled and then emits cancelRequested.
 */
#include "intake/frmProgress.h"

#include "common/Units.h"
#include "intake/IntakeTexts.h"
#include "platform/TextLabel.h"

namespace T = quendra::intake::texts::imagewin;

frmProgress::frmProgress()
{
    setWindowTitle(T::progressCaption);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* c = new QWidget(this);
    setCentralWidget(c);
    setFixedSize(quendra::twipsToPx(4350), quendra::twipsToPx(1185));
    picProgress = new QWidget(c);
    // The bar is never less than 9 pixels high, however small the twip conversion comes out.
    picProgress->setGeometry(quendra::twipsToPx(90), quendra::twipsToPx(90), quendra::twipsToPx(4155), std::max(quendra::twipsToPx(135), 9));
    picProgress->setAutoFillBackground(true);
    picProgress->setPalette(QPalette(QColor(255, 255, 255)));
    picInner = new QWidget(picProgress);
    picInner->setAutoFillBackground(true);
    picInner->setPalette(QPalette(QColor(0, 0, 128)));
    picInner->setGeometry(0, 0, 1, picProgress->height());
    lblProgressText = new quendra::TextLabel(c);
    lblProgressText->setAlignment(Qt::AlignCenter);
    lblProgressText->setGeometry(quendra::twipsToPx(90), quendra::twipsToPx(300), quendra::twipsToPx(4155), quendra::twipsToPx(300));
    btnCancel = new QPushButton(T::progressCancel, c);
    btnCancel->setGeometry(quendra::twipsToPx(1560), quendra::twipsToPx(660), quendra::twipsToPx(1215), quendra::twipsToPx(375));
    connect(btnCancel, &QPushButton::clicked, this, [this] { requestCancel(); });
}

void frmProgress::requestCancel()
{
    // The flag is set before the signal, so any handler of cancelRequested already sees Cancelled
    // true.
    Cancelled = true;
    emit cancelRequested();
}

void frmProgress::onUnload(bool& cancel)
{
    Q_UNUSED(cancel);
    // closed while it shows (its close box, the program's end): the work it reports on stops
    if (isVisible())
        requestCancel();
}

void frmProgress::setPercent(int percent)
{
    // The percent is clamped to 100 and scaled to the outer width. For an outer bar of 277 pixels,
    // 50 gives 277*50/100 = 138, and 150 gives the full 277.
    const int w = percent <= 0 ? 1 : picProgress->width() * std::min(percent, 100) / 100;
    picInner->setGeometry(0, 0, std::max(1, w), picProgress->height());
}
