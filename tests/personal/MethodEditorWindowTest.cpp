// "Methods creators", driven through its controls on a fresh database.
#include <QFile>
#include <QSqlQuery>

#include "patients/WindowFixture.h"
#include "patients/port/PatientsPort.h"
#include "personal/FrmAutori.h"
#include "personal/core/MethodFiles.h"
#include "personal/frmMisure.h"
#include "personal/frmPuntiBase.h"
#include "support/FileSizeLimit.h"
#include "support/TextFit.h"

namespace quendra::test {
namespace {

const QString kAnb = QStringLiteral("ANB          1");
const QString kOverjet = QStringLiteral("Overjet scheletrico          2");
const QString kXi = QStringLiteral("Xi          3");
const QString kIsii = QStringLiteral("ISII          4");

class MethodEditorTest : public WindowTest {
protected:
    // The road the user takes: library, measures, "> Analysis >".
    FrmAutori& open()
    {
        Forms::show<frmPuntiBase>().Command2_Click();
        Forms::get<frmMisure>().Command5_Click();
        return Forms::get<FrmAutori>();
    }
    void ok(int n)
    {
        for (int i = 0; i < n; ++i)
            dlg->answerMsgBox(MsgResult::OK);
    }
    static QStringList items(QListWidget* l)
    {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
    static QStringList items(QComboBox* c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
    static QByteArray fileBytes(const QString& name)
    {
        QFile f(personal::methodsFolder() + QLatin1Char('/') + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static void select(QListWidget* l, const QString& text)
    {
        const auto found = l->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        l->setCurrentItem(found.first());
    }
    static void name(FrmAutori& w, const QString& text)
    {
        w.Text1->setFocus();
        w.Text1->selectAll();
        QTest::keyClicks(w.Text1, text);
    }
    static qint64 methodId(const QString& n)
    {
        return scalar(QStringLiteral("SELECT \"ID\" FROM \"Autori\" WHERE \"Nome\" = ?"), {n}).toLongLong();
    }
};

TEST_F(MethodEditorTest, AMethodOfThreeMeasuresInOrderItsFileByteExact)
{
    auto& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Methods creators"));
    EXPECT_EQ(w.Data1->Caption(), QStringLiteral("Scroll methods"));
    w.cmdAdd_Click();
    name(w, QStringLiteral("Mine"));
    for (const QString& m : {kXi, kAnb, kIsii}) {
        select(w.List1, m);
        w.Command1_Click();
    }
    EXPECT_EQ(items(w.List2), (QStringList{kXi, kAnb, kIsii}));
    EXPECT_EQ(fileBytes(QStringLiteral("Mine")),
              QByteArray("\"Xi          3\"\r\n\"ANB          1\"\r\n\"ISII          4\"\r\n"));
    // the list under "List:" holds exactly the lines of the file, once each
    EXPECT_EQ(items(w.Combo1), (QStringList{kXi, kAnb, kIsii}));
    // the method is a row as soon as it has a file
    EXPECT_GT(methodId(QStringLiteral("Mine")), 0);

    // one removed with "<<<<"
    select(w.List2, kAnb);
    w.Command2_Click();
    EXPECT_EQ(fileBytes(QStringLiteral("Mine")), QByteArray("\"Xi          3\"\r\n\"ISII          4\"\r\n"));
    EXPECT_EQ(items(w.Combo1), (QStringList{kXi, kIsii}));

    // the same measure twice gives two lines
    select(w.List1, kXi);
    w.Command1_Click();
    EXPECT_EQ(items(w.List2), (QStringList{kXi, kIsii, kXi}));

    // moving empties the method's list until "&Load"
    w.Data1->MoveFirst();
    EXPECT_EQ(w.List2->count(), 0);
    w.Command7_Click();
    EXPECT_EQ(items(w.List2), (QStringList{kXi, kIsii, kXi}));

    // removing every entry leaves an empty file, not a missing one
    for (int i = 0; i < 3; ++i) {
        w.List2->setCurrentRow(0);
        w.Command2_Click();
    }
    EXPECT_EQ(fileBytes(QStringLiteral("Mine")), QByteArray());
    EXPECT_TRUE(dlg->messages().empty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(MethodEditorTest, WithoutANameOrASelectionNothingHappens)
{
    auto& w = open();
    w.cmdAdd_Click();
    select(w.List1, kAnb);
    w.Command1_Click();  // no name
    EXPECT_EQ(w.List2->count(), 0);
    name(w, QStringLiteral("Empty"));
    w.List1->clearSelection();
    w.List1->setCurrentItem(nullptr);
    w.Command1_Click();  // no measure chosen
    w.Command2_Click();  // no entry chosen
    EXPECT_EQ(w.List2->count(), 0);
    EXPECT_EQ(fileBytes(QStringLiteral("Empty")), QByteArray("<missing>"));
    EXPECT_TRUE(dlg->messages().empty());

    // the list of a method without a file
    ok(1);
    w.Combo1_DropDown();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("No measures for:  Empty")});
    // and of one without a name
    dlg->clear();
    w.Text1->clear();
    ok(1);
    w.Combo1_DropDown();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral(" You must indicate a name for the new method!")});
}

TEST_F(MethodEditorTest, ANameThatIsNoFileNameOrAnothersIsRefused)
{
    auto& w = open();
    w.cmdAdd_Click();
    name(w, QStringLiteral("First"));
    w.Data1->MoveFirst();
    ASSERT_GT(methodId(QStringLiteral("First")), 0);

    for (const QString& bad : {QStringLiteral("../escape"), QStringLiteral("first")}) {
        dlg->clear();
        w.cmdAdd_Click();
        name(w, bad);
        select(w.List1, kAnb);
        ok(1);
        w.Command1_Click();
        EXPECT_EQ(dlg->messages().size(), 1u) << bad.toStdString();
        EXPECT_EQ(w.List2->count(), 0) << bad.toStdString();
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"Autori\"")).toInt(), 1) << bad.toStdString();
        w.Data1->CancelUpdate();
    }
    EXPECT_FALSE(QFile::exists(personal::methodsFolder() + QStringLiteral("/../escape")));
}

TEST_F(MethodEditorTest, DeletingKeepsTheFileAndTheSameNameBringsItBack)
{
    auto& w = open();
    w.cmdAdd_Click();
    name(w, QStringLiteral("Old"));
    select(w.List1, kOverjet);
    w.Command1_Click();

    dlg->answerMsgBox(MsgResult::No);
    w.cmdDelete_Click();
    EXPECT_GT(methodId(QStringLiteral("Old")), 0);
    dlg->answerMsgBox(MsgResult::Yes);
    ok(1);
    w.cmdDelete_Click();
    EXPECT_EQ(methodId(QStringLiteral("Old")), 0);
    EXPECT_EQ(messageTexts(), (QStringList{"Do you want to delete?  Old", "Do you want to delete?  Old", " Empty table."}));
    EXPECT_EQ(dlg->messages().at(2).title, QStringLiteral("Tabella vuota"));
    EXPECT_EQ(fileBytes(QStringLiteral("Old")), QByteArray("\"Overjet scheletrico          2\"\r\n"));

    w.cmdAdd_Click();
    name(w, QStringLiteral("Old"));
    w.Command7_Click();
    EXPECT_EQ(items(w.List2), QStringList{kOverjet});
}

TEST_F(MethodEditorTest, ADoubleClickOpensTheMeasureAndOkGoesBackToTheMenu)
{
    auto& w = open();
    w.cmdAdd_Click();
    name(w, QStringLiteral("Pick"));
    select(w.List1, kXi);
    w.Command1_Click();
    w.List2->setCurrentRow(0);
    w.List2_DblClick();
    auto& m = Forms::get<frmMisure>();
    EXPECT_TRUE(m.isVisible());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(m.txtFields[5]->text(), QStringLiteral("Xi"));

    m.Command5_Click();
    name(w, QStringLiteral("Picked"));
    w.Command3_Click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(methodId(QStringLiteral("Picked")), 1);
}

TEST_F(MethodEditorTest, RunModeFindsTheChosenNameAndNeverAnother)
{
    sql(QStringLiteral("INSERT INTO \"Autori\" (\"Nome\") VALUES ('zeta'), ('O''Brien'), ('Alfa')"));
    ASSERT_TRUE(personal::writeMethodFile(QStringLiteral("O'Brien"), {kXi, kAnb}).ok);
    ASSERT_TRUE(personal::writeMethodFile(QStringLiteral("Alfa"), {kIsii}).ok);
    auto& w = Forms::get<FrmAutori>();
    w.enterRunMode();
    Forms::show(w);
    EXPECT_EQ(items(w.Combo2), (QStringList{"Alfa", "O'Brien", "zeta"}));
    EXPECT_TRUE(w.Command8->isEnabled());  // the run works

    ok(1);
    w.Combo1_DropDown();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral(" No selection made!")});
    dlg->clear();

    // a name with an apostrophe is just a name
    w.Combo2->setCurrentIndex(1);
    w.Combo2_Click(1);
    EXPECT_EQ(w.chosenMethod(), methodId(QStringLiteral("O'Brien")));
    EXPECT_EQ(w.Text1->text(), QStringLiteral("O'Brien"));
    w.Combo1_DropDown();
    EXPECT_EQ(items(w.Combo1), (QStringList{kXi, kAnb}));

    // a name that is no longer a method's is refused, and the method chosen before is dropped
    sql(QStringLiteral("DELETE FROM \"Autori\" WHERE \"Nome\" = 'Alfa'"));
    w.Combo2->setCurrentIndex(0);
    ok(1);
    w.Combo2_Click(0);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("There is no method of this name:  Alfa")});
    EXPECT_EQ(w.chosenMethod(), 0);
    w.Combo1_DropDown();
    EXPECT_EQ(w.Combo1->count(), 0);
    EXPECT_EQ(dlg->messages().size(), 1u);
}

