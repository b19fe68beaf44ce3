/*
 * Stands in for the dialog service in tests. Answer builders push Answer records onto a queue, and
 * each dialog method builds a DialogCall, hands it to take, and turns the matched answer into its
 * own result type. take is the one place that consumes answers and records calls. A call whose
 * kind differs from the front of the queue is logged as unexpected, reported to the failure
 * handler and met with its kind's cancel value. Answers are therefore used strictly in the order
 * they were queued, one per dialog.
 */
#include "platform/ScriptedDialogs.h"

#include <QPointer>
#include <QPrinter>
#include <QWidget>
#include <QtDebug>

namespace quendra {

namespace {

// Names the button set in the description of an unexpected message box; "?" covers a value outside
// the four sets.
const char* buttonsName(MsgButtons b)
{
    switch (b) {
    case MsgButtons::OK: return "OK";
    case MsgButtons::OKCancel: return "OKCancel";
    case MsgButtons::YesNo: return "YesNo";
    case MsgButtons::YesNoCancel: return "YesNoCancel";
    }
    return "?";
}

}  // namespace

// Until a handler is set, each unexpected dialog is only written as a warning, so the run goes on.
ScriptedDialogs::ScriptedDialogs()
    : m_failure([](const QString& what) { qWarning().noquote() << what; })
{
}

QStringList ScriptedDialogs::pendingKinds() const
{
    QStringList kinds;
    for (const Answer& a : m_answers)
        kinds << QString::fromLatin1(dialogKindName(a.kind));
    return kinds;
}

// Every answer builder ends here, appending to the back of the queue, so answers are used in the
// order they were given.
ScriptedDialogs& ScriptedDialogs::queue(Answer a)
{
    m_answers.push_back(std::move(a));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::answerMsgBox(MsgResult result)
{
    Answer a{DialogKind::MessageBox};
    a.msg = result;
    return queue(a);
}

ScriptedDialogs& ScriptedDialogs::answerUnsaved(UnsavedAnswer answer)
{
    // Store, Discard and any other answer become Yes, No and Cancel, the results askUnsaved reads
    // back.
    return answerMsgBox(answer == UnsavedAnswer::Store     ? MsgResult::Yes
                        : answer == UnsavedAnswer::Discard ? MsgResult::No
                                                           : MsgResult::Cancel);
}

ScriptedDialogs& ScriptedDialogs::answerInput(const QString& text)
{
    Answer a{DialogKind::InputBox};
    a.text = text;
    return queue(a);
}

ScriptedDialogs& ScriptedDialogs::cancelInput()
{
    Answer a{DialogKind::InputBox};
    // A cancel is the same answer kind with accept cleared; each dialog method checks accept after
    // take.
    a.accept = false;
    return queue(a);
}

ScriptedDialogs& ScriptedDialogs::answerOpenFile(const QString& fileName, int filterIndex)
{
    Answer a{DialogKind::OpenFile};
    a.text = fileName;
    a.filterIndex = filterIndex;
    return queue(a);
}

ScriptedDialogs& ScriptedDialogs::cancelOpenFile()
{
    Answer a{DialogKind::OpenFile};
    a.accept = false;
    return queue(a);
}

ScriptedDialogs& ScriptedDialogs::answerSaveFile(const QString& fileName, int filterIndex)
{
    Answer a{DialogKind::SaveFile};
    a.text = fileName;
    a.filterIndex = filterIndex;
    return queue(a);
}

ScriptedDialogs& ScriptedDialogs::cancelSaveFile()
{
    Answer a{DialogKind::SaveFile};
    a.accept = false;
    return queue(a);
}

ScriptedDialogs& ScriptedDialogs::answerColor(const QColor& color)
{
    Answer a{DialogKind::Color};
    a.color = color;
    return queue(a);
}

ScriptedDialogs& ScriptedDialogs::cancelColor()
{
    Answer a{DialogKind::Color};
    a.accept = false;
    return queue(a);
}

ScriptedDialogs& ScriptedDialogs::answerFont(const QFont& font)
{
    Answer a{DialogKind::Font};
    a.font = font;
    return queue(a);
}

ScriptedDialogs& ScriptedDialogs::cancelFont()
{
    Answer a{DialogKind::Font};
    a.accept = false;
    return queue(a);
}

ScriptedDialogs& ScriptedDialogs::answerPrint(const QString& pdfFileName)
{
    Answer a{DialogKind::Print};
    a.text = pdfFileName;
    return queue(a);
}

ScriptedDialogs& ScriptedDialogs::answerPrintWith(const QString& pdfFileName, std::function<void(QPrinter&)> choose)
{
    Answer a{DialogKind::Print};
    a.text = pdfFileName;
    a.printerChoice = std::move(choose);
    return queue(a);
}

ScriptedDialogs& ScriptedDialogs::cancelPrint()
{
    Answer a{DialogKind::Print};
    a.accept = false;
    return queue(a);
}

ScriptedDialogs& ScriptedDialogs::answerPageSetup(bool accept)
{
    Answer a{DialogKind::PageSetup};
    a.accept = accept;
    return queue(a);
}

ScriptedDialogs& ScriptedDialogs::answerModal(std::function<void(QWidget&)> act)
{
    Answer a{DialogKind::Modal};
    a.act = std::move(act);
    return queue(a);
}

// Copies only the message box calls. Unsaved-work questions are included, since askUnsaved records
// them as that kind.
std::vector<DialogCall> ScriptedDialogs::messages() const
{
    std::vector<DialogCall> out;
    for (const DialogCall& c : m_calls)
        if (c.kind == DialogKind::MessageBox)
            out.push_back(c);
    return out;
}

// Empties the queue and both records but keeps the failure handler.
void ScriptedDialogs::clear()
{
    m_answers.clear();
    m_calls.clear();
    m_unexpected.clear();
}

void ScriptedDialogs::setFailureHandler(std::function<void(const QString&)> handler)
{
    m_failure = std::move(handler);
}

bool ScriptedDialogs::take(DialogCall& call, Answer& out)
{
    // Only the front answer is looked at; no answer further back is skipped to. On a mismatch the
    // queue is left untouched, so the front answer stays for the next dialog of its kind.
    if (!m_answers.empty() && m_answers.front().kind == call.kind) {
        out = std::move(m_answers.front());
        m_answers.pop_front();
        m_calls.push_back(call);
        return true;
    }
    // The call is still recorded, marked unexpected, so calls() keeps every dialog in the order it
    // came.
    call.expected = false;
    m_calls.push_back(call);
    // The description names the kind, then the text, the title and, for message boxes, the buttons
    // when present. It ends with why no answer fit: an empty queue, or the kind the front answer
    // is for.
    QString what = QStringLiteral("Unexpected %1").arg(QLatin1String(dialogKindName(call.kind)));
    if (!call.text.isEmpty())
        what += QStringLiteral(" \"%1\"").arg(call.text);
    if (!call.title.isEmpty())
        what += QStringLiteral(" titled \"%1\"").arg(call.title);
    if (call.kind == DialogKind::MessageBox)
        what += QStringLiteral(" [%1]").arg(QLatin1String(buttonsName(call.buttons)));
    if (m_answers.empty())
        what += QStringLiteral(": no answer was queued");
    else
        what += QStringLiteral(": the next queued answer is for a %1")
                    .arg(QLatin1String(dialogKindName(m_answers.front().kind)));
    m_unexpected << what;
    if (m_failure)
        m_failure(what);
    return false;
}

MsgResult ScriptedDialogs::msgBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                                  const QString& title)
{
    DialogCall call;
    call.kind = DialogKind::MessageBox;
    call.text = text;
    call.title = title;
    call.buttons = buttons;
    call.icon = icon;
    Answer a{DialogKind::MessageBox};
    if (take(call, a))
        return a.msg;
    // An unexpected message box gets the least committing result its buttons allow: OK for OK
    // alone, No for Yes/No, and Cancel for the two sets that offer it.
    switch (buttons) {
    case MsgButtons::OK: return MsgResult::OK;
    case MsgButtons::YesNo: return MsgResult::No;
    default: return MsgResult::Cancel;
    }
}

InputBoxResult ScriptedDialogs::inputBox(const QString& prompt, const QString& title,
                                         const QString& defaultText)
{
    DialogCall call;
    call.kind = DialogKind::InputBox;
    call.text = prompt;
    call.title = title;
    call.defaultText = defaultText;
    Answer a{DialogKind::InputBox};
    // No matched answer and a cancelled one both come back as an empty, cancelled input.
    if (!take(call, a) || !a.accept)
        return {QString(), true};
    return {a.text, false};
}

FileDialogResult ScriptedDialogs::fileAnswer(DialogKind kind, const FileDialogOptions& o)
{
    DialogCall call;
    call.kind = kind;
    call.filter = o.filter;
    call.filterIndex = o.filterIndex;
    call.dialogTitle = o.title;
    Answer a{kind};
    FileDialogResult r;
    // The caller's filter index is the default. Only an answer with an index above 0 replaces it,
    // so answerOpenFile's default of 0 keeps it.
    r.filterIndex = o.filterIndex;
    if (!take(call, a) || !a.accept)
        return r;
    r.accepted = true;
    r.fileName = a.text;
    if (a.filterIndex > 0)
        r.filterIndex = a.filterIndex;
    return r;
}

FileDialogResult ScriptedDialogs::openFile(const FileDialogOptions& options)
{
    return fileAnswer(DialogKind::OpenFile, options);
}

FileDialogResult ScriptedDialogs::saveFile(const FileDialogOptions& options)
{
    return fileAnswer(DialogKind::SaveFile, options);
}

ColorDialogResult ScriptedDialogs::color(const QColor& initial)
{
    DialogCall call;
    call.kind = DialogKind::Color;
    call.initialColour = initial;
    Answer a{DialogKind::Color};
    // On a cancel or an unmatched call, the colour the dialog opened with is handed back
    // unchanged.
    if (!take(call, a) || !a.accept)
        return {false, initial};
    return {true, a.color};
}

FontDialogResult ScriptedDialogs::font(const QFont& initial)
{
    DialogCall call;
    call.kind = DialogKind::Font;
    Answer a{DialogKind::Font};
    if (!take(call, a) || !a.accept)
        return {false, initial};
    return {true, a.font};
}

bool ScriptedDialogs::print(QPrinter& printer)
{
    DialogCall call;
    call.kind = DialogKind::Print;
    Answer a{DialogKind::Print};
    if (!take(call, a) || !a.accept)
        return false;
    // An empty file name leaves the printer as the caller set it. Otherwise output goes to that
    // PDF file before printerChoice can change range or pages.
    if (!a.text.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(a.text);
    }
    if (a.printerChoice)
        a.printerChoice(printer);
    return true;
}

bool ScriptedDialogs::pageSetup(QPrinter& printer)
{
    DialogCall call;
    call.kind = DialogKind::PageSetup;
    Answer a{DialogKind::PageSetup};
    // True only for a matched answer that accepts.
    return take(call, a) && a.accept;
}

void ScriptedDialogs::runModal(QWidget& window)
{
    DialogCall call;
    call.kind = DialogKind::Modal;
    call.title = window.windowTitle();
    Answer a{DialogKind::Modal};
    // The QPointer turns null if `act` destroys the window, so the window is hidden afterwards
    // only while it still exists and is shown.
    QPointer<QWidget> guard(&window);
    if (take(call, a) && a.act)
        a.act(window);
    if (guard && guard->isVisible())
        guard->hide();
}

UnsavedAnswer ScriptedDialogs::askUnsaved(const UnsavedQuestion& question, const QString& title,
                                          const QStringList& buttons)
{
    DialogCall call;
    call.kind = DialogKind::MessageBox;
    call.text = question.text;
    call.title = title;
    call.buttons = MsgButtons::YesNoCancel;
    call.icon = MsgIcon::Question;
    call.unsaved = true;
    call.buttonTexts = buttons;
    Answer a{DialogKind::MessageBox};
    // An unmatched question stays with the unsaved work, as does any answer but Yes or No.
    if (!take(call, a))
        return UnsavedAnswer::Stay;
    switch (a.msg) {
    case MsgResult::Yes:  // (a question with no store button offers no store)
        // Yes stores only when the first button text is non-empty. value(0) also gives an empty
        // text for an empty list, so a question with no buttons stays.
        return buttons.value(0).isEmpty() ? UnsavedAnswer::Stay : UnsavedAnswer::Store;
    case MsgResult::No: return UnsavedAnswer::Discard;
    default: return UnsavedAnswer::Stay;
    }
}

}  // namespace quendra
