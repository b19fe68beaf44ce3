// The data control: cursors, bound controls, saving only what changed, new records, seeks.
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTextCursor>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTextEdit>
#include <cmath>
#include <functional>
#include <malloc.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include "DbFixture.h"
#include "platform/DataControl.h"
#include "platform/Memory.h"
#include "platform/PictureBox.h"
#include "platform/RichTextBox.h"

namespace quendra::test {
namespace {

// The patient card's caption rule: whole part of (N x P / 100 + 0.1), plus 1.
QString captionOf(DataControl& dc)
{
    const int n = dc.RecordCount();
    const double p = dc.PercentPosition();
    return QStringLiteral("Record: ") + QString::number(int(std::floor(n * p / 100.0 + 0.1)) + 1);
}

QByteArray pngBytes(QColor c, int w = 7, int h = 5)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return out;
}

class DataControlTest : public DbTest {};

TEST_F(DataControlTest, MovesWalkTheTableInKeyOrderWithBofAndEof)
{
    const auto ids = addPatients(3);  // rows: 1 (reserved), ids...
    DataControl dc;
    dc.setRecordSource(QStringLiteral("Pazienti"));
    QLineEdit id, surname;
    dc.bind(QStringLiteral("ID"), &id);
    dc.bind(QStringLiteral("Cognome"), &surname);  // any case
    EXPECT_EQ(id.text(), QStringLiteral("1"));       // opened on the first record
    EXPECT_EQ(dc.RecordCount(), 4);
    EXPECT_FALSE(dc.BOF_());
    EXPECT_FALSE(dc.EOF_());

    EXPECT_TRUE(dc.MoveNext());
    EXPECT_EQ(surname.text(), QStringLiteral("P1"));
    EXPECT_EQ(dc.AbsolutePosition(), 1);
    EXPECT_TRUE(dc.MoveLast());
    EXPECT_EQ(id.text(), QString::number(ids.back()));
    EXPECT_TRUE(dc.MoveNext());
    EXPECT_TRUE(dc.EOF_());
    EXPECT_FALSE(dc.hasCurrentRecord());
    EXPECT_TRUE(surname.text().isEmpty());
    EXPECT_FALSE(dc.MoveNext());  // past the end twice: no current record
    EXPECT_EQ(dc.lastError().number, DataError::NoCurrentRecord);
    EXPECT_TRUE(dc.MovePrevious());  // back on the last one
    EXPECT_EQ(surname.text(), QStringLiteral("P3"));
    EXPECT_TRUE(dc.MoveFirst());
    EXPECT_TRUE(dc.MovePrevious());
    EXPECT_TRUE(dc.BOF_());
    EXPECT_EQ(dc.AbsolutePosition(), -1);
    EXPECT_FALSE(dc.MovePrevious());
    EXPECT_EQ(dc.value(QStringLiteral("ID")), QVariant());
}

TEST_F(DataControlTest, EmptySourceIsAtBothEnds)
{
    DataControl dc;
    dc.setRecordSource(QStringLiteral("TuttiPunti"));
    EXPECT_TRUE(dc.BOF_());
    EXPECT_TRUE(dc.EOF_());
    EXPECT_EQ(dc.RecordCount(), 0);
    EXPECT_EQ(dc.PercentPosition(), 0.0);
}

TEST_F(DataControlTest, CaptionRuleGivesThePositionOfEachRecord)
{
    sql(QStringLiteral("DELETE FROM \"Pazienti\" WHERE \"ID\" <> 1"));
    addPatients(9);  // ten records with the reserved one
    DataControl dc;
    dc.setRecordSource(QStringLiteral("Pazienti"));
    ASSERT_EQ(dc.RecordCount(), 10);
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(captionOf(dc), QStringLiteral("Record: ") + QString::number(i));
        if (i == 4) {
            EXPECT_DOUBLE_EQ(dc.PercentPosition(), 30.0);
            EXPECT_EQ(captionOf(dc), QStringLiteral("Record: 4"));
        }
        dc.MoveNext();
    }
}

TEST_F(DataControlTest, TwoControlsOnOnePatientKeepEachOthersFields)
{
    const qint64 id = addPatients(2).front();
    DataControl card, record;
    QLineEdit surname, x;
    card.setRecordSource(QStringLiteral("Pazienti"));
    record.setRecordSource(QStringLiteral("Pazienti"));
    card.bind(QStringLiteral("cognome"), &surname);
    record.bind(QStringLiteral("N"), &x);
    QLineEdit recordSurname;  // the other control also shows the surname, unchanged
    record.bind(QStringLiteral("cognome"), &recordSurname);
    ASSERT_TRUE(card.setIndex(QStringLiteral("PrimaryKey")));
    ASSERT_TRUE(card.Seek(QStringLiteral("="), QString::number(id)));
    ASSERT_TRUE(record.Seek(QStringLiteral("="), id));

    surname.setText(QStringLiteral("Rossi"));
    x.setText(QStringLiteral("63.4"));
    EXPECT_TRUE(card.MoveNext());    // saves the surname
    EXPECT_TRUE(record.MoveNext());  // saves x, not its stale surname
    EXPECT_EQ(stored(id, QStringLiteral("cognome")).toString(), QStringLiteral("Rossi"));
    EXPECT_EQ(stored(id, QStringLiteral("N")).toString(), QStringLiteral("63.4"));
    // positioning reads the row again: both see both changes
    record.Seek(QStringLiteral("="), id);
    EXPECT_EQ(recordSurname.text(), QStringLiteral("Rossi"));
}

