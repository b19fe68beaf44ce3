#include "patients/frmCartellaClinica.h"

#include <algorithm>
#include <memory>

#include <QApplication>
#include <QDate>
#include <QEvent>
#include <QHideEvent>
#include <QShowEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QScrollArea>
#include <QSettings>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include "diagnosis/core/ComparativeRowsModel.h"
#include "diagnosis/core/DiagnosisModels.h"
#include "diagnosis/core/DiagnosticSketch.h"
#include "intake/core/PuntiModel.h"
#include "imaging/core/PictureGuard.h"
#include "intake/port/IntakePort.h"
#include "common/NumberText.h"
#include "common/SinglePrecision.h"
#include "common/Units.h"
#include "patients/ClinicalSketch.h"
#include "patients/PatientTexts.h"
#include "patients/ShortTextBox.h"
#include "patients/StartPictures.h"
#include "patients/StoredDrawing.h"
#include "patients/ToothSizeForms.h"
#include "patients/core/PatientModels.h"
#include "patients/core/StoredCalibration.h"
#include "patients/frmCerca.h"
#include "patients/frmElenco.h"
#include "patients/frmInizio.h"
#include "patients/frmInput.h"
#include "patients/frmScheda.h"
#include "patients/port/CurrentPatient.h"
#include "patients/port/ProgramEnd.h"
#include "platform/Dialogs.h"
#include "platform/RichTextBox.h"
#include "platform/Forms.h"
#include "platform/PictureFile.h"
#include "platform/TextBinding.h"
#include "platform/TextLabel.h"

using namespace quendra;

namespace {

const QString kCodeReset = QStringLiteral("Quendra");

// The code that shows the bookkeeping notes. It keeps prying eyes off the page and is no access
// control: anyone may change the setting.
QString bookkeepingCode()
{
    QSettings s(QStringLiteral("Quendra"), QStringLiteral("Quendra"));
    return s.value(QStringLiteral("clinicalRecord/bookkeepingCode"), QStringLiteral("917")).toString();
}

QWidget* page(QTabWidget* tabs, const QString& title)
{
    auto* w = new QWidget(tabs);
    tabs->addTab(w, title);
    return w;
}

}  // namespace

