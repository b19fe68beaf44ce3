#include "patients/frmCartellaClinica.h"

#include <QGridLayout>
#include <QMenuBar>
#include <QTabWidget>

#include "patients/port/ProgramEnd.h"
#include "patients/StartPictures.h"
#include "patients/frmInizio.h"
#include "patients/frmScheda.h"
#include "patients/core/PatientModels.h"
#include "platform/Forms.h"
#include "platform/TextBinding.h"

using namespace quendra;

frmCartellaClinica::frmCartellaClinica()
{
    setWindowTitle(QStringLiteral("Examination record"));
    mnuMnu = menuBar()->addAction(QStringLiteral("&Menu"));
    mnuScheda = menuBar()->addAction(QStringLiteral("&Patient form"));
    connect(mnuMnu, &QAction::triggered, this, [this] {
        Forms::hide(*this);
        Forms::show<frmInizio>();
    });
    connect(mnuScheda, &QAction::triggered, this, [this] {
        Data1->UpdateRecord();
        Data1->setBookmark(Data1->LastModified());
        Forms::hide(*this);
        Forms::show<frmScheda>();
    });

    Data1 = new DataControl(this);
    Data1->setRecordSource(QStringLiteral("Pazienti"));
    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    Label199 = new QLabel(central);
    Label8.add(2, new QLabel(central));
    txtFields.add(9, new QLineEdit(central));
    txtFields[9]->setEnabled(false);
    txtFields[9]->setAlignment(Qt::AlignCenter);
    Label49 = new QLabel(central);
    Label48 = new QLabel(central);
    auto& age = patients::age();
    showText(Label49, &age, &patients::AgeModel::changed, [&age] { return age.yearsText(); });
    showText(Label48, &age, &patients::AgeModel::changed, [&age] { return age.monthsText(); });
    grid->addWidget(Label199, 0, 0);
    grid->addWidget(Label8[2], 0, 1);
    grid->addWidget(txtFields[9], 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Age:"), central), 0, 3);
    grid->addWidget(Label49, 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("years   "), central), 0, 5);
    grid->addWidget(Label48, 0, 6);

    auto* pages = new QTabWidget(central);
    auto holder = [pages](const QString& title) {
        auto* h = new PictureHolder(pages);
        h->setAlignment(Qt::AlignCenter);
        h->setMinimumSize(320, 240);
        pages->addTab(h, title);
        return h;
    };
    imgDisegno1 = holder(QStringLiteral(" Base for tracing"));
    Image1 = holder(QStringLiteral("X Ray"));
    ImgSovr = holder(QStringLiteral("Superimposition"));
    ImgGipso = holder(QStringLiteral("Plaster model"));
    Picture8 = holder(QStringLiteral("Orthopantomography"));
    Picture4 = holder(QStringLiteral("Image1"));
    Picture5 = holder(QStringLiteral("Image 2"));
    Image2 = holder(QStringLiteral("QD image"));
    Picture7 = new PictureBox(pages);
    Picture7->setAutoRedraw(true);
    pages->addTab(Picture7, QStringLiteral("Tracing"));
    Image3 = new PictureHolder(central);
    Image3->hide();
    const QImage logo = startpictures::splashEmblem().toImage();
    Image2->setPicture(logo);
    Image3->setPicture(logo);
    grid->addWidget(pages, 1, 0, 1, 8);
    grid->setColumnStretch(7, 1);
    setCentralWidget(central);

    Data1->bind(QStringLiteral("Nome"), Label199);
    Data1->bind(QStringLiteral("Cognome"), Label8[2]);
    Data1->bind(QStringLiteral("ID"), txtFields[9]);
    Data1->bind(QStringLiteral("Foto3"), Picture4);
    Data1->bind(QStringLiteral("imm1"), Picture5);
    Data1->bind(QStringLiteral("Foto2"), Picture8);
    Data1->bind(QStringLiteral("TeleRX"), Image1);
    Data1->bind(QStringLiteral("Disegno1"), imgDisegno1);
    Data1->bind(QStringLiteral("Sovrapp"), ImgSovr);
    Data1->bind(QStringLiteral("Modgesso"), ImgGipso);
    resize(760, 560);
}

void frmCartellaClinica::onUnload(bool& cancel)
{
    // Closing the record ends the program.
    if (!programEnding())
        unloadAllAndEnd();
    Data1->unload();
}