// A window bound to one record by its key writes only there: moved onto another record (its
// navigator, a bookmark), an edit is refused with OtherRecord, nothing is written, and the control
// can still leave; the control that chooses its record writes wherever it stands.
TEST_F(DataControlTest, AControlSentToOneRecordWritesNowhereElse)
{
    DataControl::bindWindowsToOneRecord(QStringLiteral("Pazienti"));
    const auto unbind = qScopeGuard([] { DataControl::bindWindowsToOneRecord(QString()); });
    const auto ids = addPatients(2);
    struct Case {
        const char* name;
        bool choosesRecord;
        std::function<bool(DataControl&)> moveOff;
    };
    const Case cases[] = {
        {"a move", false, [](DataControl& dc) { return dc.MoveNext(); }},
        {"a bookmark", false, [&ids](DataControl& dc) { return dc.setBookmark(ids[1]); }},
        {"the card's own move", true, [](DataControl& dc) { return dc.MoveNext(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sql(QStringLiteral("UPDATE \"Pazienti\" SET \"Operatore\" = NULL"));
        DataControl dc;
        dc.setChoosesRecord(c.choosesRecord);
        dc.setRecordSource(QStringLiteral("Pazienti"));
        QLineEdit doctor;
        dc.bind(QStringLiteral("Operatore"), &doctor);
        QSignalSpy errors(&dc, &DataControl::Error);
        ASSERT_TRUE(dc.seekKey(ids[0]));
        doctor.setText(QStringLiteral("own"));
        ASSERT_TRUE(c.moveOff(dc));
        EXPECT_EQ(stored(ids[0], "Operatore").toString(), "own");  // its own record saved on leaving
        ASSERT_EQ(dc.value(QStringLiteral("ID")).toLongLong(), ids[1]);
        doctor.setText(QStringLiteral("stray"));
        EXPECT_EQ(dc.Update(), c.choosesRecord);
        if (c.choosesRecord) {
            EXPECT_EQ(stored(ids[1], "Operatore").toString(), "stray");
            EXPECT_EQ(errors.count(), 0);
            continue;
        }
        EXPECT_TRUE(stored(ids[1], "Operatore").isNull());
        EXPECT_EQ(dc.lastError().number, DataError::OtherRecord);
        ASSERT_EQ(errors.count(), 1);
        EXPECT_TRUE(doctor.text().isEmpty());  // shows what that record holds
        // and it leaves: sent back by its key, it writes there again
        doctor.setText(QStringLiteral("stray again"));
        EXPECT_TRUE(dc.seekKey(ids[0]));
        EXPECT_TRUE(stored(ids[1], "Operatore").isNull());
        doctor.setText(QStringLiteral("own again"));
        EXPECT_TRUE(dc.Update());
        EXPECT_EQ(stored(ids[0], "Operatore").toString(), "own again");
    }
}

TEST_F(DataControlTest, LeavingARecordSavesOnlyWhenSomethingChanged)
{
    const auto ids = addPatients(2);
    DataControl dc;
    dc.setChoosesRecord(true);  // a walker: it writes wherever it moves
    dc.setRecordSource(QStringLiteral("Pazienti"));
    QLineEdit name;
    QCheckBox male;
    dc.bind(QStringLiteral("Nome"), &name);
    dc.bind(QStringLiteral("Maschile"), &male);
    dc.Seek(QStringLiteral("="), ids[0]);
    // another writer changes the name after this control read it; moving without edits must
    // not put the old name back
    sql(QStringLiteral("UPDATE \"Pazienti\" SET \"Nome\" = 'Other' WHERE \"ID\" = ?"), {ids[0]});
    EXPECT_TRUE(dc.MoveNext());
    EXPECT_EQ(stored(ids[0], QStringLiteral("Nome")).toString(), QStringLiteral("Other"));
    // a change made by code to a bound box is saved like a typed one
    male.setChecked(true);
    EXPECT_TRUE(dc.MovePrevious());
    EXPECT_EQ(stored(ids[1], QStringLiteral("Maschile")).toInt(), 1);
    EXPECT_EQ(name.text(), QStringLiteral("Other"));
}

TEST_F(DataControlTest, UntouchedNewRecordWritesNothing)
{
    addPatients(2);
    const QVariant seqBefore = scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'Pazienti'"));
    DataControl dc;
    dc.setRecordSource(QStringLiteral("Pazienti"));
    QLineEdit id, surname;
    dc.bind(QStringLiteral("ID"), &id);
    dc.bind(QStringLiteral("cognome"), &surname);
    ASSERT_TRUE(dc.AddNew());
    EXPECT_TRUE(id.text().isEmpty());
    EXPECT_TRUE(surname.text().isEmpty());
    EXPECT_EQ(dc.editMode(), DataControl::EditMode::AddNew);
    EXPECT_TRUE(dc.MoveFirst());
    EXPECT_TRUE(dc.AddNew());
    EXPECT_TRUE(dc.Refresh());
    EXPECT_TRUE(dc.AddNew());
    EXPECT_TRUE(dc.unload());
    EXPECT_EQ(patientCount(), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'Pazienti'")), seqBefore);
}

TEST_F(DataControlTest, EditedNewRecordShowsItsIdBeforeSavingAndCanBeSoughtAfter)
{
    const auto ids = addPatients(3);
    DataControl dc;
    dc.setRecordSource(QStringLiteral("Pazienti"));
    QLineEdit id, surname;
    dc.bind(QStringLiteral("ID"), &id);
    dc.bind(QStringLiteral("cognome"), &surname);
    dc.MoveFirst();
    ASSERT_TRUE(dc.AddNew());
    surname.setText(QStringLiteral("Bianchi"));
    const QString shown = id.text();
    EXPECT_EQ(shown, QString::number(ids.back() + 1));
    EXPECT_EQ(patientCount(), 4);  // not written yet

    // the card's commit: remember the ID, move on (saves), seek it again
    ASSERT_TRUE(dc.MoveNext());
    EXPECT_EQ(patientCount(), 5);
    EXPECT_EQ(dc.LastModified().toLongLong(), shown.toLongLong());
    ASSERT_TRUE(dc.setIndex(QStringLiteral("PrimaryKey")));
    ASSERT_TRUE(dc.Seek(QStringLiteral("="), shown));
    EXPECT_FALSE(dc.NoMatch());
    EXPECT_EQ(surname.text(), QStringLiteral("Bianchi"));
    EXPECT_EQ(dc.RecordCount(), 5);
    EXPECT_EQ(captionOf(dc), QStringLiteral("Record: 5"));
}

TEST_F(DataControlTest, DeletingTheHighestIdAndAddingGivesANewId)
{
    const auto ids = addPatients(2);
    DataControl dc;
    dc.setRecordSource(QStringLiteral("Pazienti"));
    QLineEdit id, surname;
    dc.bind(QStringLiteral("ID"), &id);
    dc.bind(QStringLiteral("cognome"), &surname);
    ASSERT_TRUE(dc.MoveLast());
    ASSERT_EQ(id.text(), QString::number(ids.back()));
    ASSERT_TRUE(dc.Delete());
    EXPECT_FALSE(dc.hasCurrentRecord());
    EXPECT_TRUE(surname.text().isEmpty());
    EXPECT_TRUE(dc.MoveFirst());
    ASSERT_TRUE(dc.AddNew());
    surname.setText(QStringLiteral("Verdi"));
    EXPECT_EQ(id.text(), QString::number(ids.back() + 1));
    ASSERT_TRUE(dc.Update());
    EXPECT_EQ(dc.Bookmark().toLongLong(), ids.back() + 1);
    EXPECT_EQ(stored(ids.back() + 1, QStringLiteral("cognome")).toString(), QStringLiteral("Verdi"));
    EXPECT_FALSE(stored(ids.back(), QStringLiteral("ID")).isValid());
}

TEST_F(DataControlTest, DeleteLeavesAHoleThatMovesStepOutOf)
{
    const auto ids = addPatients(3);
    DataControl dc;
    dc.setRecordSource(QStringLiteral("Pazienti"));
    dc.Seek(QStringLiteral("="), ids[1]);
    ASSERT_TRUE(dc.Delete());
    EXPECT_TRUE(dc.MoveNext());
    EXPECT_EQ(dc.Bookmark().toLongLong(), ids[2]);
    dc.Seek(QStringLiteral("="), ids[2]);
    ASSERT_TRUE(dc.Delete());
    EXPECT_TRUE(dc.MovePrevious());
    EXPECT_EQ(dc.Bookmark().toLongLong(), ids[0]);
    EXPECT_EQ(dc.RecordCount(), 2);
}

TEST_F(DataControlTest, FailedSeekLeavesNoRecordAndEditsReachNoRow)
{
    const auto ids = addPatients(3);
    DataControl dc;
    dc.setRecordSource(QStringLiteral("Pazienti"));
    QLineEdit id, surname;
    dc.bind(QStringLiteral("ID"), &id);
    dc.bind(QStringLiteral("cognome"), &surname);
    dc.Seek(QStringLiteral("="), ids[1]);
    EXPECT_TRUE(dc.Seek(QStringLiteral("="), 999));
    EXPECT_TRUE(dc.NoMatch());
    EXPECT_FALSE(dc.hasCurrentRecord());
    EXPECT_TRUE(id.text().isEmpty());
    EXPECT_TRUE(surname.text().isEmpty());

    surname.setText(QStringLiteral("Lost"));
    EXPECT_FALSE(dc.setValue(QStringLiteral("Nome"), QStringLiteral("Lost")));
    EXPECT_FALSE(dc.Update());
    EXPECT_EQ(dc.lastError().number, DataError::NoCurrentRecord);
    EXPECT_TRUE(dc.MoveFirst());
    EXPECT_TRUE(dc.Seek(QStringLiteral("="), ids[0]));
    EXPECT_TRUE(dc.unload());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"Pazienti\" WHERE \"cognome\" = 'Lost' "
                                    "OR \"Nome\" = 'Lost'")).toInt(),
              0);
}

TEST_F(DataControlTest, EditUpdateAndBookmarkOnLastModified)
{
    const auto ids = addPatients(3);
    DataControl dc;
    dc.setRecordSource(QStringLiteral("Pazienti"));
    QLineEdit doctor;
    dc.bind(QStringLiteral("Operatore"), &doctor);
    dc.Seek(QStringLiteral("="), ids[1]);
    ASSERT_TRUE(dc.Edit());
    EXPECT_EQ(dc.editMode(), DataControl::EditMode::Edit);
    doctor.setText(QStringLiteral("Dr. Neri"));
    ASSERT_TRUE(dc.UpdateRecord());
    EXPECT_EQ(dc.editMode(), DataControl::EditMode::None);
    EXPECT_EQ(dc.Bookmark().toLongLong(), ids[1]);  // stays on the record
    dc.MoveLast();
    ASSERT_TRUE(dc.setBookmark(dc.LastModified()));
    EXPECT_EQ(doctor.text(), QStringLiteral("Dr. Neri"));
    EXPECT_EQ(stored(ids[1], QStringLiteral("Operatore")).toString(), QStringLiteral("Dr. Neri"));
}

TEST_F(DataControlTest, SeekTakesTheKeyAsTextOrNumber)
{
    sql(QStringLiteral("INSERT INTO \"Pazienti\" (\"ID\", \"cognome\") VALUES (12, 'Twelve')"));
    sql(QStringLiteral("INSERT INTO \"Pazienti\" (\"ID\", \"cognome\") VALUES (40000, 'Big')"));
    sql(QStringLiteral("INSERT INTO \"Pazienti\" (\"ID\", \"cognome\") VALUES (5000000000, 'Huge')"));
    struct Case {
        QVariant key;
        const char* surname;  // nullptr: no match
    };
    const Case cases[] = {
        {QStringLiteral("12"), "Twelve"},   {QStringLiteral("   12"), "Twelve"},
        {QStringLiteral("12 "), "Twelve"},  {12, "Twelve"},
        {12.0, "Twelve"},                    {QStringLiteral("40000"), "Big"},
        {qint64(5000000000), "Huge"},        {QStringLiteral("5000000000"), "Huge"},
        {QStringLiteral("13"), nullptr},     {QStringLiteral(""), nullptr},
        {QStringLiteral("abc"), nullptr},    {QStringLiteral("12.5"), nullptr},
        {QVariant(), nullptr},
    };
    DataControl dc;
    dc.setRecordSource(QStringLiteral("Pazienti"));
    ASSERT_TRUE(dc.setIndex(QStringLiteral("PrimaryKey")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toString().toStdString());
        dc.Seek(QStringLiteral("="), c.key);
        EXPECT_EQ(dc.NoMatch(), c.surname == nullptr);
        EXPECT_EQ(dc.value(QStringLiteral("cognome")).toString(),
                  c.surname ? QString::fromUtf8(c.surname) : QString());
    }
    EXPECT_FALSE(dc.Seek(QStringLiteral(">"), 12));
    EXPECT_FALSE(dc.setIndex(QStringLiteral("Other")));
}

TEST_F(DataControlTest, SeekFindsARowAnotherControlAddedAfterOpening)
{
    DataControl list, card;
    list.setRecordSource(QStringLiteral("Pazienti"));
    card.setRecordSource(QStringLiteral("Pazienti"));
    EXPECT_EQ(list.RecordCount(), 1);
    QLineEdit surname;
    card.bind(QStringLiteral("cognome"), &surname);
    card.AddNew();
    surname.setText(QStringLiteral("New"));
    ASSERT_TRUE(card.Update());
    const QVariant id = card.Bookmark();
    ASSERT_TRUE(list.Seek(QStringLiteral("="), id));
    EXPECT_EQ(list.value(QStringLiteral("cognome")).toString(), QStringLiteral("New"));
    EXPECT_EQ(list.RecordCount(), 2);
}

TEST_F(DataControlTest, RefreshSavesPendingEditsAndStandsOnTheFirstRecord)
{
    const auto ids = addPatients(2);
    DataControl dc, other;
    dc.setRecordSource(QStringLiteral("Pazienti"));
    other.setRecordSource(QStringLiteral("Pazienti"));
    QLineEdit surname;
    dc.bind(QStringLiteral("cognome"), &surname);
    dc.Seek(QStringLiteral("="), ids[1]);
    surname.setText(QStringLiteral("Kept"));
    other.Seek(QStringLiteral("="), ids[0]);
    other.setValue(QStringLiteral("Nome"), QStringLiteral("Seen"));
    ASSERT_TRUE(other.Update());
    ASSERT_TRUE(dc.Refresh());
    EXPECT_EQ(stored(ids[1], QStringLiteral("cognome")).toString(), QStringLiteral("Kept"));
    EXPECT_EQ(dc.Bookmark().toLongLong(), 1);
    dc.MoveNext();
    EXPECT_EQ(dc.value(QStringLiteral("nome")).toString(), QStringLiteral("Seen"));
}

TEST_F(DataControlTest, FailedSaveKeepsTheRecordAndItsEditsAndCancelsTheMove)
{
    const auto ids = addPatients(2);
    sql(QStringLiteral("CREATE TRIGGER \"refuse\" BEFORE UPDATE ON \"Pazienti\" WHEN NEW.\"cognome\" = 'Bad' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    DataControl dc;
    dc.setRecordSource(QStringLiteral("Pazienti"));
    QLineEdit surname, name;
    dc.bind(QStringLiteral("cognome"), &surname);
    dc.bind(QStringLiteral("Nome"), &name);
    QSignalSpy errors(&dc, &DataControl::Error);
    QSignalSpy moves(&dc, &DataControl::Reposition);
    dc.Seek(QStringLiteral("="), ids[0]);
    moves.clear();
    surname.setText(QStringLiteral("Bad"));
    name.setText(QStringLiteral("Kept"));
    EXPECT_FALSE(dc.MoveNext());
    EXPECT_EQ(errors.count(), 1);
    EXPECT_EQ(dc.lastError().number, DataError::WriteFailed);
    EXPECT_TRUE(dc.lastError().description.contains(QLatin1String("refused")));
    EXPECT_EQ(moves.count(), 0);
    EXPECT_EQ(dc.Bookmark().toLongLong(), ids[0]);
    EXPECT_EQ(surname.text(), QStringLiteral("Bad"));
    EXPECT_EQ(name.text(), QStringLiteral("Kept"));
    surname.setText(QStringLiteral("Good"));
    EXPECT_TRUE(dc.MoveNext());
    EXPECT_EQ(stored(ids[0], QStringLiteral("cognome")).toString(), QStringLiteral("Good"));
    EXPECT_EQ(stored(ids[0], QStringLiteral("Nome")).toString(), QStringLiteral("Kept"));
}

TEST_F(DataControlTest, ValidateCanCancelLeavingTheRecord)
{
    addPatients(2);
    DataControl dc;
    dc.setRecordSource(QStringLiteral("Pazienti"));
    std::vector<DataControl::Action> seen;
    bool refuse = true;
    QObject::connect(&dc, &DataControl::Validate, [&](DataControl::Action a, bool* cancel) {
        seen.push_back(a);
        *cancel = refuse;
    });
    EXPECT_FALSE(dc.MoveNext());
    EXPECT_EQ(dc.lastError().number, DataError::ActionCancelled);
    EXPECT_EQ(dc.AbsolutePosition(), 0);
    refuse = false;
    EXPECT_TRUE(dc.MoveNext());
    EXPECT_EQ(dc.AbsolutePosition(), 1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], DataControl::Action::MoveNext);
}

TEST_F(DataControlTest, ReservedRecordRefusesDeletion)
{
    DataControl dc;
    dc.setRecordSource(QStringLiteral("Pazienti"));
    QSignalSpy errors(&dc, &DataControl::Error);
    EXPECT_FALSE(dc.Delete());
    EXPECT_EQ(errors.count(), 1);
    EXPECT_EQ(patientCount(), 1);
    EXPECT_TRUE(dc.hasCurrentRecord());
}

TEST_F(DataControlTest, StoredPictureReadAndWrittenBackKeepsItsBytes)
{
    const qint64 id = addPatients(1).front();
    // bytes a decoder would not reproduce: a PNG followed by trailing data
    QByteArray original = pngBytes(Qt::red);
    original.append("trailing bytes kept as they came");
    sql(QStringLiteral("UPDATE \"Pazienti\" SET \"TeleRX\" = ? WHERE \"ID\" = ?"), {original, id});

    DataControl dc;
    dc.setRecordSource(QStringLiteral("Pazienti"));
    PictureHolder rx, photo;
    QLabel plainLabel;
    QLineEdit surname;
    dc.bind(QStringLiteral("TeleRX"), &rx);
    dc.bind(QStringLiteral("imm1"), &photo);
    dc.bind(QStringLiteral("Foto2"), &plainLabel);
    dc.bind(QStringLiteral("cognome"), &surname);
    dc.Seek(QStringLiteral("="), id);
    EXPECT_TRUE(rx.hasPicture());
    EXPECT_EQ(rx.image().size(), QSize(7, 5));
    EXPECT_FALSE(photo.hasPicture());
    surname.setText(QStringLiteral("Changed"));
    ASSERT_TRUE(dc.Update());
    dc.MoveFirst();
    dc.Seek(QStringLiteral("="), id);
    EXPECT_EQ(stored(id, QStringLiteral("TeleRX")).toByteArray(), original);

    // set: stored as given; cleared: empty
    const QByteArray second = pngBytes(Qt::blue, 3, 3);
    ASSERT_TRUE(photo.setPictureBytes(second));
    rx.clearPicture();
    plainLabel.setPixmap(QPixmap::fromImage(QImage(4, 4, QImage::Format_RGB32)));
    ASSERT_TRUE(dc.Update());
    EXPECT_EQ(stored(id, QStringLiteral("imm1")).toByteArray(), second);
    EXPECT_TRUE(stored(id, QStringLiteral("TeleRX")).isNull());
    QImage fromLabel;
    EXPECT_TRUE(fromLabel.loadFromData(stored(id, QStringLiteral("Foto2")).toByteArray()));
    EXPECT_EQ(fromLabel.size(), QSize(4, 4));
    EXPECT_FALSE(photo.setPictureBytes("not a picture"));
    EXPECT_EQ(photo.storedPictureBytes(), second);
}

TEST_F(DataControlTest, DrawingSurfaceAndPictureViewBindTheirPicture)
{
    const qint64 id = addPatients(1).front();
    QByteArray original = pngBytes(Qt::green);
    original.append("tail");
    sql(QStringLiteral("UPDATE \"Pazienti\" SET \"TeleRX\" = ?, \"Disegno1\" = ? WHERE \"ID\" = ?"),
        {original, original, id});
    DataControl dc;
    dc.setRecordSource(QStringLiteral("Pazienti"));
    PictureBox picture1;
    ImageBox drawing;
    QLineEdit surname;
    dc.bind(QStringLiteral("TeleRX"), &picture1);
    dc.bind(QStringLiteral("Disegno1"), &drawing);
    dc.bind(QStringLiteral("cognome"), &surname);
    dc.Seek(QStringLiteral("="), id);
    ASSERT_TRUE(picture1.hasPicture());
    EXPECT_EQ(drawing.picture().size(), QSize(7, 5));
    picture1.line(0, 0, 50, 50);  // drawing over the picture is not the picture
    surname.setText(QStringLiteral("Drawn"));
    ASSERT_TRUE(dc.Update());
    EXPECT_EQ(stored(id, QStringLiteral("TeleRX")).toByteArray(), original);
    QImage made(9, 9, QImage::Format_RGB32);
    made.fill(Qt::white);
    drawing.setPicture(made);
    picture1.clearPicture();
    ASSERT_TRUE(dc.MoveFirst());
    EXPECT_TRUE(stored(id, QStringLiteral("TeleRX")).isNull());
    QImage back;
    ASSERT_TRUE(back.loadFromData(stored(id, QStringLiteral("Disegno1")).toByteArray(), "PNG"));
    EXPECT_EQ(back.size(), QSize(9, 9));
    // a file's own bytes go in through setValue and stay as they are
    dc.Seek(QStringLiteral("="), id);
    ASSERT_TRUE(dc.setValue(QStringLiteral("TeleRX"), original));
    EXPECT_TRUE(picture1.hasPicture());
    ASSERT_TRUE(dc.Update());
    EXPECT_EQ(stored(id, QStringLiteral("TeleRX")).toByteArray(), original);
    // a new record whose first edit is its picture shows its ID at once
    QLineEdit idBox;
    dc.bind(QStringLiteral("ID"), &idBox);
    ASSERT_TRUE(dc.AddNew());
    EXPECT_TRUE(idBox.text().isEmpty());
    picture1.setPicture(made);
    EXPECT_EQ(idBox.text(), QString::number(id + 1));
    ASSERT_TRUE(dc.MoveFirst());
    EXPECT_TRUE(stored(id + 1, QStringLiteral("TeleRX")).isValid());
}

TEST_F(DataControlTest, NumbersAndDatesShowInTheLocaleAndStoreFixed)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    const qint64 id = addPatients(1).front();
    sql(QStringLiteral("UPDATE \"Pazienti\" SET \"N\" = '63.40', \"Data RX\" = '2020-03-01' WHERE \"ID\" = ?"),
        {id});
    {
        DataControl dc;
        dc.setRecordSource(QStringLiteral("Pazienti"));
        QLineEdit x, y, born, rx, calib;
        dc.bind(QStringLiteral("N"), &x);
        dc.bind(QStringLiteral("NY"), &y);
        dc.bind(QStringLiteral("Data di nascita"), &born);
        dc.bind(QStringLiteral("Data RX"), &rx);
        dc.bind(QStringLiteral("Taratura"), &calib);
        dc.Seek(QStringLiteral("="), id);
        EXPECT_EQ(x.text(), QStringLiteral("63,40"));  // the digits as stored
        EXPECT_EQ(rx.text(), QStringLiteral("01/03/2020"));
        EXPECT_EQ(dc.displayText(QStringLiteral("n")), QStringLiteral("63,40"));
        y.setText(QStringLiteral("12,5"));
        born.setText(QStringLiteral("15/3/2010"));
        calib.setText(QStringLiteral("abc"));  // no number: kept as typed, never lost
        ASSERT_TRUE(dc.Update());
        EXPECT_EQ(y.text(), QStringLiteral("12,5"));
        EXPECT_EQ(born.text(), QStringLiteral("15/03/2010"));
    }
    QLocale::setDefault(saved);
    EXPECT_EQ(stored(id, QStringLiteral("N")).toString(), QStringLiteral("63.40"));  // untouched
    EXPECT_EQ(stored(id, QStringLiteral("NY")).toString(), QStringLiteral("12.5"));
    EXPECT_EQ(stored(id, QStringLiteral("Data di nascita")).toString(), QStringLiteral("2010-03-15"));
    EXPECT_EQ(stored(id, QStringLiteral("Taratura")).toString(), QStringLiteral("abc"));
}

// A number keeps the decimals it was written with, through the database and back, in any locale.
TEST_F(DataControlTest, StoredNumbersKeepTheirDecimals)
{
    const QLocale saved;
    const qint64 id = addPatients(1).front();
    const struct {
        const char* locale;
        const char* typed;
        const char* stored;
        const char* shownAgain;
    } cases[] = {
        {"en_GB", "100.0", "100.0", "100.0"}, {"en_GB", "1.000", "1.000", "1.000"},
        {"it_IT", "100,0", "100.0", "100,0"}, {"it_IT", "1,000", "1.000", "1,000"},
        {"it_IT", "1.185", "1.185", "1,185"}, {"en_GB", "-2.50", "-2.50", "-2.50"},
    };
    for (const auto& c : cases) {
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        {
            DataControl dc;
            dc.setRecordSource(QStringLiteral("Pazienti"));
            QLineEdit calib;
            dc.bind(QStringLiteral("Taratura"), &calib);
            ASSERT_TRUE(dc.Seek(QStringLiteral("="), id));
            calib.setText(QString::fromLatin1(c.typed));
            ASSERT_TRUE(dc.MoveFirst());
            EXPECT_EQ(stored(id, QStringLiteral("Taratura")).toString(), QString::fromLatin1(c.stored)) << c.typed;
            ASSERT_TRUE(dc.Seek(QStringLiteral("="), id));
            EXPECT_EQ(calib.text(), QString::fromLatin1(c.shownAgain)) << c.typed;
        }
    }
    QLocale::setDefault(saved);
}

// A text that is no date never reaches a date field: the save fails, the record keeps its edits
// and the control stays on it.
TEST_F(DataControlTest, ADateFieldRefusesATextThatIsNoDate)
{
    const auto ids = addPatients(2);
    DataControl dc;
    dc.setRecordSource(QStringLiteral("Pazienti"));
    QLineEdit born, name;
    dc.bind(QStringLiteral("Data di nascita"), &born);
    dc.bind(QStringLiteral("Nome"), &name);
    ASSERT_TRUE(dc.Seek(QStringLiteral("="), ids[0]));
    QList<int> errors;
    QObject::connect(&dc, &DataControl::Error, [&](int n, const QString&) { errors << n; });
    born.setText(QStringLiteral("abc"));
    name.setText(QStringLiteral("Anna"));
    EXPECT_FALSE(dc.MoveNext());
    EXPECT_FALSE(dc.Update());
    EXPECT_EQ(errors, (QList<int>{DataError::NotADate, DataError::NotADate}));
    EXPECT_EQ(dc.Bookmark().toLongLong(), ids[0]);
    EXPECT_EQ(born.text(), QStringLiteral("abc"));
    EXPECT_NE(stored(ids[0], QStringLiteral("Data di nascita")).toString(), QStringLiteral("abc"));
    EXPECT_NE(stored(ids[0], QStringLiteral("Nome")).toString(), QStringLiteral("Anna"));
    // Corrected, it is stored in ISO form.
    born.setText(QStringLiteral("15/03/2010"));
    ASSERT_TRUE(dc.MoveNext());
    EXPECT_EQ(stored(ids[0], QStringLiteral("Data di nascita")).toString(), QStringLiteral("2010-03-15"));
    EXPECT_EQ(stored(ids[0], QStringLiteral("Nome")).toString(), QStringLiteral("Anna"));
}

TEST_F(DataControlTest, EveryKindOfBoundControlShowsAndStoresItsField)
{
    const qint64 id = addPatients(1).front();
    DataControl dc;
    dc.setRecordSource(QStringLiteral("Pazienti"));
    QCheckBox flag;
    QComboBox hygiene, collab;
    hygiene.addItems({QStringLiteral("Good"), QStringLiteral("Poor")});
    collab.setEditable(true);
    QTextEdit notes;
    QLabel age;
    dc.bind(QStringLiteral("prima"), &flag);
    dc.bind(QStringLiteral("igiene"), &hygiene);
    dc.bind(QStringLiteral("collab"), &collab);
    dc.bind(QStringLiteral("Diario clinico"), &notes);
    dc.bind(QStringLiteral("Eta"), &age);
    dc.Seek(QStringLiteral("="), id);
    // empty fields show as empty controls
    EXPECT_FALSE(flag.isChecked());
    EXPECT_EQ(hygiene.currentIndex(), -1);
    EXPECT_TRUE(notes.toPlainText().isEmpty());
    EXPECT_TRUE(age.text().isEmpty());

    flag.setChecked(true);
    hygiene.setCurrentIndex(1);
    collab.setEditText(QStringLiteral("Fair"));
    notes.setHtml(QStringLiteral("<b>bold</b> note"));
    age.setText(QStringLiteral("12.5"));
    ASSERT_TRUE(dc.MoveFirst());
    EXPECT_EQ(stored(id, QStringLiteral("prima")).toInt(), 1);
    EXPECT_EQ(stored(id, QStringLiteral("igiene")).toString(), QStringLiteral("Poor"));
    EXPECT_EQ(stored(id, QStringLiteral("collab")).toString(), QStringLiteral("Fair"));
    EXPECT_TRUE(stored(id, QStringLiteral("Diario clinico")).toString().contains(QLatin1String("font-weight")));
    EXPECT_EQ(stored(id, QStringLiteral("Eta")).toString(), QStringLiteral("12.5"));

    dc.Seek(QStringLiteral("="), id);
    EXPECT_TRUE(flag.isChecked());
    EXPECT_EQ(hygiene.currentText(), QStringLiteral("Poor"));
    EXPECT_EQ(notes.toPlainText(), QStringLiteral("bold note"));
    flag.setChecked(false);
    ASSERT_TRUE(dc.Update());
    EXPECT_EQ(stored(id, QStringLiteral("prima")).toInt(), 0);
}

TEST_F(DataControlTest, RowsBegunInCodeAreWrittenOrDropped)
{
    DataControl xy;
    xy.setRecordSource(QStringLiteral("TuttiPunti"));
    QLineEdit textId, textX, textY;
    xy.bind(QStringLiteral("ID"), &textId);
    xy.bind(QStringLiteral("X"), &textX);
    xy.bind(QStringLiteral("Y"), &textY);
    const qint64 key = 7LL * 1000000 + 12;
    ASSERT_TRUE(xy.FindFirst(QStringLiteral("ID"), key));
    EXPECT_TRUE(xy.NoMatch());
    ASSERT_TRUE(xy.AddNew());
    textX.setText(QStringLiteral("10.5"));
    textY.setText(QStringLiteral("20.25"));
    textId.setText(QString::number(key));
    ASSERT_TRUE(xy.Update());
    EXPECT_EQ(scalar(QStringLiteral("SELECT \"X\" || ';' || \"Y\" FROM \"TuttiPunti\" WHERE \"ID\" = 7000012"))
                  .toString(),
              QStringLiteral("10.5;20.25"));

    // a large patient's key, above 32 bits, found again by value
    const qint64 big = 5000LL * 1000000 + 3;
    xy.AddNew();
    xy.setValue(QStringLiteral("id"), big);
    xy.setValue(QStringLiteral("x"), QStringLiteral("1"));
    ASSERT_TRUE(xy.Update());
    EXPECT_EQ(xy.LastModified().toLongLong(), big);
    xy.MoveFirst();
    ASSERT_TRUE(xy.FindFirst(QStringLiteral("ID"), QString::number(big)));
    EXPECT_FALSE(xy.NoMatch());
    EXPECT_EQ(textX.text(), QStringLiteral("1"));

    xy.AddNew();
    textX.setText(QStringLiteral("9"));
    ASSERT_TRUE(xy.CancelUpdate());
    EXPECT_EQ(textX.text(), QStringLiteral("1"));  // back on the row it stood on
    xy.Edit();
    textX.setText(QStringLiteral("99"));
    ASSERT_TRUE(xy.CancelUpdate());
    EXPECT_EQ(textX.text(), QStringLiteral("1"));
    xy.MoveFirst();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"TuttiPunti\"")).toInt(), 2);
}

