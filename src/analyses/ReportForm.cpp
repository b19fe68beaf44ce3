/*
 * Builds a report window from its ReportDesign and keeps its cells in step with the report's
 * model. The constructor lays out the button bar, the scrolling page with the patient header and
 * one row of labels per measurement, and records each norm, result and diagnosis label by its name
 * in m_cells. A model change naming a cell refreshes that cell; an unnamed change moves the header
 * to the patient who owns the results and refreshes every cell. Each repositioning of Data1
 * refreshes the cells, the age and the patient binding, while the buttons and the Ricketts menus
 * hide the window and lead to printing, program end or other subsystems' windows.
 */
#include "analyses/ReportForm.h"

#include <QHBoxLayout>
#include <QMenuBar>
#include <QStyle>

#include "common/Units.h"
#include "analyses/AnalysesTexts.h"
#include "analyses/ReportPrint.h"
#include "analyses/frmFine.h"
#include "intake/port/IntakePort.h"
#include "patients/core/CardRules.h"
#include "patients/core/Letterhead.h"
#include "patients/core/PatientModels.h"
#include "patients/port/CurrentPatient.h"
#include "patients/port/PatientsPort.h"
#include "patients/port/ProgramEnd.h"
#include "platform/DataControl.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/LinePrinter.h"
#include "platform/TextBinding.h"
#include "platform/TextLabel.h"
#include "platform/TwipsLayout.h"
#include "tracing/port/TracingPort.h"

using namespace quendra;
using namespace quendra::analyses;

namespace {


const QColor kFormPurple(0x80, 0, 0x80);

// The widest value a norm or result cell shows: a negative angle or distance of three digits.
const QString WidestValue = QStringLiteral("-188.8");


// Used for every table cell, fixed or filled; the caller keeps the returned label only for the
// cells the model writes into.
TextLabel* cellLabel(QWidget* parent, const QString& text, int left, int top, int width,
                     Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    TextLabel* l = placeLabel(parent, text, left, top, width);
    l->setFrameStyle(QFrame::Box | QFrame::Plain);
    // A fixed caption never shows cut: a narrow cell grows to hold it.
    widenToCaption(l, 4);
    l->setAlignment(align);
    l->setAutoFillBackground(true);
    return l;
}

// Returns early when the colour already matches, so refreshing every cell on each repositioning
// does not set palettes that have not changed.
void setTextColour(TextLabel* l, const QColor& colour)
{
    QPalette p = l->palette();
    if (p.color(QPalette::WindowText) == colour)
        return;
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
}

}  // namespace

