// "Variable", driven through its controls on a fresh database.
#include <QFocusEvent>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "patients/WindowFixture.h"
#include "personal/FrmAutori.h"
#include "personal/frmMisure.h"
#include "personal/frmPuntiBase.h"

namespace quendra::test {
namespace {

const QString X = QStringLiteral("EXCLUDED");
const QString kComplete = QStringLiteral("You must complete all necessary fields!");

// A field of a measure as another program would read the database file right now: its own
// connection, nothing of this program's saving or unloading in between.
QString witnessRead(qint64 id, const QString& field)
{
    QString value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("witness"));
        db.setDatabaseName(Database::path());
        if (db.open()) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT %1 FROM \"Misure\" WHERE \"ID\" = ?").arg(Database::quoted(field)));
            q.addBindValue(id);
            if (q.exec() && q.next())
                value = q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("witness"));
    return value;
}

class MeasureEditorTest : public WindowTest {
protected:
    // The road the user takes: the landmark library's "> Variables >" fills the point lists.
    frmMisure& open()
    {
        Forms::show<frmPuntiBase>().Command2_Click();
        return Forms::get<frmMisure>();
    }
    static QString field(qint64 id, const QString& name)
    {
        return scalar(QStringLiteral("SELECT %1 FROM \"Misure\" WHERE \"ID\" = ?").arg(Database::quoted(name)), {id})
            .toString();
    }
    static qint64 measureCount() { return scalar(QStringLiteral("SELECT COUNT(*) FROM \"Misure\"")).toLongLong(); }
    static void type(QLineEdit* e, const QString& text)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    // Chooses an entry of a list the way a click on it does.
    static void choose(QComboBox* c, const QString& text)
    {
        const int i = c->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        c->setCurrentIndex(i);
    }
    // Queues the OK of the next n message boxes.
    void ok(int n)
    {
        for (int i = 0; i < n; ++i)
            dlg->answerMsgBox(MsgResult::OK);
    }
    static void typeInto(QComboBox* c, const QString& text)
    {
        c->lineEdit()->selectAll();
        QTest::keyClicks(c->lineEdit(), text);
    }
};