TEST_F(DataControlTest, FindFirstComparesAValueSafely)
{
    addPatients(2);
    sql(QStringLiteral("INSERT INTO \"Autori\" (\"Nome\") VALUES ('Mine'), ('O''Neil method')"));
    DataControl dc;
    dc.setRecordSource(QStringLiteral("Autori"));
    QLineEdit name;
    dc.bind(QStringLiteral("Nome"), &name);
    struct Case {
        const char* value;
        bool found;
    };
    for (const Case& c : {Case{"O'Neil method", true}, Case{"mine", true}, Case{"x' OR '1'='1", false},
                          Case{"Min", false}}) {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(dc.FindFirst(QStringLiteral("nome"), QString::fromUtf8(c.value)));
        EXPECT_EQ(dc.NoMatch(), !c.found);
        EXPECT_EQ(dc.hasCurrentRecord(), c.found);
    }
    EXPECT_FALSE(dc.FindFirst(QStringLiteral("Missing"), 1));
    EXPECT_EQ(dc.lastError().number, DataError::ItemNotFound);
}

TEST_F(DataControlTest, QuerySourcesTakeBoundParametersAndAreReadOnly)
{
    addPatients(3, QStringLiteral("Rossi"));
    sql(QStringLiteral("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\") VALUES ('D''Amico', 'Anna')"));
    DataControl dc;
    dc.setQuery(QStringLiteral("SELECT * FROM \"Pazienti\" WHERE \"cognome\" LIKE ? ORDER BY \"ID\""),
                {QStringLiteral("%d'amico%")});
    QLineEdit surname;
    dc.bind(QStringLiteral("Cognome"), &surname);
    EXPECT_EQ(dc.RecordCount(), 1);
    EXPECT_EQ(surname.text(), QStringLiteral("D'Amico"));
    EXPECT_EQ(dc.value(QStringLiteral("nome")).toString(), QStringLiteral("Anna"));
    surname.setText(QStringLiteral("Changed"));
    EXPECT_TRUE(dc.MoveNext());  // edits on a read-only source are not written
    EXPECT_TRUE(dc.EOF_());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"Pazienti\" WHERE \"cognome\" = 'Changed'")).toInt(), 0);
    EXPECT_FALSE(dc.AddNew());
    EXPECT_EQ(dc.lastError().number, DataError::ReadOnly);
    EXPECT_FALSE(dc.Seek(QStringLiteral("="), 1));

    dc.setQuery(QStringLiteral("SELECT * FROM \"Pazienti\" WHERE \"cognome\" LIKE ? ORDER BY \"ID\""),
                {QStringLiteral("ross%")});
    EXPECT_EQ(dc.RecordCount(), 3);
    ASSERT_TRUE(dc.FindFirst(QStringLiteral("cognome"), QStringLiteral("ROSSI2")));
    EXPECT_EQ(dc.AbsolutePosition(), 1);

    dc.setQuery(QStringLiteral("SELEC nonsense"));
    QSignalSpy errors(&dc, &DataControl::Error);
    EXPECT_FALSE(dc.Refresh());
    EXPECT_EQ(dc.lastError().number, DataError::SyntaxError);
    EXPECT_EQ(errors.count(), 1);
}

