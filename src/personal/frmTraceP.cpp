/*
 * Builds and drives the tracing window of a personal analysis. The constructor lays the drawing
 * surface beside a panel of letterhead, patient, date, method and age labels. It wires the
 * toolbar, the menus and the drawing's mouse events, and names the tracing method from the
 * analysis chosen. setPatient stores the run's patient ID, binds the window to it and fills the
 * panel, while the age and letterhead labels refresh on their models' change signals. Most
 * commands open another window and then hide this one; pickPoint needs Combo2 to have been filled
 * by editPoint first.
 */
#include "personal/frmTraceP.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "common/CodedItems.h"
#include "common/PointStoreKey.h"
#include "intake/core/AnalysisChoice.h"
#include "intake/port/ImageWindowPort.h"
#include "intake/port/IntakePort.h"
#include "patients/core/Letterhead.h"
#include "patients/core/PatientModels.h"
#include "patients/port/PatientsPort.h"
#include "personal/FrmAutori.h"
#include "personal/PersonalTexts.h"
#include "personal/core/LandmarkLibrary.h"
#include "personal/core/PointStore.h"
#include "personal/frmMisure.h"
#include "personal/frmPerRep.h"
#include "personal/frmPicturaPersonal.h"
#include "platform/Dialogs.h"
#include "tracing/core/TracingSurface.h"
#include "tracing/port/TracingPort.h"
#include "platform/Forms.h"
#include "platform/LinePrinter.h"
#include "platform/TextLabel.h"

using namespace quendra;
namespace T = quendra::personal::texts::tracing;