frmCartellaClinica::frmCartellaClinica()
{
    setWindowTitle(QStringLiteral("Examination record"));
    auto* file = menuBar()->addMenu(QStringLiteral("&File"));
    mnuelenco = file->addAction(QStringLiteral("&List"));
    mnuMnu = file->addAction(QStringLiteral("&Menu"));
    mnucerca = file->addAction(QStringLiteral("&Find"));
    mnusetup = file->addAction(QStringLiteral("Se&tup"));
    file->addSeparator();
    mnuEsci = file->addAction(QStringLiteral("Ex&it"));
    mnuScheda = menuBar()->addAction(QStringLiteral("&Patient form"));
    // Each way out stores what was typed for the record's patient first; a save that fails keeps
    // the record on screen with its edits, so the user tries again here.
    connect(mnuelenco, &QAction::triggered, this, [this] {
        if (leave())
            Forms::show<frmElenco>();
    });
    connect(mnuMnu, &QAction::triggered, this, [this] {
        if (leave())
            Forms::show<frmInizio>();
    });
    connect(mnucerca, &QAction::triggered, this, [this] {
        if (leave())
            Forms::show<frmCerca>();
    });
    connect(mnusetup, &QAction::triggered, this, [this] {
        if (!Forms::saveBeforeLeaving(*this))
            return;
        Forms::show<frmInput>();
        leave();
    });
    connect(mnuEsci, &QAction::triggered, this, [] { unloadAllAndEnd(); });
    connect(mnuScheda, &QAction::triggered, this, [this] {
        // The record stays on its patient (never on whichever record was written last).
        if (leave())
            Forms::show<frmScheda>();
    });

    Data1 = new DataControl(this);
    Data1->setRecordSource(QStringLiteral("Pazienti"));
    // Made hidden, and hidden whenever another window is used: it follows the current patient
    // (and stands where readers of its pictures send it) without reading its notes, which it
    // reads when it is shown.
    Data1->setNotesDeferred(true);
    connect(Data1, &DataControl::Error, this, [](int, const QString& description) {
        Dialogs::msgBox(patients::texts::EnginePrefix + description, MsgButtons::OK);
    });
    connect(Data1, &DataControl::Reposition, this, [this] {
        QApplication::restoreOverrideCursor();
        if (chkIncompetent && lipsUnanswered()) {
            const QSignalBlocker b(chkIncompetent);
            chkIncompetent->setChecked(false);
        }
        // the record belongs to the patient it was sent to; the header's age goes with it
        patientBinding->bindTo(recordPatient());
        showAgeOfRecord();
    });
    // A record standing on another patient follows the current one. What was typed is stored for
    // its own patient first; a store that fails keeps the record where it is with its edits (the
    // readers and writers find it there and refuse).
    patients::UnsavedWork typed;
    typed.pending = [this] { return Data1->hasChanges(); };
    // (edits the data control refused as another record's were never this patient's: it said so)
    typed.store = [this](qint64) {
        return Data1->UpdateRecord() || Data1->lastError().number == DataError::OtherRecord;
    };
    patientBinding = new patients::PatientBinding(this, std::move(typed), [this](qint64 current) {
        Data1->seekKey(current);
        if (isVisible())
            drawSketch();
    });

    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    auto* header = new QHBoxLayout;
    outer->addLayout(header);
    Label199 = new TextLabel(central);
    Label8.add(2, new TextLabel(central));
    txtFields.add(9, new QLineEdit(central));
    txtFields[9]->setEnabled(false);
    txtFields[9]->setAlignment(Qt::AlignCenter);
    txtFields[9]->setMaximumWidth(90);
    txtFields.add(8, new QLineEdit(central));
    txtFields[8]->setReadOnly(true);
    txtFields[8]->setMaximumWidth(120);
    txtFields[8]->setToolTip(QStringLiteral("La data di compilazione della cartella clinica corrisponde a quella "
                                            "riportata nell'ultima casella della scheda paziente."));
    Label49 = new TextLabel(central);
    Label48 = new TextLabel(central);
    connect(&patients::age(), &patients::AgeModel::changed, this, [this] { showAgeOfRecord(); });
    header->addWidget(Label199);
    header->addWidget(Label8[2]);
    header->addWidget(txtFields[9]);
    header->addWidget(new TextLabel(QStringLiteral("Date:"), central));
    header->addWidget(txtFields[8]);
    header->addWidget(new TextLabel(QStringLiteral("Age:"), central));
    header->addWidget(Label49);
    header->addWidget(new TextLabel(QStringLiteral("years   "), central));
    header->addWidget(Label48);
    header->addWidget(new TextLabel(QStringLiteral("months"), central));
    header->addStretch(1);

    SSTab1 = new QTabWidget(central);
    // Every page's tab is on screen at once: the window is never narrower than the ten tabs.
    SSTab1->setUsesScrollButtons(false);
    SSTab1->setElideMode(Qt::ElideNone);
    outer->addWidget(SSTab1, 1);

    // Builders of bound controls.
    auto check = [this](QWidget* parent, const char* field, const QString& caption) {
        auto* c = new QCheckBox(caption, parent);
        checks[QString::fromLatin1(field)] = c;
        return c;
    };
    auto list = [this](QWidget* parent, const char* field, const QStringList& items) {
        auto* c = new QComboBox(parent);
        c->addItem(QString());
        c->addItems(items);
        lists[QString::fromLatin1(field)] = c;
        return c;
    };
    auto shortText = [this](QWidget* parent, const char* field) {
        auto* t = new patients::ShortTextBox(parent);
        texts[QString::fromLatin1(field)] = t;
        return t;
    };
    // The notes are shown at once: the pictures of all of them share one cap, and a picture two
    // boxes show (the note shown twice) is decoded once and kept once.
    // None is decoded before the record is shown (it is built hidden).
    const auto notePictures = std::make_shared<TextPictures>();
    notePictures->park();
    m_notePictures = notePictures;
    auto note = [this, notePictures](QWidget* parent, const char* field) {
        auto* t = new RichTextBox(parent);
        t->sharePictures(notePictures);
        t->setAcceptRichText(true);
        t->setPastesPictures(true);
        t->setMinimumHeight(60);
        notes[QString::fromLatin1(field)] = t;
        return t;
    };
    auto frame = [](QWidget* parent, const QString& title) { return new QGroupBox(title, parent); };
    const QStringList classes{QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III")};
    const QStringList grades{QStringLiteral("Very bad"), QStringLiteral("Bad"), QStringLiteral("Sufficient"),
                             QStringLiteral("Good"), QStringLiteral("Very good!")};

    // 1. History case.
    {
        QWidget* p = page(SSTab1, QStringLiteral("History case"));
        auto* g = new QVBoxLayout(p);
        auto promptsBeside = [&](QGroupBox* box, const char* field, const QStringList& prompts) {
            auto* l = new QHBoxLayout(box);
            auto* col = new QVBoxLayout;
            for (const QString& s : prompts)
                col->addWidget(new TextLabel(s, box));
            col->addStretch(1);
            l->addLayout(col);
            l->addWidget(note(box, field), 1);
        };
        auto* general = frame(p, QStringLiteral("General"));
        promptsBeside(general, "esanamngener",
                      {QStringLiteral("Stated diseases:"), QStringLiteral("Medicine:"), QStringLiteral("Anaesthesia:"),
                       QStringLiteral("Haemorrhage:"), QStringLiteral("infectious diseases:"),
                       QStringLiteral("Allergy:"), QStringLiteral("Other:")});
        g->addWidget(general, 1);
        g->addWidget(check(p, "ansia", QStringLiteral("Anxious subject")));
        auto* stom = frame(p, QStringLiteral("Stomatognatic"));
        promptsBeside(stom, "esanamnstom",
                      {QStringLiteral("Periodontium:"), QStringLiteral("Displacement:"),
                       QStringLiteral("Supernum.\\Missing:"), QStringLiteral("Diastema\\Frenulum:"),
                       QStringLiteral("Filling\\Prosthesis:"), QStringLiteral("Avulsions:"), QStringLiteral("Other:")});
        g->addWidget(stom, 1);
        g->addWidget(check(p, "pregr", QStringLiteral("Previous treatment")));
    }

    // 2. Plaster model.
    QGroupBox* dentoBasal = nullptr;
    {
        QWidget* p = page(SSTab1, QStringLiteral("Plaster model"));
        auto* g = new QGridLayout(p);
        g->addWidget(check(p, "devlineamed", QStringLiteral("Midline deviation")), 0, 0);
        g->addWidget(check(p, "asimm", QStringLiteral("Asymmetry")), 1, 0);
        auto* cross = frame(p, QStringLiteral("Cross bite"));
        auto* cl = new QVBoxLayout(cross);
        cl->addWidget(check(cross, "cbant", QStringLiteral("Anterior")));
        cl->addWidget(check(cross, "cbdx", QStringLiteral("Right")));
        cl->addWidget(check(cross, "cbsx", QStringLiteral("Left")));
        g->addWidget(cross, 2, 0);
        auto* dental = frame(p, QStringLiteral("Dental class"));
        auto* dl = new QGridLayout(dental);
        const std::pair<const char*, QString> classRows[] = {
            {"clmoldx", QStringLiteral("Right   molar class")},
            {"clmolsx", QStringLiteral("Left     molar class")},
            {"clcandx", QStringLiteral("Right      cuspid class")},
            {"clcansx", QStringLiteral("Left      cuspid class")},
        };
        int r = 0;
        for (const auto& [field, caption] : classRows) {
            dl->addWidget(new TextLabel(caption, dental), r, 0);
            dl->addWidget(list(dental, field, classes), r, 1);
            ++r;
        }
        g->addWidget(dental, 0, 1, 3, 1);
        g->addWidget(check(p, "macrod", QStringLiteral("Macrodontia")), 3, 0);
        g->addWidget(check(p, "microd", QStringLiteral("Microdontia")), 4, 0);
        auto* lee = new QHBoxLayout;
        lee->addWidget(new TextLabel(QStringLiteral("Leeway"), p));
        lee->addWidget(shortText(p, "leeway"));
        lee->addWidget(new TextLabel(QStringLiteral("Spee's curve"), p));
        lee->addWidget(shortText(p, "spee"));
        g->addLayout(lee, 3, 1, 2, 1);
        dentoBasal = frame(p, QStringLiteral("Dento-basal discrepance"));
        g->addWidget(dentoBasal, 5, 0, 1, 2);
        g->setRowStretch(6, 1);
    }

    // 3. Functional examination.
    {
        QWidget* p = page(SSTab1, QStringLiteral("Functional examination"));
        auto* g = new QGridLayout(p);
        g->addWidget(new TextLabel(QStringLiteral("Centric occlusion"), p), 0, 0);
        g->addWidget(shortText(p, "occlabituale"), 0, 1);
        g->addWidget(new TextLabel(QStringLiteral("Rest position"), p), 1, 0);
        g->addWidget(shortText(p, "posizrip"), 1, 1);
        const std::pair<const char*, QString> findings[] = {
            {"ipermob", QStringLiteral("Hypermobility")},
            {"limitaz", QStringLiteral("Functional limitation")},
            {"precont", QStringLiteral("Occlusal prematurities")},
            {"postlingbass", QStringLiteral("Low position of tongue")},
            {"disloc", QStringLiteral("Dislodgement of mandible")},
            {"aden", QStringLiteral("Adenopathy")},
            {"dolore", QStringLiteral("Myofacial pain disfunction")},
            {"click", QStringLiteral("Click")},
            {"incoord", QStringLiteral("Condylo-disk pathology")},
            {"fonesi", QStringLiteral("Alteration of  phonetics")},
            {"deglutat", QStringLiteral("Infantile swallowing ")},
            {"respor", QStringLiteral("Mouth breathing")},
        };
        int i = 0;
        for (const auto& [field, caption] : findings) {
            g->addWidget(check(p, field, caption), 2 + i % 6, i / 6);
            ++i;
        }
        auto* habit = frame(p, QStringLiteral("Parafunctional habit"));
        (new QVBoxLayout(habit))->addWidget(note(habit, "abitviz"));
        g->addWidget(habit, 8, 0);
        auto* lips = frame(p, QStringLiteral("Soft tissue:  lips"));
        auto* ll = new QVBoxLayout(lips);
        chkCompetent = check(lips, "compet", QStringLiteral("Competent"));
        chkIncompetent = new QCheckBox(QStringLiteral("Incompetent"), lips);
        ll->addWidget(chkCompetent);
        ll->addWidget(chkIncompetent);
        ll->addWidget(check(lips, "ipot", QStringLiteral("Hypotonic")));
        ll->addWidget(check(lips, "ipert", QStringLiteral("Hypertonic")));
        g->addWidget(lips, 8, 1);
        g->setRowStretch(8, 1);
        // One field, two boxes that exclude each other: "Incompetent" is "Competent" not ticked,
        // and a patient not yet examined (no value) ticks neither.
        connect(chkCompetent, &QCheckBox::toggled, this, [this](bool on) {
            const QSignalBlocker b(chkIncompetent);
            chkIncompetent->setChecked(!on);
        });
        connect(chkIncompetent, &QCheckBox::toggled, this, [this](bool on) {
            // "Competent" is already clear on an unanswered record: the answer is written as such.
            if (on && !chkCompetent->isChecked() && lipsUnanswered())
                Data1->setValue(QStringLiteral("compet"), 0);
            chkCompetent->setChecked(!on);
        });
    }

    // 4. Pre-puberal growth.
    {
        QWidget* p = page(SSTab1, QStringLiteral("Pre-puberal growth"));
        auto* g = new QVBoxLayout(p);
        g->addWidget(check(p, "puberta", QStringLiteral("Puberty")));
        g->addWidget(check(p, "menarca", QStringLiteral("First menstruation")));
        g->addWidget(check(p, "ultimoper", QStringLiteral("The patient has recently undergone a period of growth")));
        auto* hand = frame(p, QStringLiteral("X-Ray of the hand and wrist"));
        auto* hl = new QHBoxLayout(hand);
        hl->addWidget(check(hand, "rxmanodarich", QStringLiteral("To request")));
        hl->addWidget(check(hand, "rxmrich", QStringLiteral("Requested")));
        hl->addWidget(check(hand, "rxmeseg", QStringLiteral("Done")));
        g->addWidget(hand);
        auto* result = frame(p, QStringLiteral("X-Ray of the hand and wrist result"));
        (new QVBoxLayout(result))->addWidget(note(result, "esitorxmano"));
        g->addWidget(result, 1);
    }

    // 5. Current treatment.
    {
        QWidget* p = page(SSTab1, QStringLiteral("Current treatment"));
        auto* g = new QGridLayout(p);
        const std::pair<const char*, QString> gradeRows[] = {
            {"collab", QStringLiteral("Cooperation")},
            {"igiene", QStringLiteral("Dental hygiene ")},
            {"motiv", QStringLiteral("Motivation")},
        };
        int r = 0;
        for (const auto& [field, caption] : gradeRows) {
            g->addWidget(new TextLabel(caption, p), r, 0);
            g->addWidget(list(p, field, grades), r, 1);
            ++r;
        }
        auto* myo = frame(p, QStringLiteral("Myofunctional therapy"));
        auto* ml = new QVBoxLayout(myo);
        ml->addWidget(check(myo, "tfdaatt", QStringLiteral("To do")));
        ml->addWidget(check(myo, "tfinatto", QStringLiteral("Underway")));
        ml->addWidget(check(myo, "tfsost", QStringLiteral("Suspended")));
        g->addWidget(myo, 3, 0, 1, 2);
        auto* rem = frame(p, QStringLiteral("Don't forget...\\Band number\\Prescriptions"));
        (new QVBoxLayout(rem))->addWidget(note(rem, "remember"));
        g->addWidget(rem, 0, 2, 4, 1);
        auto* extr = frame(p, QStringLiteral("Extractions"));
        auto* el = new QVBoxLayout(extr);
        el->addWidget(check(extr, "estrdaeseg", QStringLiteral("To do")));
        el->addWidget(check(extr, "estreseg", QStringLiteral("Done")));
        g->addWidget(extr, 4, 0);
        auto* elastics = frame(p, QStringLiteral("Elastics"));
        auto* ell = new QGridLayout(elastics);
        ell->addWidget(new TextLabel(QStringLiteral("II class"), elastics), 0, 0);
        ell->addWidget(check(elastics, "el2d", QStringLiteral("R")), 0, 1);
        ell->addWidget(check(elastics, "el2s", QStringLiteral("L")), 0, 2);
        ell->addWidget(new TextLabel(QStringLiteral("III class"), elastics), 1, 0);
        ell->addWidget(check(elastics, "el3d", QStringLiteral("R")), 1, 1);
        ell->addWidget(check(elastics, "el3s", QStringLiteral("L")), 1, 2);
        g->addWidget(elastics, 4, 1);
        auto* ortho = frame(p, QStringLiteral("Orthopaedic devices"));
        auto* ol = new QGridLayout(ortho);
        ol->addWidget(check(ortho, "teo", QStringLiteral("TEO")), 0, 0);
        ol->addWidget(check(ortho, "del", QStringLiteral("Delaire")), 1, 0);
        ol->addWidget(check(ortho, "daapplteo", QStringLiteral("To do")), 0, 1);
        ol->addWidget(check(ortho, "inusoteo", QStringLiteral("Underway")), 1, 1);
        ol->addWidget(check(ortho, "sospteo", QStringLiteral("Suspended")), 2, 1);
        g->addWidget(ortho, 4, 2);
        g->addWidget(new TextLabel(QStringLiteral("Diagnosis \\ Prognosis"), p), 5, 0);
        g->addWidget(note(p, "conclus"), 6, 0);
        g->addWidget(new TextLabel(QStringLiteral("Fixation\\ Bite"), p), 5, 1);
        g->addWidget(note(p, "conten"), 6, 1);
        // The note shown twice: each box keeps its own document, so each wraps at its own width
        // (a shared document wraps at one box's width and the other box cuts the text), and each
        // edit is copied into the other box.
        auto* rememberAgain = new RichTextBox(p);
        rememberAgain->sharePictures(notePictures);
        remember2 = rememberAgain;
        remember2->setAcceptRichText(true);
        remember2->setPastesPictures(true);
        remember2->setMinimumHeight(60);
        RichTextBox* remember1 = notes[QStringLiteral("remember")];
        const auto copyNote = [this](RichTextBox* from, RichTextBox* to) {
            if (m_copyingNote)
                return;
            if (to->isReadOnly() && !from->isReadOnly()) {
                // the note is still being read into the other box: this one takes no typing
                // either, and shows again what that one shows (once the edit under way is done)
                QMetaObject::invokeMethod(
                    this,
                    [this, from = QPointer<RichTextBox>(from), to = QPointer<RichTextBox>(to)] {
                        if (!from || !to)
                            return;
                        m_copyingNote = true;
                        from->setHtml(to->toHtml());
                        m_copyingNote = false;
                    },
                    Qt::QueuedConnection);
                return;
            }
            m_copyingNote = true;
            to->setHtml(from->toHtml());
            // (the caret where the edit left it, in both: typing goes on there in either box)
            QTextCursor caret(to->document());
            caret.setPosition(std::min(from->textCursor().position(), to->document()->characterCount() - 1));
            to->setTextCursor(caret);
            m_copyingNote = false;
        };
        // (copied as soon as the text changes, before it is laid out: the other box gives the
        // pictures of the text replaced back before the new one asks for its own, so a note's
        // pictures are never held twice, the old with the new)
        // (a box that takes a note made ready elsewhere shows another document: followed too, and
        // copied as any change)
        const auto mirror = [=, this](RichTextBox* from, RichTextBox* to) {
            auto following = std::make_shared<QMetaObject::Connection>();
            const auto follow = [=, this] {
                disconnect(*following);
                *following = connect(from->document(), &QTextDocument::contentsChange, this,
                                     [=] { copyNote(from, to); });
            };
            follow();
            connect(from, &RichTextBox::documentReplaced, this, [=] {
                follow();
                copyNote(from, to);
            });
        };
        mirror(remember1, remember2);
        mirror(remember2, remember1);
        // (what is typed here while the note is read into the other box is kept there)
        remember2->installEventFilter(this);
        g->addWidget(remember2, 6, 2);
        g->setRowStretch(6, 1);
    }

    // 6. Diary.
    {
        QWidget* p = page(SSTab1, QStringLiteral("Diary"));
        auto* g = new QGridLayout(p);
        g->addWidget(note(p, "Diario clinico"), 0, 0, 1, 4);
        g->addWidget(new TextLabel(QStringLiteral("Today:"), p), 1, 0);
        lblToday = new TextLabel(p);
        g->addWidget(lblToday, 1, 1);
        Text6.add(2, new QLineEdit(p));
        Text6[2]->setMaxLength(50);
        Text6[2]->setAlignment(Qt::AlignCenter);
        Text6[2]->setEchoMode(QLineEdit::Normal);
        g->addWidget(Text6[2], 1, 2);
        Command4 = new QPushButton(QStringLiteral("OK"), p);
        Command4->installEventFilter(this);
        Command4->setMouseTracking(true);
        g->addWidget(Command4, 1, 3);
        Label54 = new TextLabel(QStringLiteral("Bookkeeping"), p);
        RichTextBox4 = note(p, "inf");
        Label54->hide();
        RichTextBox4->hide();
        g->addWidget(Label54, 2, 0, 1, 4);
        g->addWidget(RichTextBox4, 3, 0, 1, 4);
        Image3 = new PictureHolder(p);
        // The logo's place is kept while it is hidden: showing it while "OK" is held must not move
        // the button away from the pointer, or the release would miss it.
        QSizePolicy keep = Image3->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        Image3->setSizePolicy(keep);
        Image3->hide();
        g->addWidget(Image3, 4, 0, 1, 4, Qt::AlignCenter);
        g->setRowStretch(0, 2);
        g->setRowStretch(3, 1);
        connect(Command4, &QPushButton::pressed, this, [this] { Image3->setVisible(true); });
        connect(Command4, &QPushButton::released, this, [this] { Image3->hide(); });
        connect(Command4, &QPushButton::clicked, this, [this] { okClicked(); });
    }

    // 7. Treatment planning.
    {
        QWidget* p = page(SSTab1, QStringLiteral("Treatment planning"));
        (new QVBoxLayout(p))->addWidget(note(p, "Piano di tratt"));
    }

    // 8. Biomechanics.
    {
        QWidget* p = page(SSTab1, QStringLiteral("Biomechanics"));
        auto* g = new QGridLayout(p);
        auto* slot = frame(p, QStringLiteral("Slot"));
        auto* sl = new QVBoxLayout(slot);
        sl->addWidget(check(slot, "18", QStringLiteral(".018")));
        sl->addWidget(check(slot, "185", QStringLiteral(".0185")));
        sl->addWidget(check(slot, "22", QStringLiteral(".022")));
        sl->addWidget(check(slot, "broussard", QStringLiteral("+ Broussard           (vertical)")));
        g->addWidget(slot, 0, 0);
        auto* type = frame(p, QStringLiteral("Type of orthodontic"));
        (new QVBoxLayout(type))->addWidget(note(type, "tipologia"));
        g->addWidget(type, 0, 1, 2, 1);
        auto* devices = frame(p, QString());
        auto* dl = new QVBoxLayout(devices);
        dl->addWidget(check(devices, "Disg", QStringLiteral("Device for diastasis")));
        dl->addWidget(check(devices, "cleat", QStringLiteral("Molar cleat")));
        dl->addWidget(check(devices, "ganciocan", QStringLiteral("Cuspid clasp")));
        dl->addWidget(check(devices, "ganprem", QStringLiteral("Premolar clasp")));
        g->addWidget(devices, 1, 0);
        auto* dia = new QHBoxLayout;
        dia->addWidget(new TextLabel(QStringLiteral("Diameter \\ force elastics:"), p));
        dia->addWidget(shortText(p, "Diametro"));
        g->addLayout(dia, 2, 0, 1, 2);
        g->setRowStretch(3, 1);
    }

    // 9. Images folder.
    {
        QWidget* p = page(SSTab1, QStringLiteral("Images folder"));
        auto* l = new QVBoxLayout(p);
        SSTab2 = new QTabWidget(p);
        l->addWidget(SSTab2);
        auto picturePage = [this](const QString& title, bool commands) {
            QWidget* pg = page(SSTab2, title);
            auto* pl = new QVBoxLayout(pg);
            auto* h = new PictureHolder(pg);
            h->setAlignment(Qt::AlignCenter);
            h->setMinimumSize(320, 240);
            pl->addWidget(h, 1);
            if (commands) {
                auto* row = new QHBoxLayout;
                auto* load = new QPushButton(QStringLiteral("Load picture"), pg);
                auto* remove = new QPushButton(QStringLiteral("Delete"), pg);
                row->addWidget(load);
                row->addWidget(remove);
                row->addStretch(1);
                pl->addLayout(row);
                connect(load, &QPushButton::clicked, this, [this, h] { loadPicture(h); });
                connect(remove, &QPushButton::clicked, this, [this, h] { deletePicture(h); });
                picturePages.push_back({h, load, remove});
            }
            return h;
        };
        imgDisegno1 = picturePage(QStringLiteral(" Base for tracing"), true);
        Image1 = picturePage(QStringLiteral("X Ray"), false);
        ImgSovr = picturePage(QStringLiteral("Superimposition"), true);
        ImgGipso = picturePage(QStringLiteral("Plaster model"), true);
        {
            QWidget* pg = page(SSTab2, QStringLiteral("Patient form"));
            auto* fl = new QGridLayout(pg);
            const std::pair<const char*, QString> cardRows[] = {
                {"ID", QStringLiteral("ID:")},
                {"cognome", QStringLiteral("Last name:")},
                {"Nome", QStringLiteral("First name:")},
                {nullptr, QStringLiteral("Sex:")},
                {"IndirIZZO", QStringLiteral("Address:")},
                {"Telefono", QStringLiteral("Phone:")},
                {"Data di nascita", QStringLiteral("Birth date:")},
                {"Data RX", QStringLiteral("X Ray date:")},
                {"Data tracciato", QStringLiteral("Date:")},
            };
            int r = 0;
            for (const auto& [field, caption] : cardRows) {
                fl->addWidget(new TextLabel(caption, pg), r, 0);
                if (field) {
                    auto* t = new QLineEdit(pg);
                    t->setEnabled(false);
                    fl->addWidget(t, r, 1);
                    Data1->bind(QString::fromLatin1(field), t);
                } else {
                    auto* male = new QCheckBox(QStringLiteral("Male"), pg);
                    auto* female = new QCheckBox(QStringLiteral("Female"), pg);
                    male->setEnabled(false);
                    female->setEnabled(false);
                    auto* sex = new QHBoxLayout;
                    sex->addWidget(male);
                    sex->addWidget(female);
                    sex->addStretch(1);
                    fl->addLayout(sex, r, 1);
                    Data1->bind(QStringLiteral("Maschile"), male);
                    Data1->bind(QStringLiteral("Femminile"), female);
                }
                ++r;
            }
            fl->setRowStretch(r, 1);
        }
        Picture8 = picturePage(QStringLiteral("Orthopantomography"), true);
        Picture4 = picturePage(QStringLiteral("Image1"), true);
        Picture5 = picturePage(QStringLiteral("Image 2"), true);
        Image2 = picturePage(QStringLiteral("QD image"), false);
        Image2->installEventFilter(this);
        Picture7 = new PictureBox(SSTab2);
        Picture7->setAutoRedraw(true);
        Picture7->setFixedSize(twipsToPx(7455), twipsToPx(5295));
        Picture7->setScaleMode(ScaleMode::User);
        Picture7->setScale(0, 0, 37.14277, 34.90005);
        auto* tracingPage = page(SSTab2, QStringLiteral("Tracing"));
        (new QVBoxLayout(tracingPage))->addWidget(Picture7, 0, Qt::AlignLeft | Qt::AlignTop);
    }

    // 10. Bolton index.
    QGroupBox* bolton = nullptr;
    {
        QWidget* p = page(SSTab1, QStringLiteral("Bolton index"));
        auto* l = new QVBoxLayout(p);
        bolton = frame(p, QStringLiteral("Dento-dental discrepance  (Bolton index)"));
        l->addWidget(bolton);
        l->addStretch(1);
    }
    const QImage logo = startpictures::splashEmblem().toImage();
    Image2->setPicture(logo);
    Image3->setPicture(logo);

    // The tooth-size results.
    auto result = [](QWidget* parent, bool enabled) {
        auto* t = new QLineEdit(parent);
        t->setReadOnly(true);
        t->setEnabled(enabled);
        t->setMaximumWidth(90);
        return t;
    };
    {
        auto* g = new QGridLayout(bolton);
        Text7.add(0, result(bolton, false));
        Text6.add(0, result(bolton, false));
        Text7.add(1, result(bolton, false));
        Text6.add(1, result(bolton, false));
        for (int i = 0; i < 4; ++i)
            Label18.add(i, new TextLabel(i < 2 ? QString() : QString(), nullptr));
        Label18[0]->setParent(bolton);
        Label18[1]->setParent(bolton);
        Label21 = new TextLabel(bolton);
        Label26 = new TextLabel(bolton);
        for (TextLabel* j : {Label21, Label26}) {
            j->setFrameShape(QFrame::Box);
            j->setMinimumWidth(200);
        }
        g->addWidget(new TextLabel(QStringLiteral("TOTAL RATIO:"), bolton), 0, 0, 1, 2);
        g->addWidget(new TextLabel(QStringLiteral("16 - 26:"), bolton), 1, 0);
        g->addWidget(Text7[0], 1, 1);
        g->addWidget(new TextLabel(QStringLiteral("36 - 46:"), bolton), 2, 0);
        g->addWidget(Text6[0], 2, 1);
        g->addWidget(new TextLabel(QStringLiteral("Result"), bolton), 3, 0);
        g->addWidget(Label18[0], 3, 1);
        g->addWidget(new TextLabel(QStringLiteral("Average"), bolton), 4, 0);
        g->addWidget(new TextLabel(QStringLiteral("91,3 ± 0,26      S.D.  1,91"), bolton), 4, 1);
        g->addWidget(Label21, 5, 0, 1, 2);
        g->addWidget(new TextLabel(QStringLiteral("ANTERIOR RATIO:"), bolton), 0, 2, 1, 2);
        g->addWidget(new TextLabel(QStringLiteral("13 - 23:"), bolton), 1, 2);
        g->addWidget(Text7[1], 1, 3);
        g->addWidget(new TextLabel(QStringLiteral("33 - 43:"), bolton), 2, 2);
        g->addWidget(Text6[1], 2, 3);
        g->addWidget(new TextLabel(QStringLiteral("Result"), bolton), 3, 2);
        g->addWidget(Label18[1], 3, 3);
        g->addWidget(new TextLabel(QStringLiteral("Average"), bolton), 4, 2);
        g->addWidget(new TextLabel(QStringLiteral("77,3 ± 0,22 S.D.  1,65"), bolton), 4, 3);
        g->addWidget(Label26, 5, 2, 1, 2);
        cmdBolton = new QPushButton(QStringLiteral("Calculate  &Bolton index"), bolton);
        cmdDiscrAnt = new QPushButton(QStringLiteral("&Calculate anterior ratio"), bolton);
        g->addWidget(cmdBolton, 6, 0, 1, 2);
        g->addWidget(cmdDiscrAnt, 6, 2, 1, 2);
    }
    {
        auto* g = new QGridLayout(dentoBasal);
        Text6.add(3, result(dentoBasal, true));
        Text6.add(4, result(dentoBasal, true));
        Text6.add(6, result(dentoBasal, true));
        Text6.add(7, result(dentoBasal, true));
        Label18[2]->setParent(dentoBasal);
        Label18[3]->setParent(dentoBasal);
        g->addWidget(new TextLabel(QStringLiteral("UPPER ARCH"), dentoBasal), 0, 0, 1, 2);
        g->addWidget(new TextLabel(QStringLiteral("Free way space"), dentoBasal), 1, 0);
        g->addWidget(Text6[3], 1, 1);
        g->addWidget(new TextLabel(QStringLiteral("Necessary space"), dentoBasal), 2, 0);
        g->addWidget(Text6[4], 2, 1);
        g->addWidget(new TextLabel(QStringLiteral("DB Discrepance  upper arch mm."), dentoBasal), 3, 0);
        g->addWidget(Label18[2], 3, 1);
        g->addWidget(new TextLabel(QStringLiteral("LOWER ARCH"), dentoBasal), 0, 2, 1, 2);
        g->addWidget(new TextLabel(QStringLiteral("Free way space"), dentoBasal), 1, 2);
        g->addWidget(Text6[6], 1, 3);
        g->addWidget(new TextLabel(QStringLiteral("Necessary space"), dentoBasal), 2, 2);
        g->addWidget(Text6[7], 2, 3);
        g->addWidget(new TextLabel(QStringLiteral("DB Discrepance  lower arch mm."), dentoBasal), 3, 2);
        g->addWidget(Label18[3], 3, 3);
        Command1 = new QPushButton(QStringLiteral("&Calculate"), dentoBasal);
        g->addWidget(Command1, 4, 0, 1, 4, Qt::AlignRight);
    }
    connect(cmdBolton, &QPushButton::clicked, this, [] { patients::toothsize::calculateBolton(); });
    connect(cmdDiscrAnt, &QPushButton::clicked, this, [] { patients::toothsize::calculateAnteriorRatio(); });
    connect(Command1, &QPushButton::clicked, this, [] { patients::toothsize::calculateDentoBasal(); });
    setCentralWidget(central);

    // Bindings.
    Data1->bind(QStringLiteral("Nome"), Label199);
    Data1->bind(QStringLiteral("Cognome"), Label8[2]);
    Data1->bind(QStringLiteral("ID"), txtFields[9]);
    Data1->bind(QStringLiteral("Data tracciato"), txtFields[8]);
    Data1->bind(QStringLiteral("Foto3"), Picture4);
    Data1->bind(QStringLiteral("imm1"), Picture5);
    Data1->bind(QStringLiteral("Foto2"), Picture8);
    Data1->bind(QStringLiteral("TeleRX"), Image1);
    Data1->bind(QStringLiteral("Disegno1"), imgDisegno1);
    Data1->bind(QStringLiteral("Sovrapp"), ImgSovr);
    Data1->bind(QStringLiteral("Modgesso"), ImgGipso);
    for (const auto& [field, w] : checks)
        Data1->bind(field, w);
    for (const auto& [field, w] : lists)
        Data1->bind(field, w);
    for (const auto& [field, w] : texts)
        Data1->bind(field, static_cast<QPlainTextEdit*>(w));
    for (const auto& [field, w] : notes)
        Data1->bind(field, w);
    Data1->bind(QStringLiteral("16 26"), Text7[0]);
    Data1->bind(QStringLiteral("13 23"), Text7[1]);
    Data1->bind(QStringLiteral("36 46"), Text6[0]);
    Data1->bind(QStringLiteral("33 43"), Text6[1]);
    Data1->bind(QStringLiteral("spdissup"), Text6[3]);
    Data1->bind(QStringLiteral("spnecsup"), Text6[4]);
    Data1->bind(QStringLiteral("spdisinf"), Text6[6]);
    Data1->bind(QStringLiteral("spnecinf"), Text6[7]);
    Data1->bind(QStringLiteral("risrapptot"), Label18[0]);
    Data1->bind(QStringLiteral("risrappant"), Label18[1]);
    Data1->bind(QStringLiteral("dissup"), Label18[2]);
    Data1->bind(QStringLiteral("disinf"), Label18[3]);
    Data1->bind(QStringLiteral("labeltot"), Label21);
    Data1->bind(QStringLiteral("labelant"), Label26);
    resize(900, 680);
    // made hidden: moved while nobody sees it (another window reads a picture of it), it decodes
    // nothing until it is shown
    parkPictures();
}

frmCartellaClinica::~frmCartellaClinica() = default;

bool frmCartellaClinica::leave()
{
    // What was typed is the patient's as soon as the record is left.
    if (!Forms::saveBeforeLeaving(*this))
        return false;
    Forms::hide(*this);
    return true;
}

bool frmCartellaClinica::lipsUnanswered()
{
    return Data1->hasCurrentRecord() && Data1->value(QStringLiteral("compet")).isNull();
}

void frmCartellaClinica::loadPicture(PictureHolder* holder)
{
    FileDialogOptions options;
    options.filter = patients::texts::PictureFilter;
    // a drawing stored for the patient goes only as the user says (the question of every road
    // that stores one)
    const bool drawing = holder == imgDisegno1 || holder == ImgSovr;
    const patients::DrawingField field = patients::drawingField(holder == ImgSovr);
    if (const qint64 patient = recordPatient(); drawing && patient != 0) {
        const QString named = patients::patientNamed(Data1->value(QStringLiteral("Nome")).toString(),
                                                     Data1->value(QStringLiteral("cognome")).toString(), patient);
        if (!patients::mayReplaceStoredDrawingOf(patient, named, field, patients::texts::DrawReplacedByImage))
            return;
    }
    const FileDialogResult chosen = Dialogs::openFile(options);
    if (!chosen.accepted || !Data1->hasCurrentRecord())
        return;
    // A file that is no picture leaves the page as it was, and says so; one beyond the picture
    // cap, or no regular file, is refused before it is read.
    QByteArray bytes;
    if (readPictureFileBytes(chosen.fileName, &bytes) != PictureLoad::Ok || !holder->setPictureBytes(bytes)) {
        tellRefusedPicture(bytes.isEmpty() ? imaging::PictureGate::Invalid : holder->lastRefusal(),
                           patients::texts::InvalidImage);
        return;
    }
    if (Data1->UpdateRecord() && drawing)
        patients::seenDrawings().seen(recordPatient(), field, bytes);  // (the page shows it)
}

void frmCartellaClinica::deletePicture(PictureHolder* holder)
{
    if (Dialogs::msgBox(QStringLiteral("Do you really want to delete the picture?"), MsgButtons::YesNo,
                        MsgIcon::None, QStringLiteral("Attention!"))
        != MsgResult::Yes)
        return;
    holder->clearPicture();
    if (Data1->hasCurrentRecord())
        Data1->UpdateRecord();
}

void frmCartellaClinica::okClicked()
{
    if (auto* list = Forms::ifLoaded<frmElenco>(); list && !list->Image1->pixmap().isNull())
        Image3->setPicture(list->Image1->pixmap().toImage());
    const bool show = Text6[2]->text() == bookkeepingCode();
    Label54->setVisible(show);
    RichTextBox4->setVisible(show);
}

bool frmCartellaClinica::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Command4 && (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)) {
        if (!RichTextBox4->isHidden())
            Text6[2]->setText(kCodeReset);
    } else if (watched == remember2 && remember2 &&
               (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        // The note is still read into its bound box, which keeps what is typed meanwhile: the
        // keys typed here go there, to be put after the note with it.
        RichTextBox* remember1 = notes[QStringLiteral("remember")];
        if (remember1->property(kValueReadElsewhere).toBool()) {
            event->ignore();
            return QCoreApplication::sendEvent(remember1, event) && event->isAccepted();
        }
    } else if (watched == Image2 && event->type() == QEvent::MouseButtonRelease) {
        Image2->setPicture(startpictures::splashEmblem().toImage());
    }
    return Form::eventFilter(watched, event);
}