TEST_F(DataControlTest, TheListViewIsARecordSource)
{
    addPatients(4);
    DataControl dc;
    dc.setRecordSource(QStringLiteral("IDFirst"));
    EXPECT_TRUE(dc.isReadOnly());
    EXPECT_EQ(dc.RecordCount(), 5);
    EXPECT_EQ(dc.fieldNames().first(), QStringLiteral("ID"));
    ASSERT_TRUE(dc.MoveLast());
    EXPECT_EQ(dc.value(QStringLiteral("cognome")).toString(), QStringLiteral("P4"));
    EXPECT_EQ(dc.AbsolutePosition(), 4);
    EXPECT_EQ(captionOf(dc), QStringLiteral("Record: 5"));
    EXPECT_FALSE(dc.setIndex(QStringLiteral("PrimaryKey")));
}

TEST_F(DataControlTest, TheSettingsRecordIsSharedByTwoWindows)
{
    DataControl letterhead, calibration;
    letterhead.setRecordSource(QStringLiteral("Impost-Taratura"));
    calibration.setRecordSource(QStringLiteral("Impost-Taratura"));
    QLineEdit line1, colour, usual;
    letterhead.bind(QStringLiteral("Int1"), &line1);
    letterhead.bind(QStringLiteral("Colore"), &colour);
    calibration.bind(QStringLiteral("Taratura"), &usual);
    EXPECT_TRUE(colour.text().isEmpty());
    EXPECT_FALSE(usual.text().isEmpty());
    usual.setText(QStringLiteral("1.125"));
    ASSERT_TRUE(calibration.UpdateRecord());
    line1.setText(QStringLiteral("Studio"));
    colour.setText(QStringLiteral("255"));
    ASSERT_TRUE(letterhead.unload());
    QSqlQuery q = sql(QStringLiteral("SELECT \"Int1\", \"Colore\", \"Taratura\" FROM \"Impost-Taratura\""));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Studio"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("255"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("1.125"));
    EXPECT_FALSE(q.next());
}