ReportForm::ReportForm(Report report) : m_design(reportDesign(report))
{
    setWindowTitle(QString::fromUtf8(m_design.windowCaption));
    Data1 = new DataControl(this);
    Data1->setRecordSource(QStringLiteral("Pazienti"));

    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_view = new QWidget(central);
    m_view->setMinimumSize(quendra::twipsToPx(10800), quendra::twipsToPx(8400));
    m_view->setAutoFillBackground(true);
    row->addWidget(m_view, 1);
    VScroll1 = new QScrollBar(Qt::Vertical, central);
    row->addWidget(VScroll1);
    setCentralWidget(central);

    Picture1 = new QWidget(m_view);
    Picture1->setAutoFillBackground(true);
    // The page starts at scrollFrom, the same value the scroll bar starts at below, so the page
    // and the bar agree from the first move.
    Picture1->setGeometry(0, quendra::twipsToPx(m_design.scrollFrom), quendra::twipsToPx(10800), quendra::twipsToPx(10200));
    buildHeader();
    buildTable();
    buildButtonBar();
    if (m_design.hasMenu)
        buildMenus();

    // The scroll bar runs from the page's first top (at the top of the bar) to its last.
    VScroll1->setRange(qMin(m_design.scrollFrom, m_design.scrollTo),
                       qMax(m_design.scrollFrom, m_design.scrollTo));
    // In every design scrollTo lies below scrollFrom, so the bar is inverted: for Steiner the
    // range is -4000..0 with 0 at the top, and dragging down lowers the value and moves the page
    // up.
    VScroll1->setInvertedAppearance(m_design.scrollTo < m_design.scrollFrom);
    VScroll1->setInvertedControls(m_design.scrollTo < m_design.scrollFrom);
    VScroll1->setSingleStep(250);
    VScroll1->setPageStep(1000);
    VScroll1->setValue(m_design.scrollFrom);
    // The value is in twips: -4000 puts the page's top 4000 twips above the view.
    connect(VScroll1, &QScrollBar::valueChanged, this,
            [this](int value) { Picture1->move(0, quendra::twipsToPx(value)); });

    connect(&cells(), &ReportCells::changed, this, [this](const QString& label) {
        // A named change touches one cell; the model passes an empty name when the whole report
        // changed.
        if (!label.isEmpty()) {
            showCell(label);
            return;
        }
        // The report changed hands (a run for another patient wrote into it): its header goes
        // with it, so the cells are never shown under another patient's name.
        const qint64 owner = cells().patientId();
        // An owner of 0 means no run has written the report yet, so the header stays where it
        // stands.
        if (owner != 0 && owner != shownPatient()) {
            Data1->seekKey(owner);
            showAgeOfRecord();
        }
        showAllCells();
    });
    // showCell reads only the shown patient's cells, so each move of the record must refresh them
    // all.
    connect(Data1, &DataControl::Reposition, this, &ReportForm::showAllCells);
    patientBinding = new patients::PatientBinding(this, [this](qint64) { Forms::hide(*this); });
    // The binding is moved after each repositioning so it follows the patient now in the header.
    connect(Data1, &DataControl::Reposition, this, [this] { patientBinding->bindTo(shownPatient()); });
    // First fill before any repositioning; with no current record shownPatient is 0 and cellFor is
    // asked for patient 0.
    showAllCells();
    // The window is the page's width plus the scroll bar's, and 8400 twips high.
    resize(quendra::twipsToPx(10800) + VScroll1->sizeHint().width(), quendra::twipsToPx(8400));
}

// The model comes from reportModel for this design's report; the window does not hold it.
ReportModel& ReportForm::cells() const
{
    return reportModel(m_design.report);
}

void ReportForm::buildButtonBar()
{
    Picture2 = new QWidget(m_view);
    Picture2->setGeometry(0, 0, quendra::twipsToPx(10800), quendra::twipsToPx(855));
    Picture2->setAutoFillBackground(true);
    struct B {
        QPushButton** button;
        int left;
        QStyle::StandardPixmap icon;
        const char* tip;
    };
    const B buttons[] = {{&Command7, 360, QStyle::SP_DialogCloseButton, "Exit"},
                         {&CommandStampa, 1275, QStyle::SP_DialogSaveButton, "Print"},
                         {&CommandTrace, 2190, QStyle::SP_FileDialogContentsView, "Tracing"},
                         {&Command1, 3090, QStyle::SP_FileDialogDetailedView, "Patient form"},
                         {&Command3, 4005, QStyle::SP_DirOpenIcon, "Record examination"},
                         {&CommandScheda, 4920, QStyle::SP_MessageBoxInformation,
                          "Diagnostic report"}};
    // Each entry carries the address of its member pointer, so the named buttons are set before
    // the connects below use them.
    for (const B& b : buttons) {
        auto* button = new QPushButton(Picture2);
        button->setGeometry(quendra::twipsToPx(b.left), quendra::twipsToPx(120), quendra::twipsToPx(735), quendra::twipsToPx(615));
        button->setIcon(style()->standardIcon(b.icon));
        button->setIconSize(QSize(28, 28));
        button->setToolTip(QString::fromUtf8(b.tip));
        *b.button = button;
    }
    for (QPushButton* grey : {Command1, Command3}) {
        QPalette p = grey->palette();
        p.setColor(QPalette::Button, QColor(0xC0, 0xC0, 0xC0));
        grey->setPalette(p);
    }
    connect(Command7, &QPushButton::clicked, this, &ReportForm::Command7_Click);
    connect(CommandStampa, &QPushButton::clicked, this, &ReportForm::CommandStampa_Click);
    connect(CommandTrace, &QPushButton::clicked, this, &ReportForm::CommandTrace_Click);
    connect(Command1, &QPushButton::clicked, this, &ReportForm::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &ReportForm::Command3_Click);
    connect(CommandScheda, &QPushButton::clicked, this, &ReportForm::CommandScheda_Click);
    // Keeps the bar above the page, which scrolls up beneath it.
    Picture2->raise();
}

