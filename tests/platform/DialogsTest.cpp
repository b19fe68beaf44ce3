/*
 * Tests the dialog service in two forms, along with the helpers that parse file-type filters. The
 * first is a scripted service that answers each dialog from a queue and records every call. The
 * second is the real widget-based QtDialogs. Because each real dialog call blocks in a modal loop,
 * every such test first schedules a zero-delay QTimer callback. That callback runs inside the
 * loop, finds the active modal box, types or clicks on it, and rejects the box if it is still open
 * so that the call returns. The timer must be set before the blocking call; set afterwards, it
 * would never fire while the box is up.
 */
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <QFileInfo>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/Dialogs.h"
#include "support/BlockingFiles.h"
#include "support/DialogScript.h"
#include "support/RealFileDialog.h"

using namespace quendra;

TEST(DialogsTest, MessagesAreRecordedExactlyAndUntitledOnesGetTheProgramTitle)
{
    auto& dlg = test::scriptDialogs();
    // Answers are consumed in queue order, one per dialog, so the three message boxes below
    // receive No, OK and Cancel in turn.
    dlg.answerMsgBox(MsgResult::No).answerMsgBox(MsgResult::OK).answerMsgBox(MsgResult::Cancel);

    // Title, buttons and icon are all given here, and the record must keep the text exactly,
    // including its leading and doubled spaces.
    EXPECT_EQ(Dialogs::msgBox(QStringLiteral(" The record ID n. 1  is not running."),
                              MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Attention!")),
              MsgResult::No);
    // With no buttons, icon or title given, the record shows OK buttons, no icon and the program
    // title, as the checks of m[1] below confirm.
    EXPECT_EQ(Dialogs::msgBox(QStringLiteral("Incorrect date. ")), MsgResult::OK);
    EXPECT_EQ(Dialogs::msgBox(QStringLiteral("x"), MsgButtons::YesNoCancel, MsgIcon::Critical),
              MsgResult::Cancel);

    // Records come back in call order, one per message box opened.
    const auto m = dlg.messages();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].text, QStringLiteral(" The record ID n. 1  is not running."));
    EXPECT_EQ(m[0].title, QStringLiteral("Attention!"));
    EXPECT_EQ(m[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(m[0].icon, MsgIcon::Question);
    EXPECT_EQ(m[1].text, QStringLiteral("Incorrect date. "));
    EXPECT_EQ(m[1].title, QStringLiteral("Quendra"));
    EXPECT_EQ(m[1].buttons, MsgButtons::OK);
    EXPECT_EQ(m[1].icon, MsgIcon::None);
    EXPECT_EQ(m[2].title, QStringLiteral("Quendra"));
    EXPECT_EQ(m[2].icon, MsgIcon::Critical);
    // Zero pending answers shows that each queued answer was used exactly once.
    EXPECT_EQ(dlg.pending(), 0);
}

TEST(DialogsTest, UnexpectedDialogIsReportedAndAnsweredWithCancel)
{
    // The raw pointer is taken before the unique_ptr is moved into Dialogs::install, because the
    // test needs it afterwards to script and inspect the service.
    ScriptedDialogs* raw = nullptr;
    {
        auto owned = std::make_unique<ScriptedDialogs>();
        raw = owned.get();
        Dialogs::install(std::move(owned));
    }
    QStringList failures;
    // Each failure report is collected in the list, so the test can check how many there were and
    // what they say.
    raw->setFailureHandler([&](const QString& w) { failures << w; });
    raw->answerInput(QStringLiteral("x"));

    // A Yes/No message comes while an input answer is queued: reported, answered No.
    EXPECT_EQ(Dialogs::msgBox(QStringLiteral("Delete?"), MsgButtons::YesNo, MsgIcon::None,
                              QStringLiteral("Attention!")),
              MsgResult::No);
    ASSERT_EQ(failures.size(), 1);
    // The report quotes the message text and names the kind of answer that was queued instead.
    EXPECT_TRUE(failures[0].contains(QStringLiteral("\"Delete?\""))) << failures[0].toStdString();
    EXPECT_TRUE(failures[0].contains(QStringLiteral("input box"))) << failures[0].toStdString();
    EXPECT_EQ(raw->pending(), 1);  // the queued answer stays for the next input box

    // Table of unexpected answers per kind, with an empty queue.
    raw->clear();
    EXPECT_EQ(Dialogs::msgBox(QStringLiteral("a")), MsgResult::OK);
    EXPECT_EQ(Dialogs::msgBox(QStringLiteral("a"), MsgButtons::OKCancel), MsgResult::Cancel);
    EXPECT_EQ(Dialogs::msgBox(QStringLiteral("a"), MsgButtons::YesNoCancel), MsgResult::Cancel);
    EXPECT_TRUE(Dialogs::inputBox(QStringLiteral("p")).cancelled);
    EXPECT_FALSE(Dialogs::openFile().accepted);
    EXPECT_FALSE(Dialogs::saveFile().accepted);
    EXPECT_FALSE(Dialogs::color(Qt::red).accepted);
    QPrinter printer;
    EXPECT_FALSE(Dialogs::print(printer));
    // The count of 8 matches the eight dialogs opened since clear(), so the earlier report about
    // the delete question is not part of it.
    EXPECT_EQ(raw->unexpected().size(), 8);
    // The last call, print, is recorded with expected set to false.
    EXPECT_FALSE(raw->calls().back().expected);
}

TEST(DialogsTest, InputBoxCancelGivesEmptyTextAndTellsCancelFromEmpty)
{
    auto& dlg = test::scriptDialogs();
    // Three answers are queued in order: a text, an empty text, and a cancel. The second and third
    // both yield empty text, and only the cancelled flag tells them apart.
    dlg.answerInput(QStringLiteral("120")).answerInput(QString()).cancelInput();
    // The default text "100" is recorded in the call, but the queued "120" is what comes back.
    const auto a = Dialogs::inputBox(QStringLiteral("Length?"), {}, QStringLiteral("100"));
    EXPECT_EQ(a.text, QStringLiteral("120"));
    EXPECT_FALSE(a.cancelled);
    const auto b = Dialogs::inputBox(QStringLiteral("Length?"));
    EXPECT_TRUE(b.text.isEmpty());
    EXPECT_FALSE(b.cancelled);
    const auto c = Dialogs::inputBox(QStringLiteral("Length?"));
    EXPECT_TRUE(c.text.isEmpty());
    EXPECT_TRUE(c.cancelled);
    // All three input boxes are recorded; the untitled first one carries the program title.
    ASSERT_EQ(dlg.calls().size(), 3u);
    EXPECT_EQ(dlg.calls()[0].defaultText, QStringLiteral("100"));
    EXPECT_EQ(dlg.calls()[0].title, QStringLiteral("Quendra"));
}

TEST(DialogsTest, FileDialogsCarryFilterAndAnswers)
{
    auto& dlg = test::scriptDialogs();
    const QString filter = QStringLiteral("Bitmap|*.BMP|JPG|*.JPG|Tutti i file|*.*");
    // The open answer names filter position 2 although the options ask for 1, so the check of
    // r.filterIndex shows that the result reports the chosen filter, not the requested one.
    dlg.answerOpenFile(QStringLiteral("/tmp/a.jpg"), 2).cancelSaveFile();
    FileDialogOptions o;
    o.filter = filter;
    o.filterIndex = 1;
    const auto r = Dialogs::openFile(o);
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.fileName, QStringLiteral("/tmp/a.jpg"));
    EXPECT_EQ(r.filterIndex, 2);
    EXPECT_FALSE(Dialogs::saveFile(o).accepted);
    // The filter string is recorded verbatim, not parsed.
    EXPECT_EQ(dlg.calls()[0].filter, filter);
}