TEST_F(DataControlTest, AListHalfReadDoesNotBlockWritesOfOtherWindows)
{
    const auto ids = addPatients(40);
    DataControl list, card;
    list.setRecordSource(QStringLiteral("IDFirst"));
    ASSERT_TRUE(list.MoveNext());
    card.setRecordSource(QStringLiteral("Pazienti"));
    QLineEdit surname;
    card.bind(QStringLiteral("cognome"), &surname);
    card.Seek(QStringLiteral("="), ids[30]);
    surname.setText(QStringLiteral("Written"));
    ASSERT_TRUE(card.MoveFirst());
    EXPECT_EQ(stored(ids[30], QStringLiteral("cognome")).toString(), QStringLiteral("Written"));
    ASSERT_TRUE(card.AddNew());
    surname.setText(QStringLiteral("Added"));
    ASSERT_TRUE(card.Update());
    int seen = 1;
    while (list.MoveNext() && !list.EOF_())
        ++seen;
    EXPECT_GE(seen, 41);
    ASSERT_TRUE(list.Refresh());
    EXPECT_EQ(list.RecordCount(), 42);
}

TEST_F(DataControlTest, UnloadAndDestructionSaveTheRecord)
{
    const auto ids = addPatients(2);
    QLineEdit a, b;
    {
        DataControl dc;
        dc.setRecordSource(QStringLiteral("Pazienti"));
        dc.bind(QStringLiteral("cognome"), &a);
        dc.Seek(QStringLiteral("="), ids[0]);
        a.setText(QStringLiteral("Unloaded"));
        EXPECT_TRUE(dc.unload());
        EXPECT_EQ(stored(ids[0], QStringLiteral("cognome")).toString(), QStringLiteral("Unloaded"));
        dc.bind(QStringLiteral("Nome"), &b);
        dc.Seek(QStringLiteral("="), ids[1]);  // opens again
        b.setText(QStringLiteral("Destroyed"));
    }
    // a box destroyed before its control still has its last text saved
    const qint64 third = addPatients(1).front();
    {
        DataControl dc;
        dc.setRecordSource(QStringLiteral("Pazienti"));
        auto* box = new QLineEdit;
        dc.bind(QStringLiteral("Operatore"), box);
        dc.Seek(QStringLiteral("="), third);
        box->setText(QStringLiteral("Gone"));
        delete box;
    }
    EXPECT_EQ(stored(third, QStringLiteral("Operatore")).toString(), QStringLiteral("Gone"));
    // and boxes that outlive their control, or are unbound, can still be edited safely
    QLineEdit survivor;
    QCheckBox tick;
    QTextEdit notes;
    {
        DataControl dc;
        dc.setRecordSource(QStringLiteral("Pazienti"));
        dc.bind(QStringLiteral("Nome"), &survivor);
        dc.bind(QStringLiteral("prima"), &tick);
        dc.bind(QStringLiteral("inf"), &notes);
        dc.unbind(&tick);
        tick.setChecked(true);
    }
    survivor.setText(QStringLiteral("after"));
    notes.setPlainText(QStringLiteral("after"));
    EXPECT_EQ(stored(ids[1], QStringLiteral("Nome")).toString(), QStringLiteral("Destroyed"));
}

