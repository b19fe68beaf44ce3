// The simulation's ways out: the printed page with its title, the print of the window, the picture
// to the image window, to the drawing editor and (on the clipboard) to the clinical record, the
// comparative report, the start screen.
#include <algorithm>
#include <vector>

#include "common/Units.h"
#include "diagnosis/port/DiagnosisPort.h"
#include "intake/port/ImageWindowPort.h"
#include "patients/port/CurrentPatient.h"
#include "patients/port/PatientsPort.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/LinePrinter.h"
#include "platform/PlatformTexts.h"
#include "tracing/FrmVTO.h"
#include "tracing/HiddenForPrint.h"
#include "tracing/TracingTexts.h"
#include "tracing/port/TracingPort.h"

using namespace quendra;

namespace {

const QColor VtoPageBlue(0, 0, 255);  // &HFF0000&
const QColor VtoPageBlack(0, 0, 0);

// Where the picture stands on the page, in twips from the top-left corner of the printable area.
constexpr double VtoPictureLeft = 1500;
constexpr double VtoPictureTop = 2850;
constexpr int VtoNoteLines = 6;
constexpr int VtoDotsPerLine = 299;
constexpr int VtoEmptyLinesBeforeNotes = 41;

bool vtoAnyWindowShown()
{
    const QList<Form*> forms = Forms::loaded();
    return std::any_of(forms.begin(), forms.end(), [](const Form* f) { return f->isVisible(); });
}

// `named`: the page names the current patient (not for nobody's drawing).
void vtoPrintPage(LinePrinter& p, const QString& title, const QImage& picture, bool named)
{
    namespace t = tracing::texts;
    const QStringList head = tracing::letterheadShown();
    const auto line = [&](int i) { return i < head.size() ? head[i] : QString(); };

    p.setFontName(QStringLiteral("verdana"));
    p.setFontSize(12);
    p.setFontItalic(true);
    p.setForeColor(VtoPageBlue);
    p.printLine();
    p.printLine(t::vtoProduct);
    p.setFontSize(7);
    p.setFontItalic(false);
    p.setForeColor(VtoPageBlack);
    p.printLine(t::vtoProductLine);
    p.printLine();
    p.setFontSize(12);
    p.setForeColor(VtoPageBlue);
    p.print(line(0));
    p.tab(36);
    p.printLine(line(1));
    p.print(line(2));
    p.tab(36);
    p.printLine(line(3));
    p.printLine();
    p.setFontSize(9);
    p.setForeColor(VtoPageBlack);
    p.printLine(title);
    if (named) {
        p.print(t::vtoPatient + CurrentPatient::firstName() + QStringLiteral("  ") + CurrentPatient::surname());
        p.tab(60);
        p.printLine(t::vtoAge + CurrentPatient::ageYears() + t::vtoYears + CurrentPatient::ageMonths() +
                    t::vtoMonths);
    } else {
        p.printLine();  // (the patient's line left blank: the rest of the page stands where it stands)
    }
    for (int i = 0; i < VtoEmptyLinesBeforeNotes; ++i)
        p.printLine();
    if (!picture.isNull()) {
        // At its own size; a picture larger than the room below its corner is shrunk to fit
        // the page, keeping its proportions.
        QSizeF size(pixelsToTwips(picture.width()), pixelsToTwips(picture.height()));
        const QSizeF page = p.pageSize();
        const QSizeF room(page.width() - VtoPictureLeft, page.height() - VtoPictureTop);
        if (room.width() > 0 && room.height() > 0 &&
            (size.width() > room.width() || size.height() > room.height()))
            size.scale(room, Qt::KeepAspectRatio);
        const double x = p.currentX();
        const double y = p.currentY();
        p.paintPicture(picture, VtoPictureLeft, VtoPictureTop, size.width(), size.height());
        p.setCurrentX(x);
        p.setCurrentY(y);
    }
    // A line of dots is wider than the page: it goes on below, broken where a dot less than the
    // width of the page would end (a hair inside the margin, whatever the font's side bearings).
    const double dot = p.textWidth(QStringLiteral("."));
    const int perRow = dot > 0 ? std::max(1, int((p.pageSize().width() - dot) / dot)) : VtoDotsPerLine;
    for (int i = 0; i < VtoNoteLines; ++i) {
        p.printLine();
        for (int left = VtoDotsPerLine; left > 0; left -= perRow)
            p.printLine(QString(std::min(left, perRow), QLatin1Char('.')));
    }
    p.printLine();
}

}  // namespace

