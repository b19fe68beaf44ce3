// The program's end: what it says of a stored drawing it would store over, and when it counts as
// ending (no decoder is started from the user's first answer that it ends; the program that goes
// on after all starts them again).
#include <QCoreApplication>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "WindowFixture.h"
#include "imaging/core/DecoderProcess.h"
#include "imaging/core/PictureGuard.h"
#include "patients/ADO_Form.h"
#include "patients/PatientTexts.h"
#include "patients/core/PatientModels.h"
#include "patients/frmScheda.h"
#include "patients/port/PatientsPort.h"
#include "patients/port/ProgramEnd.h"
#include "platform/BoundControl.h"
#include "platform/PictureFile.h"
#include "platform/PlatformTexts.h"
#include "platform/ProgramEnding.h"
#include "support/DecoderSettings.h"
#include "support/Deadline.h"
#include "support/PendingPictures.h"
#include "support/PictureBytes.h"

using namespace quendra;
using namespace quendra::test;

namespace {

class EndOfRunTest : public WindowTest {};

}  // namespace

// At the end, "Store it" over a stored drawing the user has not seen asks first. Nothing is decoded
// for the question: no decoder starts then, and a decode asked for would be told as stopped,
// though the user stopped nothing. A drawing this run could not show is told by what it learnt
// then (here: its decode took too long); one it never read, as not seen.
TEST_F(EndOfRunTest, StoreItOverAnUnseenDrawingSaysWhatThisRunKnowsAndDecodesNothing)
{
    const struct {
        const char* name;
        bool readBefore;  // the drawing editor tried to show it earlier in the run
    } rows[] = {{"read_before", true}, {"never_read", false}};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sleeper = sleepingDecoder(dir);
    ASSERT_FALSE(sleeper.isEmpty());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const DecoderSettingsGuard guard;
        // (each decode ends as taking too long, in a few seconds)
        guard.decodeWith(sleeper, 600'000);
        const QByteArray drawing = pngOf(filled(33, 21, Qt::darkGreen));
        const qint64 a = sql(QStringLiteral("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\", \"Maschile\", "
                                            "\"Data di nascita\", \"Disegno1\") VALUES ('Alfieri', 'Aldo', 1, "
                                            "'2009-02-03', ?)"),
                             {drawing})
                             .lastInsertId()
                             .toLongLong();
        wireProgram();
        ASSERT_TRUE(Forms::show<frmScheda>().Data1->seekKey(a));
        const QString named = QStringLiteral("Aldo Alfieri (%1)").arg(a);
        ADO_Form* editor = nullptr;
        if (row.readBefore) {
            editor = &Forms::show<ADO_Form>();
            dlg->clear();
            dlg->answerMsgBox(MsgResult::OK);
            editor->HoverButton8->click();  // "Load 1° Drowing"
            {
                const Deadline deadline(60'000, "the stored drawing's read");
                ASSERT_TRUE(turnEventsUntil([editor] { return !editor->decodingStoredDrawing(); }));
            }
            ASSERT_EQ(dlg->messages().size(), 1u);
            ASSERT_TRUE(dlg->messages()[0].text.contains(platform::texts::StoredPictureTookTooLong))
                << dlg->messages()[0].text.toStdString();
        } else {
            patients::openDrawingEditor(filled(60, 40, Qt::white), QStringLiteral("Aldo"), QStringLiteral("Alfieri"));
            editor = &Forms::get<ADO_Form>();
        }
        editor->DrawCanvas1->drawing().addLine({5, 5}, {50, 30});
        ASSERT_TRUE(editor->hasUnsavedDrawing());
        QCoreApplication::processEvents();
        imaging::decoder::endIdle();  // (none idle: a decode at the end would be told as stopped)

        dlg->clear();
        dlg->answerUnsaved(UnsavedAnswer::Store).answerMsgBox(MsgResult::No).answerMsgBox(MsgResult::OK);
        EXPECT_FALSE(unloadAllAndEnd());
        const QString stands =
            row.readBefore ? patients::texts::DrawStoredUnshowable.arg(patients::texts::DrawFieldDrawing, named,
                                                                         platform::texts::StoredPictureTookTooLong)
                           : patients::texts::DrawStoredUnseen.arg(patients::texts::DrawFieldDrawing, named);
        QStringList replaceQuestions;
        for (const DialogCall& c : dlg->messages())
            if (c.text.endsWith(patients::texts::DrawReplaceIt))
                replaceQuestions << c.text;
        ASSERT_EQ(replaceQuestions.size(), 1) << messageTexts().join('\n').toStdString();
        EXPECT_EQ(replaceQuestions[0].toStdString(),
                  (stands + ' ' + patients::texts::DrawReplacedByDrawing + ' ' + patients::texts::DrawReplaceIt).toStdString());
        EXPECT_EQ(ends, 0);
        EXPECT_TRUE(stored(a, "Disegno1").toByteArray() == drawing);
        unloadEverything(true);
        imaging::decoder::endIdle();
    }
}

// The end is marked (no decoder starts) from the first answer that lets it go on, a "Discard it"
// as well as a "Store it", before the next holder is asked; a later "Do not end", or a store that
// fails, unmarks it: the program goes on and decodes pictures again.
TEST_F(EndOfRunTest, TheEndIsMarkedFromTheFirstAnswerAndUnmarkedWhenTheProgramGoesOn)
{
    wireProgram();
    const struct {
        const char* name;
        patients::UnsavedChoice first, second;
        bool secondStores;  // its store succeeds
        bool ends;
    } rows[] = {
        {"discard_then_do_not_end", patients::UnsavedChoice::Discard, patients::UnsavedChoice::Stay, true, false},
        {"store_then_do_not_end", patients::UnsavedChoice::Store, patients::UnsavedChoice::Stay, true, false},
        {"discard_then_a_failed_store", patients::UnsavedChoice::Discard, patients::UnsavedChoice::Store, false, false},
        {"discard_then_discard", patients::UnsavedChoice::Discard, patients::UnsavedChoice::Discard, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        setProgramEndAction([this] { ++ends; });
        ends = 0;
        std::vector<bool> markedWhenAsked;
        auto holder = [&markedWhenAsked](QObject* owner, patients::UnsavedChoice answer, bool stores) {
            patients::UnsavedWork work;
            work.pending = [] { return true; };
            work.store = [stores](qint64) { return stores; };
            work.ask = [&markedWhenAsked, answer](qint64, patients::UnsavedMoment) {
                markedWhenAsked.push_back(platform::programIsEnding());
                return answer;
            };
            auto* b = new patients::PatientBinding(owner, work, [](qint64) {});
            b->bindTo(4);
            return b;
        };
        QObject firstOwner, secondOwner;
        holder(&firstOwner, row.first, true);
        holder(&secondOwner, row.second, row.secondStores);
        dlg->clear();
        if (!row.ends && row.second == patients::UnsavedChoice::Store)
            dlg->answerMsgBox(MsgResult::OK);  // (the program goes on, and says so)
        EXPECT_EQ(endProgramAfter({}), row.ends);
        ASSERT_EQ(markedWhenAsked.size(), 2u);
        EXPECT_FALSE(markedWhenAsked[0]) << "marked before the user answered";
        EXPECT_TRUE(markedWhenAsked[1]) << "not marked after the first holder's answer";
        EXPECT_EQ(ends, row.ends ? 1 : 0);
        EXPECT_EQ(platform::programIsEnding(), row.ends);
        if (!row.ends) {
            imaging::PictureGate why = imaging::PictureGate::Invalid;
            EXPECT_FALSE(imaging::decodeGuarded(pngOf(filled(3, 2, Qt::red)), &why).isNull());
            EXPECT_EQ(why, imaging::PictureGate::Ok) << "the program goes on: it decodes again";
        }
        QCoreApplication::processEvents();
    }
}