frmTraceP::frmTraceP()
{
    // The callback ignores the ID it is given and only hides the window; the panel is refilled by
    // the next setPatient, not here.
    patientBinding = new quendra::patients::PatientBinding(this, [this](qint64) { quendra::Forms::hide(*this); });
    setWindowTitle(T::Caption);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    Picture1 = new PictureBox(central);
    // Combo2 is a child of Picture1, so when editPoint shows it, it appears over the drawing
    // rather than in the panel.
    Picture1->setScaleMode(ScaleMode::Millimetres);
    Picture1->setForeColor(Qt::blue);
    Picture1->setMinimumSize(517, 509);
    Combo2 = new QComboBox(Picture1);
    Combo2->setMinimumContentsLength(30);
    Combo2->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // It stays hidden until editPoint fills and shows it, and onDeactivate hides it again.
    Combo2->hide();
    Picture2 = new PictureBox(central);
    Picture3 = new PictureBox(central);
    // Picture2 and Picture3 are created but never placed in a layout or shown by this window.
    Picture2->hide();
    Picture3->hide();

    // The panel is kept in a member so printTracing can find every TextLabel inside it.
    m_panel = new QWidget(central);
    QWidget* panel = m_panel;
    auto* col = new QVBoxLayout(panel);
    Label198.add(1, new TextLabel(panel));
    Label55.add(0, new TextLabel(panel));
    Label199.add(1, new TextLabel(panel));
    Label199.add(2, new TextLabel(panel));
    // the letterhead: purple, italic, 13.5 points
    for (TextLabel* l : {Label198[1], Label55[0], Label199[1], Label199[2]}) {
        QFont f = l->font();
        f.setItalic(true);
        f.setPointSizeF(13.5);
        l->setFont(f);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, QColor(128, 0, 128));
        l->setPalette(pal);
        col->addWidget(l);
    }
    // the patient of the run
    Label7.add(0, new TextLabel(panel));
    Label7.add(1, new TextLabel(panel));
    auto* names = new QHBoxLayout;
    names->addWidget(Label7[0]);
    names->addWidget(Label7[1]);
    names->addStretch(1);
    col->addLayout(names);
    // Only slot 9 of the array exists; the box is disabled and read-only, so its text changes only
    // through setPatient.
    txtFields.add(9, new QLineEdit(panel));
    txtFields[9]->setEnabled(false);
    txtFields[9]->setReadOnly(true);
    col->addWidget(txtFields[9]);
    Label9 = new TextLabel(panel);
    Label10 = new TextLabel(panel);
    auto* dates = new QGridLayout;
    dates->addWidget(new TextLabel(T::BirthDate, panel), 0, 0);
    dates->addWidget(Label9, 0, 1);
    dates->addWidget(new TextLabel(T::RxDate, panel), 1, 0);
    dates->addWidget(Label10, 1, 1);
    dates->setColumnStretch(1, 1);
    col->addLayout(dates);
    col->addWidget(new TextLabel(T::Methodology, panel));
    lblLabels.add(5, new TextLabel(panel));
    lblLabels[5]->setWordWrap(true);
    col->addWidget(lblLabels[5]);
    auto* age = new QHBoxLayout;
    Label2.add(1, new TextLabel(panel));
    Label4.add(1, new TextLabel(panel));
    age->addWidget(new TextLabel(T::Age, panel));
    age->addWidget(Label2[1]);
    age->addWidget(new TextLabel(T::Years, panel));
    age->addWidget(Label4[1]);
    age->addWidget(new TextLabel(T::Months, panel));
    age->addStretch(1);
    col->addLayout(age);
    col->addStretch(1);
    row->addWidget(Picture1, 1);
    row->addWidget(panel);
    setCentralWidget(central);
    // the age known for the run's patient only: another patient's age never stands beside its name
    connect(&patients::age(), &patients::AgeModel::changed, this, &frmTraceP::showAgeOfPatient);
    // The first call fills the age labels before any change signal arrives.
    showAgeOfPatient();

    tbToolBar = addToolBar(T::Caption);
    tbToolBar->setMovable(false);
    QAction* tbReport = tbToolBar->addAction(T::ToolReport);
    QAction* tbPrint = tbToolBar->addAction(T::ToolPrint);
    QAction* tbForm = tbToolBar->addAction(T::ToolInputForm);
    QAction* tbRecord = tbToolBar->addAction(T::ToolHistory);
    QAction* tbFree = tbToolBar->addAction(T::ToolTracingOnly);
    connect(tbReport, &QAction::triggered, this, &frmTraceP::showReport);
    connect(tbPrint, &QAction::triggered, this, &frmTraceP::printTracing);
    connect(tbForm, &QAction::triggered, this, [this] {
        patients::showCard();
        Forms::hide(*this);
    });
    connect(tbRecord, &QAction::triggered, this, [this] {
        patients::positionClinicalRecord();
        patients::showClinicalRecord();
        Forms::hide(*this);
    });
    // "Tracing only" opens nothing: it only shows the NeedComparative message, as File > Images
    // does below.
    connect(tbFree, &QAction::triggered, this, [] { Dialogs::msgBox(T::NeedComparative, MsgButtons::OK); });
    auto* spacer = new QWidget(tbToolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    tbToolBar->addWidget(spacer);
    lblProduct = new TextLabel(T::Product, tbToolBar);
    tbToolBar->addWidget(lblProduct);

    QMenu* file = menuBar()->addMenu(T::File);
    connect(file->addAction(T::Find), &QAction::triggered, this, [this] {
        patients::showSearch();
        Forms::hide(*this);
    });
    connect(file->addAction(T::List), &QAction::triggered, this, [this] {
        patients::showPatientList();
        Forms::hide(*this);
    });
    connect(file->addAction(T::Menu), &QAction::triggered, this, [this] {
        patients::showStartMenu();
        Forms::hide(*this);
    });
    connect(file->addAction(T::Images), &QAction::triggered, this,
            [] { Dialogs::msgBox(T::NeedComparative, MsgButtons::OK); });
    connect(menuBar()->addAction(T::InputForm), &QAction::triggered, this, [this] {
        patients::showCard();
        Forms::hide(*this);
    });
    mnuReport = menuBar()->addAction(T::Report);
    connect(mnuReport, &QAction::triggered, this, &frmTraceP::showReport);
    mnuEditPoint = menuBar()->addAction(T::EditPoint);
    connect(mnuEditPoint, &QAction::triggered, this, &frmTraceP::editPoint);
    QMenu* del = menuBar()->addMenu(T::Delete);
    mnuDeleteAll = del->addAction(T::DeleteAll);
    connect(mnuDeleteAll, &QAction::triggered, this, &frmTraceP::deleteAllLandmarks);
    mnuEdit = menuBar()->addAction(T::Edit);
    connect(mnuEdit, &QAction::triggered, this, &frmTraceP::handToImageWindow);

    connect(Combo2, qOverload<int>(&QComboBox::activated), this, &frmTraceP::pickPoint);
    // A right click anywhere on the drawing pops up the File menu at the cursor; the lambda holds
    // the menu pointer, which the menu bar owns.
    connect(Picture1, &PictureBox::mouseDown, this,
            [file](Qt::MouseButton b, Qt::KeyboardModifiers, double, double) {
                if (b == Qt::RightButton)
                    file->popup(QCursor::pos());
            });
    // Any mouse movement over the drawing unloads the magnifier.
    connect(Picture1, &PictureBox::mouseMove, this,
            [](Qt::MouseButtons, Qt::KeyboardModifiers, double, double) { patients::unloadMagnifier(); });
    connect(Picture1, &PictureBox::dblClick, this, [this](Qt::MouseButton) { showReport(); });

    resize(760, 552);
    connect(&patients::Letterhead::instance(), &patients::Letterhead::changed, this,
            &frmTraceP::showLetterhead);
    // The letterhead is shown now, again on each Letterhead change and again on each activation.
    showLetterhead();

    patients::unloadMagnifier();
    // a built-in analysis chosen on the methodology dialog names the tracing form's method
    switch (intake::analysisChoice().chosen().value_or(intake::Analysis::Personal)) {
    case intake::Analysis::Ricketts:
        tracing::tracingSurface().setMethod(T::MethodRicketts);
        break;
    case intake::Analysis::Downs:
        tracing::tracingSurface().setMethod(T::MethodDowns);
        break;
    case intake::Analysis::Steiner:
        tracing::tracingSurface().setMethod(T::MethodSteiner);
        break;
    case intake::Analysis::McNamara:
        tracing::tracingSurface().setMethod(T::MethodMcNamara);
        break;
    case intake::Analysis::Comparative:
    case intake::Analysis::Personal:
        break;
    }
    intake::unloadLandmarkCards();
}