TEST_F(MeasureEditorTest, AMeasureOfEachKindIsStoredNormalisedWhereverTheMouseWent)
{
    auto& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Variable"));
    QStringList kinds;
    for (int i = 0; i < w.Combo5->count(); ++i)
        kinds << w.Combo5->itemText(i);
    EXPECT_EQ(kinds, (QStringList{"ANGLE", "INTERSECTION", "CONSTRUCTED LANDMARK", "DISTANCE", "RATIO, TWO DISTANCES",
                                  "TITLE", "LINE", "DISTANCE TO VERTICAL", "DIFFERENCE, TWO LINES", "SUM, TWO LINES",
                                  "TESSARO FORMULATION"}));

    const QString n = QStringLiteral("N         3"), s = QStringLiteral("S         2"),
                  a = QStringLiteral("A         1"), b = QStringLiteral("B         5");
    const struct {
        const char* kind;
        const char* construction;
        std::array<QString, 4> stored;
    } rows[] = {
        {"ANGLE", "", {n, s, a, X}},
        {"INTERSECTION", "", {n, s, a, b}},
        {"CONSTRUCTED LANDMARK", "Midpoint", {n, s, X, X}},
        {"DISTANCE", "", {n, s, X, X}},
        {"RATIO, TWO DISTANCES", "", {n, s, a, b}},
        {"TITLE", "", {X, X, X, X}},
        {"LINE", "", {n, s, X, X}},
        {"DISTANCE TO VERTICAL", "", {n, s, a, X}},
        {"DIFFERENCE, TWO LINES", "", {n, s, a, b}},
        {"SUM, TWO LINES", "", {n, s, a, b}},
        {"TESSARO FORMULATION", "", {X, X, X, X}},
    };
    qint64 id = 5;  // the database brings four measures
    for (const auto& r : rows) {
        const QString kind = QString::fromLatin1(r.kind);
        w.cmdAdd_Click();
        ASSERT_EQ(w.Data1->editMode(), DataControl::EditMode::AddNew) << r.kind;
        type(w.txtFields[5], QStringLiteral("My ") + kind);
        choose(w.Combo5, kind);
        if (*r.construction)
            choose(w.Combo7, QString::fromLatin1(r.construction));
        choose(w.Combo1, n);
        choose(w.Combo2, s);
        choose(w.Combo3, a);
        choose(w.Combo4, b);
        type(w.txtFields[6], QStringLiteral("82,5"));
        // the mouse goes over the window for half of them only
        if (id % 2 == 0)
            moveOver(w.centralWidget());
        EXPECT_EQ(w.txtFields[0]->text(), QString::number(id)) << r.kind;
        ++id;
    }
    w.Data1->MoveFirst();  // the last one is left too
    id = 5;
    for (const auto& r : rows) {
        EXPECT_EQ(field(id, QStringLiteral("Function")), QString::fromLatin1(r.kind));
        EXPECT_EQ(field(id, QStringLiteral("Dicitura")), QStringLiteral("My ") + QString::fromLatin1(r.kind));
        const std::array<QString, 4> stored = {field(id, QStringLiteral("Punto1")), field(id, QStringLiteral("Punto2")),
                                               field(id, QStringLiteral("Punto3")), field(id, QStringLiteral("Punto4"))};
        EXPECT_EQ(stored, r.stored) << r.kind;
        EXPECT_EQ(field(id, QStringLiteral("Valore normale")), QStringLiteral("82.5")) << r.kind;
        EXPECT_EQ(field(id, QStringLiteral("Scarto")), QStringLiteral("0")) << r.kind;
        EXPECT_EQ(field(id, QStringLiteral("Colore")), QStringLiteral("RED")) << r.kind;
        EXPECT_EQ(field(id, QStringLiteral("Nella norma")), QStringLiteral("Normal Value")) << r.kind;
        EXPECT_EQ(field(id, QStringLiteral("Sopra la norma")), QStringLiteral("Over Normal Value")) << r.kind;
        EXPECT_EQ(field(id, QStringLiteral("Sotto la norma")), QStringLiteral("Under Normal Value")) << r.kind;
        ++id;
    }
    EXPECT_TRUE(dlg->messages().empty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(MeasureEditorTest, TheMouseMoveFillsDefaultsAndEverythingElseIsKeptAsTyped)
{
    auto& w = open();
    w.cmdAdd_Click();
    moveOver(w.centralWidget());
    // a new measure: zeros and red, no judgement texts (its norm is "0"), the picker emptied
    EXPECT_EQ(w.txtFields[6]->text(), QStringLiteral("0"));
    EXPECT_EQ(w.txtFields[7]->text(), QStringLiteral("0"));
    EXPECT_EQ(w.Combo6->currentText(), QStringLiteral("RED"));
    EXPECT_TRUE(w.txtFields[11]->text().isEmpty());
    EXPECT_TRUE(w.Combo9->currentText().isEmpty());
    type(w.txtFields[6], QStringLiteral("82"));
    moveOver(w.centralWidget());
    EXPECT_EQ(w.txtFields[11]->text(), QStringLiteral("Normal Value"));
    EXPECT_EQ(w.txtFields[12]->text(), QStringLiteral("Over Normal Value"));
    EXPECT_EQ(w.txtFields[13]->text(), QStringLiteral("Under Normal Value"));

    // a colour typed in another case is the colour; the list offers the eight names only
    type(w.txtFields[5], QStringLiteral("Colours"));
    w.Combo6->setEditText(QString());
    typeInto(w.Combo6, QStringLiteral("Blue"));
    EXPECT_EQ(w.Combo6->count(), 8);
    w.chkFields[1]->setChecked(true);  // divide
    type(w.txtFields[9], QStringLiteral("2"));
    w.chkFields[7]->setChecked(true);  // no first line
    w.Text2->setText(QStringLiteral("ANB"));
    choose(w.Combo5, QStringLiteral("TESSARO FORMULATION"));
    ASSERT_TRUE(w.Data1->MovePrevious());
    EXPECT_EQ(w.Combo6->count(), 8);
    const qint64 id = 5;
    EXPECT_EQ(field(id, QStringLiteral("Colore")), QStringLiteral("BLUE"));
    EXPECT_EQ(field(id, QStringLiteral("Dividere")).toInt(), 1);
    EXPECT_EQ(field(id, QStringLiteral("Moltiplicare")).toInt(), 0);
    EXPECT_EQ(field(id, QStringLiteral("NTprimolato")).toInt(), 1);
    EXPECT_EQ(field(id, QStringLiteral("NTsecondolato")).toInt(), 0);
    EXPECT_EQ(field(id, QStringLiteral("Valore da")), QStringLiteral("2"));
    EXPECT_EQ(field(id, QStringLiteral("ImpostTessaro")), QStringLiteral("ANB"));
    EXPECT_EQ(field(id, QStringLiteral("Punto1")), X);  // ANB uses none of the four points
}

TEST_F(MeasureEditorTest, ANewMeasureGivenNothingIsNotKeptWhereverTheMouseWent)
{
    auto& w = open();
    const qint64 before = measureCount();
    for (bool mouse : {false, true}) {
        w.cmdAdd_Click();
        if (mouse)
            moveOver(w.centralWidget());
        w.Data1->MoveFirst();
        EXPECT_EQ(measureCount(), before) << (mouse ? "with the mouse" : "without");
    }
    // "&New" on a freshly started, still empty measure
    w.cmdAdd_Click();
    dlg->clear();
    ok(1);
    w.cmdAdd_Click();
    EXPECT_EQ(messageTexts(), QStringList{kComplete});
}

TEST_F(MeasureEditorTest, WhatWasTypedIsInTheDatabaseOnceTheRecordIsLeft)
{
    auto& w = open();
    ASSERT_TRUE(w.Data1->seekKey(3));  // Xi
    type(w.txtFields[12], QStringLiteral("Forward"));
    EXPECT_NE(witnessRead(3, QStringLiteral("Sopra la norma")), QStringLiteral("Forward"));
    w.Data1->MoveNext();
    EXPECT_EQ(witnessRead(3, QStringLiteral("Sopra la norma")), QStringLiteral("Forward"));

    // closing the window writes the shown measure and goes back to the start menu
    type(w.txtFields[13], QStringLiteral("Backward"));
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(witnessRead(4, QStringLiteral("Sotto la norma")), QStringLiteral("Backward"));

    // "&Do not save" drops what was typed since the last save
    Forms::show(w);
    ASSERT_TRUE(w.Data1->seekKey(4));
    type(w.txtFields[5], QStringLiteral("Changed"));
    w.Command2_Click();
    EXPECT_EQ(w.txtFields[5]->text(), QStringLiteral("ISII"));
    w.Data1->MoveFirst();
    EXPECT_EQ(field(4, QStringLiteral("Dicitura")), QStringLiteral("ISII"));
}

TEST_F(MeasureEditorTest, ProtectionsAndMessages)
{
    auto& w = open();
    // the first three point boxes check the kind and the description when the user enters them
    w.cmdAdd_Click();
    ok(4);
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w.Combo1, &in);
    QApplication::sendEvent(w.Combo2, &in);
    QApplication::sendEvent(w.Combo4, &in);  // no check
    // the window coming back to the box is no entry of the user's
    QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(w.Combo3, &back);
    EXPECT_EQ(messageTexts(), (QStringList{"You must have  the function selected!", "You must write the description",
                                           " You must have  the function selected!",
                                           " You must write the description"}));
    dlg->clear();
    choose(w.Combo5, QStringLiteral("LINE"));
    type(w.txtFields[5], QStringLiteral("Line"));
    QApplication::sendEvent(w.Combo3, &in);
    EXPECT_TRUE(dlg->messages().empty());

    // "> Analysis >" with a point box empty
    ok(1);
    w.Command5_Click();
    EXPECT_EQ(messageTexts(), QStringList{kComplete});
    EXPECT_TRUE(w.isVisible());
    w.Command2_Click();  // dropped

    // the measure numbered 1 cannot be deleted, asked first
    dlg->clear();
    ASSERT_TRUE(w.Data1->seekKey(1));
    dlg->answerMsgBox(MsgResult::Yes);
    ok(1);
    w.cmdDelete_Click();
    EXPECT_EQ(messageTexts(), (QStringList{"Do you want to delete?", "It is not possible deleting this record"}));
    EXPECT_EQ(dlg->messages().at(0).title, QStringLiteral("Attention!"));
    EXPECT_EQ(field(1, QStringLiteral("ID")), QStringLiteral("1"));

    // another one goes after the confirmation; the window stands on the last measure
    ASSERT_TRUE(w.Data1->seekKey(2));
    dlg->answerMsgBox(MsgResult::No);
    w.cmdDelete_Click();
    EXPECT_EQ(field(2, QStringLiteral("ID")), QStringLiteral("2"));
    dlg->answerMsgBox(MsgResult::Yes);
    w.cmdDelete_Click();
    EXPECT_TRUE(field(2, QStringLiteral("ID")).isEmpty());
    EXPECT_EQ(w.txtFields[0]->text(), QStringLiteral("4"));
    EXPECT_EQ(w.Combo9->findText(QStringLiteral("Overjet scheletrico         2")), -1);
}

// A kind or a point typed by hand that the run could not use is refused when the measure is
// written, with a message naming the box; a kind typed in another case is stored in its own
// spelling.
TEST_F(MeasureEditorTest, ATypedKindOrPointThatIsNoneOfTheListsIsRefused)
{
    auto& w = open();
    const QString n = QStringLiteral("N         3"), s = QStringLiteral("S         2");
    const struct {
        const char* what;
        QString kind, p1, p2, built;
        const char* message;
    } cases[] = {
        {"name without its code", "DISTANCE", "Nasion", s, "", "Point1: \"Nasion\" is no landmark of the library."},
        {"code no landmark has", "DISTANCE", n, "Somewhere         9999", "",
         "Point2: \"Somewhere         9999\" is no landmark of the library."},
        {"constructed point unknown", "CONSTRUCTED LANDMARK", n, s, "Mid",
         "Name constructed landmark: \"Mid\" is no landmark of the library."},
        {"unknown kind", "DISTANCES", n, s, "", "Function: \"DISTANCES\" is none of the eleven kinds of measure."},
    };
    for (const auto& c : cases) {
        dlg->clear();
        const qint64 before = measureCount();
        w.cmdAdd_Click();
        type(w.txtFields[5], QStringLiteral("Typed"));
        w.Combo5->setEditText(c.kind);
        w.Combo1->setEditText(c.p1);
        w.Combo2->setEditText(c.p2);
        w.Combo8->setEditText(c.built);
        ok(1);
        EXPECT_FALSE(w.Data1->UpdateRecord()) << c.what;
        EXPECT_EQ(messageTexts(), QStringList{QString::fromUtf8(c.message)}) << c.what;
        EXPECT_EQ(measureCount(), before) << c.what;
        w.Data1->CancelUpdate();
    }

    // the kind typed in lower case is the kind, stored as the list spells it
    dlg->clear();
    w.cmdAdd_Click();
    type(w.txtFields[5], QStringLiteral("Lower case"));
    w.Combo5->setEditText(QStringLiteral("distance"));
    w.Combo1->setEditText(n);
    w.Combo2->setEditText(s);
    ASSERT_TRUE(w.Data1->UpdateRecord()) << messageTexts().join('|').toStdString();
    const qint64 id = scalar(QStringLiteral("SELECT MAX(\"ID\") FROM \"Misure\"")).toLongLong();
    EXPECT_EQ(field(id, QStringLiteral("Function")), QStringLiteral("DISTANCE"));
    EXPECT_TRUE(dlg->messages().empty());
}

// The point lists are sorted lists, whatever the codes' order.
TEST_F(MeasureEditorTest, ThePointListsAreSorted)
{
    sql(QStringLiteral("INSERT INTO \"Metodiche\" (\"ID\", \"Nome\") VALUES (101, 'Zygion'), (102, 'aardvark')"));
    auto& w = open();
    for (QComboBox* list : {w.Combo1, w.Combo2, w.Combo3, w.Combo4, w.Combo8}) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        QStringList sorted = items;
        sorted.sort(Qt::CaseInsensitive);
        ASSERT_GT(items.size(), 2);
        EXPECT_EQ(items, sorted);
        EXPECT_LT(items.indexOf(QStringLiteral("aardvark         102")), items.indexOf(QStringLiteral("Zygion         101")));
    }
}

