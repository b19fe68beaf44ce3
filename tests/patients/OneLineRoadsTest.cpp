// One-line text is a rule of the value: a card field, the letterhead, an input box, a short box of
// the clinical record and the search's editable list hold, store, hand their handlers and return
// the cleaned text, whether it was typed, pasted (by the keys or by the box's menu) or dropped; a
// box's limit counts the cleaned text; a cleaned paste or drop is one step that Ctrl+Z undoes.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "WindowFixture.h"
#include "patients/ShortTextBox.h"
#include "patients/core/Letterhead.h"
#include "patients/frmCartellaClinica.h"
#include "patients/frmCerca.h"
#include "patients/frmInput.h"
#include "patients/frmScheda.h"
#include "platform/Dialogs.h"

using namespace quendra;
using namespace quendra::test;

namespace {

enum class OneLineRoad { Typed, PastedByKeys, PastedByMenu, Dropped };

const struct {
    const char* name;
    OneLineRoad road;
} OneLineRoads[] = {{"typed", OneLineRoad::Typed},
                    {"pasted with Ctrl+V", OneLineRoad::PastedByKeys},
                    {"pasted from the box's menu", OneLineRoad::PastedByMenu},
                    {"dropped", OneLineRoad::Dropped}};

struct OneLineValue {
    const char* name;
    QString value;
    QString typed;   // what the box holds once it was typed
    QString pasted;  // ... once pasted or dropped
};

const QChar Rlo(0x202E), Lri(0x2066), Pdi(0x2069);

const OneLineValue OneLineValues[] = {
    {"a tab", QStringLiteral("Rossi\tBianchi"), QStringLiteral("RossiBianchi"), QStringLiteral("Rossi Bianchi")},
    {"CR LF", QStringLiteral("Rossi\r\nBianchi"), QStringLiteral("RossiBianchi"), QStringLiteral("Rossi Bianchi")},
    {"a right-to-left override", QStringLiteral("Bianchi") + Rlo + QStringLiteral("fdp.exe"),
     QStringLiteral("Bianchifdp.exe"), QStringLiteral("Bianchifdp.exe")},
    {"BEL", QStringLiteral("Bian\achi"), QStringLiteral("Bianchi"), QStringLiteral("Bianchi")},
    {"an isolate", Lri + QStringLiteral("Bianchi") + Pdi, QStringLiteral("Bianchi"), QStringLiteral("Bianchi")},
    // 33 characters brought into Treating Doctor, which holds 20: the whole name is left
    {"15 overrides before a name", QString(15, Rlo) + QStringLiteral("Dottoressa Bianchi"),
     QStringLiteral("Dottoressa Bianchi"), QStringLiteral("Dottoressa Bianchi")},
};

// A character no one-line value holds (worked out here apart from the program's rule).
bool holdsUnwantedCharacter(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029 || (u >= 0x202A && u <= 0x202E) ||
            (u >= 0x2066 && u <= 0x2069))
            return true;
    }
    return false;
}

QWidget* mouseTarget(QWidget* box)
{
    auto* plain = qobject_cast<QPlainTextEdit*>(box);
    return plain ? plain->viewport() : box;
}

void typeInto(QWidget* box, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
    }
}

// Brings `value` into `box`, after what it holds, as the user does by `road`; the keys go to
// `keys` (an editable combo box hands them to its edit).
void bringInto(QWidget* box, OneLineRoad road, const QString& value, QWidget* keys)
{
    QWidget* target = mouseTarget(box);
    switch (road) {
    case OneLineRoad::Typed:
        typeInto(keys, value);
        return;
    case OneLineRoad::PastedByKeys:
        QGuiApplication::clipboard()->setText(value);
        QTest::keyClick(keys, Qt::Key_V, Qt::ControlModifier);
        return;
    case OneLineRoad::PastedByMenu: {
        QGuiApplication::clipboard()->setText(value);
        const QPoint at(3, 3);
        QContextMenuEvent open(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &open);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction* paste = nullptr;
        for (QAction* a : menu->actions())
            if (a->text().startsWith(QStringLiteral("&Paste")))
                paste = a;
        ASSERT_NE(paste, nullptr);
        paste->trigger();
        menu->close();
        return;
    }
    case OneLineRoad::Dropped: {
        QMimeData data;
        data.setText(value);
        // at the end of what the box holds
        const QPoint at(target->width() - 3, target->height() - 3);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        return;
    }
    }
}

