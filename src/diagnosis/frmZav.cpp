/*
 * The comparative report window presents a patient header bound to the Pazienti table, and under
 * it every section and row of the comparative analysis as labelled cells in a tall scrolling
 * panel. Cell texts and colours come from comparativeRowsModel and are shown again whenever the
 * model changes while the window is visible, and at each activation. A button bar and menus hide
 * this window and show another. Deactivating the window runs the automatic diagnosis, except the
 * one time diagnosisCommand has already run it and set m_deactivationRunDone.
 */
#include "diagnosis/frmZav.h"

#include <QEvent>
#include <QFont>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>

#include "diagnosis/DiagnosisRun.h"
#include "diagnosis/ZavPrint.h"
#include "diagnosis/core/ComparativeRows.h"
#include "diagnosis/core/DiagnosisModels.h"
#include "diagnosis/core/DiagnosisTexts.h"
#include "diagnosis/frmDiagnosi.h"
#include "analyses/port/AnalysesPort.h"
#include "intake/port/IntakePort.h"
#include "patients/core/PatientModels.h"
#include "patients/port/CurrentPatient.h"
#include "patients/port/PatientsPort.h"
#include "patients/port/ProgramEnd.h"
#include "platform/Dialogs.h"
#include "platform/TextBinding.h"
#include "platform/TwipsLayout.h"
#include "platform/Forms.h"
#include "tracing/port/TracingPort.h"
#include "platform/TextLabel.h"

using namespace quendra;
using namespace quendra::diagnosis;

namespace {

// Twips to pixels (15 twips a pixel).
int zavTw(int twips)
{
    // Integer division: for example, 255 twips gives 17 pixels.
    return twips / 15;
}

QRect zavRect(int left, int top, int width, int height)
{
    return {zavTw(left), zavTw(top), zavTw(width), zavTw(height)};
}

const QColor kZavPurple(0x80, 0x00, 0x80);

// Returns early when the colour already matches, so showing unchanged rows does not reassign
// palettes.
void setTextColour(TextLabel* l, const QColor& c)
{
    QPalette p = l->palette();
    if (p.color(QPalette::WindowText) == c)
        return;
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

// A picture for a graphical button: its initial drawn on a plain face.
QIcon buttonPicture(const QString& letter)
{
    // 32×32 pixels with a transparent background, matching the icon size set on the buttons.
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(0, 0, 128));
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(20);
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, letter);
    return QIcon(pm);
}

}  // namespace

frmZav::frmZav()
{
    patientBinding = new quendra::patients::PatientBinding(this, [this](qint64) { quendra::Forms::hide(*this); });
    setWindowTitle(texts::reportCaption);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    // 11805×12255 twips gives a fixed 787×817 pixel window.
    central->setFixedSize(zavTw(11805), zavTw(12255));

    // Hidden data control over the patients table; the header's fields are bound to it in
    // buildHeader and it is positioned in onActivate.
    Data1 = new DataControl(this);
    Data1->setRecordSource(QStringLiteral("Pazienti"));
    Data1->setVisible(false);

    Picture1 = new QWidget(central);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // Tall enough for every row; only part of it shows at a time, moved by VScroll1.
    Picture1->setGeometry(zavRect(0, 840, 10845, 50370));
    Picture1->setAutoFillBackground(true);

    // The header panel is a child of Picture1 and scrolls with the rows. The buttons panel sits on
    // the central widget and stays put. All panels must exist before the event filters are
    // installed below.
    buildHeader();
    buildRows();
    buildButtons();
    buildMenus();

    VScroll1 = new QScrollBar(Qt::Vertical, central);
    VScroll1->setGeometry(zavRect(11040, 4200, 375, 975));
    // The report counts from 840 at the top down to -15000; the bar counts upward.
    VScroll1->setRange(-840, 15000);
    VScroll1->setSingleStep(250);
    VScroll1->setPageStep(1000);
    VScroll1->setValue(-840);
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int v) {
        // The panel's top is the negated value in pixels. The starting value of -840 puts it at 56
        // pixels, its built position, and the maximum of 15000 puts it at -1000.
        Picture1->move(0, zavTw(-v));
    });

    // Right-clicking these panels opens the File menu; double-clicking the header opens the
    // diagnostic report (see eventFilter).
    for (QWidget* w : {static_cast<QWidget*>(central), Picture1, Picture2, Picture3})
        w->installEventFilter(this);

    // The rows are shown while the report is on screen, and afresh at each activation.
    connect(&comparativeRowsModel(), &ReportCells::changed, this, [this] {
        if (isVisible())
            showRows();
    });
}