TEST(FileFilterTest, ParsesAndMatchesWithoutRegardToCase)
{
    // Entries alternate description and patterns, separated by "|"; patterns inside one entry are
    // split on ";".
    const QString f = QStringLiteral("Bitmap|*.BMP|JPG|*.JPG;*.JPEG|Tutti i file|*.*");
    const auto entries = parseFileFilter(f);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].description, QStringLiteral("Bitmap"));
    EXPECT_EQ(entries[1].patterns, (QStringList{"*.JPG", "*.JPEG"}));

    struct Case {
        const char* file;
        int index;
        bool match;
    };
    // Indexes are 1-based: 1 is the BMP entry, 2 the JPG/JPEG entry, and 3 the all-files entry.
    // Matching ignores case, so CEPH.BMP matches 1 and a.Jpg matches 2. An index past the three
    // entries, such as 9, matches any file.
    const Case cases[] = {
        {"/x/ceph.bmp", 1, true},   {"/x/CEPH.BMP", 1, true}, {"/x/ceph.jpg", 1, false},
        {"/x/ceph.jpeg", 2, true},  {"/x/a.Jpg", 2, true},    {"/x/a.png", 2, false},
        {"/x/a.png", 3, true},      {"/x/noext", 3, true},    {"/x/a.bmp.txt", 1, false},
        {"/x/a.png", 9, true},  // out of range: everything
    };
    for (const Case& c : cases)
        EXPECT_EQ(fileFilterMatches(QString::fromUtf8(c.file), f, c.index), c.match)
            << c.file << " index " << c.index;

    // Each entry becomes "description (patterns)". The expected strings show *.BMP gaining a
    // lowercase twin *.bmp, and *.* becoming *, which matches names with no dot too.
    const QStringList qt = toQtNameFilters(f);
    ASSERT_EQ(qt.size(), 3);
    EXPECT_EQ(qt[0], QStringLiteral("Bitmap (*.BMP *.bmp)"));
    EXPECT_EQ(qt[2], QStringLiteral("Tutti i file (*)"));
}