qint64 frmCartellaClinica::recordPatient()
{
    return Data1->hasCurrentRecord() ? Data1->value(QStringLiteral("ID")).toLongLong() : 0;
}

bool frmCartellaClinica::standOnCurrentPatient()
{
    patientBinding->sync();
    if (recordPatient() != CurrentPatient::id())  // (moved away by a refresh, say)
        Data1->seekKey(CurrentPatient::idText());
    return recordPatient() != 0 && recordPatient() == CurrentPatient::id();
}

void frmCartellaClinica::showAgeOfRecord()
{
    const auto& age = patients::age();
    const bool own = age.isFor(recordPatient());
    Label49->setText(own ? age.yearsText() : QString());
    Label48->setText(own ? age.monthsText() : QString());
}

void frmCartellaClinica::drawSketch()
{
    Picture7->clearPicture();
    // the header's patient: the page never draws anyone else's landmarks under it
    const qint64 patient = recordPatient();
    const QString id = QString::number(patient);
    if (patient == 0 || !intake::positionLandmarksOn(id))
        return;
    auto& live = intake::landmarkRecord();
    if (live.text(RecordPunti::N).isEmpty() || live.text(RecordPunti::OCLA).isEmpty())
        return;
    const patients::StoredFactors stored = patients::readStoredFactors(patient);
    const auto factor =
        patients::sketchFactor(patients::workingCalibration().factorFor(patient), stored.patient, stored.usual);
    const auto sketch = patients::clinicalSketch(live.landmarks(), factor);
    // A tracing in millimetres of the radiograph is far larger than the page's box: the sketch is
    // scaled to fit the box whole, as the diagnostic report's is.
    const QRectF shown = diagnosis::sketchFit(sketch.commands, QSizeF(Picture7->size()));
    Picture7->setScale(shown.left(), shown.top(), shown.width(), shown.height());
    Picture7->replay(sketch.commands);
    // Only while the comparative rows are this patient's: another patient's results never get
    // numbers of this one mixed in.
    auto& rows = diagnosis::comparativeRowsModel();
    if (rows.patientId() == patient)
        rows.apply(diagnosis::comparativeResultWrites(sketch.rows, diagnosis::sketchRows()));
    if (sketch.rows.cc) {
        live.setText(RecordPunti::CC, formatSingle(toSingle(sketch.rows.cc->x())));
        live.setText(RecordPunti::CCY, formatSingle(toSingle(sketch.rows.cc->y())));
        intake::storeLandmarks();
    }
}

