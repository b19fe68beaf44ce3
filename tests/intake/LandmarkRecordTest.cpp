// The landmark record window over the patient table, and the demonstration patient of a new
// installation.
#include "common/RecordPunti.h"
#include "intake/DemoPatient.h"
#include "intake/IntakeTexts.h"
#include "intake/core/DemoRadiograph.h"
#include "intake/frmPunti.h"
#include "intake/port/IntakePort.h"
#include "patients/port/CurrentPatient.h"
#include "platform/Database.h"
#include "platform/Forms.h"
#include "support/DialogScript.h"
#include "support/TestEnv.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace quendra;
namespace texts = quendra::intake::texts;

namespace {

// Each test gets an empty data folder, and the demo patient is registered before the database is
// opened. TearDown requires every scripted dialog answer to have been used.
struct RecordTest : ::testing::Test {
    ScriptedDialogs* dlg = nullptr;
    void SetUp() override
    {
        test::useFreshDataFolder();
        Database::closeForTests();
        intake::registerDemoPatient();
        ASSERT_TRUE(Database::open().isOpen());
        dlg = &test::scriptDialogs();
    }
    void TearDown() override
    {
        Forms::unloadAll();
        Forms::flushDestroyed();
        Database::closeForTests();
        EXPECT_EQ(dlg->pending(), 0);
    }
};

// The where clause is pasted into the SQL as given. The default "1" is always true, so the count
// covers every row.
qint64 countPatients(const QString& where = QStringLiteral("1"))
{
    QSqlQuery q(Database::open());
    q.exec(QStringLiteral("SELECT COUNT(*) FROM \"Pazienti\" WHERE ") + where);
    q.next();
    return q.value(0).toLongLong();
}

}  // namespace

TEST_F(RecordTest, TheDemonstrationPatientIsCompleteAndTheNextPatientGetsFive)
{
    // The new database holds two rows: patient 1, which the delete test treats as reserved, and
    // the demonstration patient, ID 4.
    EXPECT_EQ(countPatients(), 2);
    QSqlQuery q(Database::open());
    q.exec(QStringLiteral("SELECT \"cognome\", \"Nome\", \"Maschile\", \"Femminile\", \"Data di nascita\", "
                          "\"Data RX\", \"TeleRX\", \"Taratura\", \"N\" FROM \"Pazienti\" WHERE \"ID\" = 4"));
    ASSERT_TRUE(q.next());
    // Columns 0, 1, 4 and 5 of the query are surname, name, birth date and radiograph date, and
    // each must be filled.
    for (int i : {0, 1, 4, 5})
        EXPECT_FALSE(q.value(i).toString().isEmpty()) << i;
    // Maschile and Femminile are separate columns, and exactly one of them may be set.
    EXPECT_EQ(q.value(2).toInt() + q.value(3).toInt(), 1);  // one sex ticked
    QImage rx;
    ASSERT_TRUE(rx.loadFromData(q.value(6).toByteArray()));
    EXPECT_LE(rx.width(), 520);
    EXPECT_LE(rx.height(), 520);
    EXPECT_EQ(q.value(7).toString(), QString::fromLatin1(intake::demoCalibrationText));
    // The demonstration patient starts with no landmarks, so the user places them on the stored
    // radiograph.
    EXPECT_TRUE(q.value(8).toString().isEmpty());  // no landmark placed yet

    auto& punti = Forms::get<frmPunti>();
    ASSERT_TRUE(punti.Data1->AddNew());
    punti.Text2->setText(QStringLiteral("New"));
    ASSERT_TRUE(punti.Data1->Update());
    // The next ID after the demo patient's 4 is 5.
    EXPECT_EQ(punti.Data1->LastModified().toLongLong(), 5);
}

// The demo row is deleted and a patient of the user's own is added. Seeding must then succeed
// without adding ID 4 back, leaving patient 1 plus "Own".
TEST_F(RecordTest, ADatabaseWithPatientsOfItsOwnIsNotSeeded)
{
    QSqlDatabase db = Database::open();
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM \"Pazienti\" WHERE \"ID\" = 4")));
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO \"Pazienti\" (\"cognome\") VALUES ('Own')")));
    QString error;
    ASSERT_TRUE(intake::seedDemoPatient(db, error)) << error.toStdString();
    EXPECT_EQ(countPatients(QStringLiteral("\"ID\" = 4")), 0);
    EXPECT_EQ(countPatients(), 2);
}