void frmTraceP::setPatient(const Patient& patient)
{
    // m_patient must be set before showAgeOfPatient runs, because the age is shown only when the
    // age model is for this ID.
    m_patient = patient.id;
    patientBinding->bindTo(patient.id);
    Label7[0]->setText(patient.firstName);
    Label7[1]->setText(patient.surname);
    Label9->setText(patient.birthDate);
    Label10->setText(patient.xrayDate);
    // An ID of 0 or less leaves the box empty instead of showing a number.
    txtFields[9]->setText(patient.id > 0 ? QString::number(patient.id) : QString());
    showAgeOfPatient();
}

void frmTraceP::showAgeOfPatient()
{
    const auto& age = patients::age();
    const bool known = age.isFor(m_patient);
    // When the age model holds another patient's age, both labels are emptied rather than left
    // with older values.
    Label2[1]->setText(known ? age.yearsText() : QString());
    Label4[1]->setText(known ? age.monthsText() : QString());
}

void frmTraceP::printTracing()
{
    auto printer = LinePrinter::choose();
    if (!printer)
        return;  // cancelled: nothing printed, the toolbar untouched
    // The toolbar is hidden so the grab leaves it out, and the area starts below a visible menu
    // bar so the menus are left out too.
    tbToolBar->hide();
    QRect area = rect();
    if (QWidget* menu = menuWidget(); menu && menu->isVisible())
        area.setTop(menu->geometry().bottom() + 1);
    // The panel's texts go on paper as text, where they stand on screen: the page carries the
    // patient's name, ID and dates as words, over the picture of the window without them.
    struct Shown {
        QWidget* w;
        QString text;
        QPalette palette;
    };
    std::vector<Shown> shown;
    for (TextLabel* l : m_panel->findChildren<TextLabel*>())
        if (l->isVisible() && !l->text().isEmpty())
            shown.push_back({l, l->text(), l->palette()});
    if (txtFields[9]->isVisible() && !txtFields[9]->text().isEmpty())
        shown.push_back({txtFields[9], txtFields[9]->text(), txtFields[9]->palette()});
    // Each panel text is made transparent in all three colour groups before the grab, then its
    // saved palette is put back, so the words are printed once as text and not also as pixels.
    for (const Shown& s : shown) {
        QPalette clear = s.palette;
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            clear.setColor(group, QPalette::WindowText, Qt::transparent);
            clear.setColor(group, QPalette::Text, Qt::transparent);
        }
        s.w->setPalette(clear);
    }
    const QImage picture = grab(area).toImage();
    for (const Shown& s : shown)
        s.w->setPalette(s.palette);
    if (!picture.isNull()) {
        // the picture at 15 twips a pixel, shrunk to the page when it is larger
        QSizeF size(picture.width() * 15.0, picture.height() * 15.0);
        const QSizeF page = printer->pageSize();
        if (size.width() > page.width() || size.height() > page.height())
            size.scale(page, Qt::KeepAspectRatio);
        const double twips = size.width() / picture.width();
        printer->paintPicture(picture, 0, 0, size.width(), size.height());
        for (const Shown& s : shown) {
            // The widget's window position is made relative to the grabbed area and is then
            // converted with the same twips a pixel as the picture, so each text lands over its
            // blanked place.
            const QPoint at = s.w->mapTo(this, QPoint(0, 0)) - area.topLeft();
            QFont f = s.w->font();
            // Pixel-sized fonts count 0.75 points a pixel, and the size shrinks with the picture.
            // For example, 13.5 points at 11.25 twips a pixel print at 10.125 points.
            const double points = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 0.75;
            f.setPointSizeF(points * twips / 15.0);
            printer->setFont(f);
            // The colour comes from the saved palette, not the transparent one: the Text role for
            // the ID box and WindowText for labels, taken from the Disabled group when the widget
            // is disabled, as the ID box is.
            printer->setForeColor(s.palette.color(s.w->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                                  qobject_cast<QLineEdit*>(s.w) ? QPalette::Text
                                                                                : QPalette::WindowText));
            printer->setCurrentX(at.x() * twips);
            printer->setCurrentY(at.y() * twips);
            printer->print(s.text);
        }
    }
    // The document is ended even when the grab is empty, and the toolbar comes back in either
    // case.
    printer->endDoc();
    tbToolBar->show();
}