TEST(DialogsTest, TheRealFileDialogOpensOnAndReportsTheFilterPositionWhateverItsSpacing)
{
    // descriptions with runs of spaces, which the dialog shows (and reports) made single
    const QString filter = QStringLiteral(
        "Joint Photographic  <JPG>|*.jpg|Portable Network  <PNG>|*.png|Windows   Bitmap  <BMP>|*.bmp");
    // The temporary directory holds the files the dialogs pick, one name per start/choose pair.
    QTemporaryDir dir;
    QtDialogs real;
    // Both dialog kinds are tried with every start and choice among the three filters, 18 rounds
    // in all.
    for (const bool save : {true, false}) {
        for (int start = 1; start <= 3; ++start) {
            for (int choose = 1; choose <= 3; ++choose) {
                SCOPED_TRACE(testing::Message() << (save ? "save" : "open") << " start " << start << " choose " << choose);
                const QString file = dir.filePath(QStringLiteral("f%1%2.x").arg(start).arg(choose));
                // Only the open dialog needs the file to exist beforehand; the save dialog is
                // given a name that is not yet there.
                if (!save) {
                    QFile f(file);
                    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                }
                // The helper fills openedOn with the filter position the dialog was on when it
                // appeared, which must equal the requested start.
                int openedOn = 0;
                test::answerRealFileDialog(choose, file, &openedOn);
                FileDialogOptions o;
                o.filter = filter;
                o.filterIndex = start;
                const FileDialogResult r = save ? real.saveFile(o) : real.openFile(o);
                EXPECT_EQ(openedOn, start);
                ASSERT_TRUE(r.accepted);
                // The reported position must match the choice even though the dialog shows the
                // descriptions with their runs of spaces made single.
                EXPECT_EQ(r.filterIndex, choose);
                // Only the file-name parts are compared, not the full paths.
                EXPECT_EQ(QFileInfo(r.fileName).fileName(), QFileInfo(file).fileName());
            }
        }
    }
}