void ReportForm::buildHeader()
{
    const ReportDesign& d = m_design;
    Picture3 = new QWidget(Picture1);
    Picture3->setGeometry(0, quendra::twipsToPx(d.headerTop), quendra::twipsToPx(10800), quendra::twipsToPx(2775));

    // Hidden field bound to the record's ID; shownPatient reads the header's patient from it.
    txtFields.add(9, new QLineEdit(Picture3));
    txtFields[9]->hide();
    Data1->bind(QStringLiteral("ID"), txtFields[9]);

    Label200 = placeLabel(Picture3, QStringLiteral("Quendra"), 120, 240);
    QFont product(QStringLiteral("MS Sans Serif"));
    product.setPointSizeF(13.5);
    product.setBold(true);
    product.setItalic(true);
    Label200->setFont(product);
    Label200->adjustSize();
    setTextColour(Label200, kFormPurple);

    lblLabels.add(0, placeLabel(Picture3, QStringLiteral("Methodology:"), 3360, 360));
    lblLabels.add(2, placeLabel(Picture3, QStringLiteral("Tipo metodica"), d.methodLeft, 360,
                                2175));
    // The names are two lines high, so a long first name or surname goes on below, whole.
    Label199 = placeLabel(Picture3, QString(), 1560, 900, 1695, 495);
    Label8.add(2, placeLabel(Picture3, QString(), 3360, 900, 2655, 495));
    for (TextLabel* name : {Label199, Label8[2]}) {
        name->setWordWrap(true);
        name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    Label201 = placeLabel(Picture3, QStringLiteral("Age:"), 6120, 900);
    Label2.add(1, placeLabel(Picture3, QString(), 6480, 900, 240));
    Label202 = placeLabel(Picture3, QString::fromUtf8(d.yearsText), 6720, 900);
    Label4.add(2, placeLabel(Picture3, QString(), 7320, 900, 240));
    Label5.add(2, placeLabel(Picture3, QString::fromUtf8(d.monthsText), 7560, 900));
    lblLabels.add(1, placeLabel(Picture3, QString::fromUtf8(d.birthText), 240, 1410));
    Label9.add(2, placeLabel(Picture3, QString(), 1560, 1440, 1695));
    lblLabels.add(4, placeLabel(Picture3, QStringLiteral("XRay date:"), 3360, 1440));
    Label198 = placeLabel(Picture3, QString(), 4440, 1440, 1695);
    Data1->bind(QStringLiteral("Nome"), Label199);
    Data1->bind(QStringLiteral("Cognome"), Label8[2]);
    Data1->bind(QStringLiteral("Data di nascita"), Label9[2]);
    Data1->bind(QStringLiteral("Data RX"), Label198);
    // The age in the header is the age of the record shown, and the age the patient card (or the
    // methodology dialog) last computed: the last writer wins.
    connect(Data1, &DataControl::Reposition, this, &ReportForm::showAgeOfRecord);
    // Starts from patients::age(); the next repositioning replaces it with the age computed from
    // the header's own dates.
    showAge(Label2[1], Label4[2], patients::age());

    QFont heading(QStringLiteral("MS Sans Serif"));
    heading.setPointSizeF(8.25);
    heading.setBold(true);
    const struct {
        const char* text;
        int left;
    } headings[] = {{"Measurement", d.measurementHeadingLeft},
                    {"Normal", 3480},
                    {d.resultHeading, d.resultHeadingLeft},
                    {"Diagnostic indication of the single measurement", d.diagnosisHeadingLeft}};
    for (const auto& h : headings) {
        TextLabel* l = placeLabel(Picture3, QString::fromUtf8(h.text), h.left, 2280);
        l->setFont(heading);
        l->adjustSize();
    }
}

void ReportForm::buildTable()
{
    const ReportDesign& d = m_design;
    const auto rows = reportRows(d.report);
    // Starting one row above firstRowTop makes the first row land on it after the increment: for
    // Steiner row 1 sits at 4080, row 2 at 4440.
    int top = d.firstRowTop - 360;
    for (const ReportRow& r : rows) {
        for (const ReportSectionDesign& s : d.sections) {
            if (s.beforeRow != r.number)
                continue;
            TextLabel* l = placeLabel(Picture1, QString::fromUtf8(s.screen), s.left, s.top, s.width);
            l->setAlignment(Qt::AlignCenter);
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
            // A section title resets the running top, so the next row goes 360 twips under the
            // title rather than under the last row.
            top = s.top;
        }
        top += 360;
        const int idx = r.number - 1;
        const QString title = idx < int(d.screenTitles.size())
                                  ? QString::fromUtf8(d.screenTitles[size_t(idx)])
                                  : QString::fromUtf8(r.title);
        cellLabel(Picture1, title, d.columns[0], top, 3255);
        TextLabel* norm = cellLabel(Picture1, QString(), d.columns[1], top, d.normWidth,
                                    Qt::AlignRight | Qt::AlignVCenter);
        // Norm and result cells grow to hold "-188.8", so no value of that width is cut.
        widenToHold(norm, WidestValue);
        // Only norm, result and diagnosis cells are recorded by name; titles, tolerances and units
        // are fixed text set here once.
        m_cells.insert(QString::fromUtf8(r.normLabel), norm);
        cellLabel(Picture1, toleranceText(r), d.columns[2], top, d.toleranceWidth);
        TextLabel* result = cellLabel(Picture1, QString(), d.columns[3], top, 495,
                                      Qt::AlignRight | Qt::AlignVCenter);
        widenToHold(result, WidestValue);
        m_cells.insert(QString::fromUtf8(r.resultLabel), result);
        cellLabel(Picture1, QString::fromUtf8(r.unit), d.columns[4], top, 375);
        m_cells.insert(QString::fromUtf8(r.diagnosisLabel),
                       cellLabel(Picture1, QString(), d.columns[5], top, d.diagnosisWidth));
    }
    // The method name in the header is recorded as a cell too, so the model can write it like any
    // other.
    m_cells.insert(QStringLiteral("lblLabels(2)"), lblLabels[2]);
}

// The menu entries reuse the button handlers, except Back, which returns to the results hub, and
// Exit.
void ReportForm::buildMenus()
{
    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuScheda = mnuFile->addAction(QStringLiteral("&Patient form"));
    mnuCartcl = mnuFile->addAction(QStringLiteral("&Record examination"));
    mnuDietro = mnuFile->addAction(QStringLiteral("&Back"));
    mnuEsci = mnuFile->addAction(QStringLiteral("&Exit"));
    mnuStampa = menuBar()->addAction(QStringLiteral("&Print"));
    mnuDiagno = menuBar()->addAction(QStringLiteral("&Diagnostic report"));
    connect(mnuScheda, &QAction::triggered, this, &ReportForm::Command1_Click);
    connect(mnuCartcl, &QAction::triggered, this, &ReportForm::Command3_Click);
    connect(mnuDietro, &QAction::triggered, this, &ReportForm::mnuDietro_Click);
    connect(mnuEsci, &QAction::triggered, this, &ReportForm::mnuEsci_Click);
    connect(mnuStampa, &QAction::triggered, this, &ReportForm::CommandStampa_Click);
    connect(mnuDiagno, &QAction::triggered, this, &ReportForm::CommandScheda_Click);
}

// A name not built in this window gives nullptr.
TextLabel* ReportForm::cell(const QString& label) const
{
    return m_cells.value(label, nullptr);
}

int ReportForm::pageTop() const
{
    return VScroll1->value();
}

void ReportForm::showCell(const QString& label)
{
    // Names the model sends that this window did not build are ignored.
    TextLabel* l = m_cells.value(label, nullptr);
    if (!l)
        return;
    // Only the cells of the patient in the header; any other patient's read as designed.
    const Cell c = cells().cellFor(shownPatient(), label);
    showValue(l, c.text);
    setTextColour(l, c.color);
}

void ReportForm::showAllCells()
{
    for (auto it = m_cells.constBegin(); it != m_cells.constEnd(); ++it)
        showCell(it.key());
}

qint64 ReportForm::shownPatient() const
{
    // With no current record the header stands on no patient: 0.
    if (!Data1->hasCurrentRecord())
        return 0;
    // Empty or non-numeric ID text also gives 0 through toLongLong.
    return txtFields[9]->text().trimmed().toLongLong();
}

// The age comes from the header's own birth and X-ray date labels, not from patients::age(); both
// parts are cleared when there is no record or calcolaEta does not show an age.
void ReportForm::showAgeOfRecord()
{
    if (!Data1->hasCurrentRecord()) {
        Label2[1]->clear();
        Label4[2]->clear();
        return;
    }
    const card::CardAge age = card::calcolaEta(Label9[2]->text(), Label198->text());
    Label2[1]->setText(age.shown ? age.yearsText() : QString());
    Label4[2]->setText(age.shown ? age.monthsText() : QString());
}

void ReportForm::showReport()
{
    const qint64 owner = cells().patientId();
    // A report no run has written yet (owner 0) stands on the current patient instead.
    Data1->seekKey(owner != 0 ? owner : CurrentPatient::id());
    showAgeOfRecord();
    Forms::show(*this);
}

void ReportForm::onLoad()
{
    // A report loaded after a run stands on the patient its cells belong to from the start.
    if (const qint64 owner = cells().patientId(); owner != 0) {
        Data1->seekKey(owner);
        showAgeOfRecord();
    }
}

void ReportForm::onActivate()
{
    // Only the design with a menu raises its button bar again on activation.
    if (m_design.hasMenu)
        Picture2->raise();
}

void ReportForm::onUnload(bool& cancel)
{
    // Closing a report ends the program, unless the user chose not to end it.
    if (programEnding()) {
        Data1->unload();
        return;
    }
    // The window stays open when endProgramAfter returns false; Data1 is unloaded only through the
    // callback passed to it.
    cancel = !endProgramAfter([this] { Data1->unload(); });
}

void ReportForm::CommandStampa_Click()
{
    // A null printer means the print dialog was cancelled, so nothing prints.
    auto printer = LinePrinter::choose();
    if (!printer)
        return;  // the print dialog was cancelled
    ReportPrintHeader header;
    auto& head = patients::Letterhead::instance();
    for (int i = 0; i < 4; ++i)
        header.letterhead[size_t(i)] = head.line(i + 1);
    // The patient the results belong to, as the header shows it.
    header.firstName = Label199->text();
    header.surname = Label8[2]->text();
    header.xrayDate = Label198->text();
    header.years = Label2[1]->text();
    header.months = Label4[2]->text();
    printReport(*printer, m_design, cells(), header);
}

// Always refuses with the Comparative message, then leaves this report for the methodology window
// with Comparative selected.
void ReportForm::CommandScheda_Click()
{
    Dialogs::msgBox(texts::ComparativeNeeded);
    Forms::hide(*this);
    intake::showMethodologyWithComparative();
}

void ReportForm::CommandTrace_Click()
{
    // Downs shows the tracing before hiding itself; the other designs hide first.
    if (m_design.showTracingFirst) {
        tracing::showTracing();
        Forms::hide(*this);
    } else {
        Forms::hide(*this);
        tracing::showTracing();
    }
}

void ReportForm::Command1_Click()
{
    Forms::hide(*this);
    patients::showCard();
}

void ReportForm::Command3_Click()
{
    Forms::hide(*this);
    // The clinical record is positioned before it is shown, so it opens on the current record.
    patients::positionClinicalRecord();
    patients::showClinicalRecord();
}

void ReportForm::Command7_Click()
{
    // asked first: a user who chooses not to end keeps this window on screen
    endProgramAfter([this] {
        if (m_design.hasMenu)
            hide();
    });
}

// Back returns from this report to the results hub.
void ReportForm::mnuDietro_Click()
{
    Forms::hide(*this);
    Forms::show<frmFine>();
}

void ReportForm::mnuEsci_Click()
{
    // Like the Exit button: hiding the window alone would leave a program nobody can see.
    Command7_Click();
}