void frmCartellaClinica::onLoad()
{
    // loaded, it stands where every opener puts it: on the current patient
    Data1->seekKey(CurrentPatient::idText());
}

void frmCartellaClinica::onActivate()
{
    standOnCurrentPatient();
    Text6[2]->setText(kCodeReset);
    lblToday->setText(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    drawSketch();
}

void frmCartellaClinica::onUnload(bool& cancel)
{
    // Closing the record ends the program, unless the user chose not to end it.
    if (!programEnding() && !unloadAllAndEnd()) {
        cancel = true;
        return;
    }
    Data1->unload();
    // the pictures still being decoded are not waited for
    parkPictures();
}

void frmCartellaClinica::parkPictures()
{
    m_notePictures->park();
    for (PictureHolder* h : findChildren<PictureHolder*>())
        h->park();
}

void frmCartellaClinica::hideEvent(QHideEvent* event)
{
    // Every road that hides the record (its menu's ways out, the tooth-size forms, the program's
    // end) leaves its pictures undecoded: their processes end now, and the notes' decoded
    // pictures are given back until the record is shown again.
    if (!event->spontaneous()) {
        parkPictures();
        // a move while hidden reads no note (what it shows now stays until then)
        Data1->setNotesDeferred(true);
    }
    Form::hideEvent(event);
}

void frmCartellaClinica::showEvent(QShowEvent* event)
{
    Form::showEvent(event);
    if (event->spontaneous())
        return;
    // the notes of the patient it stands on, left unread while it was hidden
    Data1->setNotesDeferred(false);
    m_notePictures->resume();
    for (PictureHolder* h : findChildren<PictureHolder*>())
        h->resume();
}