// The unsaved-work question as the real dialog service shows it, answered by keys typed for
// another window (a name at normal speed), then by one last act. Letters and blanks answer
// nothing; Enter and Escape stay; only a click on store or discard stores or discards. The title
// names the window and the patient, and no button has a mnemonic, even with an "&" in the name.
TEST(DialogsTest, TheRealUnsavedWorkQuestionIsAnsweredByAClickOnlyAndStaysOnEnterAndEscape)
{
    enum class Last { Escape, Enter, ClickStore, ClickDiscard, ClickStay, AltS, AltD };
    const struct {
        const char* name;
        const char* typed;
        Last last;
        UnsavedAnswer answer;
    } cases[] = {
        {"Dana, then Escape", "Dana", Last::Escape, UnsavedAnswer::Stay},
        {"Kyle, then Enter", "Kyle", Last::Enter, UnsavedAnswer::Stay},
        {"letters and blanks typed, then Enter", "y n Y N s d k ", Last::Enter, UnsavedAnswer::Stay},
        {"typed, then store clicked", "nosy", Last::ClickStore, UnsavedAnswer::Store},
        {"typed, then discard clicked", "yes", Last::ClickDiscard, UnsavedAnswer::Discard},
        {"stay clicked", "", Last::ClickStay, UnsavedAnswer::Stay},
        {"sd typed, then Alt+S", "sd", Last::AltS, UnsavedAnswer::Store},
        {"ds typed, then Alt+D", "ds", Last::AltD, UnsavedAnswer::Discard},
    };
    // The patient name holds an "&", which must appear literally in the title and buttons and must
    // never become a keyboard mnemonic.
    const UnsavedQuestion question{.window = QStringLiteral("Draw"),
                                   .patient = QStringLiteral("Dana & Kyle Alpha (5)"),
                                   .text = QStringLiteral("The drawing made for Dana & Kyle Alpha (5) has not been saved.")};
    // Buttons come in the order store, discard, stay; the byText slots and the ClickStore,
    // ClickDiscard and ClickStay cases rely on this order.
    const QStringList buttons = Dialogs::unsavedButtons(question);
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_EQ(buttons[0], "Store it for Dana & Kyle Alpha (5)");
    EXPECT_EQ(buttons[2], "Keep it and stay with Dana & Kyle Alpha (5)");
    // The title joins the window and the patient with an en dash.
    EXPECT_EQ(Dialogs::unsavedTitle(question), QString::fromUtf8("Draw \u2013 Dana & Kyle Alpha (5)"));
    QtDialogs real;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool openAfterTyping = false;
        QString title;
        QStringList shown;
        bool anyMnemonic = false;
        // The callback runs only once askUnsaved has started its modal loop.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!box) {
                ADD_FAILURE() << "no question is open";
                return;
            }
            title = box->windowTitle();
            QPushButton* byText[3] = {};
            for (QPushButton* b : box->findChildren<QPushButton*>()) {
                // Qt shows "&&" as a single literal "&", so undoing the doubling gives the text on
                // screen, which can then be compared with the expected button texts.
                const QString text = QString(b->text()).replace(QStringLiteral("&&"), QStringLiteral("&"));
                shown << text;
                // QKeySequence::mnemonic returns the Alt shortcut that a single "&" would create;
                // an empty result means the button has none.
                anyMnemonic = anyMnemonic || !QKeySequence::mnemonic(b->text()).isEmpty();
                if (const qsizetype i = buttons.indexOf(text); i >= 0)
                    byText[i] = b;
            }
            // typed for another window: the keys go where the keyboard focus is
            for (const QChar ch : QString::fromLatin1(c.typed)) {
                // Typing stops once a key has closed the box, and openAfterTyping then reports
                // that the question was answered by typing.
                if (!box->isVisible())
                    break;
                // With no child holding focus, keys go to the box itself.
                QWidget* target = box->focusWidget() ? box->focusWidget() : box;
                QTest::keyClick(target, ch.toLatin1());
            }
            openAfterTyping = box->isVisible();
            if (!openAfterTyping)
                return;
            QWidget* focus = box->focusWidget() ? box->focusWidget() : box;
            // By the cases table, Alt+S must store and Alt+D must discard, although no button text
            // carries a mnemonic.
            switch (c.last) {
            case Last::Escape: QTest::keyClick(focus, Qt::Key_Escape); break;
            case Last::Enter: QTest::keyClick(focus, Qt::Key_Return); break;
            case Last::ClickStore: QTest::mouseClick(byText[0], Qt::LeftButton); break;
            case Last::ClickDiscard: QTest::mouseClick(byText[1], Qt::LeftButton); break;
            case Last::ClickStay: QTest::mouseClick(byText[2], Qt::LeftButton); break;
            case Last::AltS: QTest::keyClick(focus, Qt::Key_S, Qt::AltModifier); break;
            case Last::AltD: QTest::keyClick(focus, Qt::Key_D, Qt::AltModifier); break;
            }
            // A box still open after the last act is rejected, so askUnsaved returns and the next
            // case can run.
            if (box->isVisible()) {
                ADD_FAILURE() << "the question is still open after the last act";
                box->done(QDialog::Rejected);
            }
        });
        const UnsavedAnswer answer = real.askUnsaved(question, Dialogs::unsavedTitle(question), buttons);
        EXPECT_TRUE(openAfterTyping) << "a typed key answered the question";
        // The answer is compared only when typing left the box open; otherwise the failure has
        // already been reported above.
        if (openAfterTyping) {
            EXPECT_EQ(int(answer), int(c.answer));
        }
        EXPECT_EQ(title, Dialogs::unsavedTitle(question));
        EXPECT_TRUE(shown.contains(buttons[0]) && shown.contains(buttons[1]) && shown.contains(buttons[2]))
            << shown.join(" | ").toStdString();
        EXPECT_FALSE(anyMnemonic);
    }
}