QString shownIn(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    return qobject_cast<QPlainTextEdit*>(box)->toPlainText();
}

// Every text the box tells its handlers, in order, while it is held.
class OneLineTold {
public:
    explicit OneLineTold(QWidget* box)
    {
        if (auto* line = qobject_cast<QLineEdit*>(box)) {
            m_links.push_back(QObject::connect(line, &QLineEdit::textChanged, [this](const QString& t) { texts << t; }));
            m_links.push_back(QObject::connect(line, &QLineEdit::textEdited, [this](const QString& t) { texts << t; }));
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) {
            m_links.push_back(QObject::connect(plain, &QPlainTextEdit::textChanged,
                                               [this, plain] { texts << plain->toPlainText(); }));
        }
    }
    ~OneLineTold()
    {
        for (const QMetaObject::Connection& c : m_links)
            QObject::disconnect(c);
    }
    QStringList texts;

private:
    std::vector<QMetaObject::Connection> m_links;
};

}  // namespace

class OneLineRoadsTest : public WindowTest {
protected:
    // One value brought into a box that holds "x" by one road: what the box shows, what every
    // handler was told, what Ctrl+Z and redo leave and what `stored` gives (what was stored).
    void expectCleaned(QWidget* box, OneLineRoad road, const OneLineValue& v, const std::function<QString()>& stored,
                       QWidget* keys = nullptr)
    {
        if (!keys)
            keys = box;
        const QString expected = QStringLiteral("x") + (road == OneLineRoad::Typed ? v.typed : v.pasted);
        typeInto(keys, QStringLiteral("x"));
        const OneLineTold told(box);
        bringInto(box, road, v.value, keys);
        EXPECT_EQ(shownIn(box), expected);
        EXPECT_FALSE(told.texts.isEmpty());
        for (const QString& t : told.texts)
            EXPECT_FALSE(holdsUnwantedCharacter(t)) << "told " << t.toStdString();
        if (road != OneLineRoad::Typed) {
            // undone as one step, and done again
            QTest::keySequence(keys, QKeySequence(QKeySequence::Undo));
            EXPECT_EQ(shownIn(box), QStringLiteral("x")) << "after Ctrl+Z";
            QTest::keySequence(keys, QKeySequence(QKeySequence::Redo));
            EXPECT_EQ(shownIn(box), expected) << "after redo";
        }
        EXPECT_EQ(stored(), expected);
    }
};

TEST_F(OneLineRoadsTest, ACardFieldTakesTheCleanedTextWithinItsLimit)
{
    const qint64 id = addPatients(1).front();
    auto& card = Forms::show<frmScheda>();
    card.Data1->setIndex(QStringLiteral("PrimaryKey"));
    ASSERT_TRUE(card.Data1->Seek(QStringLiteral("="), id));
    QLineEdit* doctor = card.txtFields[9];
    ASSERT_EQ(doctor->maxLength(), 20);
    for (const auto& road : OneLineRoads) {
        for (const OneLineValue& v : OneLineValues) {
            SCOPED_TRACE(std::string(v.name) + ", " + road.name);
            doctor->clear();
            expectCleaned(doctor, road.road, v, [&] {
                EXPECT_TRUE(card.Data1->UpdateRecord());
                return stored(id, QStringLiteral("Operatore")).toString();
            });
        }
    }
}

TEST_F(OneLineRoadsTest, TheLetterheadTakesTheCleanedText)
{
    auto& form = Forms::show<frmInput>();
    auto& head = patients::Letterhead::instance();
    for (const auto& road : OneLineRoads) {
        for (const OneLineValue& v : OneLineValues) {
            SCOPED_TRACE(std::string(v.name) + ", " + road.name);
            form.Text1->clear();
            head.setLine(1, QString());
            expectCleaned(form.Text1, road.road, v, [&] {
                // the model as every report's heading reads it, and as stored
                const QString held = head.line(1);
                EXPECT_TRUE(form.saveLetterhead());
                head.reset();
                EXPECT_EQ(head.line(1), held);
                return head.line(1);
            });
        }
    }
}

