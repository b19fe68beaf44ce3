#include "patients/WindowPrint.h"
#include "patients/frmElenco.h"

#include <algorithm>

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include "common/Units.h"
#include "patients/PatientTexts.h"
#include "patients/port/CurrentPatient.h"
#include "patients/port/ProgramEnd.h"
#include "patients/StartPictures.h"
#include "patients/frmCerca.h"
#include "patients/frmInizio.h"
#include "patients/frmScheda.h"
#include "platform/Dialogs.h"
#include "platform/LinePrinter.h"
#include "platform/Forms.h"
#include "platform/TextLabel.h"

using namespace quendra;

namespace {
// The grid's column widths in twips (columns 1 to 5), at 15 twips per pixel.
constexpr int kWidthsTwips[] = {1000, 2100, 2100, 1200, 1200};
constexpr quint32 kWhite = 0xFFFFFF;
constexpr quint32 kLightCyan = 0xFFFF80;
}  // namespace

frmElenco::frmElenco()
{
    setWindowTitle(patients::texts::ListCaption);
    Data1 = new DataControl(this);
    Data1->setRecordSource(QStringLiteral("IDFirst"));

    auto* order = menuBar()->addMenu(patients::texts::MenuOrder);
    mnuUp = order->addAction(patients::texts::MenuUp);
    mnuDown = order->addAction(patients::texts::MenuDown);
    mnuPrint = menuBar()->addAction(patients::texts::MenuPrint);

    auto* central = new QWidget(this);
    auto* col = new QVBoxLayout(central);
    rows = new patients::PatientList(this);
    MSFlexGrid1 = new QTableView(central);
    MSFlexGrid1->setModel(rows);
    MSFlexGrid1->setToolTip(patients::texts::ListTip);
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFlexGrid1->verticalHeader()->hide();
    MSFlexGrid1->verticalHeader()->setDefaultSectionSize(MSFlexGrid1->fontMetrics().height() + 4);
    // the widths hold for every reading of the query; a column holding a longer text than its
    // width grows to show it whole, measured as the rows are read, block by block
    connect(rows, &QAbstractItemModel::modelReset, this, [this] {
        for (WidestText& w : m_widest)
            w.reset(MSFlexGrid1->font());
        widenColumns(0, rows->rowCount() - 1);
    });
    connect(rows, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { widenColumns(first, last); });
    // rows read afresh after another program's write stand in new places, and a text deleted
    // there leaves no width behind: the widths are taken again from every row read
    connect(rows, &QAbstractItemModel::layoutChanged, this, [this] {
        for (WidestText& w : m_widest)
            w.reset(MSFlexGrid1->font());
        widenColumns(0, rows->rowCount() - 1);
    });
    // a column wider than the grid is read to its end: the grid scrolls sideways by pixels, not
    // a whole column at a time
    MSFlexGrid1->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    col->addWidget(MSFlexGrid1, 1);

    auto* bottom = new QHBoxLayout;
    Label1 = new TextLabel(patients::texts::ListTotal, central);
    Label2 = new TextLabel(patients::texts::ListNumber, central);
    // "Total:" counts the patients of every reading of the rows, another program's writes included
    connect(rows, &patients::PatientList::recordCountChanged, Label2,
            [this](int count) { Label2->setText(QString::number(count)); });
    bottom->addWidget(Label1);
    bottom->addWidget(Label2);
    bottom->addStretch(1);
    cmdSearch = new QPushButton(patients::texts::BtnSearch, central);
    cmdMenu = new QPushButton(patients::texts::BtnMenu, central);
    bottom->addWidget(cmdSearch);
    bottom->addWidget(cmdMenu);
    Image1 = new TextLabel(central);
    Image1->setPixmap(startpictures::splashEmblem());
    Image1->installEventFilter(this);
    bottom->addWidget(Image1, 0, Qt::AlignRight | Qt::AlignBottom);
    col->addLayout(bottom);
    setCentralWidget(central);

    connect(MSFlexGrid1, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { gridDoubleClick(i.row(), i.column()); });
    connect(mnuUp, &QAction::triggered, this, [this] { orderBy(Qt::AscendingOrder); });
    connect(mnuDown, &QAction::triggered, this, [this] { orderBy(Qt::DescendingOrder); });
    connect(mnuPrint, &QAction::triggered, this, [this] { print(); });
    connect(cmdSearch, &QPushButton::clicked, this, [this] {
        Forms::show<frmCerca>();
        Forms::hide(*this);
    });
    connect(cmdMenu, &QPushButton::clicked, this, [this] {
        Forms::show<frmInizio>();
        Forms::hide(*this);
    });
    setFixedSize(640, 480);
}