// A method name longer than a file name can be is refused at the name box: nothing is stored.
TEST_F(MethodEditorTest, ANameTooLongForAFileIsRefused)
{
    auto& w = open();
    w.cmdAdd_Click();
    w.Text1->setText(QString(300, QLatin1Char('a')));
    select(w.List1, kAnb);
    ok(1);
    w.Command1_Click();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("The method name is too long to be the name of its file.")});
    EXPECT_EQ(w.List2->count(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"Autori\"")).toInt(), 0);
    w.Data1->CancelUpdate();
}

// The editors carry the patient card's icon; the run mode's window has the size of its controls.
TEST_F(MethodEditorTest, TheEditorsCarryTheCardsIconAndTheRunModeFitsItsControls)
{
    auto& w = open();
    const QImage card = patients::cardIcon().pixmap(32).toImage();
    ASSERT_FALSE(card.isNull());
    for (QWidget* editor : {static_cast<QWidget*>(&Forms::get<frmPuntiBase>()),
                            static_cast<QWidget*>(&Forms::get<frmMisure>()), static_cast<QWidget*>(&w)})
        EXPECT_EQ(editor->windowIcon().pixmap(32).toImage(), card) << editor->windowTitle().toStdString();
    const QSize edit = w.size();
    w.enterRunMode();
    const QSize run = w.size();
    EXPECT_LT(run.width() * run.height(), edit.width() * edit.height() / 3);
    EXPECT_EQ(run, w.sizeHint());
    EXPECT_EQ(textsThatDoNotFit(w), QStringList());
    w.enterEditMode();
    EXPECT_EQ(w.size(), edit);
}

