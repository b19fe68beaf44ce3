// A command that leaves a window for another one stores what was typed first; when that save
// fails the window stays where it is, shown with its edits, and the next window does not come,
// so the user tries again there. Once the database takes the write, the same command leaves.
#include <functional>

#include "WindowFixture.h"
#include "Composition.h"
#include "intake/frmMain.h"
#include "intake/frmMetodica.h"
#include "patients/PatientTexts.h"
#include "patients/ShortTextBox.h"
#include "patients/frmCartellaClinica.h"
#include "patients/frmCerca.h"
#include "patients/frmElenco.h"
#include "patients/frmInizio.h"
#include "patients/frmInput.h"
#include "patients/frmScheda.h"

using namespace quendra;
using namespace quendra::test;

namespace {

class FailedSaveStaysTest : public WindowTest {
protected:
    static qint64 addPatient()
    {
        return sql("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\", \"Maschile\", \"Data di nascita\", "
                   "\"Data RX\") VALUES ('Fermo', 'Ada', 1, '2001-05-01', '2012-06-01')")
            .lastInsertId()
            .toLongLong();
    }
    static frmScheda& cardOn(qint64 id)
    {
        auto& card = Forms::show<frmScheda>();
        card.Data1->setIndex(QStringLiteral("PrimaryKey"));
        card.Data1->Seek(QStringLiteral("="), id);
        return card;
    }
    // Every write of a patient row is refused until allowWrites().
    static void refuseWrites()
    {
        sql("CREATE TRIGGER refuse BEFORE UPDATE ON \"Pazienti\" BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    static void allowWrites() { sql("DROP TRIGGER refuse"); }
};

template <class T>
bool shown()
{
    auto* w = Forms::ifLoaded<T>();
    return w && w->isVisible();
}

}  // namespace

TEST_F(FailedSaveStaysTest, ALeaveCommandWhoseSaveFailedKeepsTheWindowWithItsEdits)
{
    struct Case {
        const char* name;
        bool onRecord;                       // the clinical record, else the card
        std::function<void(Form&)> command;  // the command that leaves
        std::function<bool()> nextShown;     // the window it leads to is on screen
        int answersWhenItGoes;               // message boxes the successful leave shows
    };
    auto record = [](Form& f) -> frmCartellaClinica& { return static_cast<frmCartellaClinica&>(f); };
    auto card = [](Form& f) -> frmScheda& { return static_cast<frmScheda&>(f); };
    const Case cases[] = {
        {"record, File > &List", true, [&](Form& f) { record(f).mnuelenco->trigger(); }, shown<frmElenco>, 0},
        {"record, File > &Menu", true, [&](Form& f) { record(f).mnuMnu->trigger(); }, shown<frmInizio>, 0},
        {"record, File > &Find", true, [&](Form& f) { record(f).mnucerca->trigger(); }, shown<frmCerca>, 0},
        {"record, File > Se&tup", true, [&](Form& f) { record(f).mnusetup->trigger(); }, shown<frmInput>, 0},
        {"record, &Patient form", true, [&](Form& f) { record(f).mnuScheda->trigger(); }, shown<frmScheda>, 0},
        {"card, List", false, [&](Form& f) { card(f).Toolbar1_ButtonClick(patients::texts::KeyElenco); },
         shown<frmElenco>, 0},
        {"card, Menu", false, [&](Form& f) { card(f).Toolbar1_ButtonClick(patients::texts::KeyMenu); },
         shown<frmInizio>, 0},
        {"card, Search", false, [&](Form& f) { card(f).Toolbar1_ButtonClick(patients::texts::KeyCerca); },
         shown<frmCerca>, 0},
        {"card, Case history", false, [&](Form& f) { card(f).Toolbar1_ButtonClick(patients::texts::KeyCartellaCl); },
         shown<frmCartellaClinica>, 0},
        {"card, Image", false, [&](Form& f) { card(f).Toolbar1_ButtonClick(patients::texts::KeyCamera); },
         shown<frmMain>, 1},  // the reminder on long names
        {"card, Analysis", false, [&](Form& f) { card(f).Toolbar1_ButtonClick(patients::texts::KeyAnalisi); },
         shown<frmMain>, 2},  // no picture stored: the image window, after the reminder
    };
    wireProgram();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 id = addPatient();
        frmScheda& theCard = cardOn(id);
        Form* window = &theCard;
        QString field;
        std::function<QString()> shownText;
        if (c.onRecord) {
            auto& r = Forms::get<frmCartellaClinica>();
            r.Data1->seekKey(id);
            Forms::show(r);
            Forms::hide(theCard);
            window = &r;
            field = r.texts.begin()->first;
            auto* box = r.texts.begin()->second;
            box->setPlainText(QStringLiteral("Typed"));
            shownText = [box] { return box->toPlainText(); };
        } else {
            field = QStringLiteral("cognome");
            QLineEdit* box = theCard.txtFields[1];
            box->setText(QStringLiteral("Typed"));
            shownText = [box] { return box->text(); };
        }
        const QString before = stored(id, field).toString();  // "Fermo" on the card, empty on the record

        refuseWrites();
        dlg->answerMsgBox(MsgResult::OK);
        const qsizetype messagesBefore = messageTexts().size();
        c.command(*window);
        const QStringList told = messageTexts().mid(messagesBefore);
        ASSERT_EQ(told.size(), 1) << told.join(" | ").toStdString();
        EXPECT_TRUE(told.first().contains(QStringLiteral("refused"))) << told.first().toStdString();
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(c.nextShown());
        EXPECT_EQ(shownText(), QStringLiteral("Typed"));
        EXPECT_EQ(stored(id, field).toString(), before);

        // the database takes the write now: trying again in the same place stores and leaves
        allowWrites();
        for (int i = 0; i < c.answersWhenItGoes; ++i)
            dlg->answerMsgBox(MsgResult::OK);
        c.command(*window);
        EXPECT_EQ(stored(id, field).toString(), QStringLiteral("Typed"));
        EXPECT_TRUE(c.nextShown());
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(dlg->pending(), 0);
        EXPECT_TRUE(dlg->unexpected().isEmpty()) << dlg->unexpected().join("; ").toStdString();

        unloadEverything(true);
    }
}