TEST_F(RecordTest, SlotsFollowThePatientAndClearingKeepsTheRest)
{
    auto& punti = Forms::get<frmPunti>();
    ASSERT_TRUE(punti.positionOn(4));
    EXPECT_EQ(punti.txtFields[RecordPunti::ID]->text(), QStringLiteral("4"));
    EXPECT_FALSE(punti.model().isComplete());
    // There are 77 slot boxes. Labels of coordinate slots such as TMJ and TMJY carry no colon,
    // while N's label reads "N:".
    EXPECT_EQ(punti.txtFields.count(), 77);
    EXPECT_EQ(punti.lblLabels[RecordPunti::TMJ]->text(), QStringLiteral("TMJ"));
    EXPECT_EQ(punti.lblLabels[RecordPunti::TMJY]->text(), QStringLiteral("TMJY"));
    EXPECT_EQ(punti.lblLabels[RecordPunti::N]->text(), QStringLiteral("N:"));

    // A write through the model shows in the box, and one in the box reaches the model.
    punti.model().setText(RecordPunti::N, QStringLiteral("12.5"));
    EXPECT_EQ(punti.txtFields[RecordPunti::N]->text(), QStringLiteral("12.5"));
    punti.txtFields[RecordPunti::S]->setText(QStringLiteral("30.0"));
    EXPECT_EQ(punti.model().text(RecordPunti::S), QStringLiteral("30.0"));
    // LS and slot 64 are given values so that the clearing step further down can show which slots
    // it empties.
    punti.model().setText(RecordPunti::LS, QStringLiteral("0.001"));
    punti.model().setText(64, QStringLiteral("9"));
    punti.CheckPrima->setChecked(true);
    punti.CheckBdl13->setChecked(true);
    // UpdateRecord writes the slots and check boxes to row 4. Without it, moving to patient 1
    // would not be what stores them.
    ASSERT_TRUE(punti.Data1->UpdateRecord());

    // Another patient and back: the slots come from the patient row.
    ASSERT_TRUE(punti.positionOn(1));
    EXPECT_TRUE(punti.model().text(RecordPunti::N).isEmpty());
    ASSERT_TRUE(punti.positionOn(4));
    EXPECT_EQ(punti.model().text(RecordPunti::N), QStringLiteral("12.5"));
    // Even with N and LS set, isComplete stays false, because LS never counts towards
    // completeness.
    EXPECT_FALSE(punti.model().isComplete());  // LS never makes it complete

    // clearLandmarks empties the landmark slots, LS included. It keeps the ID, slot 64 and the
    // class check boxes.
    punti.model().clearLandmarks();
    EXPECT_TRUE(punti.txtFields[RecordPunti::N]->text().isEmpty());
    EXPECT_TRUE(punti.txtFields[RecordPunti::LS]->text().isEmpty());
    EXPECT_EQ(punti.txtFields[RecordPunti::ID]->text(), QStringLiteral("4"));
    EXPECT_EQ(punti.txtFields[64]->text(), QStringLiteral("9"));
    EXPECT_TRUE(punti.CheckPrima->isChecked());
    EXPECT_TRUE(punti.CheckBdl13->isChecked());
}

// Patient 1 cannot be deleted: the only result is the reservedRecord message. On other patients,
// No keeps the row and Yes deletes it.
TEST_F(RecordTest, AddAndDeleteAskFirstAndNeverTouchTheReservedRecord)
{
    auto& punti = Forms::get<frmPunti>();
    ASSERT_TRUE(punti.positionOn(1));
    dlg->answerMsgBox(MsgResult::OK);
    punti.cmdDelete->click();
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, texts::reservedRecord);
    EXPECT_EQ(countPatients(QStringLiteral("\"ID\" = 1")), 1);

    ASSERT_TRUE(punti.positionOn(4));
    dlg->answerMsgBox(MsgResult::No);
    punti.cmdDelete->click();
    EXPECT_EQ(dlg->messages().back().text, texts::puntiDeleteQuestion);
    EXPECT_EQ(countPatients(QStringLiteral("\"ID\" = 4")), 1);
    dlg->answerMsgBox(MsgResult::Yes);
    punti.cmdDelete->click();
    EXPECT_EQ(countPatients(QStringLiteral("\"ID\" = 4")), 0);

    // Adding also asks first. No leaves the data control out of AddNew mode, and Yes enters it.
    dlg->answerMsgBox(MsgResult::No);
    punti.cmdAdd->click();
    EXPECT_EQ(dlg->messages().back().text, texts::puntiAddQuestion);
    EXPECT_NE(punti.Data1->editMode(), DataControl::EditMode::AddNew);
    dlg->answerMsgBox(MsgResult::Yes);
    punti.cmdAdd->click();
    EXPECT_EQ(punti.Data1->editMode(), DataControl::EditMode::AddNew);
}

