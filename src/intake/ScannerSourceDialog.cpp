/*
 * Lists the scanners found, preselects the current device or else the first row, and records the
 * answer in Cancelled. OK, a double-click on a row, Cancel and closing the window all just hide
 * the form, so Cancelled and chosen() can still be read once it is hidden.
 */
#include "intake/ScannerSourceDialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QStyle>
#include <algorithm>
#include <QVBoxLayout>

#include "intake/IntakeTexts.h"

namespace T = quendra::intake::texts::imagewin;

ScannerSourceDialog::ScannerSourceDialog(const QList<quendra::ScannerDevice>& devices, const QString& current)
    : devices_(devices)
{
    setWindowTitle(T::selectScannerTitle);
    auto* c = new QWidget(this);
    setCentralWidget(c);
    auto* v = new QVBoxLayout(c);
    lstSources = new QListWidget(c);
    for (const auto& d : devices) {
        lstSources->addItem(d.label());
        // A device whose name equals current selects its row; with duplicate names the last match
        // wins.
        if (d.name == current)
            lstSources->setCurrentRow(lstSources->count() - 1);
    }
    // With no match the first row is preselected; an empty list leaves currentRow at -1, so
    // chosen() returns an empty name.
    if (lstSources->currentRow() < 0 && lstSources->count() > 0)
        lstSources->setCurrentRow(0);
    v->addWidget(lstSources);
    auto* h = new QHBoxLayout;
    cmdOK = new QPushButton(QStringLiteral("OK"), c);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), c);
    h->addStretch(1);
    h->addWidget(cmdOK);
    h->addWidget(cmdCancel);
    v->addLayout(h);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        Cancelled = false;
        hide();
    });
    connect(lstSources, &QListWidget::itemDoubleClicked, cmdOK, &QPushButton::click);
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        Cancelled = true;
        hide();
    });
    // Wide enough for the longest device name to show whole.
    const int chrome = 2 * lstSources->frameWidth() + 2 * v->contentsMargins().left() +
                       lstSources->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lstSources);
    // For example, a 380 px name plus 30 px of chrome gives 410, so the 420 px minimum wins.
    resize(std::max(420, lstSources->sizeHintForColumn(0) + chrome), 240);
}

QString ScannerSourceDialog::chosen() const
{
    const int row = lstSources->currentRow();
    // Rows line up with devices_ because each device added one item in order; the bounds check
    // covers -1 for no selection.
    return row >= 0 && row < devices_.size() ? devices_[row].name : QString();
}

void ScannerSourceDialog::closeEvent(QCloseEvent* event)
{
    Cancelled = true;
    // The close is ignored and the form only hidden, so it stays alive for the caller; closing
    // counts as a cancel.
    event->ignore();
    hide();
}