TEST_F(MeasureEditorTest, ThePickerListsEveryMeasureOnceAndShowsTheChosenOne)
{
    auto& w = open();
    EXPECT_EQ(w.Combo9->currentText(), QStringLiteral("Lista delle variabili  (Punti costruiti, misure e titoli)"));
    ASSERT_EQ(w.Combo9->count(), 4);
    EXPECT_EQ(w.Combo9->itemText(0), QStringLiteral("ANB         1"));
    const int i = w.Combo9->findText(QStringLiteral("Xi         3"));
    ASSERT_GE(i, 0);
    w.Combo9_Click(i);
    EXPECT_EQ(w.txtFields[5]->text(), QStringLiteral("Xi"));
    EXPECT_EQ(w.Combo9->count(), 4);
    // opened again with nothing chosen in the method editor: on the last measure
    Forms::hide(w);
    Forms::show(w);
    EXPECT_EQ(w.txtFields[0]->text(), QStringLiteral("4"));
    EXPECT_EQ(w.Combo9->count(), 4);
}

TEST_F(MeasureEditorTest, AnalysisOpensTheMethodEditorWithEveryMeasure)
{
    auto& w = open();
    ASSERT_TRUE(w.Data1->seekKey(3));
    type(w.txtFields[5], QStringLiteral("xi point"));
    w.Command5_Click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(field(3, QStringLiteral("Dicitura")), QStringLiteral("xi point"));
    auto& autori = Forms::get<FrmAutori>();
    EXPECT_TRUE(autori.isVisible());
    EXPECT_TRUE(autori.List1->isVisible());
    EXPECT_TRUE(autori.Text1->isVisible());
    EXPECT_FALSE(autori.Combo2->isVisible());
    EXPECT_FALSE(autori.Command8->isVisible());
    QStringList all;
    for (int i = 0; i < autori.List1->count(); ++i)
        all << autori.List1->item(i)->text();
    // sorted without regard to case, ten blanks before the ID
    EXPECT_EQ(all, (QStringList{"ANB          1", "ISII          4", "Overjet scheletrico          2",
                                "xi point          3"}));
}

}  // namespace
}  // namespace quendra::test