TEST_F(RecordTest, DataErrorsAreShownWithTheirDescription)
{
    auto& punti = Forms::get<frmPunti>();
    ASSERT_TRUE(punti.positionOn(4));
    dlg->answerMsgBox(MsgResult::OK);
    // A data error is shown as "Error:" followed by its description, with only an OK button. The
    // error number does not appear in the text.
    punti.Data1->Error(3021, QStringLiteral("No current record."));
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, QStringLiteral("Error:No current record."));
    EXPECT_EQ(dlg->messages()[0].buttons, MsgButtons::OK);
}

namespace {

// Returns a null QVariant when the patient row does not exist. The field name is quoted before
// being put into the SQL.
QVariant storedField(qint64 id, const char* field)
{
    QSqlQuery q(Database::open());
    q.prepare(QStringLiteral("SELECT %1 FROM \"Pazienti\" WHERE \"ID\" = ?").arg(Database::quoted(QString::fromLatin1(field))));
    q.addBindValue(id);
    q.exec();
    return q.next() ? q.value(0) : QVariant();
}

struct ItalianLocale {
    // `before` is initialised before the constructor body runs, so it holds the previous default
    // locale. The destructor restores that locale so later tests do not see Italian formatting.
    QLocale before;
    ItalianLocale() { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); }
    ~ItalianLocale() { QLocale::setDefault(before); }
};

}  // namespace

TEST_F(RecordTest, TheRecordReadsPlacesAndStoresItselfWithoutAWindow)
{
    const ItalianLocale italian;
    // The load count must be unchanged at the end, which shows the record worked without loading
    // any form.
    const quint64 loads = Forms::loadCount();
    auto& m = intake::landmarkRecord();
    ASSERT_TRUE(m.positionOn(QStringLiteral("4")));
    EXPECT_EQ(m.text(RecordPunti::ID), QStringLiteral("4"));

    // placed: shown in the locale, stored with '.' at once
    EXPECT_TRUE(m.place(RecordPunti::N, QStringLiteral("12,5"), QStringLiteral("30,25")));
    EXPECT_EQ(storedField(4, "N").toString(), QStringLiteral("12.5"));
    EXPECT_EQ(storedField(4, "NY").toString(), QStringLiteral("30.25"));
    m.setEta(QStringLiteral("12,3"));
    EXPECT_TRUE(m.store());
    EXPECT_EQ(storedField(4, "Eta").toString(), QStringLiteral("12.3"));

    // taken back: the x field emptied at once
    EXPECT_TRUE(m.remove(RecordPunti::N));
    EXPECT_TRUE(storedField(4, "N").isNull());

    // a write not stored yet goes with the patient it was made on when the record moves
    m.setText(RecordPunti::S, QStringLiteral("1,5"));
    ASSERT_TRUE(m.positionOn(QStringLiteral("1")));
    EXPECT_TRUE(m.text(RecordPunti::S).isEmpty());
    EXPECT_EQ(storedField(4, "S").toString(), QStringLiteral("1.5"));
    EXPECT_TRUE(storedField(1, "S").isNull());
    ASSERT_TRUE(m.positionOn(QStringLiteral("4")));
    EXPECT_EQ(m.text(RecordPunti::S), QStringLiteral("1,5"));
    EXPECT_EQ(m.eta(), QStringLiteral("12,3"));

    // no such patient: nothing to show, nothing to store
    EXPECT_FALSE(m.positionOn(QStringLiteral("999")));
    EXPECT_TRUE(m.text(RecordPunti::S).isEmpty());
    m.setText(RecordPunti::S, QStringLiteral("2"));
    EXPECT_FALSE(m.store());

    // a record nobody positioned stands on the first patient, as its window would
    intake::PuntiModel fresh;
    fresh.ensurePositioned();
    EXPECT_EQ(fresh.key(), 1);
    EXPECT_EQ(Forms::loadCount(), loads);
}

