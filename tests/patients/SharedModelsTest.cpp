// The shared models of the patients subsystem take their data from the database, not from
// windows: deciding, storing and reading them loads no window.
#include <QTimer>
#include <QDialog>
#include "WindowFixture.h"
#include <functional>
#include <initializer_list>
#include <string>

#include "Composition.h"
#include "intake/frmMain.h"
#include "intake/port/ImageWindowPort.h"
#include "patients/ADO_Form.h"
#include "patients/ToothSizeForms.h"
#include "patients/frmCartellaClinica.h"
#include "common/DateText.h"
#include "patients/core/PatientModels.h"
#include "patients/core/StoredCalibration.h"
#include "patients/frmScheda.h"
#include "intake/core/PuntiModel.h"
#include "intake/port/IntakePort.h"
#include "patients/port/CurrentPatient.h"
#include "patients/port/PatientsPort.h"

using namespace quendra;
using namespace quendra::test;

namespace {

class StoredCalibrationTest : public WindowTest {
protected:
    qint64 addPatient(const QVariant& factor)
    {
        return sql(QStringLiteral("INSERT INTO \"Pazienti\" (\"cognome\", \"Taratura\") VALUES ('Conti', ?)"),
                   {factor})
            .lastInsertId()
            .toLongLong();
    }
    static void setUsual(const QVariant& factor)
    {
        sql(QStringLiteral("UPDATE \"Impost-Taratura\" SET \"Taratura\" = ?"), {factor});
    }
    static QVariant usual() { return scalar(QStringLiteral("SELECT \"Taratura\" FROM \"Impost-Taratura\"")); }
    static QString shown(double v) { return QLocale().toString(v, 'f', 3); }
    patients::CalibrationModel& working = patients::workingCalibration();
};

TEST_F(StoredCalibrationTest, TheWorkingFactorIsThePatientsOwnElseTheUsualOneWhichHeThenKeeps)
{
    struct Case {
        const char* name;
        QVariant patient;
        QVariant usual;
        std::optional<double> before;
        std::optional<double> working;  // expected
        QVariant storedAfter;           // the patient's stored factor afterwards
    } cases[] = {
        {"own factor", QStringLiteral("1.185"), QStringLiteral("1.000"), std::nullopt, 1.185, QStringLiteral("1.185")},
        {"usual one", QVariant(), QStringLiteral("1.264"), std::nullopt, 1.264, QStringLiteral("1.264")},
        {"neither", QVariant(), QVariant(), 0.954, 0.954, QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setUsual(c.usual);
        const qint64 id = addPatient(c.patient);
        working.setFactor(c.before);
        const quint64 loads = Forms::loadCount();
        EXPECT_TRUE(patients::chooseWorkingFactor(id));
        EXPECT_EQ(Forms::loadCount(), loads);
        EXPECT_EQ(working.factor(), c.working);
        EXPECT_EQ(stored(id, QStringLiteral("Taratura")).toString(), c.storedAfter.toString());
        if (c.working && c.working != c.before) {
            EXPECT_EQ(working.factorText(), shown(*c.working));
        }
    }
}

TEST_F(StoredCalibrationTest, AnUnknownPatientTakesTheUsualFactorAndStoresNothing)
{
    setUsual(QStringLiteral("1.355"));
    EXPECT_TRUE(patients::chooseWorkingFactor(9999));
    EXPECT_EQ(working.factor(), 1.355);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"Pazienti\" WHERE \"Taratura\" IS NOT NULL")).toInt(), 0);
}

TEST_F(StoredCalibrationTest, AStoredFactorIsTheWorkingFactorAtOnceAndTheUsualOneOnlyForTheFuture)
{
    setUsual(QStringLiteral("1.000"));
    const qint64 id = addPatient(QVariant());
    const quint64 loads = Forms::loadCount();

    EXPECT_TRUE(patients::storeFactor(id, shown(1.185), false));
    EXPECT_EQ(stored(id, QStringLiteral("Taratura")).toString(), QStringLiteral("1.185"));
    EXPECT_EQ(usual().toString(), QStringLiteral("1.000"));
    EXPECT_EQ(working.factor(), 1.185);

    EXPECT_TRUE(patients::storeFactor(id, shown(2.0), true));
    EXPECT_EQ(stored(id, QStringLiteral("Taratura")).toString(), QStringLiteral("2.000"));
    EXPECT_EQ(usual().toString(), QStringLiteral("2.000"));
    EXPECT_EQ(working.factorText(), shown(2.0));

    // no patient: only the usual factor can be stored
    EXPECT_TRUE(patients::storeFactor(std::nullopt, shown(1.264), true));
    EXPECT_EQ(usual().toString(), QStringLiteral("1.264"));
    EXPECT_EQ(stored(id, QStringLiteral("Taratura")).toString(), QStringLiteral("2.000"));
    EXPECT_EQ(Forms::loadCount(), loads);
}