void frmTraceP::onActivate()
{
    patients::unloadMagnifier();
    showLetterhead();
}

void frmTraceP::onDeactivate()
{
    // one patient per session: leaving this window never changes the current patient
    Combo2->hide();
}

void frmTraceP::closeEvent(QCloseEvent* event)
{
    // The close box never closes the window: it shows the start menu and hides this form instead.
    event->ignore();
    patients::showStartMenu();
    Forms::hide(*this);
}

void frmTraceP::showLetterhead()
{
    auto& head = patients::Letterhead::instance();
    Label198[1]->setText(head.line(1));
    Label55[0]->setText(head.line(2));
    Label199[1]->setText(head.line(3));
    Label199[2]->setText(head.line(4));
}

void frmTraceP::showReport()
{
    Forms::show<frmPerRep>();
    Forms::hide(*this);
}

void frmTraceP::editPoint()
{
    Combo2->clear();
    QStringList entries;
    // When no landmark list is available, an empty list is used and Combo2 stays empty. Each
    // entry's code is read from it, the code's digits are cut from its end to leave the name, and
    // codedEntry rebuilds the entry from the two.
    for (const QString& e : personal::landmarkEntries().value_or(QStringList())) {
        const qint64 code = codeFromEntry(e).value_or(0);
        const QString name = e.left(e.size() - QString::number(code).size()).trimmed();
        entries << codedEntry(name, 17, code);
    }
    // a sorted list: without regard to case
    entries.sort(Qt::CaseInsensitive);
    Combo2->addItems(entries);
    // With no current item, choosing any entry, even the first, fires activated and so pickPoint.
    Combo2->setCurrentIndex(-1);
    Combo2->show();
    Combo2->setFocus();
}

void frmTraceP::pickPoint(int index)
{
    // Nothing happens without a chosen entry or without a patient of the run.
    if (index < 0 || m_patient <= 0)
        return;
    const qint64 code = codeFromEntry(Combo2->itemText(index)).value_or(0);
    personal::PointStore store;
    const auto found = pointStoreKey(m_patient, code);
    // A code with no store key and a key absent from the store both give the same PickError
    // message.
    if (!found || !store.contains(*found)) {
        Dialogs::msgBox(T::PickError, MsgButtons::OK);
        return;
    }
    const qint64 key = *found;
    // When removal fails, the store's error is shown and the window stays as it is.
    if (!store.remove(key)) {
        Dialogs::msgBox(store.lastError(), MsgButtons::OK, MsgIcon::Critical);
        return;
    }
    // the radiograph of the asking window shows the points still placed, not this one
    if (auto* asking = Forms::ifLoaded<frmPicturaPersonal>())
        asking->forgetPoint(key);
    // the method window in run mode keeps its methods and the one chosen
    auto& autori = Forms::get<FrmAutori>();
    // The run controls are set up before the method window is shown, and only then is this window
    // hidden.
    autori.showRunControls();
    Forms::show(autori);
    Forms::hide(*this);
}

void frmTraceP::deleteAllLandmarks()
{
    // Any answer other than Yes, including closing the box, leaves every landmark in place.
    if (Dialogs::msgBox(T::AskDeleteAll, MsgButtons::YesNo, MsgIcon::None, personal::texts::AttentionTitle) !=
        MsgResult::Yes)
        return;
    // (the card goes only once the program ends: "do not end" leaves every window as it was)
    Forms::get<frmMisure>().CANCELLAPUNTIPERSONAL([] { patients::hideCard(); });
}

void frmTraceP::handToImageWindow()
{
    // The clipboard is cleared and then given the drawing's composite image, which the image
    // window takes when it is shown.
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setImage(Picture1->composite());
    imagewindow::showWithClipboardPicture();
    // the names of the run's patient, whoever is current now: the ID beside them is that patient's
    imagewindow::showForPatient(Label7[0]->text(), Label7[1]->text(), QString::number(m_patient), true);
    Forms::hide(*this);
}