TEST_F(RecordTest, TheClassFlagsAreReadAndStoredWithoutAWindowAndTheBoxesFollowThem)
{
    const quint64 loads = Forms::loadCount();
    auto& m = intake::landmarkRecord();
    ASSERT_TRUE(m.positionOn(QStringLiteral("4")));
    // third class, hyperdivergent maxilla, class II division 2
    QList<bool> ticked(11, false);
    // Flags are indexed 0–10. Indices 2, 8 and 10 are the third class, the hyperdivergent maxilla
    // and class II division 2, stored as terza, Ipermax and BL1_3.
    ticked[2] = ticked[8] = ticked[10] = true;
    intake::setDiagnosisFlags(ticked);
    EXPECT_EQ(intake::diagnosisFlags(), ticked);
    ASSERT_TRUE(intake::storeLandmarks());
    for (const auto& [field, on] : {std::pair{"terza", true}, {"Ipermax", true}, {"BL1_3", true},
                                    {"prima", false}, {"BL1_2", false}, {"normomand", false}})
        EXPECT_EQ(storedField(4, field).toBool(), on) << field;

    // another patient reads its own flags; back on this one they are read from its row
    ASSERT_TRUE(m.positionOn(QStringLiteral("1")));
    EXPECT_EQ(intake::diagnosisFlags(), QList<bool>(11, false));
    ASSERT_TRUE(m.positionOn(QStringLiteral("4")));
    EXPECT_EQ(intake::diagnosisFlags(), ticked);
    // cleared and left unstored: they go with the patient when the record moves
    intake::clearDiagnosisFlags();
    ASSERT_TRUE(m.positionOn(QStringLiteral("1")));
    EXPECT_FALSE(storedField(4, "terza").toBool());
    EXPECT_EQ(Forms::loadCount(), loads);

    // the window's boxes show the flags, and a click stores at once
    ASSERT_TRUE(m.positionOn(QStringLiteral("4")));
    // A list shorter than eleven still sets the leading flags: {true} ticks only the first class
    // box, and {false, true} ticks the second.
    intake::setDiagnosisFlags({true});
    auto& punti = Forms::get<frmPunti>();
    EXPECT_TRUE(punti.CheckPrima->isChecked());
    EXPECT_FALSE(punti.CheckTerza->isChecked());
    intake::setDiagnosisFlags({false, true});
    EXPECT_FALSE(punti.CheckPrima->isChecked());
    EXPECT_TRUE(punti.CheckSeconda->isChecked());
    // A box click sets flag 9 and stores it immediately. The stored row also keeps seconda from
    // the previous step.
    punti.CheckBdl12->click();
    EXPECT_TRUE(m.flag(9));
    EXPECT_TRUE(storedField(4, "BL1_2").toBool());
    EXPECT_TRUE(storedField(4, "seconda").toBool());
}

TEST_F(RecordTest, TheWindowShowsTheRecordWhereItStandsAndMovesItWithItsNavigator)
{
    auto& m = intake::landmarkRecord();
    ASSERT_TRUE(m.positionOn(QStringLiteral("4")));
    m.setText(RecordPunti::N, QStringLiteral("3.5"));
    auto& punti = Forms::get<frmPunti>();
    EXPECT_EQ(punti.txtFields[RecordPunti::ID]->text(), QStringLiteral("4"));
    EXPECT_EQ(punti.txtFields[RecordPunti::N]->text(), QStringLiteral("3.5"));
    // The form's data control stands on the same row as the record. Moving either one moves the
    // other.
    EXPECT_EQ(punti.Data1->value(QStringLiteral("ID")).toLongLong(), 4);

    ASSERT_TRUE(m.positionOn(QStringLiteral("1")));
    EXPECT_EQ(punti.Data1->value(QStringLiteral("ID")).toLongLong(), 1);
    EXPECT_TRUE(punti.txtFields[RecordPunti::N]->text().isEmpty());

    // MoveLast goes to the last row, patient 4, and the record follows, bringing back the unstored
    // "3.5" in N.
    ASSERT_TRUE(punti.Data1->MoveLast());
    EXPECT_EQ(m.key(), 4);
    EXPECT_EQ(punti.txtFields[RecordPunti::N]->text(), QStringLiteral("3.5"));

    // what the user typed in a box is stored once the box is left
    punti.txtFields[RecordPunti::S]->setText(QStringLiteral("7.25"));
    EXPECT_EQ(m.text(RecordPunti::S), QStringLiteral("7.25"));
    // Typing updates the record right away, but it is stored only on editingFinished.
    emit punti.txtFields[RecordPunti::S]->editingFinished();
    EXPECT_EQ(storedField(4, "S").toString(), QStringLiteral("7.25"));

    // unloading stores what is left and forgets the record
    m.setText(RecordPunti::A, QStringLiteral("8"));
    // Unloading stores A before unpositioning the record. After that the record has no patient and
    // reads empty.
    Forms::unload(punti);
    EXPECT_EQ(storedField(4, "A").toString(), QStringLiteral("8"));
    EXPECT_FALSE(m.isPositioned());
    EXPECT_TRUE(m.text(RecordPunti::A).isEmpty());
}