TEST_F(StoredCalibrationTest, AWriteTheDatabaseRefusesIsReported)
{
    const qint64 id = addPatient(QVariant());
    sql(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF \"Taratura\" ON \"Pazienti\" "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    QString error;
    EXPECT_FALSE(patients::storeFactor(id, shown(1.185), false, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("refused"))) << error.toStdString();
    EXPECT_TRUE(stored(id, QStringLiteral("Taratura")).isNull());
}

// ---- the current patient ------------------------------------------------------------------

class CurrentPatientModelTest : public WindowTest {};

TEST_F(CurrentPatientModelTest, ReadingAndMakingCurrentLoadNoWindowAndTheCardFollowsWhenLoaded)
{
    const qint64 id = sql(QStringLiteral("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\", \"Femminile\", "
                                         "\"Data di nascita\") VALUES ('Neri', 'Lia', 1, '2010-03-04')"))
                          .lastInsertId()
                          .toLongLong();
    const quint64 loads = Forms::loadCount();
    // nobody made a patient current: the first record, where the card would stand
    EXPECT_EQ(CurrentPatient::id(), 1);
    EXPECT_TRUE(CurrentPatient::makeCurrent(id));
    EXPECT_EQ(CurrentPatient::idText(), QString::number(id));
    EXPECT_EQ(CurrentPatient::surname(), QStringLiteral("Neri"));
    EXPECT_EQ(CurrentPatient::firstName(), QStringLiteral("Lia"));
    EXPECT_TRUE(CurrentPatient::female());
    EXPECT_FALSE(CurrentPatient::male());
    EXPECT_EQ(CurrentPatient::birthDate(), formatDisplayDate(QDate(2010, 3, 4)));
    EXPECT_TRUE(CurrentPatient::ageYears().isEmpty());
    CurrentPatient::saveCardEdits();
    EXPECT_EQ(Forms::loadCount(), loads);
    EXPECT_EQ(Forms::ifLoaded<frmScheda>(), nullptr);

    // an unknown patient: none is current
    EXPECT_FALSE(CurrentPatient::makeCurrent(9999));
    EXPECT_EQ(CurrentPatient::id(), 0);
    EXPECT_TRUE(CurrentPatient::makeCurrent(QStringLiteral(" %1 ").arg(id)));

    // the card loaded now stands on the current patient and from then on is its cursor
    auto& card = Forms::get<frmScheda>();
    EXPECT_EQ(card.txtFields[0]->text(), QString::number(id));
    EXPECT_TRUE(CurrentPatient::makeCurrent(1));
    EXPECT_EQ(card.txtFields[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(CurrentPatient::id(), 1);
    card.txtFields[2]->setText(QStringLiteral("Typed"));
    EXPECT_EQ(CurrentPatient::firstName(), QStringLiteral("Typed"));  // as the card shows it
}

// A holder bound to one patient follows when another patient becomes current: once the change
// has settled (not in the middle of the card's step off its record and back), at once when it
// syncs before use, and not to "no patient" (the reserved record the start menu puts the card on).
TEST_F(CurrentPatientModelTest, ABindingFollowsASettledChangeOfPatientOnly)
{
    const auto ids = addPatients(2);
    auto& model = patients::currentPatient();
    ASSERT_TRUE(CurrentPatient::makeCurrent(ids[0]));
    QObject owner;
    std::vector<qint64> followed;
    patients::PatientBinding binding(&owner, [&](qint64 current) {
        followed.push_back(current);
        binding.bindTo(current);
    });
    binding.bindTo(ids[0]);
    QCoreApplication::processEvents();
    EXPECT_TRUE(followed.empty());

    {
        const patients::CurrentPatientModel::Hold samePatient(model);
        ASSERT_TRUE(CurrentPatient::makeCurrent(ids[1]));
        ASSERT_TRUE(CurrentPatient::makeCurrent(ids[0]));
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(followed.empty());

    ASSERT_TRUE(CurrentPatient::makeCurrent(ids[1]));
    EXPECT_TRUE(followed.empty());  // announced when the event loop turns again...
    EXPECT_TRUE(binding.sync());    // ...or at once by a holder about to be used
    EXPECT_EQ(followed, std::vector<qint64>{ids[1]});
    QCoreApplication::processEvents();
    EXPECT_EQ(followed, std::vector<qint64>{ids[1]});

    ASSERT_TRUE(CurrentPatient::makeCurrent(1));
    QCoreApplication::processEvents();
    EXPECT_EQ(followed, std::vector<qint64>{ids[1]});
    EXPECT_EQ(binding.patient(), ids[1]);
}

// The bound windows follow a change of patient through its announcement alone, as a run leaves
// them loaded and hidden (nothing here calls sync(), which every window runs before it is used):
// a change made under the card's hold is announced when the hold is released, a held step that
// comes back to the same patient is no change, and a change after a hold is announced as ever.
TEST_F(CurrentPatientModelTest, BoundWindowsFollowAChangeAnnouncedAfterAHoldWithoutSyncing)
{
    const auto ids = addPatients(3);
    const qint64 a = ids[0];
    wireProgram();
    auto& model = patients::currentPatient();
    struct Case {
        const char* name;
        std::function<void(frmScheda& card, qint64 other)> act;
    };
    const Case cases[] = {
        {"changed under a hold",
         [&](frmScheda& card, qint64 other) {
             const patients::CurrentPatientModel::Hold held(model);
             ASSERT_TRUE(card.Data1->seekKey(other));
         }},
        {"changed under nested holds",
         [&](frmScheda& card, qint64 other) {
             const patients::CurrentPatientModel::Hold outer(model);
             {
                 const patients::CurrentPatientModel::Hold inner(model);
                 ASSERT_TRUE(card.Data1->seekKey(other));
             }
         }},
        {"changed after the card's held step",
         [&](frmScheda& card, qint64 other) {
             {
                 const patients::CurrentPatientModel::Hold samePatient(model);
                 card.Data1->MoveNext();
                 ASSERT_TRUE(card.Data1->seekKey(a));
             }
             QCoreApplication::processEvents();
             EXPECT_EQ(model.announcedId(), a);  // no change: nothing to follow
             ASSERT_TRUE(card.Data1->seekKey(other));
         }},
    };
    for (const Case& c : cases) {
        for (const qint64 other : {ids[1], ids[2]}) {
            SCOPED_TRACE(std::string(c.name) + " to " + std::to_string(other));
            // every bound window loaded for A, then left hidden as the user moves on
            auto& card = Forms::show<frmScheda>();
            ASSERT_TRUE(card.Data1->seekKey(a));
            QCoreApplication::processEvents();
            imagewindow::showForPatient(QStringLiteral("N1"), QStringLiteral("P1"), QString::number(a), true);
            auto& image = Forms::get<frmMain>();
            auto& record = Forms::get<frmCartellaClinica>();
            ASSERT_TRUE(record.Data1->seekKey(a));
            Forms::show(record);
            patients::openDrawingEditor(QImage(60, 40, QImage::Format_RGB32));
            auto& editor = Forms::get<ADO_Form>();
            dlg->answerMsgBox(MsgResult::No);  // no photograph of the plaster models to load
            patients::toothsize::calculateAnteriorRatio();
            auto& teeth = Forms::get<frmDiscrAnt>();
            for (Form* w : std::initializer_list<Form*>{&image, &record, &editor, &teeth})
                Forms::hide(*w);
            Forms::show(card);
            ASSERT_EQ(image.patientBinding->patient(), a);
            ASSERT_EQ(record.patientBinding->patient(), a);
            ASSERT_EQ(editor.patientBinding->patient(), a);
            ASSERT_EQ(teeth.patientBinding->patient(), a);

            c.act(card, other);
            QCoreApplication::processEvents();
            ASSERT_EQ(CurrentPatient::id(), other);
            EXPECT_EQ(model.announcedId(), other);
            EXPECT_EQ(image.mode(), frmMain::Mode::Free);
            EXPECT_FALSE(image.patientBinding->isBound());
            EXPECT_EQ(record.patientBinding->patient(), other);
            EXPECT_EQ(record.txtFields[9]->text(), QString::number(other));
            EXPECT_EQ(editor.patientBinding->patient(), other);
            EXPECT_EQ(editor.Label3->text(), QString::number(other));
            EXPECT_EQ(teeth.patientBinding->patient(), other);
            EXPECT_EQ(teeth.txtFields[9]->text(), QString::number(other));
            EXPECT_TRUE(dlg->unexpected().isEmpty()) << dlg->unexpected().join("; ").toStdString();

            unloadEverything(true);
            dlg->clear();
        }
    }
}

// Before a holder follows another patient, work its user has not saved is stored for its own
// patient, asked about, or put aside, as the holder says; staying (by choice, or because the
// store failed) keeps the holder on its own patient with its work, and it is asked again the
// next time it would follow.
TEST_F(CurrentPatientModelTest, UnsavedWorkIsStoredAskedAboutOrKeptBeforeTheHolderFollows)
{
    using patients::UnsavedChoice;
    enum class Way { Store, Ask, Keep };
    const struct Case {
        const char* name;
        bool pending;
        Way way;
        UnsavedChoice answer;
        bool storeWorks;
        bool follows;       // at the first announcement
        int stores;         // stores tried for A
        int keeps;          // puts aside for A
    } cases[] = {
        {"nothing unsaved", false, Way::Ask, UnsavedChoice::Stay, true, true, 0, 0},
        {"stored without a question", true, Way::Store, UnsavedChoice::Stay, true, true, 1, 0},
        {"a failed store stays", true, Way::Store, UnsavedChoice::Stay, false, false, 1, 0},
        {"asked: store", true, Way::Ask, UnsavedChoice::Store, true, true, 1, 0},
        {"asked: store, which fails", true, Way::Ask, UnsavedChoice::Store, false, false, 1, 0},
        {"asked: discard", true, Way::Ask, UnsavedChoice::Discard, true, true, 0, 0},
        {"asked: stay", true, Way::Ask, UnsavedChoice::Stay, true, false, 0, 0},
        {"put aside", true, Way::Keep, UnsavedChoice::Stay, true, true, 0, 1},
    };
    const auto ids = addPatients(2);
    const qint64 a = ids[0];
    const qint64 b = ids[1];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(CurrentPatient::makeCurrent(a));
        QCoreApplication::processEvents();
        QObject owner;
        std::vector<qint64> followed;
        std::vector<qint64> asked, stored, kept;
        bool pending = c.pending;
        patients::UnsavedWork work;
        work.pending = [&] { return pending; };
        work.store = [&](qint64 own) {
            stored.push_back(own);
            if (c.storeWorks)
                pending = false;
            return c.storeWorks;
        };
        if (c.way == Way::Ask)
            work.ask = [&](qint64 own, patients::UnsavedMoment) {
                asked.push_back(own);
                return c.answer;
            };
        if (c.way == Way::Keep)
            work.keep = [&](qint64 own) {
                kept.push_back(own);
                pending = false;
            };
        patients::PatientBinding* binding = nullptr;
        binding = new patients::PatientBinding(&owner, std::move(work), [&](qint64 current) {
            followed.push_back(current);
            binding->bindTo(current);
        });
        binding->bindTo(a);

        ASSERT_TRUE(CurrentPatient::makeCurrent(b));
        QCoreApplication::processEvents();  // the settled change is announced
        EXPECT_EQ(followed.size(), c.follows ? 1u : 0u);
        EXPECT_EQ(binding->patient(), c.follows ? b : a);
        EXPECT_EQ(binding->isCurrent(), c.follows);
        EXPECT_EQ(stored, std::vector<qint64>(size_t(c.stores), a));
        EXPECT_EQ(kept, std::vector<qint64>(size_t(c.keeps), a));
        EXPECT_EQ(asked.size(), c.way == Way::Ask && c.pending ? 1u : 0u);
        for (qint64 own : asked)
            EXPECT_EQ(own, a);
        if (c.follows)
            continue;
        // stayed: used again in a later action (the event loop has turned), the holder asks (or
        // stores) again and stays, standing on A only
        QCoreApplication::processEvents();
        EXPECT_FALSE(binding->sync());
        EXPECT_EQ(binding->patient(), a);
        EXPECT_TRUE(followed.empty());
        EXPECT_EQ(stored.size(), 2u * size_t(c.stores));
        EXPECT_EQ(asked.size(), c.way == Way::Ask ? 2u : 0u);
        // back on A: nothing to follow, the work is still there
        ASSERT_TRUE(CurrentPatient::makeCurrent(a));
        QCoreApplication::processEvents();
        EXPECT_TRUE(binding->sync());
        EXPECT_TRUE(pending);
        EXPECT_TRUE(followed.empty());
    }
}

// A holder that stayed is asked once in one user action, also when the action shows a modal box
// (the refusal after "stay", a command's own question), whose loop turns the event loop: asked
// again only once the loop turns with no box open.
TEST_F(CurrentPatientModelTest, AModalBoxOfTheSameActionDoesNotEndIt)
{
    const auto ids = addPatients(2);
    ASSERT_TRUE(CurrentPatient::makeCurrent(ids[0]));
    QCoreApplication::processEvents();
    QObject owner;
    int asked = 0;
    patients::UnsavedWork work;
    work.pending = [] { return true; };
    work.ask = [&](qint64, patients::UnsavedMoment) {
        ++asked;
        return patients::UnsavedChoice::Stay;
    };
    auto* binding = new patients::PatientBinding(&owner, std::move(work), [](qint64) {});
    binding->bindTo(ids[0]);
    ASSERT_TRUE(CurrentPatient::makeCurrent(ids[1]));
    QCoreApplication::processEvents();  // announced: asked, stays
    ASSERT_EQ(asked, 1);
    QCoreApplication::processEvents();  // the next action
    EXPECT_FALSE(binding->sync());      // asked, stays
    ASSERT_EQ(asked, 2);
    // the same action shows a box; while it is open (for longer than a turn of the loop), and
    // once it is closed, the holder is used again and not asked
    QDialog box;
    int usedInBox = 0;
    QTimer::singleShot(60, &box, [&] {
        EXPECT_FALSE(binding->sync());
        ++usedInBox;
        box.accept();
    });
    box.exec();
    EXPECT_EQ(usedInBox, 1);
    EXPECT_FALSE(binding->sync());
    EXPECT_EQ(asked, 2);
    QTest::qWait(100);  // the next action, a moment later, asks again
    EXPECT_FALSE(binding->sync());
    EXPECT_EQ(asked, 3);
}

// The age is the patient's it was computed for. Another patient made current (by the card or,
// without it, by the model's own cursor) shows none until his own is computed; the same patient
// again keeps it.
TEST_F(CurrentPatientModelTest, AnotherPatientMadeCurrentShowsNoAgeOfThePatientBefore)
{
    auto add = [](const QString& surname, const QVariant& born, const QVariant& xray) {
        return sql(QStringLiteral("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\", \"Data di nascita\", "
                                  "\"Data RX\") VALUES (?, 'Lia', ?, ?)"),
                   {surname, born, xray})
            .lastInsertId()
            .toLongLong();
    };
    // 2000-02-01 to 2010-01-01: nine years and eleven months
    const qint64 dated = add(QStringLiteral("Neri"), QStringLiteral("2000-02-01"), QStringLiteral("2010-01-01"));
    const qint64 undated = add(QStringLiteral("Bruni"), QVariant(), QVariant());
    const struct {
        const char* road;
        qint64 next;
        bool cardStays;
        const char* years;
    } cases[] = {
        {"the card moves", undated, true, ""},
        {"made current without the card", undated, false, ""},
        {"the same patient without the card", dated, false, "9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        auto& card = Forms::show<frmScheda>();
        ASSERT_TRUE(card.Data1->seekKey(dated));
        card.CalcolaEta();
        ASSERT_EQ(CurrentPatient::ageYears(), QStringLiteral("9"));
        ASSERT_EQ(CurrentPatient::ageMonths(), QStringLiteral("11"));
        if (c.cardStays) {
            ASSERT_TRUE(card.Data1->seekKey(c.next));
            card.CalcolaEta();
        } else {
            Forms::unload(card);
            Forms::flushDestroyed();
            ASSERT_TRUE(CurrentPatient::makeCurrent(c.next));
        }
        EXPECT_EQ(CurrentPatient::id(), c.next);
        EXPECT_EQ(CurrentPatient::ageYears(), QString::fromLatin1(c.years));
    }
}

// ---- all three through the ports ----------------------------------------------------------

class WindowFreeReadingTest : public WindowTest {};

TEST_F(WindowFreeReadingTest, ThePatientHisLandmarksAndTheFactorAreReadWithoutAnyWindow)
{
    const qint64 id = sql(QStringLiteral("INSERT INTO \"Pazienti\" (\"cognome\", \"N\", \"NY\", \"Taratura\") "
                                         "VALUES ('Riva', '10.5', '20.25', '1.185')"))
                          .lastInsertId()
                          .toLongLong();
    const quint64 loads = Forms::loadCount();
    ASSERT_TRUE(CurrentPatient::makeCurrent(id));
    EXPECT_EQ(CurrentPatient::surname(), QStringLiteral("Riva"));
    intake::loadLandmarkRecord();
    ASSERT_TRUE(intake::positionLandmarksOn(CurrentPatient::idText()));
    EXPECT_EQ(intake::landmarkRecord().landmarks().point(RecordPunti::N), QPointF(10.5, 20.25));
    patients::chooseWorkingCalibration();
    EXPECT_EQ(patients::workingCalibration().factor(), 1.185);
    EXPECT_EQ(patients::workingFactorText(), QLocale().toString(1.185, 'f', 3));
    EXPECT_TRUE(intake::storeLandmarks());
    EXPECT_EQ(Forms::loadCount(), loads);
    EXPECT_TRUE(Forms::loaded().isEmpty());
}

}  // namespace