// Work that belongs to no patient cannot be stored for anyone: its question has no store button,
// and Alt+S answers nothing; it offers "Discard it" and "Keep it" (Enter and Escape keep it).
TEST(DialogsTest, TheQuestionAboutNobodysWorkOffersNoStore)
{
    // With forNobody set there is no patient, and the store choice is dropped.
    const UnsavedQuestion question{.window = QStringLiteral("Image"),
                                   .patient = QString(),
                                   .text = QStringLiteral("The picture belongs to no patient."),
                                   .endingProgram = false,
                                   .forNobody = true};
    const QStringList buttons = Dialogs::unsavedButtons(question);
    // An empty first entry keeps discard and keep at positions 1 and 2, where the question with a
    // patient has them.
    EXPECT_EQ(buttons, (QStringList{QString(), "Discard it", "Keep it"}));
    // With no patient, the title is the window name alone.
    EXPECT_EQ(Dialogs::unsavedTitle(question), "Image");
    const struct {
        const char* name;
        Qt::Key last;
        UnsavedAnswer answer;
    } cases[] = {
        {"Alt+S, then Alt+D", Qt::Key_D, UnsavedAnswer::Discard},
        {"Alt+S, then Enter", Qt::Key_Return, UnsavedAnswer::Stay},
    };
    QtDialogs real;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList shown;
        bool openAfterAltS = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!box) {
                ADD_FAILURE() << "no question is open";
                return;
            }
            // Only buttons that will show with the box are collected; the expected list has no
            // store button.
            for (QPushButton* b : box->findChildren<QPushButton*>())
                if (b->isVisibleTo(box))
                    shown << b->text();
            QWidget* focus = box->focusWidget() ? box->focusWidget() : box;
            // Alt+S is pressed first in every case and must not close the box.
            QTest::keyClick(focus, Qt::Key_S, Qt::AltModifier);
            openAfterAltS = box->isVisible();
            if (!openAfterAltS)
                return;
            // Alt is held only for D, so the Enter case sends a plain Return key.
            QTest::keyClick(focus, c.last, c.last == Qt::Key_D ? Qt::AltModifier : Qt::NoModifier);
            if (box->isVisible()) {
                ADD_FAILURE() << "the question is still open after the last key";
                box->done(QDialog::Rejected);
            }
        });
        const UnsavedAnswer answer = real.askUnsaved(question, Dialogs::unsavedTitle(question), buttons);
        EXPECT_TRUE(openAfterAltS) << "Alt+S answered a question that offers no store";
        EXPECT_EQ(int(answer), int(c.answer));
        EXPECT_EQ(shown, (QStringList{"Discard it", "Keep it"}));
    }
}

