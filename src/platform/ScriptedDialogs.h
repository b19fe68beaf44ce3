#pragma once
// A dialog service for tests: answers every dialog from a queue, in order, and records every
// call. No modal window ever opens, so no test can hang on one.
//
//   auto& dlg = quendra::test::scriptDialogs();   // tests/support: installs one, failures -> gtest
//   dlg.answerMsgBox(MsgResult::Yes).answerOpenFile("/tmp/x.bmp");
//   ... run the command ...
//   EXPECT_EQ(dlg.messages().at(0).text, "Will you remove?");
//   EXPECT_EQ(dlg.pending(), 0);
//
// A dialog that comes when the next queued answer is for another kind of dialog (or when the
// queue is empty) is unexpected: it is recorded (unexpected()), reported to the failure handler
// with a clear description, and answered with the "cancel" of its kind (Cancel / No / OK for a
// plain message box, an empty cancelled input, a cancelled file/colour/font/print dialog; a modal
// window is hidden), so the code under test runs on and the test fails instead of hanging.
//
// The unsaved-work question (Dialogs::askUnsaved) is a message box here, with Yes/No/Cancel
// standing for its store/discard/stay buttons: answerMsgBox(Yes) stores, No discards, anything
// else stays (as does an unexpected question); answerUnsaved says the same by name. A question
// about work of nobody's offers no store (its first button text is empty): Yes stays there. Its
// call records the buttons' texts and `unsaved` is set.
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "platform/Dialogs.h"

namespace quendra {

// One dialog the code asked for.
struct DialogCall {
    DialogKind kind = DialogKind::MessageBox;
    QString text;   // message text or input prompt
    QString title;  // as shown (the program's title when the caller gave none)
    MsgButtons buttons = MsgButtons::OK;
    MsgIcon icon = MsgIcon::None;
    QString defaultText;     // input box
    QString filter;          // file dialogs
    int filterIndex = 1;     // file dialogs
    QString dialogTitle;     // file dialogs
    QColor initialColour;    // colour dialogs: the colour they opened with
    bool unsaved = false;    // the unsaved-work question
    QStringList buttonTexts; // its store, discard and stay buttons
    bool expected = true;    // false when no matching answer was queued
};

class ScriptedDialogs : public DialogService {
public:
    ScriptedDialogs();

    // Queue answers (each returns *this for chaining).
    ScriptedDialogs& answerMsgBox(MsgResult result);
    ScriptedDialogs& answerUnsaved(UnsavedAnswer answer);
    ScriptedDialogs& answerInput(const QString& text);
    ScriptedDialogs& cancelInput();
    ScriptedDialogs& answerOpenFile(const QString& fileName, int filterIndex = 0);  // 0: keep
    ScriptedDialogs& cancelOpenFile();
    ScriptedDialogs& answerSaveFile(const QString& fileName, int filterIndex = 0);
    ScriptedDialogs& cancelSaveFile();
    ScriptedDialogs& answerColor(const QColor& color);
    ScriptedDialogs& cancelColor();
    ScriptedDialogs& answerFont(const QFont& font);
    ScriptedDialogs& cancelFont();
    // Accepts the print dialog. With a file name the printer is set to write a PDF there.
    ScriptedDialogs& answerPrint(const QString& pdfFileName = {});
    ScriptedDialogs& cancelPrint();
    // Accepts the print dialog as answerPrint does, then lets `choose` set what the user chose
    // (print range, pages) on the printer.
    ScriptedDialogs& answerPrintWith(const QString& pdfFileName, std::function<void(QPrinter&)> choose);
    ScriptedDialogs& answerPageSetup(bool accept = true);
    // A modal window (Forms::showModal) is handed to `act`, which should answer it (click its
    // buttons, which hide or unload it). The window is hidden afterwards if it is still shown.
    ScriptedDialogs& answerModal(std::function<void(QWidget&)> act);

    const std::vector<DialogCall>& calls() const { return m_calls; }
    // Only the message boxes, in order.
    std::vector<DialogCall> messages() const;
    // Answers queued but not used.
    int pending() const { return int(m_answers.size()); }
    // The kinds of the answers not used, in queue order ("message box", ...).
    QStringList pendingKinds() const;
    // Descriptions of the unexpected dialogs.
    const QStringList& unexpected() const { return m_unexpected; }
    void clear();

    // Called with a description of each unexpected dialog (default: qWarning).
    void setFailureHandler(std::function<void(const QString&)> handler);

    MsgResult msgBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                     const QString& title) override;
    InputBoxResult inputBox(const QString& prompt, const QString& title,
                            const QString& defaultText) override;
    FileDialogResult openFile(const FileDialogOptions& options) override;
    FileDialogResult saveFile(const FileDialogOptions& options) override;
    ColorDialogResult color(const QColor& initial) override;
    FontDialogResult font(const QFont& initial) override;
    using DialogService::print;
    bool print(QPrinter& printer) override;
    bool pageSetup(QPrinter& printer) override;
    void runModal(QWidget& window) override;
    UnsavedAnswer askUnsaved(const UnsavedQuestion& question, const QString& title,
                             const QStringList& buttons) override;

private:
    struct Answer {
        DialogKind kind;
        bool accept = true;
        MsgResult msg = MsgResult::OK;
        QString text{};
        int filterIndex = 0;
        QColor color{};
        QFont font{};
        std::function<void(QWidget&)> act{};
        std::function<void(QPrinter&)> printerChoice{};
    };
    ScriptedDialogs& queue(Answer a);
    // Pops the next answer if it is of `kind`; else records the call as unexpected.
    bool take(DialogCall& call, Answer& out);
    FileDialogResult fileAnswer(DialogKind kind, const FileDialogOptions& options);

    std::deque<Answer> m_answers;
    std::vector<DialogCall> m_calls;
    QStringList m_unexpected;
    std::function<void(const QString&)> m_failure;
};

}  // namespace quendra