// The window is bound to the patient its record stands on: once another patient is current, the
// record (what was typed stored for its own patient first) and the window stand on that patient,
// with no step of any other window between.
TEST_F(RecordTest, TheWindowFollowsTheCurrentPatientAndStoresWhatWasTypedFirst)
{
    QSqlQuery q(Database::open());
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\") VALUES ('Bianchi', 'Bruno')")));
    const qint64 b = q.lastInsertId().toLongLong();
    auto& m = intake::landmarkRecord();
    ASSERT_TRUE(CurrentPatient::makeCurrent(qint64(4)));
    ASSERT_TRUE(m.positionOn(QStringLiteral("4")));
    auto& punti = Forms::get<frmPunti>();
    QCoreApplication::processEvents();
    ASSERT_EQ(m.key(), 4);
    punti.txtFields[RecordPunti::S]->setText(QStringLiteral("7.25"));  // typed, not yet stored

    // Changing the current patient first stores the S typed for patient 4, then moves both record
    // and window to Bianchi. Processing events lets the change arrive before the checks.
    ASSERT_TRUE(CurrentPatient::makeCurrent(b));
    QCoreApplication::processEvents();
    EXPECT_EQ(m.key(), b);
    EXPECT_EQ(punti.Text2->text(), QStringLiteral("Bianchi"));
    EXPECT_EQ(punti.txtFields[RecordPunti::ID]->text(), QString::number(b));
    EXPECT_TRUE(punti.txtFields[RecordPunti::S]->text().isEmpty());
    EXPECT_EQ(storedField(4, "S").toString(), QStringLiteral("7.25"));
    EXPECT_TRUE(storedField(b, "S").isNull());
}

TEST_F(RecordTest, AStoreTheDatabaseRefusesIsToldAndTheLandmarkStays)
{
    QSqlQuery q(Database::open());
    // The trigger aborts any update of N, which stands in for a database that refuses a store.
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF \"N\" ON \"Pazienti\" "
                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    auto& m = intake::landmarkRecord();
    ASSERT_TRUE(m.positionOn(QStringLiteral("4")));
    dlg->answerMsgBox(MsgResult::OK);
    // The refusal is shown with the error prefix, and lastError carries the database's own
    // message. The landmark stays in the record but not in the row.
    EXPECT_FALSE(m.place(RecordPunti::N, QStringLiteral("1"), QStringLiteral("2")));
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_TRUE(dlg->messages()[0].text.startsWith(texts::errorPrefix));
    EXPECT_TRUE(m.lastError().contains(QStringLiteral("refused")));
    EXPECT_EQ(m.text(RecordPunti::N), QStringLiteral("1"));
    EXPECT_TRUE(storedField(4, "N").isNull());
    // the record cannot leave a patient whose landmarks it cannot store
    dlg->answerMsgBox(MsgResult::OK);
    // With patient 4's store still failing, moving away fails too, with a second message, and the
    // record stays on 4.
    EXPECT_FALSE(m.positionOn(QStringLiteral("1")));
    EXPECT_EQ(m.key(), 4);
}

TEST_F(RecordTest, LandmarksTypedOnANewRecordAreStoredWithIt)
{
    auto& punti = Forms::get<frmPunti>();
    dlg->answerMsgBox(MsgResult::Yes);
    punti.cmdAdd->click();
    ASSERT_EQ(punti.Data1->editMode(), DataControl::EditMode::AddNew);
    punti.Text2->setText(QStringLiteral("New"));
    punti.txtFields[RecordPunti::N]->setText(QStringLiteral("4.5"));
    punti.CheckTerza->click();
    // Update inserts the new row together with the typed landmark and class flag. The record then
    // stands on the new ID.
    ASSERT_TRUE(punti.Data1->Update());
    const qint64 added = punti.Data1->LastModified().toLongLong();
    EXPECT_EQ(intake::landmarkRecord().key(), added);
    EXPECT_EQ(storedField(added, "N").toString(), QStringLiteral("4.5"));
    EXPECT_EQ(storedField(added, "Cognome").toString(), QStringLiteral("New"));
    EXPECT_TRUE(storedField(added, "terza").toBool());
    EXPECT_TRUE(punti.CheckTerza->isChecked());
}
