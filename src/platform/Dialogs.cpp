/*
 * Gives the program its dialogs through one replaceable DialogService: the Dialogs facade forwards
 * every call to the installed service, which is QtDialogs with real Qt dialogs run through
 * CommandWait, or ScriptedDialogs on the offscreen platform. It also reads pipe-separated file
 * filters into entries, Qt name filters and a name test, and builds the title, buttons and text of
 * the unsaved-changes question and the messages about refused pictures. Every message box goes
 * through Dialogs::msgBox, so an installed service sees them all.
 */
#include "platform/Dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>

#include "imaging/core/PictureGuard.h"
#include "platform/BoundControl.h"
#include "platform/CommandWait.h"
#include "platform/Clipboard.h"
#include "platform/PlatformTexts.h"
#include "platform/ScriptedDialogs.h"
#include "platform/UnsavedQuestionBox.h"

namespace quendra {

DialogService::~DialogService() = default;

// The base version drops the page range and selection options and shows the plain print dialog;
// QtDialogs overrides it to apply them.
bool DialogService::print(QPrinter& printer, const PrintDialogOptions& options)
{
    (void)options;
    return print(printer);
}

const char* dialogKindName(DialogKind kind)
{
    switch (kind) {
    case DialogKind::MessageBox: return "message box";
    case DialogKind::InputBox: return "input box";
    case DialogKind::OpenFile: return "open-file dialog";
    case DialogKind::SaveFile: return "save-file dialog";
    case DialogKind::Color: return "colour dialog";
    case DialogKind::Font: return "font dialog";
    case DialogKind::Print: return "print dialog";
    case DialogKind::PageSetup: return "page-setup dialog";
    case DialogKind::Modal: return "modal window";
    }
    // Reached only for a value outside the listed enumerators.
    return "dialog";
}

// ---------------------------------------------------------------- filters

std::vector<FileFilterEntry> parseFileFilter(const QString& filter)
{
    std::vector<FileFilterEntry> out;
    // An empty filter gives no entries, which fileFilterMatches and toQtNameFilters treat as no
    // filter at all.
    if (filter.isEmpty())
        return out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Parts alternate description and patterns: "Pictures|*.png;*.jpg|All|*.*" gives Pictures with
    // *.png and *.jpg, then All with *.*. A last description with no pattern part, or a pattern
    // part with only semicolons, gets *.*.
    for (int i = 0; i < parts.size(); i += 2) {
        FileFilterEntry e;
        e.description = parts[i];
        const QString pats = i + 1 < parts.size() ? parts[i + 1] : QStringLiteral("*.*");
        for (const QString& p : pats.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            e.patterns.append(p.trimmed());
        if (e.patterns.isEmpty())
            e.patterns.append(QStringLiteral("*.*"));
        out.push_back(e);
    }
    return out;
}

// filterIndex counts from 1; a missing filter or an index outside the entries accepts every name.
bool fileFilterMatches(const QString& fileName, const QString& filter, int filterIndex)
{
    const auto entries = parseFileFilter(filter);
    if (entries.empty() || filterIndex < 1 || filterIndex > int(entries.size()))
        return true;
    // Only the name without its folder is compared, case-insensitively: "C:/x/scan.PNG" matches
    // "*.png".
    const QString name = QFileInfo(fileName).fileName();
    for (const QString& p : entries[size_t(filterIndex - 1)].patterns) {
        // Taken directly because the wildcard "*.*" would demand a dot and so reject a name
        // without an extension.
        if (p == QLatin1String("*.*") || p == QLatin1String("*"))
            return true;
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(p),
                                    QRegularExpression::CaseInsensitiveOption);
        if (re.match(name).hasMatch())
            return true;
    }
    return false;
}

// Each entry becomes "description (patterns)": "Pictures|*.png" gives "Pictures (*.png *.PNG)",
// the lower-case spelling being dropped as a duplicate.
QStringList toQtNameFilters(const QString& filter)
{
    QStringList out;
    for (const FileFilterEntry& e : parseFileFilter(filter)) {
        QStringList pats;
        for (const QString& p : e.patterns) {
            // Qt's "*" lists files without an extension too.
            if (p == QLatin1String("*.*")) {
                pats << QStringLiteral("*");
                continue;
            }
            // Qt's dialog may compare case-sensitively: offer both spellings.
            for (const QString& v : {p, p.toLower(), p.toUpper()})
                if (!pats.contains(v))
                    pats << v;
        }
        out << QStringLiteral("%1 (%2)").arg(e.description, pats.join(QLatin1Char(' ')));
    }
    return out;
}

// ---------------------------------------------------------------- real dialogs

namespace {

QWidget* dialogParent()
{
    // Null when no window of the program is active; the dialog then has no parent.
    return QApplication::activeWindow();
}

}  // namespace

MsgResult QtDialogs::msgBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                            const QString& title)
{
    QMessageBox box(dialogParent());
    box.setWindowTitle(title);
    box.setText(text);
    // Plain text so that any text with angle brackets, such as a typed name, shows literally.
    box.setTextFormat(Qt::PlainText);
    switch (icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    }
    switch (buttons) {
    case MsgButtons::OK: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OKCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // Each box is run through CommandWait, as every dialog of this file.
    switch (CommandWait::execDialog(box)) {
    case QMessageBox::Ok: return MsgResult::OK;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    default:
        // Escape / close box: Cancel where there is one, No for Yes/No, OK for OK alone.
        if (buttons == MsgButtons::YesNo)
            return MsgResult::No;
        if (buttons == MsgButtons::OK)
            return MsgResult::OK;
        return MsgResult::Cancel;
    }
}

InputBoxResult QtDialogs::inputBox(const QString& prompt, const QString& title,
                                   const QString& defaultText)
{
    QInputDialog box(dialogParent());
    box.setWindowTitle(title);
    // The dialog makes its label with the first text it is given: an empty one, so that the label
    // is plain before the prompt is set (as every label of the program, TextLabel.h).
    box.setLabelText(QString());
    for (QLabel* label : box.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    box.setLabelText(prompt);
    box.setInputMode(QInputDialog::TextInput);
    box.setTextEchoMode(QLineEdit::Normal);
    box.setTextValue(defaultText);
    // Cancel or close gives an empty text with true in the second member; OK gives the typed text,
    // possibly empty, with false.
    if (CommandWait::execDialog(box) != QDialog::Accepted)
        return {QString(), true};
    return {box.textValue(), false};
}

namespace {

FileDialogResult runFileDialog(const FileDialogOptions& o, bool save)
{
    QFileDialog dlg(dialogParent(), o.title, o.initDir);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a name that does not exist yet; opening only an existing file.
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The dialog keeps its filters in its own normalised text (runs of spaces made one), and
    // selects and reports them in that text: positions are found in its list, not ours.
    QStringList filters;
    if (const QStringList ours = toQtNameFilters(o.filter); !ours.isEmpty()) {
        dlg.setNameFilters(ours);
        filters = dlg.nameFilters();
        // The index is clamped into the list: 0 selects the first filter, 5 with three filters
        // selects the third.
        const int idx = qBound(1, o.filterIndex, int(filters.size()));
        dlg.selectNameFilter(filters[idx - 1]);
    }
    if (!o.fileName.isEmpty())
        dlg.selectFile(o.fileName);
    FileDialogResult r;
    // Cancel, or an accept with nothing selected, returns the result as it was
    // default-constructed.
    if (CommandWait::execDialog(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return r;
    r.accepted = true;
    r.fileName = dlg.selectedFiles().first();
    // When the selected filter is not found, indexOf gives -1, so the index becomes 0 and is then
    // raised to 1; with no filters it is 1.
    r.filterIndex = filters.isEmpty() ? 1 : int(filters.indexOf(dlg.selectedNameFilter())) + 1;
    if (r.filterIndex < 1)
        r.filterIndex = 1;
    return r;
}

}  // namespace

FileDialogResult QtDialogs::openFile(const FileDialogOptions& options)
{
    return runFileDialog(options, false);
}

FileDialogResult QtDialogs::saveFile(const FileDialogOptions& options)
{
    return runFileDialog(options, true);
}

ColorDialogResult QtDialogs::color(const QColor& initial)
{
    QColorDialog dlg(initial, dialogParent());
    // An invalid colour is taken as a cancel.
    if (CommandWait::execDialog(dlg) != QDialog::Accepted || !dlg.selectedColor().isValid())
        return {};
    return {true, dlg.selectedColor()};
}

FontDialogResult QtDialogs::font(const QFont& initial)
{
    QFontDialog dlg(initial, dialogParent());
    // On cancel the initial font comes back, so callers can use the font whichever way the dialog
    // ended.
    if (CommandWait::execDialog(dlg) != QDialog::Accepted)
        return {false, initial};
    return {true, dlg.selectedFont()};
}

bool QtDialogs::print(QPrinter& printer)
{
    QPrintDialog dlg(&printer, dialogParent());
    return CommandWait::execDialog(dlg) == QDialog::Accepted;
}

bool QtDialogs::print(QPrinter& printer, const PrintDialogOptions& options)
{
    QPrintDialog dlg(&printer, dialogParent());
    dlg.setMinMax(options.minPage, options.maxPage);
    // setOptions replaces every option; selection is offered only when the caller asks for it.
    QAbstractPrintDialog::PrintDialogOptions o = QAbstractPrintDialog::PrintPageRange |
                                                 QAbstractPrintDialog::PrintToFile |
                                                 QAbstractPrintDialog::PrintShowPageSize;
    if (options.selection)
        o |= QAbstractPrintDialog::PrintSelection;
    dlg.setOptions(o);
    return CommandWait::execDialog(dlg) == QDialog::Accepted;
}

bool QtDialogs::pageSetup(QPrinter& printer)
{
    QPageSetupDialog dlg(&printer, dialogParent());
    return CommandWait::execDialog(dlg) == QDialog::Accepted;
}

void QtDialogs::runModal(QWidget& window)
{
    CommandWait::waitWhileShown(window);
}

UnsavedAnswer QtDialogs::askUnsaved(const UnsavedQuestion& question, const QString& title,
                                    const QStringList& buttons)
{
    // The answer is read from the box after it closes, whatever exec returned.
    UnsavedQuestionBox box(question, title, buttons, dialogParent());
    CommandWait::execDialog(box);
    return box.answer();
}

// ---------------------------------------------------------------- facade

namespace {

std::unique_ptr<DialogService>& installed()
{
    // Holds the one service; empty until install() or the first service() call fills it.
    static std::unique_ptr<DialogService> s;
    return s;
}

QString titleOrProgram(const QString& title)
{
    // An empty title becomes the program's title, for message and input boxes alike.
    return title.isEmpty() ? platform::texts::ProgramTitle : title;
}

}  // namespace

std::unique_ptr<DialogService> Dialogs::install(std::unique_ptr<DialogService> service)
{
    // The previous service is handed back so a caller can put it back later; installing null lets
    // service() choose a default again on its next call.
    std::unique_ptr<DialogService> old = std::move(installed());
    installed() = std::move(service);
    return old;
}

DialogService& Dialogs::service()
{
    // The default is chosen on the first call that finds no service, by the platform the
    // application runs on.
    if (!installed()) {
        // Without a screen nobody could answer a real dialog: answer every one with its cancel
        // and say so loudly, instead of waiting for ever.
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            auto scripted = std::make_unique<ScriptedDialogs>();
            scripted->setFailureHandler([](const QString& what) {
                qCritical().noquote() << "No answer for a dialog on the offscreen platform:" << what;
            });
            installed() = std::move(scripted);
        } else {
            installed() = std::make_unique<QtDialogs>();
        }
    }
    return *installed();
}

MsgResult Dialogs::msgBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                          const QString& title)
{
    return service().msgBox(text, buttons, icon, titleOrProgram(title));
}

InputBoxResult Dialogs::inputBox(const QString& prompt, const QString& title,
                                 const QString& defaultText)
{
    return service().inputBox(prompt, titleOrProgram(title), defaultText);
}

FileDialogResult Dialogs::openFile(const FileDialogOptions& options)
{
    return service().openFile(options);
}

FileDialogResult Dialogs::saveFile(const FileDialogOptions& options)
{
    return service().saveFile(options);
}

ColorDialogResult Dialogs::color(const QColor& initial)
{
    return service().color(initial);
}

FontDialogResult Dialogs::font(const QFont& initial)
{
    return service().font(initial);
}

bool Dialogs::print(QPrinter& printer)
{
    return service().print(printer);
}

bool Dialogs::print(QPrinter& printer, const PrintDialogOptions& options)
{
    return service().print(printer, options);
}

bool Dialogs::pageSetup(QPrinter& printer)
{
    return service().pageSetup(printer);
}

void Dialogs::runModal(QWidget& window)
{
    service().runModal(window);
}

QString Dialogs::unsavedTitle(const UnsavedQuestion& question)
{
    // Without a patient the title is the window name alone; otherwise window and patient fill
    // UnsavedTitle.
    if (question.forNobody)
        return question.window;
    return platform::texts::UnsavedTitle.arg(question.window, question.patient);
}

// Always three texts in order: store, discard, then keep, stay or do-not-end; an empty first text
// means no store button.
QStringList Dialogs::unsavedButtons(const UnsavedQuestion& question)
{
    // no patient to store it for: no store button (its text empty)
    if (question.forNobody)
        return {QString(), platform::texts::UnsavedDiscard,
                question.endingProgram ? platform::texts::UnsavedDoNotEnd : platform::texts::UnsavedKeep};
    // nothing the store can take: no store button either
    return {question.storable ? platform::texts::UnsavedStore.arg(question.patient) : QString(),
            platform::texts::UnsavedDiscard,
            question.endingProgram ? platform::texts::UnsavedDoNotEnd
                                   : platform::texts::UnsavedStay.arg(question.patient)};
}

UnsavedAnswer Dialogs::askUnsaved(const UnsavedQuestion& question)
{
    // A copy, so the caller's question keeps its text; only the shown text gets the line saying
    // the program ends, while title and buttons come from the question as given.
    UnsavedQuestion shown = question;
    if (shown.endingProgram)
        shown.text += platform::texts::UnsavedProgramEnds;
    return service().askUnsaved(shown, unsavedTitle(question), unsavedButtons(question));
}

// Stopped says nothing here; a gate with a refusal text shows that text under its refusal title,
// any other shows the caller's damaged text.
void tellRefusedPicture(imaging::PictureGate why, const QString& damaged)
{
    if (why == imaging::PictureGate::Stopped)
        return;
    if (const QString reason = imaging::refusalText(why); !reason.isEmpty())
        Dialogs::msgBox(reason, MsgButtons::OK, MsgIcon::None, imaging::refusalTitle(why));
    else
        Dialogs::msgBox(damaged, MsgButtons::OK);
}

void tellUnreadStoredPicture(imaging::PictureGate why)
{
    // a Stop on the box of a road that needed the picture ends that road: told, so that the user
    // knows why it went no further and that the picture stays stored
    if (why == imaging::PictureGate::Stopped) {
        Dialogs::msgBox(storedPictureReason(why), MsgButtons::OK);
        return;
    }
    // Every other gate goes through tellRefusedPicture, with the stored-picture reason as the text
    // for a gate that has none of its own.
    tellRefusedPicture(why, storedPictureReason(why));
}

void tellNoClipboardPicture(ClipboardStatus status, const QByteArray& offered, imaging::PictureGate why, MsgIcon icon)
{
    // Checked in this order: a busy clipboard first, then nothing offered or bytes that passed the
    // gate, both told as no picture, then damaged bytes, then the gate's own refusal.
    if (status == ClipboardStatus::Busy)
        Dialogs::msgBox(platform::texts::ClipboardBusy, MsgButtons::OK, icon);
    else if (offered.isEmpty() || why == imaging::PictureGate::Ok)
        Dialogs::msgBox(platform::texts::ClipboardNoPicture, MsgButtons::OK, icon);
    else if (why == imaging::PictureGate::Invalid)  // (bytes of a kind the program reads: damaged)
        Dialogs::msgBox(platform::texts::ClipboardPictureDamaged, MsgButtons::OK, icon);
    else
        tellRefusedPicture(why, platform::texts::ClipboardPictureDamaged);
}

}  // namespace quendra
