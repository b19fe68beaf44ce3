/*
 * Edits the letterhead held by the shared Letterhead model: the four boxes write each keystroke
 * into the model, and the model is stored when a box is left, when a colour is chosen, and on
 * closing. showModel copies the model back into the boxes and colours them; it runs at
 * construction, on activation and on every changed signal from the model. A refused save shows the
 * engine's message and keeps the window open, except while the program is ending.
 */
#include "patients/frmInput.h"

#include <QMenuBar>
#include <QVBoxLayout>

#include "common/Units.h"
#include "patients/PatientTexts.h"
#include "patients/core/Letterhead.h"
#include "patients/port/ProgramEnd.h"
#include "patients/frmInizio.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"

using namespace quendra;
using patients::Letterhead;

frmInput::frmInput()
{
    setWindowTitle(patients::texts::HeadingCaption);
    Data2 = new DataControl(this);
    Data2->setRecordSource(QStringLiteral("Impost-Taratura"));
    Data1 = new DataControl(this);
    Data1->setRecordSource(QStringLiteral("Pazienti"));
    mnuExit = menuBar()->addAction(patients::texts::HeadingExit);
    mnuFontColor = menuBar()->addAction(patients::texts::HeadingFontColor);
    auto* central = new QWidget(this);
    auto* col = new QVBoxLayout(central);
    QFont lines(QStringLiteral("MS Sans Serif"));
    lines.setPointSizeF(13.5);
    lines.setItalic(true);
    for (QLineEdit** e : {&Text1, &Text2, &Text3, &Text4}) {
        *e = new QLineEdit(central);
        (*e)->setFont(lines);
        col->addWidget(*e);
    }
    Text5 = new QLineEdit(central);
    Text5->setEnabled(false);
    Text5->setReadOnly(true);
    Text5->hide();
    Check1 = new QCheckBox(patients::texts::HeadingLongNames, central);
    Check1->hide();
    TextScreen = new QLineEdit(central);
    TextScreen->setEnabled(false);
    TextScreen->hide();
    cmdClose = new QPushButton(patients::texts::HeadingClose, central);
    col->addStretch(1);
    col->addWidget(cmdClose, 0, Qt::AlignRight);
    setCentralWidget(central);
    Data1->bind(QStringLiteral("nomilunghi"), Check1);
    Data1->bind(QStringLiteral("screen"), TextScreen);

    Letterhead& head = Letterhead::instance();
    for (int n = 1; n <= Letterhead::kLines; ++n) {
        QLineEdit* box = line(n);
        // n is captured by value, so each box writes its own line of the model.
        connect(box, &QLineEdit::textEdited, this, [n](const QString& text) {
            Letterhead::instance().setLine(n, text);
        });
        // what was typed is stored once the box is left
        connect(box, &QLineEdit::editingFinished, this, [this] { saveLetterhead(); });
    }
    connect(&head, &Letterhead::changed, this, &frmInput::showModel);
    connect(cmdClose, &QPushButton::clicked, this, &frmInput::closeHeading);
    connect(mnuExit, &QAction::triggered, this, &frmInput::closeHeading);
    connect(mnuFontColor, &QAction::triggered, this, &frmInput::chooseColour);
    showModel();
    setFixedSize(560, 300);
}

// Numbers outside 1 to 4 give null, so the loops over 1 to kLines depend on kLines being at most
// 4.
QLineEdit* frmInput::line(int number) const
{
    switch (number) {
    case 1: return Text1;
    case 2: return Text2;
    case 3: return Text3;
    case 4: return Text4;
    }
    return nullptr;
}

void frmInput::showModel()
{
    Letterhead& head = Letterhead::instance();
    const std::optional<quint32> colour = head.colourNumber();
    // With no colour chosen, the hidden colour box is emptied rather than showing a number.
    Text5->setText(colour ? QString::number(*colour) : QString());
    const QColor text = head.textColour(QPalette().color(QPalette::Text));
    for (int n = 1; n <= Letterhead::kLines; ++n) {
        QLineEdit* box = line(n);
        const QString wanted = head.line(n);
        // The text is set only when it differs, so the changed signal raised by a keystroke does
        // not rewrite the box being typed in.
        if (box->text() != wanted)
            box->setText(wanted);
        QPalette p = box->palette();
        p.setColor(QPalette::Text, text);
        box->setPalette(p);
    }
}

void frmInput::onActivate()
{
    showModel();
}

void frmInput::chooseColour()
{
    Letterhead& head = Letterhead::instance();
    const ColorDialogResult chosen = Dialogs::color(head.textColour(Qt::black));
    // a cancelled dialog leaves the colour as it was
    if (!chosen.accepted)
        return;
    // The chosen colour is stored at once, so cancelling the window later does not lose it.
    head.setColourNumber(toVbColor(chosen.color));
    saveLetterhead();
}

bool frmInput::saveLetterhead()
{
    Letterhead& head = Letterhead::instance();
    if (head.save())
        return true;
    Dialogs::msgBox(patients::texts::EnginePrefix + head.lastError(), MsgButtons::OK, MsgIcon::Critical);
    return false;
}

void frmInput::closeHeading()
{
    // a letterhead the database refused stays on screen with what was typed, to close again
    if (!saveLetterhead())
        return;
    Forms::hide(*this);
    Forms::show<frmInizio>();
}

void frmInput::onUnload(bool& cancel)
{
    // While the program is ending, a failed save does not cancel the unload; the message has still
    // been shown.
    if (!saveLetterhead() && !programEnding()) {
        cancel = true;
        return;
    }
    // The start menu reappears only on an ordinary close, never during the program's end.
    if (!programEnding())
        Forms::show<frmInizio>();
    // Both tables are released only after the letterhead has been saved or given up.
    Data2->unload();
    Data1->unload();
}