// Null for a name not registered by buildHeader or buildRows.
TextLabel* frmZav::label(const QString& name) const
{
    const auto it = m_labels.find(name);
    return it == m_labels.end() ? nullptr : it->second;
}

int frmZav::scrollValue() const
{
    // The bar runs upward and the report downward, so the sign is flipped: a bar value of -840
    // reads as 840.
    return -VScroll1->value();
}

void frmZav::setScrollValue(int value)
{
    VScroll1->setValue(-value);
}

void frmZav::buildHeader()
{
    Picture3 = new QWidget(Picture1);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    // Starts 8 pixels above Picture1's top, inside the scrolling panel.
    Picture3->setGeometry(zavRect(0, -120, 10935, 2775));
    Picture3->setAutoFillBackground(true);

    // Each header label is registered by name, so showRows can find lblLabels(2) here too.
    const auto add = [this](const QString& name, const QString& caption, QRect r) {
        TextLabel* l = new TextLabel(caption, Picture3);
        l->setObjectName(name);
        l->setGeometry(r);
        m_labels[name] = l;
        return l;
    };
    Label200 = add(QStringLiteral("Label200"), texts::programName, zavRect(120, 240, 2415, 375));
    QFont product(QStringLiteral("MS Sans Serif"));
    product.setPointSizeF(13.5);
    product.setBold(true);
    product.setItalic(true);
    Label200->setFont(product);
    setTextColour(Label200, kZavPurple);

    // The array indices are 0, 2, 1 and 4, not in creation order; other code addresses these
    // labels by index.
    lblLabels.add(0, add(QStringLiteral("lblLabels(0)"), QStringLiteral("Methodology:"),
                         zavRect(3360, 360, 975, 255)));
    lblLabels.add(2, add(QStringLiteral("lblLabels(2)"), texts::methodDesignCaption,
                         zavRect(4440, 360, 3135, 255)));
    auto* id = new QLineEdit(Picture3);
    id->setObjectName(QStringLiteral("txtFields(9)"));
    id->setGeometry(zavRect(240, 870, 735, 285));
    id->setEnabled(false);
    id->setAlignment(Qt::AlignCenter);
    txtFields.add(9, id);
    Label199 = add(QStringLiteral("Label199"), {}, zavRect(1560, 900, 1695, 495));
    TextLabel* surname = add(QStringLiteral("Label8(2)"), {}, zavRect(3360, 900, 2415, 495));
    // The names are two lines high, so a long first name or surname goes on below, whole.
    Label199->setWordWrap(true);
    surname->setWordWrap(true);
    // The age is shown as years in Label2(1) and months in Label4(2), with fixed captions between
    // them.
    add(QStringLiteral("Label201"), QStringLiteral("Age:"), zavRect(6120, 900, 375, 255));
    Label2.add(1, add(QStringLiteral("Label2(1)"), {}, zavRect(6480, 900, 255, 255)));
    add(QStringLiteral("Label202"), QStringLiteral("years   "), zavRect(6720, 900, 495, 255));
    Label4.add(2, add(QStringLiteral("Label4(2)"), {}, zavRect(7320, 900, 255, 255)));
    // the age the patient card (or the methodology dialog) computed
    showAge(Label2[1], Label4[2], patients::age());
    add(QStringLiteral("Label5(2)"), QStringLiteral("months"), zavRect(7560, 900, 615, 255));
    lblLabels.add(1, add(QStringLiteral("lblLabels(1)"), QStringLiteral("Birth date:"),
                         zavRect(240, 1440, 1335, 255)));
    TextLabel* birth = add(QStringLiteral("Label9(2)"), {}, zavRect(1560, 1440, 1335, 255));
    lblLabels.add(4, add(QStringLiteral("lblLabels(4)"), QStringLiteral("X Ray date:"),
                         zavRect(3360, 1440, 855, 255)));
    Label198 = add(QStringLiteral("Label198"), {}, zavRect(4320, 1440, 1335, 255));

    QFont heading(QStringLiteral("MS Sans Serif"));
    heading.setPointSizeF(8.25);
    heading.setBold(true);
    // Column headings over the rows, all at top 2280 twips and with left and width in twips.
    const struct {
        const char* name;
        const char* caption;
        int left, width;
    } headings[] = {{"Label60(1)", "Measurement", 240, 2535},
                    {"Label57(1)", "Normal", 3480, 735},
                    {"Label58(1)", "Result", 4560, 975},
                    {"Label59(1)", "Diagnosis based on single value", 5640, 5295}};
    for (const auto& h : headings) {
        add(QString::fromLatin1(h.name), QString::fromLatin1(h.caption),
            zavRect(h.left, 2280, h.width, 255))
            ->setFont(heading);
    }

    // The header's fixed captions show whole in the installed family, in their own fonts.
    for (TextLabel* l : Picture3->findChildren<TextLabel*>())
        widenToCaption(l);

    // Keys are column names of the patients table; the header shows whichever record Data1 is on.
    Data1->bind(QStringLiteral("ID"), id);
    Data1->bind(QStringLiteral("Nome"), Label199);
    Data1->bind(QStringLiteral("Cognome"), surname);
    Data1->bind(QStringLiteral("Data di nascita"), birth);
    Data1->bind(QStringLiteral("Data RX"), Label198);
}