void frmElenco::widenColumns(int first, int last)
{
    MSFlexGrid1->setColumnWidth(0, 12);
    // a cell's text is laid out between the margins of the focus frame, left of the grid line,
    // as wide as the style lays it out (WidestText)
    const int margin = MSFlexGrid1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, MSFlexGrid1) + 1;
    const int grid = MSFlexGrid1->showGrid() ? 1 : 0;
    for (int c = 1; c <= 5; ++c) {
        WidestText& widest = m_widest[size_t(c - 1)];
        for (int r = first; r <= last; ++r)
            widest.add(rows->data(rows->index(r, c)).toString());
        const int header = MSFlexGrid1->horizontalHeader()->sectionSizeHint(c);
        MSFlexGrid1->setColumnWidth(c, std::max({twipsToPx(kWidthsTwips[c - 1]), header,
                                                 widest.width() + 2 * margin + grid}));
    }
}

void frmElenco::onActivate()
{
    Data1->Refresh();
    rows->sortOn(2, Qt::AscendingOrder);  // reads the rows again, and with them "Total:"
    MSFlexGrid1->setCurrentIndex(rows->index(0, 2));
    // whatever the grid scrolled to (the user's scroll, a surname wider than the grid made
    // current), it opens at its left edge: the IDs a double click opens are in view
    MSFlexGrid1->horizontalScrollBar()->setValue(MSFlexGrid1->horizontalScrollBar()->minimum());
}

void frmElenco::orderBy(Qt::SortOrder order)
{
    const QModelIndex current = MSFlexGrid1->currentIndex();
    const int column = current.isValid() ? current.column() : rows->sortColumn();
    if (!rows->sortOn(column, order))
        return;
    MSFlexGrid1->setCurrentIndex(rows->index(0, column));
}

void frmElenco::gridDoubleClick(int row, int column)
{
    const std::optional<qint64> id = rows->idAt(row, column);
    if (!id) {
        Dialogs::msgBox(patients::texts::ListNotId);
        return;
    }
    Forms::get<frmScheda>().Data1->seekKey(*id);
    Forms::show<frmScheda>();
    Forms::hide(*this);
}

void frmElenco::print()
{
    QPrinter printer;
    if (!Dialogs::print(printer))
        return;  // cancelled: nothing more
    keepMinimumMargins(printer);
    patients::printWindowPicture(printer, grab());
}

QColor frmElenco::gridBackground() const
{
    return MSFlexGrid1->palette().color(QPalette::Base);
}

void frmElenco::setGridBackground(const QColor& colour)
{
    QPalette p = MSFlexGrid1->palette();
    p.setColor(QPalette::Base, colour);
    MSFlexGrid1->setPalette(p);
}

bool frmElenco::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image1) {
        // a double click comes as press, release, double click, release: the release after the
        // double click is no click of its own
        if (event->type() == QEvent::MouseButtonPress) {
            m_afterDoubleClick = false;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            if (!m_afterDoubleClick)
                setGridBackground(fromVbColor(kWhite));
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            setGridBackground(fromVbColor(kLightCyan));
            m_afterDoubleClick = true;
        }
    }
    return Form::eventFilter(watched, event);
}

void frmElenco::closeEvent(QCloseEvent* event)
{
    // the close box hides the list and goes back to the start menu
    if (!isLoaded()) {
        event->accept();
        return;
    }
    event->ignore();
    Forms::hide(*this);
    Forms::show<frmInizio>();
}
