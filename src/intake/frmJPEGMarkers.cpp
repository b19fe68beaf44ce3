/*
 * Shows a checkable list of APP1 to APP14 whose ticks mirror the Markers bit mask. LoadList writes
 * the mask into the ticks, and each tick change writes the ticks back into the mask. OK and Cancel
 * only hide the dialog; Cancel and the close box also set Cancelled. The caller therefore reads
 * Markers and Cancelled after the dialog is hidden.
 */
#include "intake/frmJPEGMarkers.h"

#include <QCloseEvent>
#include <QShortcut>

#include "intake/IntakeTexts.h"
#include "platform/Forms.h"

namespace T = quendra::intake::texts::imagewin;

namespace {
// Twips to pixels, at 15 twips per pixel.
int px(int twips) { return twips / 15; }
}  // namespace

frmJPEGMarkers::frmJPEGMarkers()
{
    setWindowTitle(T::markersCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* c = new QWidget(this);
    setCentralWidget(c);
    setFixedSize(px(4680), px(4650));
    lstJPEGMarkers = new QListWidget(c);
    lstJPEGMarkers->setGeometry(px(120), px(120), px(3060), px(4080));
    cmdOK = new QPushButton(T::ok, c);
    cmdOK->setGeometry(px(3360), px(120), px(1215), px(375));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(T::cancel, c);
    cmdCancel->setGeometry(px(3360), px(600), px(1215), px(375));
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, cmdCancel, &QPushButton::click);
    connect(cmdOK, &QPushButton::clicked, this, [this] { quendra::Forms::hide(*this); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        Cancelled = true;
        quendra::Forms::hide(*this);
    });
    connect(lstJPEGMarkers, &QListWidget::itemChanged, this, [this] { listClicked(); });
}

void frmJPEGMarkers::LoadList()
{
    // Each setCheckState below sends itemChanged. The flag keeps listClicked from rebuilding
    // Markers out of a half-filled list.
    loading_ = true;
    lstJPEGMarkers->clear();
    for (int i = 1; i <= 14; ++i) {
        auto* item = new QListWidgetItem(T::markerItem + QString::number(i), lstJPEGMarkers);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Item i is bit i - 1: with Markers 0x5, APP1 and APP3 are ticked.
        item->setCheckState((Markers & (1u << (i - 1))) ? Qt::Checked : Qt::Unchecked);
    }
    loading_ = false;
}

void frmJPEGMarkers::listClicked()
{
    if (loading_)
        return;
    quint32 m = 0;
    for (int i = 0; i < lstJPEGMarkers->count(); ++i)
        if (lstJPEGMarkers->item(i)->checkState() == Qt::Checked)
            m |= 1u << i;
    Markers = m;
}

void frmJPEGMarkers::closeEvent(QCloseEvent* event)
{
    // the control menu's close counts as Cancel; the dialog stays loaded
    Cancelled = true;
    event->ignore();
    quendra::Forms::hide(*this);
}