void frmZav::buildRows()
{
    // Splits an indexed name such as "Label4(7)" into "Label4" and 7. Only Label2 and Label4 names
    // are also entered into the control arrays of those names.
    static const QRegularExpression indexed(QStringLiteral("^(Label\\d+)\\((\\d+)\\)$"));
    const auto add = [this](const char* utf8, QRect r, Qt::Alignment align, bool border) {
        const QString name = QString::fromUtf8(utf8);
        TextLabel* l = new TextLabel(Picture1);
        l->setObjectName(name);
        l->setGeometry(r);
        l->setAlignment(align | Qt::AlignVCenter);
        if (border)
            l->setFrameStyle(QFrame::Box | QFrame::Plain);
        m_labels[name] = l;
        const auto m = indexed.match(name);
        if (m.hasMatch() && m.captured(1) == QLatin1String("Label2"))
            Label2.add(m.captured(2).toInt(), l);
        if (m.hasMatch() && m.captured(1) == QLatin1String("Label4"))
            Label4.add(m.captured(2).toInt(), l);
        return l;
    };
    // The first section title begins at 3000 twips, under the column headings at 2280.
    int top = 3000;
    for (const ComparativeSection& s : comparativeSections()) {
        // Section 1 is drawn wider and further right than the others.
        const int left = s.section == 1 ? 240 : 120;
        const int width = s.section == 1 ? 10815 : s.section == 2 ? 10695 : 10575;
        add(s.titleLabel, zavRect(left, top, width, 255), Qt::AlignHCenter, false);
        // Rows sit 360 twips apart, the first one 360 under its section title.
        int rowTop = top + 360;
        for (int row = s.firstRow; row <= s.lastRow; ++row, rowTop += 360) {
            const ComparativeRow& r = comparativeRow(row);
            add(r.titleLabel, zavRect(120, rowTop, 3255, 255), Qt::AlignLeft, true);
            // The widest value a norm or result shows: a negative number of three digits.
            widenToHold(add(r.normLabel, zavRect(3480, rowTop, 495, 255), Qt::AlignRight, true),
                        QStringLiteral("-188.8"));
            add(r.toleranceLabel, zavRect(4080, rowTop, 375, 255), Qt::AlignLeft, true);
            widenToHold(add(r.resultLabel, zavRect(4560, rowTop, 495, 255), Qt::AlignRight, true),
                        QStringLiteral("-188.8"));
            add(r.unitLabel, zavRect(5160, rowTop, 375, 255), Qt::AlignLeft, true);
            add(r.diagnosisLabel, zavRect(5640, rowTop, 5175, 255), Qt::AlignLeft, true);
        }
        // The next section starts 480 twips below this section's last row. For example, rows at
        // 3360, 3720 and 4080 leave rowTop at 4440, so the next title is at 4560.
        top = rowTop - 360 + 480;
    }
}