TEST_F(DataControlTest, RepositionAndCaptionProperties)
{
    addPatients(2);
    DataControl dc;
    dc.setRecordSource(QStringLiteral("Pazienti"));
    EXPECT_EQ(dc.RecordCount(), 3);  // opening stands on the first record
    QSignalSpy moved(&dc, &DataControl::Reposition);
    dc.MoveNext();
    dc.MoveLast();
    dc.Seek(QStringLiteral("="), 404);
    EXPECT_EQ(moved.count(), 3);
    QWidget host;
    QWidget* nav = dc.createNavigator(&host);
    dc.setCaption(QStringLiteral("Record: 2"));
    EXPECT_EQ(nav->findChild<QLabel*>()->text(), QStringLiteral("Record: 2"));
    dc.setEnabled(false);
    EXPECT_FALSE(nav->isEnabled());
    dc.setVisible(false);
    EXPECT_TRUE(nav->isHidden());
}


// Edits of other fields never write a note or a picture back, whether it was shown or never read:
// the stored bytes stay as they are, even a note that is no well-formed text. The note a control
// shows is read for it, and the control's cursor does not keep a copy once it has been shown.
TEST_F(DataControlTest, AnEditOfAnotherFieldLeavesTheNoteAndPicturesAsStored)
{
    enum class Edit { BoundSurname, FromCode };
    const struct {
        const char* name;
        bool noteShown;
        Edit edit;
    } cases[] = {
        {"a card without the note, surname typed", false, Edit::BoundSurname},
        {"a card without the note, a field set from code", false, Edit::FromCode},
        {"a record showing the note, surname typed", true, Edit::BoundSurname},
        {"a record showing the note, a field set from code", true, Edit::FromCode},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const qint64 id = addPatients(1).front();
        // a lone continuation byte and a lone surrogate's bytes: text that would not come back
        // the same through a QString
        sql(QStringLiteral("UPDATE \"Pazienti\" SET \"Diario clinico\" = CAST(X'3C703EC3A80D0A80EDA080F09F98803C2F703E' AS TEXT), "
                           "\"TeleRX\" = ? WHERE \"ID\" = ?"),
            {pngBytes(Qt::red) + QByteArray("trailing"), id});
        auto bytesOf = [&](const char* field) {
            return scalar(QStringLiteral("SELECT typeof(%1) || ':' || hex(%1) FROM \"Pazienti\" WHERE \"ID\" = ?")
                              .arg(Database::quoted(QString::fromLatin1(field))),
                          {id})
                .toString();
        };
        const QString note = bytesOf("Diario clinico"), rx = bytesOf("TeleRX");

        DataControl dc;
        dc.setRecordSource(QStringLiteral("Pazienti"));
        QLineEdit surname;
        QTextEdit noteBox;
        dc.bind(QStringLiteral("cognome"), &surname);
        if (k.noteShown)
            dc.bind(QStringLiteral("Diario clinico"), &noteBox);
        ASSERT_TRUE(dc.seekKey(id));
        EXPECT_EQ(noteBox.toPlainText().contains(QStringLiteral("\u00e8")), k.noteShown);
        if (k.edit == Edit::BoundSurname)
            surname.setText(QStringLiteral("Changed"));
        else
            ASSERT_TRUE(dc.setValue(QStringLiteral("Nome"), QStringLiteral("Changed")));
        ASSERT_TRUE(dc.Update());
        ASSERT_TRUE(dc.MoveFirst());  // leaving saves nothing more
        EXPECT_EQ(bytesOf("Diario clinico"), note);
        EXPECT_EQ(bytesOf("TeleRX"), rx);
        EXPECT_EQ(scalar(QStringLiteral("SELECT \"cognome\" || \"Nome\" FROM \"Pazienti\" WHERE \"ID\" = ?"), {id})
                      .toString()
                      .contains(QStringLiteral("Changed")),
                  true);
        // shown or not, the cursor holds no copy of the note: asked for from code, it is read then
        ASSERT_TRUE(dc.seekKey(id));
        sql(QStringLiteral("UPDATE \"Pazienti\" SET \"Diario clinico\" = '<p>later</p>' WHERE \"ID\" = ?"), {id});
        EXPECT_EQ(dc.value(QStringLiteral("Diario clinico")).toString(), QStringLiteral("<p>later</p>"));
        sql(QStringLiteral("DELETE FROM \"Pazienti\" WHERE \"ID\" = ?"), {id});
    }
}