// The unsaved-work question once it is on screen, active and holding the keyboard focus, with the
// keys sent as the window system sends them (to whatever has the box's focus): letters and blanks
// typed for another window answer nothing, and the last key, Enter or Escape, stays. Nothing is
// stored or discarded, whichever control of the box the focus went to.
TEST(DialogsTest, TheActiveFocusedUnsavedWorkQuestionStoresNothingOnTypedKeys)
{
    // Key_Enter is the keypad key, distinct from Key_Return on the main keyboard.
    const struct {
        const char* name;
        const char* typed;
        Qt::Key last;
    } cases[] = {
        {"a surname with a blank, then Enter", "De Luca", Qt::Key_Return},
        {"one blank, then Enter", " ", Qt::Key_Return},
        {"the answers' initials and blanks, then Escape", "s d y n S D Y N ", Qt::Key_Escape},
        {"blanks only, then Escape", "    ", Qt::Key_Escape},
        {"nothing typed, Enter on the keypad", "", Qt::Key_Enter},
    };
    const UnsavedQuestion question{.window = QStringLiteral("Draw"),
                                   .patient = QStringLiteral("Aldo Alfieri (1)"),
                                   .text = QStringLiteral("The drawing made for Aldo Alfieri (1) has not been saved.")};
    QtDialogs real;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool active = false;
        bool focused = false;
        bool openAfterTyping = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!box) {
                ADD_FAILURE() << "no question is open";
                return;
            }
            // qWaitForWindowActive waits until the box is the active window, and returns false if
            // that does not happen in time.
            active = QTest::qWaitForWindowActive(box);
            QWidget* focus = QApplication::focusWidget();
            // The application's focus widget must be the box or one of its children, so keys are
            // known to reach the box.
            focused = focus && (focus == box || box->isAncestorOf(focus));
            // Keys are sent to the QWindow, so Qt delivers them to whatever holds focus, as keys
            // from the window system are delivered, rather than to a widget chosen by the test.
            QWindow* window = box->windowHandle();
            for (const char ch : std::string(c.typed)) {
                if (!box->isVisible())
                    break;
                QTest::keyClick(window, ch);
            }
            openAfterTyping = box->isVisible();
            if (openAfterTyping)
                QTest::keyClick(window, c.last);
            if (box->isVisible()) {
                ADD_FAILURE() << "the question is still open after the last key";
                box->done(QDialog::Rejected);
            }
        });
        // Every case expects Stay: no typed key and no Enter or Escape may store or discard.
        const UnsavedAnswer answer = real.askUnsaved(question, Dialogs::unsavedTitle(question), Dialogs::unsavedButtons(question));
        EXPECT_TRUE(active);
        EXPECT_TRUE(focused);
        EXPECT_TRUE(openAfterTyping) << "a typed key answered the question";
        EXPECT_EQ(int(answer), int(UnsavedAnswer::Stay));
    }
}

// A message or a prompt may carry a patient's name: the real boxes show it as the characters
// given, and open no file its <img> names.
TEST(DialogsTest, TheRealMessageAndInputBoxesShowMarkupAsTextAndOpenNothing)
{
    // The helper provides two paths, a FIFO and a picture. Opening a FIFO for reading blocks until
    // a writer appears, so a box that tried to load it would hang instead of returning.
    const test::NamedFiles files;
    ASSERT_TRUE(files.ready);
    const QString& fifo = files.fifo;
    QtDialogs real;
    struct Box {
        const char* name;
        std::function<void(const QString&)> show;
    } const boxes[] = {
        {"message", [&](const QString& t) { real.msgBox(t, MsgButtons::OK, MsgIcon::Information, QStringLiteral("T")); }},
        {"input", [&](const QString& t) { real.inputBox(t, QStringLiteral("T"), QString()); }},
    };
    for (const QString& named : {files.fifo, files.picture}) {
        // The watch on the named path must later report that nothing opened it.
        test::OpenWatch opened(named);
        ASSERT_TRUE(opened.watching());
        // The text embeds an img tag naming the file, which a label rendering rich text would try
        // to load.
        const QString text = QStringLiteral("Rossi <img src=\"%1\">").arg(named);
        for (const Box& box : boxes) {
            SCOPED_TRACE(testing::Message() << box.name << " naming " << named.toStdString());
            QStringList plain;
            bool answered = false;
            QTimer::singleShot(0, [&] {
                auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (!d)
                    return;
                (void)d->grab();  // laid out and drawn as the screen shows it
                // Only labels in plain-text format are collected, so finding the whole string
                // among them shows the markup was displayed as characters.
                for (QLabel* l : d->findChildren<QLabel*>())
                    if (l->textFormat() == Qt::PlainText)
                        plain << l->text();
                answered = true;
                // Rejecting the box lets the blocking show call return.
                d->reject();
            });
            // The watchdog covers the whole show call and is finished right after it returns;
            // blocked() is then checked.
            test::FifoWatchdog watchdog(fifo);
            box.show(text);
            watchdog.finished();
            EXPECT_TRUE(answered);
            EXPECT_FALSE(watchdog.blocked());
            EXPECT_FALSE(opened.touched());
            EXPECT_TRUE(plain.contains(text)) << plain.join(QStringLiteral(" | ")).toStdString();
        }
    }
}
