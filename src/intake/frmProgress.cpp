#include "intake/frmProgress.h"

#include "intake/IntakeTexts.h"

namespace T = quendra::intake::texts::imagewin;

namespace {
int px(int twips) { return twips / 15; }
}  // namespace

frmProgress::frmProgress()
{
    setWindowTitle(T::progressCaption);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* c = new QWidget(this);
    setCentralWidget(c);
    setFixedSize(px(4350), px(1185));
    picProgress = new QWidget(c);
    picProgress->setGeometry(px(90), px(90), px(4155), std::max(px(135), 9));
    picProgress->setAutoFillBackground(true);
    picProgress->setPalette(QPalette(QColor(255, 255, 255)));
    picInner = new QWidget(picProgress);
    picInner->setAutoFillBackground(true);
    picInner->setPalette(QPalette(QColor(0, 0, 128)));
    picInner->setGeometry(0, 0, 1, picProgress->height());
    lblProgressText = new QLabel(c);
    lblProgressText->setAlignment(Qt::AlignCenter);
    lblProgressText->setGeometry(px(90), px(300), px(4155), px(300));
    btnCancel = new QPushButton(T::progressCancel, c);
    btnCancel->setGeometry(px(1560), px(660), px(1215), px(375));
    connect(btnCancel, &QPushButton::clicked, this, [this] { Cancelled = true; });
}

void frmProgress::setPercent(int percent)
{
    const int w = percent <= 0 ? 1 : picProgress->width() * std::min(percent, 100) / 100;
    picInner->setGeometry(0, 0, std::max(1, w), picProgress->height());
}