void frmZav::buildButtons()
{
    // On the central widget, not Picture1, so the buttons stay in place while the report scrolls.
    Picture2 = new QWidget(centralWidget());
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setGeometry(zavRect(0, 0, 10935, 855));
    Picture2->setAutoFillBackground(true);
    const auto add = [this](const char* name, const char* tip, const char* letter, int left) {
        auto* b = new QPushButton(Picture2);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(zavRect(left, 120, 735, 615));
        b->setToolTip(QString::fromLatin1(tip));
        b->setIcon(buttonPicture(QString::fromLatin1(letter)));
        b->setIconSize(QSize(32, 32));
        return b;
    };
    Command7 = add("Command7", "Close", "X", 360);
    CommandStampa = add("CommandStampa", "Print", "P", 1275);
    CommandTrace = add("CommandTrace", "Tracing", "T", 2190);
    Command1 = add("Command1", "Patient form", "F", 3120);
    Command3 = add("Command3", "Case history\\Record examination", "C", 4005);
    CommandScheda = add("CommandScheda", "Diagnostic report", "D", 4920);

    // Closes by ending the program straight away, without hiding this window first.
    connect(Command7, &QPushButton::clicked, this, [] { unloadAllAndEnd(); });
    connect(CommandStampa, &QPushButton::clicked, this, [this] { printCommand(); });
    connect(CommandTrace, &QPushButton::clicked, this, [this] { hideAndShow(&tracing::showTracing); });
    connect(Command1, &QPushButton::clicked, this, [this] { hideAndShow(&patients::showCard); });
    connect(Command3, &QPushButton::clicked, this, [this] { caseHistoryCommand(); });
    connect(CommandScheda, &QPushButton::clicked, this, [this] { diagnosisCommand(); });
}

void frmZav::buildMenus()
{
    // This menu doubles as the right-click popup in eventFilter.
    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuScheda = mnuFile->addAction(QStringLiteral("&Patient form"));
    mnuCartCl = mnuFile->addAction(QStringLiteral("&Case history"));
    mnuelenco = mnuFile->addAction(QStringLiteral("&List"));
    mnuIndietro = mnuFile->addAction(QStringLiteral("&Back"));
    mnucerca = mnuFile->addAction(QStringLiteral("&Find"));
    mnumnu = mnuFile->addAction(QStringLiteral("&Menu"));
    mnuFile->addSeparator();
    mnuerror = mnuFile->addAction(QStringLiteral("&Errors "));
    mnuStampa = menuBar()->addAction(QStringLiteral("&Print"));
    MnuDiagnosi = menuBar()->addAction(QStringLiteral("&Diagnosis"));
    mnupunti = menuBar()->addAction(QStringLiteral("Punti"));

    connect(mnuScheda, &QAction::triggered, this, [this] { hideAndShow(&patients::showCard); });
    connect(mnuCartCl, &QAction::triggered, this, [this] { caseHistoryCommand(); });
    connect(mnuelenco, &QAction::triggered, this,
            [this] { hideAndShow(&patients::showPatientList); });
    connect(mnuIndietro, &QAction::triggered, this,
            [this] { hideAndShow(&analyses::showResultsHub); });
    connect(mnucerca, &QAction::triggered, this, [this] { hideAndShow(&patients::showSearch); });
    connect(mnumnu, &QAction::triggered, this, [this] { hideAndShow(&patients::showStartMenu); });
    connect(mnuerror, &QAction::triggered, this, [this] { errorsMessage(); });
    connect(mnuStampa, &QAction::triggered, this, [this] { printCommand(); });
    connect(MnuDiagnosi, &QAction::triggered, this, [this] { diagnosisCommand(); });
    connect(mnupunti, &QAction::triggered, this, [this] { puntiCommand(); });
}

void frmZav::showRows()
{
    // Only the current patient's rows, norms included; rows of another patient (or of none)
    // read as designed.
    const ComparativeRowsModel& model = comparativeRowsModel();
    // With no current patient (id 0), the model is asked for -1 rather than 0.
    const qint64 current = CurrentPatient::id();
    const qint64 shown = current != 0 ? current : -1;
    // Each cell's text and colour are set together from the model.
    const auto show = [&](const char* utf8) {
        TextLabel* l = label(QString::fromUtf8(utf8));
        const Cell c = model.cellFor(shown, QString::fromUtf8(utf8));
        showValue(l, c.text);
        setTextColour(l, c.color);
    };
    // Every row shows six cells, the title and norm included, so all of them follow the model.
    for (const ComparativeRow& r : comparativeRows()) {
        show(r.titleLabel);
        show(r.normLabel);
        show(r.toleranceLabel);
        show(r.unitLabel);
        show(r.resultLabel);
        show(r.diagnosisLabel);
    }
    for (const ComparativeSection& s : comparativeSections())
        show(s.titleLabel);
    // The methodology caption in the header also comes from the model.
    show("lblLabels(2)");
}