// A note typed into a rich-text box is stored as the box gives it: as text, its picture's bytes
// as they came, its words as typed; a save that stays on the record leaves the box as it is (the
// note is not read back, the caret stays), while any move shows what the record there holds.
TEST_F(DataControlTest, ATypedNoteIsStoredAsTheBoxGivesItAndNotReadBack)
{
    const std::vector<qint64> ids = addPatients(2);
    const QByteArray picture = "data:image/png;base64," + pngBytes(Qt::red).toBase64();
    const QByteArray stored = "<p>caff\xc3\xa8 <img src=\"" + picture + "\" /></p>";
    sql(QStringLiteral("UPDATE \"Pazienti\" SET \"Diario clinico\" = CAST(? AS TEXT) WHERE \"ID\" = ?"),
        {stored, ids[0]});
    sql(QStringLiteral("UPDATE \"Pazienti\" SET \"Diario clinico\" = '<p>second</p>' WHERE \"ID\" = ?"), {ids[1]});
    auto noteOf = [&](qint64 id) {
        return QByteArray::fromHex(
            scalar(QStringLiteral("SELECT hex(\"Diario clinico\") FROM \"Pazienti\" WHERE \"ID\" = ?"), {id})
                .toString()
                .toLatin1());
    };
    auto typeOf = [&](qint64 id) {
        return scalar(QStringLiteral("SELECT typeof(\"Diario clinico\") FROM \"Pazienti\" WHERE \"ID\" = ?"), {id})
            .toString();
    };

    DataControl dc;
    dc.setRecordSource(QStringLiteral("Pazienti"));
    RichTextBox box;
    dc.bind(QStringLiteral("Diario clinico"), &box);
    ASSERT_TRUE(dc.seekKey(ids[0]));
    ASSERT_TRUE(box.toPlainText().startsWith(QStringLiteral("caff\u00e8")));
    QTextCursor end(box.document());
    end.movePosition(QTextCursor::End);
    end.insertText(QStringLiteral(" \u00fcber"));
    box.setTextCursor(end);
    const int caret = box.textCursor().position();

    ASSERT_TRUE(dc.Update());
    const QByteArray written = noteOf(ids[0]);
    EXPECT_EQ(typeOf(ids[0]), QStringLiteral("text"));
    EXPECT_EQ(written, box.storedUtf8());
    EXPECT_TRUE(written.contains("\"" + picture + "\"")) << written.left(200).toStdString();
    // read as the build before read it: the words typed, the picture named as it came
    QTextEdit before;
    before.setHtml(QString::fromUtf8(written));
    EXPECT_TRUE(before.toPlainText().contains(QStringLiteral("caff\u00e8 ")));
    EXPECT_TRUE(before.toPlainText().endsWith(QStringLiteral(" \u00fcber")));
    EXPECT_EQ(QString::fromUtf8(written), box.storedText());
    // the box was left as it is: the caret where it was, nothing left to save
    EXPECT_EQ(box.textCursor().position(), caret);
    EXPECT_FALSE(dc.hasChanges());

    // typed again and left by a move: stored, and the box shows the next record's note
    end = box.textCursor();
    end.insertText(QStringLiteral("!"));
    ASSERT_TRUE(dc.MoveNext());
    ASSERT_EQ(dc.value(QStringLiteral("ID")).toLongLong(), ids[1]);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("second"));
    EXPECT_TRUE(QString::fromUtf8(noteOf(ids[0])).contains(QStringLiteral(" \u00fcber!")));
    EXPECT_TRUE(noteOf(ids[0]).contains("\"" + picture + "\""));
    // back on it, the note is read afresh (changed meanwhile by another window)
    sql(QStringLiteral("UPDATE \"Pazienti\" SET \"Diario clinico\" = '<p>later</p>' WHERE \"ID\" = ?"), {ids[0]});
    ASSERT_TRUE(dc.seekKey(ids[0]));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("later"));
    // the note given to code as text
    EXPECT_EQ(dc.value(QStringLiteral("Diario clinico")).typeId(), QMetaType::QString);
}

// A note of megabytes: a photograph-like picture (noise, which PNG cannot shrink) of about
// `megabytes` as stored, between words beyond ASCII.
QByteArray largeNote(int megabytes, QByteArray* picture)
{
    QImage img(1024, megabytes * 192, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < img.height(); ++y)
        random.fillRange(reinterpret_cast<quint32*>(img.scanLine(y)), img.width());
    *picture = "data:image/png;base64," + [&] {
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG", 0);
        return png.toBase64();
    }();
    return "<p>caff\xc3\xa8 <img src=\"" + *picture + "\" /> \xe2\x82\xac 10</p>";
}

// While one lives, fresh memory the thread touches is counted in faults of 4 KB pages: large
// pages are off for the process, and every block of a megabyte or more comes from the system and
// goes back to it when freed, as every block of a note of more than 32 MB does (a block freed and
// asked for again within a store is not found reused by the allocator).
class FreshPagesCounted {
public:
    FreshPagesCounted()
        : m_ok(prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0) == 0 && mallopt(M_MMAP_THRESHOLD, 1024 * 1024) == 1)
    {
    }
    ~FreshPagesCounted()
    {
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        prctl(PR_SET_THP_DISABLE, 0, 0, 0, 0);
    }
    FreshPagesCounted(const FreshPagesCounted&) = delete;
    FreshPagesCounted& operator=(const FreshPagesCounted&) = delete;
    bool ok() const { return m_ok; }
    static qint64 faults()
    {
        rusage use{};
        getrusage(RUSAGE_THREAD, &use);
        return qint64(use.ru_minflt);
    }

private:
    bool m_ok;
};

// Such a note stored in this patient's diary, as another program would have stored it.
QByteArray storeLargeNote(qint64 id, int megabytes, QByteArray* picture)
{
    const QByteArray stored = largeNote(megabytes, picture);
    QSqlQuery q(Database::open());
    EXPECT_TRUE(q.prepare(QStringLiteral("UPDATE \"Pazienti\" SET \"Diario clinico\" = CAST(? AS TEXT) WHERE \"ID\" = ?")));
    q.addBindValue(stored);
    q.addBindValue(id);
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    return stored;
}

// The caret put at the end of the box's text, where the user types on.
void caretAtEnd(QTextEdit& box)
{
    QTextCursor end(box.document());
    end.movePosition(QTextCursor::End);
    box.setTextCursor(end);
}

// What the box should give to store: its HTML with each picture's short name written back as
// the picture's text (which holds nothing HTML escapes).
QByteArray shownWithPicture(const QTextEdit& box, const QByteArray& picture)
{
    static const QRegularExpression key(QStringLiteral("quendra-note:[0-9a-f]+/[0-9]+"));
    QString html = box.toHtml();
    EXPECT_EQ(html.count(key), 1);
    return html.replace(key, QString::fromLatin1(picture)).toUtf8();
}

// A large note stored from its box again and again is stored each time as the box gives it,
// byte for byte, though the text to store and the row SQLite writes reuse what the store before
// used: a shorter text after a longer one leaves nothing of the longer one, and a copy of the
// text to store held meanwhile stays as it was.
TEST_F(DataControlTest, ALargeNoteStoredAgainIsStoredAsTheBoxGivesIt)
{
    const qint64 id = addPatients(1).front();
    QByteArray picture;
    const QByteArray stored = storeLargeNote(id, 3, &picture);
    ASSERT_GT(stored.size(), 2 * 1024 * 1024);
    auto note = [&] {
        QSqlQuery q = sql(QStringLiteral("SELECT typeof(\"Diario clinico\"), CAST(\"Diario clinico\" AS BLOB) "
                                         "FROM \"Pazienti\" WHERE \"ID\" = ?"),
                          {id});
        EXPECT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("text"));
        return q.value(1).toByteArray();
    };

    DataControl dc;
    dc.setRecordSource(QStringLiteral("Pazienti"));
    RichTextBox box;
    dc.bind(QStringLiteral("Diario clinico"), &box);
    ASSERT_TRUE(dc.seekKey(id));
    ASSERT_TRUE(box.toPlainText().startsWith(QStringLiteral("caff\u00e8")));
    caretAtEnd(box);

    // longer: words beyond ASCII typed at the end
    box.textCursor().insertText(QStringLiteral(" \u00fcber ") + QString(40000, QChar(0x00f1)));
    const QByteArray longer = shownWithPicture(box, picture);
    ASSERT_TRUE(dc.Update());
    EXPECT_EQ(note(), longer);
    const QByteArray held = box.storedUtf8();  // (a copy of the text to store, held on)

    // shorter: the long word taken back, another typed
    QTextCursor back = box.textCursor();
    back.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, 40000);
    back.insertText(QStringLiteral("\u00e0 bient\u00f4t"));
    const QByteArray shorter = shownWithPicture(box, picture);
    ASSERT_LT(shorter.size(), longer.size());
    ASSERT_TRUE(dc.Update());
    EXPECT_EQ(note(), shorter);
    EXPECT_EQ(held, longer);

    // and again with no copy held, then read back into a box as it was stored
    box.textCursor().insertText(QStringLiteral(" \u20ac"));
    const QByteArray last = shownWithPicture(box, picture);
    ASSERT_TRUE(dc.Update());
    EXPECT_EQ(note(), last);
    ASSERT_TRUE(dc.MoveFirst());
    ASSERT_TRUE(dc.seekKey(id));
    EXPECT_EQ(box.storedUtf8(), last);
    EXPECT_TRUE(box.toPlainText().endsWith(QStringLiteral("\u00e0 bient\u00f4t \u20ac")));
}