TEST_F(OneLineRoadsTest, AShortBoxOfTheRecordTakesTheCleanedText)
{
    const qint64 id = addPatients(1).front();
    wireProgram();
    auto& card = Forms::show<frmScheda>();
    card.Data1->setIndex(QStringLiteral("PrimaryKey"));
    ASSERT_TRUE(card.Data1->Seek(QStringLiteral("="), id));
    auto& record = Forms::get<frmCartellaClinica>();
    record.Data1->seekKey(id);
    Forms::show(record);
    patients::ShortTextBox* leeway = record.texts.at(QStringLiteral("leeway"));
    for (const auto& road : OneLineRoads) {
        for (const OneLineValue& v : OneLineValues) {
            SCOPED_TRACE(std::string(v.name) + ", " + road.name);
            leeway->setText(QString());
            expectCleaned(leeway, road.road, v, [&] {
                EXPECT_TRUE(record.Data1->UpdateRecord());
                return stored(id, QStringLiteral("leeway")).toString();
            });
        }
    }
    // Enter, with Shift or without, starts no second line; the limit counts the cleaned text
    leeway->setText(QStringLiteral("ab"));
    leeway->moveCursor(QTextCursor::End);
    QTest::keyClick(leeway, Qt::Key_Return);
    QTest::keyClick(leeway, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(leeway, Qt::Key_Enter);
    EXPECT_EQ(leeway->toPlainText(), QStringLiteral("ab"));
    QGuiApplication::clipboard()->setText(QString(40, Rlo) + QStringLiteral("Spee's curve deep"));
    QTest::keyClick(leeway, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(leeway->toPlainText(), QStringLiteral("abSpee's curve deep"));
    QGuiApplication::clipboard()->setText(QString(60, QLatin1Char('w')));
    QTest::keyClick(leeway, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(leeway->toPlainText(), QStringLiteral("abSpee's curve deep") + QString(31, QLatin1Char('w')));
}

TEST_F(OneLineRoadsTest, AnInputBoxReturnsTheCleanedText)
{
    QtDialogs real;
    for (const auto& road : OneLineRoads) {
        for (const OneLineValue& v : OneLineValues) {
            SCOPED_TRACE(std::string(v.name) + ", " + road.name);
            bool answered = false;
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(box, nullptr);
                auto* edit = box->findChild<QLineEdit*>();
                ASSERT_NE(edit, nullptr);
                expectCleaned(edit, road.road, v, [&] { return box->textValue(); });
                answered = true;
                box->accept();
            });
            const InputBoxResult r = real.inputBox(QStringLiteral("Address"), QStringLiteral("Open from URL"), QString());
            ASSERT_TRUE(answered);
            EXPECT_FALSE(r.cancelled);
            EXPECT_EQ(r.text, QStringLiteral("x") + (road.road == OneLineRoad::Typed ? v.typed : v.pasted));
        }
    }
}

TEST_F(OneLineRoadsTest, TheSearchsEditableListTakesTheCleanedText)
{
    // (a patient for every text the list holds on the way: the search finds each)
    QStringList surnames;
    for (const OneLineValue& v : OneLineValues)
        surnames << QStringLiteral("x") + v.typed << QStringLiteral("x") + v.pasted;
    surnames.removeDuplicates();
    for (const QString& surname : surnames)
        sql(QStringLiteral("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\") VALUES (?, 'Ada')"), {surname});
    auto& search = Forms::show<frmCerca>();
    QComboBox* combo = search.ComboCerca;
    ASSERT_TRUE(combo->isEditable());
    QLineEdit* edit = combo->lineEdit();
    for (const auto& road : OneLineRoads) {
        for (const OneLineValue& v : OneLineValues) {
            SCOPED_TRACE(std::string(v.name) + ", " + road.name);
            edit->clear();
            expectCleaned(edit, road.road, v, [&] { return combo->currentText(); }, combo);
        }
    }
}
