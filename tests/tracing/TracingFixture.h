#pragma once
// Traced patients on a fresh database, the tracing form on the plain background, and the right
// mouse button on its surface. The tracing copies and the superimposition colour live for the
// program, so each test starts them afresh.
#include <QSqlRecord>

#include "common/NumberText.h"
#include "common/RecordPunti.h"
#include "intake/core/DemoRadiograph.h"
#include "intake/core/PuntiModel.h"
#include "intake/frmPunti.h"
#include "intake/port/IntakePort.h"
#include "patients/WindowFixture.h"
#include "patients/frmScheda.h"
#include "patients/port/CurrentPatient.h"
#include "tracing/core/SuperimpositionColour.h"
#include "tracing/core/TracingCopies.h"
#include "tracing/core/TracingSurface.h"
#include "tracing/core/WorkingTracing.h"
#include "tracing/frmSovrapp.h"
#include "tracing/frmTrace.h"

namespace quendra::test {

class TracingTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        resetTracingModels();
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        resetTracingModels();
    }
    static void resetTracingModels()
    {
        tracing::FrmPuntiBis().unload();
        tracing::FrmPuntiTer().unload();
        tracing::superimpositionColour().reset();
        tracing::tracingSurface().reset();
    }

    // A patient whose analysis has been computed: the 30 landmarks of the demonstration skull,
    // shifted by (dx, dy), and the constructed points, stored as the landmark record stores them.
    static qint64 addTraced(const QString& surname, const QString& firstName, double dx = 0,
                            double dy = 0)
    {
        QSqlQuery q = sql(QStringLiteral("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\") VALUES (?, ?)"),
                          {surname, firstName});
        const qint64 id = q.lastInsertId().toLongLong();
        auto put = [&](int xSlot, QPointF mm) {
            for (auto [slot, v] : {std::pair{xSlot, mm.x() + dx}, std::pair{RecordPunti::yOf(xSlot), mm.y() + dy}})
                sql(QStringLiteral("UPDATE \"Pazienti\" SET %1 = ? WHERE \"ID\" = ?")
                        .arg(Database::quoted(RecordPunti::fieldName(slot))),
                    {toStoredNumber(std::round(v * 10) / 10), id});
        };
        for (int slot : RecordPunti::acquisitionOrder())
            put(slot, intake::demoLandmarkMm(RecordPunti::landmarkName(slot)));
        const QPointF pt = intake::demoLandmarkMm(QStringLiteral("PT"));
        const QPointF ba = intake::demoLandmarkMm(QStringLiteral("BA"));
        const QPointF is = intake::demoLandmarkMm(QStringLiteral("IS"));
        const QPointF ii = intake::demoLandmarkMm(QStringLiteral("II"));
        put(RecordPunti::CF, pt + QPointF(0, 2));
        put(RecordPunti::CC, (pt + ba) / 2);
        put(RecordPunti::OCLA, (is + ii) / 2);
        return id;
    }

    // Every landmark field of a patient row as stored.
    static QStringList storedLandmarks(qint64 id)
    {
        QStringList out;
        for (int slot = 0; slot < RecordPunti::SlotCount; ++slot) {
            const QString field = RecordPunti::fieldName(slot);
            if (!field.isEmpty()) {
                const QVariant v = stored(id, field);
                out << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            }
        }
        return out;
    }

    // The patient becomes current: the card's cursor and the landmark record on it.
    static void makeCurrent(qint64 id)
    {
        CurrentPatient::makeCurrent(id);
        intake::positionLandmarksOn(QString::number(id));
    }

    // The tracing form on the current patient with the plain background up.
    static frmTrace& plainBackground()
    {
        frmTrace& t = Forms::show<frmTrace>();
        t.Data1->seekKey(CurrentPatient::idText());
        t.mnufreefile->trigger();
        return t;
    }

    static void rightPress(QWidget* w, QPoint pos)
    {
        QMouseEvent e(QEvent::MouseButtonPress, pos, w->mapToGlobal(pos), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    static void rightRelease(QWidget* w, QPoint pos)
    {
        QMouseEvent e(QEvent::MouseButtonRelease, pos, w->mapToGlobal(pos), Qt::RightButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    static void rightClick(QWidget* w, QPoint pos)
    {
        rightPress(w, pos);
        rightRelease(w, pos);
    }
    // A double click as the window system sends it: press, release, double click, release.
    static void rightDoubleClick(QWidget* w, QPoint pos)
    {
        rightClick(w, pos);
        QMouseEvent e(QEvent::MouseButtonDblClick, pos, w->mapToGlobal(pos), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
        rightRelease(w, pos);
    }

    // The clicked point as the surface's click handler keeps it: one decimal, in surface units.
    static QPointF clickedUnits(const frmTrace& t, QPoint pos)
    {
        const QPointF u = t.PicDis->fromPixels(QPointF(pos));
        return {*parseNumber(formatOneDecimal(u.x())), *parseNumber(formatOneDecimal(u.y()))};
    }

    // `record` registered with S on `click`, as the working tracing must then read, compared
    // slot by slot as numbers (the offsets are single precision); CC is the drawing's.
    static void expectRegistered(const RecordPunti& working, const RecordPunti& record, QPointF click)
    {
        const double sx = *parseNumber(record.text(RecordPunti::S));
        const double sy = *parseNumber(record.text(RecordPunti::yOf(RecordPunti::S)));
        const double dx = double(float(click.x() - sx)), dy = double(float(click.y() - sy));
        for (int x : tracing::workingPointSlots()) {
            if (x == RecordPunti::CC)
                continue;  // the drawing writes the CC of the drawn points
            const int y = RecordPunti::yOf(x);
            const double rx = x == RecordPunti::LS ? 0.001 : *parseNumber(record.text(x));
            const double ry = x == RecordPunti::LS ? 0.001 : *parseNumber(record.text(y));
            EXPECT_NEAR(parseNumber(working.text(x)).value_or(qQNaN()), rx + dx, 1e-9) << x;
            EXPECT_NEAR(parseNumber(working.text(y)).value_or(qQNaN()), ry + dy, 1e-9) << y;
        }
        EXPECT_NEAR(*parseNumber(working.text(RecordPunti::S)), click.x(), 1e-5);
        EXPECT_NEAR(*parseNumber(working.text(RecordPunti::yOf(RecordPunti::S))), click.y(), 1e-5);
    }

    static const RecordPunti& live() { return intake::landmarkRecord().record(); }
    static const RecordPunti& working() { return tracing::FrmPuntiBis().record(); }
    static const RecordPunti& frozen() { return tracing::FrmPuntiTer().record(); }
};

}  // namespace quendra::test