// Storing a large note again takes no fresh memory of its size on the calling thread: the text
// to store and the row SQLite writes are made in what the store before used. Counted in minor
// page faults of this thread with large pages off, so that each fresh 4 KB page is one fault, and
// with the memory freed meanwhile handed back as the program does when a record is left: a text
// or a row made afresh would take one for each page of the note.
TEST_F(DataControlTest, StoringALargeNoteAgainTakesNoFreshMemory)
{
    if (sanitized())
        GTEST_SKIP() << "the sanitizer's allocator gives fresh memory for every block";
    const FreshPagesCounted counted;
    ASSERT_TRUE(counted.ok());
    const auto faults = &FreshPagesCounted::faults;
    const qint64 id = addPatients(1).front();
    QByteArray picture;
    const QByteArray stored = storeLargeNote(id, 8, &picture);
    const qint64 notePages = stored.size() / 4096;

    DataControl dc;
    dc.setRecordSource(QStringLiteral("Pazienti"));
    RichTextBox box;
    dc.bind(QStringLiteral("Diario clinico"), &box);
    ASSERT_TRUE(dc.seekKey(id));
    caretAtEnd(box);
    for (int store = 0; store < 4; ++store) {
        box.textCursor().insertText(QStringLiteral("\u00fc"));
        platform::handBackFreedMemory();  // (as leaving the record does: nothing freed is reused)
        const qint64 before = faults();
        ASSERT_TRUE(dc.Update());
        const qint64 taken = faults() - before;
        if (store > 0) {  // (the first makes what the next ones reuse)
            EXPECT_LT(taken, notePages / 8) << "store " << store << " of a note of " << notePages << " pages";
        }
    }
}

// A large note's first store after it was shown takes no fresh memory of its size on the calling
// thread either: its first change has the text's buffer, SQLite's row and the blocks the
// connection's page cache grows by made on a worker, which the store takes. Counted as above,
// with nothing kept from an earlier store: the connection's first store (the cache grows by the
// note's pages) and the ones after it (the cache holds them), and a store typed for a minute
// after the one before, when what it kept has gone back.
TEST_F(DataControlTest, TheFirstStoreOfAChangedLargeNoteTakesNoFreshMemory)
{
    if (sanitized())
        GTEST_SKIP() << "the sanitizer's allocator gives fresh memory for every block";
    const FreshPagesCounted counted;
    ASSERT_TRUE(counted.ok());
    const auto faults = &FreshPagesCounted::faults;
    const auto ids = addPatients(2);
    QByteArray picture;
    const QByteArray stored = storeLargeNote(ids.front(), 8, &picture);
    const qint64 notePages = stored.size() / 4096;

    DataControl dc;
    dc.setRecordSource(QStringLiteral("Pazienti"));
    RichTextBox box;
    dc.bind(QStringLiteral("Diario clinico"), &box);
    for (int shown = 0; shown < 3; ++shown) {  // (the record shown afresh, as by another run)
        platform::awaitLargeStorePrepared();
        platform::handBackKeptBuffers();
        ASSERT_TRUE(dc.seekKey(ids.back()));
        ASSERT_TRUE(dc.seekKey(ids.front()));
        caretAtEnd(box);
        box.textCursor().insertText(QStringLiteral("\u00fc"));
        platform::awaitLargeStorePrepared();
        platform::handBackFreedMemory();
        const qint64 before = faults();
        ASSERT_TRUE(dc.Update());
        const qint64 taken = faults() - before;
        EXPECT_LT(taken, notePages / 8) << "showing " << shown << " of a note of " << notePages << " pages";

        // typed into again once the buffers kept from that store have gone back (a minute later)
        platform::handBackKeptBuffers();
        box.textCursor().insertText(QStringLiteral("\u00fc"));
        platform::awaitLargeStorePrepared();
        platform::handBackFreedMemory();
        const qint64 beforeAgain = faults();
        ASSERT_TRUE(dc.Update());
        EXPECT_LT(faults() - beforeAgain, notePages / 8) << "showing " << shown << ", stored again a minute later";
    }
}

// The page cache's blocks are made ready only where the cache has room to grow by them: none for a
// cache of no room, none for a cache full with the blocks it holds, one for each page of the note
// for a cache with room; and the store lets go of those it did not take.
TEST_F(DataControlTest, PageBlocksAreMadeReadyOnlyForRoomTheCacheHas)
{
    const auto ids = addPatients(2);
    QByteArray picture;
    const QByteArray stored = storeLargeNote(ids.front(), 8, &picture);
    const qint64 cacheBytes = qint64(Database::kCacheKiB) * 1024;
    const auto roomBack = qScopeGuard([cacheBytes] { platform::pageCacheHolds(cacheBytes); });

    DataControl dc;
    dc.setRecordSource(QStringLiteral("Pazienti"));
    RichTextBox box;
    dc.bind(QStringLiteral("Diario clinico"), &box);
    const struct {
        const char* name;
        std::function<qint64()> cacheBytes;
        bool made;
    } cases[] = {
        {"a cache of no room", [] { return qint64(0); }, false},
        {"a cache full with the blocks it holds",
         [] {
             const qint64 held = platform::pageBlocksHeldBytesForTests();
             EXPECT_GT(held, 0) << "the cache holds blocks";
             return held;
         },
         false},
        {"a cache with room", [cacheBytes] { return cacheBytes; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::awaitLargeStorePrepared();
        platform::handBackKeptBuffers();
        ASSERT_TRUE(dc.seekKey(ids.back()));
        ASSERT_TRUE(dc.seekKey(ids.front()));
        platform::pageCacheHolds(c.cacheBytes());
        caretAtEnd(box);
        box.textCursor().insertText(QStringLiteral("\u00fc"));
        platform::awaitLargeStorePrepared();
        if (c.made)
            EXPECT_GE(platform::pageBlocksReadyForTests(), stored.size() / Database::kNewFilePageSize);
        else
            EXPECT_EQ(platform::pageBlocksReadyForTests(), 0);
        ASSERT_TRUE(dc.Update());
        EXPECT_EQ(platform::pageBlocksReadyForTests(), 0);
    }
}

// A large note stored while the buffers of its store are still being made on the worker (the
// user leaves at once) is stored as the box gives it, byte for byte: at the first store of each
// showing, with nothing kept before, and at the stores that follow.
TEST_F(DataControlTest, ALargeNoteStoredWhileItsBuffersAreMadeIsStoredAsTheBoxGivesIt)
{
    const auto ids = addPatients(2);
    QByteArray picture;
    const QByteArray stored = storeLargeNote(ids.front(), 16, &picture);
    auto note = [&] {
        QSqlQuery q = sql(QStringLiteral("SELECT CAST(\"Diario clinico\" AS BLOB) FROM \"Pazienti\" WHERE \"ID\" = ?"),
                          {ids.front()});
        EXPECT_TRUE(q.next());
        return q.value(0).toByteArray();
    };

    DataControl dc;
    dc.setRecordSource(QStringLiteral("Pazienti"));
    RichTextBox box;
    dc.bind(QStringLiteral("Diario clinico"), &box);
    for (int shown = 0; shown < 4; ++shown) {
        platform::awaitLargeStorePrepared();
        platform::handBackKeptBuffers();
        ASSERT_TRUE(dc.seekKey(ids.back()));
        ASSERT_TRUE(dc.seekKey(ids.front()));
        caretAtEnd(box);
        for (int store = 0; store < 2; ++store) {
            box.textCursor().insertText(QString(1000 * (shown + 1), QChar(0x00e8)));
            ASSERT_TRUE(dc.Update());  // (at once: the first store's buffers are still being made)
            EXPECT_EQ(note(), shownWithPicture(box, picture)) << "showing " << shown << ", store " << store;
        }
    }
}

}  // namespace
}  // namespace quendra::test