// A name typed while no method is shown is no method yet: the user is told to press "New", and
// no database error is shown.
TEST_F(MethodEditorTest, ANameTypedWithoutNewAsksForNew)
{
    auto& w = open();
    ASSERT_FALSE(w.Data1->hasCurrentRecord());
    name(w, QStringLiteral("Typed"));
    select(w.List1, kAnb);
    ok(1);
    w.Command1_Click();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Press \"New\" to make a new method, then type its name.")});
    EXPECT_EQ(w.List2->count(), 0);
}

// A double click on a measure deleted since it was put into the method says so and opens nothing.
TEST_F(MethodEditorTest, ADoubleClickOnADeletedMeasureIsTold)
{
    auto& w = open();
    w.cmdAdd_Click();
    name(w, QStringLiteral("Pick"));
    select(w.List1, kXi);
    w.Command1_Click();
    sql(QStringLiteral("DELETE FROM \"Misure\" WHERE \"ID\" = 3"));
    w.List2->setCurrentRow(0);
    ok(1);
    w.List2_DblClick();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("This measure is no longer in the table:  Xi          3")});
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(Forms::get<frmMisure>().isVisible());
}

// A method file that cannot be written leaves the method's list as the file holds it, after an
// addition and after a removal.
TEST_F(MethodEditorTest, AFailedWriteLeavesTheListAsTheFileHoldsIt)
{
    auto& w = open();
    w.cmdAdd_Click();
    name(w, QStringLiteral("Small"));
    select(w.List1, kAnb);
    w.Command1_Click();
    ASSERT_EQ(items(w.List2), QStringList{kAnb});

    select(w.List1, kOverjet);
    ok(1);
    {
        const FileSizeLimit limit(20);
        ASSERT_TRUE(limit.ok());
        w.Command1_Click();
    }
    EXPECT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(items(w.List2), QStringList{kAnb});
    EXPECT_EQ(items(w.Combo1), QStringList{kAnb});
    EXPECT_EQ(fileBytes(QStringLiteral("Small")), QByteArray("\"ANB          1\"\r\n"));

    // a removal the disk refuses leaves the entry in its place
    w.Command1_Click();
    ASSERT_EQ(items(w.List2), (QStringList{kAnb, kOverjet}));
    w.List2->setCurrentRow(0);
    ok(1);
    {
        const FileSizeLimit limit(20);
        ASSERT_TRUE(limit.ok());
        w.Command2_Click();
    }
    EXPECT_EQ(dlg->messages().size(), 2u);
    EXPECT_EQ(items(w.List2), (QStringList{kAnb, kOverjet}));
}

// Both editors show every text whole, with their longest seeded entries and in both modes.
TEST_F(MethodEditorTest, EveryTextOfBothEditorsIsWhole)
{
    sql(QStringLiteral("INSERT INTO \"Autori\" (\"Nome\") VALUES ('A rather long method name, twenty-nine')"));
    auto& w = open();
    w.cmdAdd_Click();
    name(w, QStringLiteral("Shown"));
    select(w.List1, kOverjet);
    w.Command1_Click();
    EXPECT_EQ(textsThatDoNotFit(w), QStringList());
    auto& m = Forms::show<frmMisure>();
    ASSERT_TRUE(m.Data1->seekKey(2));
    m.Combo5->setEditText(QStringLiteral("CONSTRUCTED LANDMARK"));
    m.Combo7->setEditText(QStringLiteral("Four points, intersection point"));
    m.Combo6->setEditText(QStringLiteral("MAGENTA"));
    EXPECT_EQ(textsThatDoNotFit(m), QStringList());
    m.Command2_Click();
    w.enterRunMode();
    Forms::show(w);
    w.Combo2->setCurrentIndex(0);
    EXPECT_EQ(textsThatDoNotFit(w), QStringList());
}

}  // namespace
}  // namespace quendra::test