void frmZav::hideAndShow(void (*show)())
{
    Forms::hide(*this);
    show();
}

void frmZav::onLoad()
{
    // Set before activation's seekKey, which looks up the patient in this index.
    Data1->setIndex(QStringLiteral("PrimaryKey"));
}

void frmZav::onActivate()
{
    // Keeps the button bar and scroll bar above the scrolling panel.
    Picture2->raise();
    VScroll1->raise();
    // The header is the current patient's, whoever showed the report.
    Data1->seekKey(CurrentPatient::idText());
    // When the seek finds no record, the window is bound to patient 0.
    patientBinding->bindTo(Data1->hasCurrentRecord() ? Data1->boundKey().value_or(0) : 0);
    showRows();
}

void frmZav::onDeactivate()
{
    // One-shot: it is cleared here so only the deactivation right after diagnosisCommand is
    // skipped.
    if (m_deactivationRunDone) {
        m_deactivationRunDone = false;
        return;
    }
    runAutomaticDiagnosis();
}

void frmZav::onUnload(bool& cancel)
{
    // Closing the report ends the program: every other window goes too (unless the user chose
    // not to end it).
    if (programEnding())
        return;
    // The close is refused only when the user declines to end the program.
    cancel = !unloadAllAndEnd();
}

bool frmZav::eventFilter(QObject* watched, QEvent* event)
{
    // A right click on any filtered panel is consumed and opens the File menu at the cursor.
    if (event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::RightButton) {
            mnuFile->popup(me->globalPosition().toPoint());
            return true;
        }
    }
    // Only the header panel reacts to a double click.
    if (watched == Picture3 && event->type() == QEvent::MouseButtonDblClick) {
        diagnosisCommand();
        return true;
    }
    // Every other event is passed on to the form.
    return Form::eventFilter(watched, event);
}

void frmZav::printCommand()
{
    printComparativeReport();
}

void frmZav::caseHistoryCommand()
{
    // When the case history cannot be shown, this report stays on screen.
    if (!showCaseHistory()) {
        Dialogs::msgBox(texts::caseHistoryNotFound, MsgButtons::OK, MsgIcon::Exclamation);
        return;
    }
    // The clinical record is on screen: this report steps back (deactivating it if it was active).
    Forms::hide(*this);
}

void frmZav::errorsMessage()
{
    Dialogs::msgBox(texts::errorsMessage, MsgButtons::OK, MsgIcon::None, texts::programName);
}

void frmZav::puntiCommand()
{
    intake::showLandmarkRecord();
}

void frmZav::diagnosisCommand()
{
    // The landmark record on the current patient, its flags cleared and stored. A record that
    // cannot be stored keeps its landmarks; the data control has told the user why.
    const qint64 patient = CurrentPatient::id();
    QString error;
    // The landmarks are positioned on the current patient and their class flags stored, now empty.
    // Failing to position them with no error text is not treated as a failure, and the command
    // goes on.
    if (positionLandmarksOnPatient(&error)) {
        if (!storeClassFlags(patient, {}, &error))
            return;
    } else if (!error.isEmpty()) {
        return;
    }
    // Old sentences are removed before new ones are written.
    diagnosisSentences().clearForDiagnosis(patient);

    // This report's deactivation runs the rules on the rows as they are, then the diagnostic
    // report's activation draws the sketch and runs them again: called in this order here, not
    // left to which window the system activates first.
    runAutomaticDiagnosis();
    // Set after the run so the deactivation caused by showing the diagnostic report does not run
    // the diagnosis a second time.
    m_deactivationRunDone = true;
    auto& report = Forms::get<frmDiagnosi>();
    // If the report is already active, showing it triggers no activation, so its sequence is
    // called directly.
    const bool alreadyActive = Forms::active() == &report && report.isVisible();
    Forms::show(report);
    if (alreadyActive)
        report.activationSequence();
    // Cleared in case showing the report caused no deactivation here, so a later deactivation
    // still runs the diagnosis.
    m_deactivationRunDone = false;
    Forms::hide(*this);
}