void FrmVTO::mnuimm_Click()
{
    patients::unloadMagnifier();
    const InputBoxResult answer =
        Dialogs::inputBox(tracing::texts::vtoTitlePrompt, QString(), tracing::texts::vtoTitleDefault);
    const QImage shown = PIC->image();
    // The clipboard carries the picture as it always did (a later return to no growth period
    // takes it from there); the page takes the picture itself, so a busy clipboard does not
    // change what is printed.
    Clipboard::clear();
    Clipboard::setImage(shown);
    Picture1->setPicture(shown);
    Picture1->resize(shown.size());
    auto printer = LinePrinter::choose();
    if (!printer)
        return;  // cancelled: nothing printed, nothing said
    vtoPrintPage(*printer, answer.text, Picture1->picture(), !m_nobodys);
    // A printer that cannot be opened or fails while sending has told the user, once.
    printer->endDoc();
}

void FrmVTO::mnufrm_Click()
{
    auto printer = LinePrinter::choose();
    if (!printer)
        return;
    {
        // the controls "&Settings" leaves out of the printed window
        const tracing::HiddenForPrint hidden{ZoomxP, ZoomxM, HoverButton1, HoverButton3, PIC};
        printer->printForm(*centralWidget());
    }
    // From the first print of the window on, "Morphing" is offered.
    if (!printer->failed())
        HoverButton3->show();
    printer->endDoc();
}

void FrmVTO::mnumodifica_Click()
{
    patients::unloadMagnifier();
    Clipboard::clear();
    if (Clipboard::setImage(PIC->image()) == ClipboardStatus::Busy) {
        Dialogs::msgBox(platform::texts::ClipboardBusy, MsgButtons::OK, MsgIcon::Critical);
        return;
    }
    imagewindow::show();
    switch (imagewindow::importClipboardPicture()) {
    case imagewindow::ClipboardImport::ClipboardBusy:
        Dialogs::msgBox(platform::texts::ClipboardBusy, MsgButtons::OK, MsgIcon::Critical);
        return;
    case imagewindow::ClipboardImport::NoPicture:
        // not taken in (the image window stays on another patient's picture and has said so):
        // the simulation stays on screen, the forecast within reach
        return;
    case imagewindow::ClipboardImport::Imported:
        break;
    }
    // nobody's picture is given to no patient: the image window stays as it is
    if (!m_nobodys) {
        // the simulation's patient's picture, whoever is current meanwhile (a new record being typed)
        const qint64 own = patientBinding->isBound() ? patientBinding->patient() : CurrentPatient::id();
        imagewindow::showForPatient(Label1->text(), Label2->text(), QString::number(own), true);
    }
    Forms::hide(*this);
}

void FrmVTO::HoverButton1_Click()
{
    // The full-size picture with the forecast, and the names the simulation shows.
    if (patients::openDrawingEditor(PicLoad->image(), Label1->text(), Label2->text()))
        Forms::hide(*this);
}

void FrmVTO::HoverButton3_Click()
{
    patients::unloadMagnifier();
    patients::positionClinicalRecord();
    Clipboard::setImage(PicLoad->image());
    Forms::hide(*this);
    // The simulation stays on the clipboard only for a patient whose clinical record holds
    // neither a radiograph nor a stored drawing.
    if (patients::clinicalRecordHoldsPicture())
        Clipboard::clear();
    if (patients::storedDrawingView().state != patients::StoredDrawingView::State::None)
        Clipboard::clear();  // (one that cannot be shown is stored all the same)
    // The picture is meant for the clinical record: when hiding the simulation left no window of
    // the program on screen, the record is shown on this patient.
    if (!vtoAnyWindowShown())
        patients::showClinicalRecord();
}

void FrmVTO::mnurep_Click()
{
    Forms::hide(*this);
    diagnosis::showComparativeReport();
    patients::unloadMagnifier();
}

void FrmVTO::mnuesci_Click()
{
    Forms::hide(*this);
    patients::showStartMenu();
    patients::unloadMagnifier();
}
