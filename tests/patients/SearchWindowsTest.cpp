// The patient search windows, the patient list and the letterhead form, on a fresh database
// with scripted dialogs.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTest>

#include "WindowFixture.h"
#include "platform/LockHolder.h"
#include "support/TextFit.h"
#include "support/VisualOrder.h"
#include "common/CodedItems.h"
#include "analyses/frmFine.h"
#include "patients/ADO_Form.h"
#include "patients/port/CurrentPatient.h"
#include "patients/core/Letterhead.h"
#include "patients/frmCartellaClinica.h"
#include "patients/frmCerca.h"
#include "patients/frmElenco.h"
#include "patients/frmFind.h"
#include "patients/frmInizio.h"
#include "patients/frmInput.h"
#include "patients/frmScheda.h"
#include "patients/frmSelez.h"
#include "personal/frmTraceP.h"
#include "tracing/frmSovrapp.h"
#include "tracing/frmTrace.h"

using namespace quendra;
using namespace quendra::test;

namespace {

// The three search windows, each shown by its own road.
struct SearchWindow {
    const char* name;
    PatientSearchForm& (*show)();
};
const SearchWindow kSearchWindows[] = {
    {"search", [] () -> PatientSearchForm& { return Forms::show<frmCerca>(); }},
    {"find", [] () -> PatientSearchForm& { return Forms::show<frmFind>(); }},
    {"tracing search", [] () -> PatientSearchForm& { return Forms::show<frmSelez>(); }},
};

class SearchWindowsTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        patients::Letterhead::instance().reset();
    }

    // A patient with every field the card requires, stored directly; an explicit ID when given.
    qint64 add(const QString& surname, const QString& name, qint64 id = 0)
    {
        const QString cols = QStringLiteral("\"cognome\", \"Nome\", \"Maschile\", \"Femminile\", "
                                            "\"Data di nascita\", \"Data RX\"");
        const QString vals = QStringLiteral("?, ?, 0, 1, '2000-02-01', '2010-01-01'");
        QSqlQuery q = id ? sql(QStringLiteral("INSERT INTO \"Pazienti\" (\"ID\", %1) VALUES (?, %2)").arg(cols, vals),
                               {id, surname, name})
                         : sql(QStringLiteral("INSERT INTO \"Pazienti\" (%1) VALUES (%2)").arg(cols, vals),
                               {surname, name});
        return q.lastInsertId().toLongLong();
    }

    // The entries as List1 shows them.
    static QStringList entries(const PatientSearchForm& f)
    {
        QStringList out;
        for (int i = 0; i < f.entries->rowCount(); ++i)
            out << f.List1->model()->index(i, 0).data().toString();
        return out;
    }

    static QStringList comboItems(const QComboBox* c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }

    // Types text into the search box key by key, as the user does.
    static void type(PatientSearchForm& f, const QString& text)
    {
        QTest::keyClicks(f.ComboCerca->lineEdit(), text);
    }

    static void doubleClickEntry(PatientSearchForm& f, int row)
    {
        const QModelIndex item = f.entries->index(row);
        ASSERT_TRUE(item.isValid());
        f.List1->setCurrentIndex(item);
        const QPoint at = f.List1->visualRect(item).center();
        QTest::mouseDClick(f.List1->viewport(), Qt::LeftButton, {}, at);
    }

    static void doubleClickBlank(PatientSearchForm& f)
    {
        f.List1->clearSelection();
        QTest::mouseDClick(f.List1->viewport(), Qt::LeftButton, {}, QPoint(3, f.List1->viewport()->height() - 3));
    }
};

TEST_F(SearchWindowsTest, TypingSearchesFromTheThirdLetterAndEveryLetterAfter)
{
    const qint64 rossi = add("Rossi", "Mario");
    const qint64 rossini = add("Rossini", "Gioacchino");
    add("Bianchi", "Rosa");
    const QString rossiEntry = QStringLiteral("Rossi,    Mario;     ID:      %1").arg(rossi);
    const QString rossiniEntry = QStringLiteral("Rossini,    Gioacchino;     ID:      %1").arg(rossini);
    frmCerca& f = Forms::show<frmCerca>();
    type(f, "Ro");
    EXPECT_EQ(f.entries->count(), 0);
    EXPECT_EQ(f.ComboCerca->count(), 0);
    type(f, "s");
    EXPECT_EQ(entries(f), QStringList({rossiEntry, rossiniEntry}));
    EXPECT_EQ(f.List1->currentIndex().row(), 0);
    EXPECT_EQ(f.selectedRow(), 0);
    type(f, "sin");
    EXPECT_EQ(entries(f), QStringList({rossiniEntry}));
    // "Rossi" typed letter by letter left three searched texts; choosing one searches nothing
    EXPECT_EQ(comboItems(f.ComboCerca), QStringList({"Ros", "Ross", "Rossi", "Rossin"}));
    f.ComboCerca->setCurrentIndex(0);
    EXPECT_EQ(entries(f).size(), 1);
    EXPECT_TRUE(dlg->messages().empty());
}

struct CercaCase {
    const char* what;
    bool byName;
    QString text;
    QStringList surnames;  // expected, in ID order; empty: the "No match!" message
};

TEST_F(SearchWindowsTest, SearchButtonCases)
{
    add("Rossi", "Maria");
    add("D'Amico", "Nicolò");
    add("Marino", "Tamara");
    add("", "Senza");
    add("50% Srl", "Under_Score");
    const std::vector<CercaCase> cases = {
        {"surname prefix", false, "ros", {"Rossi"}},
        {"surname inner", false, "ARI", {"Marino"}},
        {"first name in any case", true, "mar", {"Rossi", "Marino"}},
        {"accented, upper case", true, "NICOLÒ", {"D'Amico"}},
        {"apostrophe", false, "D'Amico", {"D'Amico"}},
        {"percent typed as text", false, "0%", {"50% Srl"}},
        {"underscore typed as text", true, "r_s", {"50% Srl"}},
        {"asterisk typed as text", false, "R*i", {}},
        {"bracket typed as text", false, "[a-z]", {}},
        {"no surname match", false, "zzz", {}},
        {"no name match", true, "zzz", {}},
        {"empty: everyone with a surname", false, "",
         {"Reserved", "Rossi", "D'Amico", "Marino", "50% Srl"}},
    };
    frmCerca& f = Forms::show<frmCerca>();
    for (const CercaCase& c : cases) {
        dlg->clear();
        (c.byName ? f.OptionNome : f.OptionCogno)->setChecked(true);
        f.ComboCerca->setEditText(c.text);
        if (c.surnames.isEmpty())
            dlg->answerMsgBox(MsgResult::OK);
        QTest::mouseClick(f.cmdSearch, Qt::LeftButton);
        QStringList got;
        for (const QString& e : entries(f))
            got << e.left(e.indexOf(QStringLiteral(",    ")));
        EXPECT_EQ(got, c.surnames) << c.what;
        if (c.surnames.isEmpty()) {
            ASSERT_EQ(dlg->messages().size(), 1u) << c.what;
            EXPECT_EQ(dlg->messages()[0].text, c.byName ? "No match!  " : "No match! ") << c.what;
            EXPECT_EQ(dlg->messages()[0].title, " No match!");
            EXPECT_EQ(dlg->messages()[0].icon, MsgIcon::Exclamation);
        } else {
            EXPECT_TRUE(dlg->messages().empty()) << c.what;
        }
        EXPECT_EQ(f.ComboCerca->currentText(), c.text) << c.what << ": the text stays";
    }
}

TEST_F(SearchWindowsTest, DoubleClickOpensTheCardOnTheEntrysPatient)
{
    add("Grande", "Ugo", 123456);
    add("Piccolo", "Ada", 7);
    frmCerca& f = Forms::show<frmCerca>();
    EXPECT_EQ(f.windowTitle(), "Search");
    EXPECT_EQ(f.Frame1->title(),
              "Write the initial letters of the last name or name of the patient whose form you ar looking for");
    EXPECT_TRUE(f.OptionCogno->isChecked());
    EXPECT_FALSE(f.lblCerca->isVisible());

    dlg->answerMsgBox(MsgResult::OK);
    doubleClickBlank(f);
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, "You must have a selected patient ");
    EXPECT_EQ(dlg->messages()[0].title, " Richiesta dati");
    EXPECT_EQ(dlg->messages()[0].icon, MsgIcon::Exclamation);

    type(f, "gra");
    ASSERT_EQ(entries(f), QStringList({"Grande,    Ugo;     ID:      123456"}));
    doubleClickEntry(f, 0);
    EXPECT_EQ(f.TextID->text(), "123456");
    EXPECT_EQ(CurrentPatient::id(), 123456);
    EXPECT_EQ(CurrentPatient::surname(), "Grande");
    EXPECT_TRUE(Forms::get<frmScheda>().isVisible());
    EXPECT_FALSE(f.isVisible());

    // shown again: the list is empty, the history stays
    Forms::show(f);
    EXPECT_EQ(f.entries->count(), 0);
    EXPECT_EQ(comboItems(f.ComboCerca), QStringList({"gra"}));
    f.ComboCerca->setEditText("picc");
    QTest::mouseClick(f.cmdSearch, Qt::LeftButton);
    doubleClickEntry(f, 0);
    EXPECT_EQ(CurrentPatient::id(), 7);
}

TEST_F(SearchWindowsTest, FrameClickEmptiesTheListAndTheButtonsNavigate)
{
    add("Rossi", "Maria");
    frmCerca& f = Forms::show<frmCerca>();
    type(f, "ros");
    ASSERT_EQ(f.entries->count(), 1);
    QTest::mouseClick(f.Frame1, Qt::LeftButton, {}, QPoint(2, f.Frame1->height() - 2));
    EXPECT_EQ(f.entries->count(), 0);
    QTest::mouseClick(f.cmdList, Qt::LeftButton);
    EXPECT_TRUE(Forms::get<frmElenco>().isVisible());
    EXPECT_FALSE(f.isVisible());
    Forms::show(f);
    f.close();  // the close box hides it and shows the start menu
    EXPECT_EQ(Forms::ifLoaded<frmCerca>(), &f);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(Forms::get<frmInizio>().isVisible());
}

TEST_F(SearchWindowsTest, ListOpensSortedWithTheCountAndOpensTheCardOnlyFromTheId)
{
    add("bianchi", "Zeno");
    add("Amati", "12");  // a number as a first name opens nothing
    add("Carli", "Bruno");
    frmElenco& l = Forms::show<frmElenco>();
    EXPECT_EQ(l.windowTitle(), "List");
    EXPECT_EQ(l.MSFlexGrid1->toolTip(), "Double click the ID cell to view patient form!");
    EXPECT_EQ(l.Label2->text(), "4");
    const int widths[] = {1000, 2100, 2100, 1200, 1200};
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(l.MSFlexGrid1->columnWidth(c), widths[c - 1] / 15);
    QStringList surnames;
    for (int r = 0; r < l.rows->rowCount(); ++r)
        surnames << l.rows->cellText(r, 2);
    EXPECT_EQ(surnames, QStringList({"Amati", "bianchi", "Carli", "Reserved"}));
    EXPECT_EQ(l.MSFlexGrid1->currentIndex().column(), 2);

    // "&Down" on the first-name column
    l.MSFlexGrid1->setCurrentIndex(l.rows->index(0, 3));
    l.mnuDown->trigger();
    EXPECT_EQ(l.rows->cellText(0, 3), "Zeno");
    l.mnuUp->trigger();
    EXPECT_EQ(l.rows->cellText(0, 3), "12");

    dlg->answerMsgBox(MsgResult::OK);
    l.gridDoubleClick(0, 3);  // the number 12 in a name cell
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, " Double click the ID cell to view patient form!");
    EXPECT_EQ(dlg->messages()[0].icon, MsgIcon::None);
    EXPECT_TRUE(l.isVisible());

    l.MSFlexGrid1->setCurrentIndex(l.rows->index(0, 2));
    l.mnuUp->trigger();
    const qint64 carli = l.rows->cellText(2, 1).toLongLong();
    ASSERT_EQ(l.rows->cellText(2, 2), "Carli");
    l.gridDoubleClick(2, 1);
    EXPECT_EQ(CurrentPatient::id(), carli);
    EXPECT_TRUE(Forms::get<frmScheda>().isVisible());
    EXPECT_FALSE(l.isVisible());
}

// Entries far wider in pixels than in letters: the widest entry is the one with the fewest
// letters, so a window widened to its longest entry by letter count cuts it.
TEST_F(SearchWindowsTest, SearchWindowsWidenToTheEntryWidestInPixels)
{
    const QString wide = QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");  // 30 letters
    const QString narrow = QString(50, u'i');
    add(wide, "MWMWMWMWMWMWMWMWMWMWMWMWMWMWMW");
    add(narrow, QString(50, u'l'));
    add("Wi" + narrow, "Il");  // the longest entry and the first to sort
    for (const SearchWindow& w : kSearchWindows) {
        SCOPED_TRACE(w.name);
        PatientSearchForm& f = w.show();
        f.ComboCerca->setEditText(QString());  // every patient
        ASSERT_TRUE(f.search());
        ASSERT_EQ(f.entries->count(), 4);
        QCoreApplication::processEvents();
        const QStringList cut = textsThatDoNotFit(f);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
        Forms::hide(f);
    }
}

// The list's columns grow to the widest text of every block of rows read, the first as the
// list opens and each one after as the grid scrolls down to it.
TEST_F(SearchWindowsTest, ListColumnsWidenToTheTextWidestInPixels)
{
    const QString narrow = QString(40, u'i');
    // sorted on the surname, the wide one comes after the first block of rows read
    const int filler = 300;
    for (int i = 0; i < filler; ++i)
        add(QStringLiteral("B%1").arg(i, 3, 10, QLatin1Char('0')), "Anna");
    add(QStringLiteral("A") + narrow, narrow);
    add(QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"), "MWMWMWMWMWMWMWMWMWMW");
    frmElenco& l = Forms::show<frmElenco>();
    QCoreApplication::processEvents();
    EXPECT_TRUE(textsThatDoNotFit(l).isEmpty()) << textsThatDoNotFit(l).join(u'\n').toStdString();
    const int last = l.Label2->text().toInt() - 1;
    ASSERT_GT(last, l.rows->rowCount());
    ASSERT_TRUE(l.rows->cellText(last, 2).startsWith(u'W'));
    l.MSFlexGrid1->scrollToBottom();
    QCoreApplication::processEvents();
    EXPECT_TRUE(textsThatDoNotFit(l).isEmpty()) << textsThatDoNotFit(l).join(u'\n').toStdString();
}

// A surname with a control that reverses what follows it, left open: the entry the window lists
// still reads surname, first name, ID, the ID's digits in their order.
TEST_F(SearchWindowsTest, AControlInANameMovesNothingElseOfItsEntry)
{
    const QString rlo = QStringLiteral(u"\u202E");
    const qint64 id = add("Abc" + rlo, "Anna", 12);
    frmCerca& f = Forms::show<frmCerca>();
    f.ComboCerca->setEditText("Abc");
    ASSERT_TRUE(f.search());
    ASSERT_EQ(entries(f).size(), 1);
    const QString entry = entries(f)[0];
    EXPECT_EQ(entry, QStringLiteral(u"\u2068Abc\u202E\u2069,    Anna;     ID:      12"));
    const LaidOutLine line(entry, f.List1->font());
    const Extent anna = line.extentOf("Anna");
    const Extent one = line.extent(entry.size() - 2, 1);
    const Extent two = line.extent(entry.size() - 1, 1);
    EXPECT_LT(line.extentOf("Abc").right, anna.left + 0.5);
    EXPECT_LT(anna.right, line.extentOf("ID:").left);
    EXPECT_LT(one.left, two.left) << "12, not 21";
    EXPECT_EQ(f.entries->id(0), id);
}

// However long the widest entry, a search window grows no wider than the screen's room and keeps
// its centre where it was; its commands stay on the screen. An entry within that room shows
// whole; a longer one scrolls in the list.
TEST_F(SearchWindowsTest, ASearchWindowWidensBothWaysWithinTheScreen)
{
    for (const SearchWindow& w : kSearchWindows) {
        for (const bool pastTheScreen : {false, true}) {
            SCOPED_TRACE(std::string(w.name) +
                         (pastTheScreen ? ", 2,000 letters" : ", wider within the screen"));
            sql("DELETE FROM \"Pazienti\" WHERE \"ID\" <> 1");
            PatientSearchForm& f = w.show();
            const QRect screen = f.screen()->availableGeometry();
            f.move(screen.center().x() - f.frameGeometry().width() / 2, screen.top() + 20);
            QCoreApplication::processEvents();
            const int centre = f.frameGeometry().center().x();
            const int before = f.width();
            // an entry a little wider than the list, or far wider than the screen
            const QFontMetricsF fm(f.List1->font());
            const qreal rest = fm.horizontalAdvance(searchEntry(QString(), "Anna", 99999));
            const qreal room = f.List1->viewport()->width() + 20 - rest;
            const int letters = pastTheScreen ? 2000 : int(room / fm.horizontalAdvance(u'W'));
            add(QString(letters, u'W'), "Anna", 99999);
            f.ComboCerca->setEditText(QString());
            ASSERT_TRUE(f.search());
            QCoreApplication::processEvents();
            const QRect frame = f.frameGeometry();
            EXPECT_GT(f.width(), before);
            EXPECT_TRUE(screen.contains(frame)) << frame.left() << ".." << frame.right();
            EXPECT_LE(std::abs(frame.center().x() - centre), 1) << "the centre stays";
            for (QWidget* c : f.centralWidget()->findChildren<QWidget*>()) {
                if (!c->isVisible() || !(qobject_cast<QAbstractButton*>(c) || qobject_cast<QLabel*>(c)))
                    continue;
                const QRect at(c->mapToGlobal(QPoint(0, 0)), c->size());
                EXPECT_TRUE(screen.contains(at)) << c->metaObject()->className() << " off the screen";
            }
            if (pastTheScreen) {
                EXPECT_EQ(frame.width(), screen.width());
            } else {
                EXPECT_LT(frame.width(), screen.width()) << "widened within the screen";
            }
            if (pastTheScreen) {
                EXPECT_GT(f.List1->horizontalScrollBar()->maximum(), 0) << "the long entry scrolls";
            } else {
                const QStringList cut = textsThatDoNotFit(f);
                EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
            }
            Forms::unload(f);
        }
    }
}

// An entry far wider than the screen, first, in the middle or last of the matches: the list
// scrolls sideways to the end of it wherever it stands, and it is laid out whole (never cut with
// "…"), so its ID can be read. A view that takes every entry's size from one of them cuts it
// unless that one is the long entry.
TEST_F(SearchWindowsTest, AnEntryWiderThanTheScreenScrollsToItsIdWhereverItStands)
{
    struct Where {
        const char* name;
        int before;  // matches listed before the long entry
        int after;   // and after it
    };
    const Where places[] = {{"first", 0, 3}, {"in the middle", 2, 2}, {"last", 3, 0}};
    for (const SearchWindow& w : kSearchWindows) {
        for (const Where& at : places) {
            SCOPED_TRACE(std::string(w.name) + ", the long entry " + at.name);
            sql("DELETE FROM \"Pazienti\" WHERE \"ID\" <> 1");
            // the matches are listed in ID order
            for (int i = 0; i < at.before; ++i)
                add(QStringLiteral("Qzb%1").arg(i), "Anna");
            const QString surname = QStringLiteral("Qz") + QString(2000, u'W');
            const qint64 id = add(surname, "Anna");
            for (int i = 0; i < at.after; ++i)
                add(QStringLiteral("Qza%1").arg(i), "Bea");
            PatientSearchForm& f = w.show();
            f.OptionCogno->setChecked(true);
            // the short entries alone first, laid out as the list shows them
            f.ComboCerca->setEditText(at.before > 0 ? QStringLiteral("qzb") : QStringLiteral("qza"));
            ASSERT_TRUE(f.search());
            ASSERT_EQ(f.entries->count(), std::max(at.before, at.after));
            QCoreApplication::processEvents();
            f.ComboCerca->setEditText(QStringLiteral("qz"));
            ASSERT_TRUE(f.search());
            ASSERT_EQ(f.entries->count(), at.before + 1 + at.after);
            const int row = at.before;
            ASSERT_EQ(f.entries->id(row), id);
            QCoreApplication::processEvents();

            QListView& list = *f.List1;
            const QModelIndex item = f.entries->index(row);
            list.scrollTo(item);
            QScrollBar& bar = *list.horizontalScrollBar();
            bar.setValue(bar.maximum());
            QCoreApplication::processEvents();
            const QString entry = f.entries->entry(row);
            ASSERT_EQ(entry, searchEntry(surname, "Anna", id));
            const QRect room = cellTextRoom(list, item);
            const LaidOutLine line(entry, list.font());
            const Extent whole = line.extent(0, entry.size());
            EXPECT_LE(whole.right - whole.left, room.width()) << "laid out whole, not cut with \"…\"";
            // the ID's digits, after "ID:", inside the viewport with the list scrolled to its end
            const Extent digits = line.extentOf(QString::number(id), entry.lastIndexOf(QStringLiteral("ID:")));
            ASSERT_FALSE(digits.empty());
            const QRect viewport = list.viewport()->rect();
            EXPECT_GE(room.left() + digits.left, viewport.left());
            EXPECT_LE(room.left() + digits.right, viewport.right() + 1) << "the scroll range reaches the ID";
            Forms::unload(f);
        }
    }
}

// Wide letters and a long address: each column is as wide as the style lays its widest text out,
// fractions of a pixel included, so nothing is cut with "…"; a pixel less and the style cuts it.
TEST_F(SearchWindowsTest, ListColumnsHoldWideLettersWholeByTheStylesOwnMeasure)
{
    const QString cyrillic = QString(30, QChar(0x0428));  // "Ш"
    const QString latin = QString(30, u'W');
    const QString address = QStringLiteral("Via Giovanni Battista Pergolesi 137, 20124 Milano MI, Italia");
    const qint64 a = add(cyrillic, latin);
    add(latin, cyrillic);
    sql("UPDATE \"Pazienti\" SET \"IndirIZZO\" = ?, \"Operatore\" = ? WHERE \"ID\" = ?",
        {address, QStringLiteral("Dott.ssa Wilhelmina Wawrzyniak-Wójcik"), a});
    frmElenco& l = Forms::show<frmElenco>();
    QCoreApplication::processEvents();
    EXPECT_LE(l.frameGeometry().width(), l.screen()->availableGeometry().width()) << "the columns scroll";
    QTableView& grid = *l.MSFlexGrid1;
    // the texts of a column, the grid scrolled sideways to show it
    const auto cutIn = [&](int column) {
        grid.scrollTo(l.rows->index(0, column));
        QCoreApplication::processEvents();
        QStringList cut;
        for (const QString& c : textsThatDoNotFit(l))
            if (c.contains(QStringLiteral(",%1) \"").arg(column)))
                cut << c;
        return cut;
    };
    for (int c = 2; c <= 5; ++c) {
        SCOPED_TRACE(c);
        const QStringList cut = cutIn(c);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
        ASSERT_LT(grid.columnWidth(c), grid.viewport()->width()) << "the column shows whole";
        const int width = grid.columnWidth(c);
        grid.setColumnWidth(c, width - 1);
        EXPECT_FALSE(cutIn(c).isEmpty()) << "a pixel less is cut";
        grid.setColumnWidth(c, width);
    }
}

// The list scrolled past its first block, with a patient's cell current; another program adds a
// patient who sorts first; the next block read finds the rows moved and reads them afresh. The
// same patient and column stay current and selected (the column's heading stays bold), and the
// list is not sent back to its top.
TEST_F(SearchWindowsTest, AListReadAfreshKeepsItsCurrentPatientAndColumn)
{
    sql("BEGIN");
    for (int i = 0; i < 600; ++i)
        add(QStringLiteral("B%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("N%1").arg(i));
    sql("COMMIT");
    frmElenco& l = Forms::show<frmElenco>();
    QTableView& grid = *l.MSFlexGrid1;
    QCoreApplication::processEvents();
    grid.scrollToBottom();
    QCoreApplication::processEvents();
    ASSERT_GT(l.rows->rowCount(), 300);
    ASSERT_TRUE(l.rows->canFetchMore({})) << "more blocks to come";
    const int row = 300;
    const QString firstName = l.rows->cellText(row, 3);
    const qint64 id = l.rows->cellText(row, 1).toLongLong();
    grid.setCurrentIndex(l.rows->index(row, 3));
    grid.scrollTo(grid.currentIndex());
    QCoreApplication::processEvents();
    ASSERT_TRUE(grid.selectionModel()->columnIntersectsSelection(3, {}));

    LockHolder other;
    ASSERT_TRUE(other.hold(Database::path(), LockHolder::Kind::Write));
    ASSERT_TRUE(other.commit("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\") VALUES ('A0', 'Zoe');"));
    const int shown = l.rows->rowCount();
    grid.scrollToBottom();
    QCoreApplication::processEvents();
    ASSERT_GT(l.rows->rowCount(), shown) << "the next block was read";
    EXPECT_EQ(l.rows->cellText(0, 2), "A0") << "read afresh";

    const QModelIndex current = grid.currentIndex();
    ASSERT_TRUE(current.isValid());
    EXPECT_EQ(current.row(), row + 1);
    EXPECT_EQ(current.column(), 3);
    EXPECT_EQ(l.rows->cellText(current.row(), 1).toLongLong(), id);
    EXPECT_EQ(l.rows->cellText(current.row(), 3), firstName);
    EXPECT_TRUE(grid.selectionModel()->isSelected(current));
    EXPECT_TRUE(grid.selectionModel()->columnIntersectsSelection(3, {})) << "the heading stays bold";
    EXPECT_GT(grid.verticalScrollBar()->value(), 0) << "not sent back to the top";
    // every patient once, the one added included
    QSet<qint64> ids;
    for (int r = 0; r < l.rows->rowCount(); ++r)
        ids.insert(l.rows->cellText(r, 1).toLongLong());
    EXPECT_EQ(ids.size(), l.rows->rowCount());
    const QStringList cut = textsThatDoNotFit(l);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
}

// Another program adds or deletes patients while the list is shown; the list reads its rows
// afresh, as it meets the change in its next block or sorts again. "Total:" counts the patients
// of that reading, and each column is as wide as its widest text of that reading: a deleted
// patient's wide surname leaves no width behind.
TEST_F(SearchWindowsTest, ListTotalAndWidthsFollowARereadAfterAnotherProgramsWrite)
{
    enum class Road { NextBlock, SortAgain };
    struct Case {
        const char* what;
        QByteArray statements;  // run by the other program
        Road road;
        int total;       // 600 patients, the wide one and the reserved one before the write
        bool wideStays;  // the wide surname still in the list
        const char* first;  // the surname that sorts first after the write
    };
    const QByteArray addOne = "INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\") VALUES ('A0', 'Zoe');";
    const QByteArray addTwo = "INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\") VALUES ('A0', 'Zoe'), ('A1', 'Ugo');";
    const QByteArray deleteWide = "DELETE FROM \"Pazienti\" WHERE \"cognome\" LIKE 'AW%';";
    const Case cases[] = {
        {"an add met in the next block", addOne, Road::NextBlock, 603, true, "A0"},
        {"a delete met in the next block", deleteWide, Road::NextBlock, 601, false, "B000"},
        {"two adds and a delete, sorted again", addTwo + deleteWide, Road::SortAgain, 603, false, "A0"},
    };
    const QString wide = QStringLiteral("AWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");  // sorts first
    const int designWidth = 2100 / 15;  // the surname column, 2100 twips
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sql("DELETE FROM \"Pazienti\" WHERE \"ID\" <> 1");
        sql("BEGIN");
        for (int i = 0; i < 600; ++i)
            add(QStringLiteral("B%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("N%1").arg(i));
        add(wide, "Anna");
        sql("COMMIT");
        frmElenco& l = Forms::show<frmElenco>();
        QTableView& grid = *l.MSFlexGrid1;
        QCoreApplication::processEvents();
        ASSERT_EQ(l.Label2->text(), "602");
        ASSERT_EQ(l.rows->cellText(0, 2), wide);
        ASSERT_GT(grid.columnWidth(2), designWidth + 100) << "widened to the wide surname";
        ASSERT_TRUE(l.rows->canFetchMore({})) << "more blocks to come";

        LockHolder other;
        ASSERT_TRUE(other.hold(Database::path(), LockHolder::Kind::Write));
        ASSERT_TRUE(other.commit(c.statements));
        if (c.road == Road::NextBlock) {
            const int shown = l.rows->rowCount();
            grid.scrollToBottom();
            QCoreApplication::processEvents();
            ASSERT_GT(l.rows->rowCount(), shown) << "the next block was read";
        } else {
            grid.setCurrentIndex(l.rows->index(0, 2));
            l.mnuUp->trigger();
        }
        EXPECT_EQ(l.rows->cellText(0, 2), c.first) << "read afresh";
        EXPECT_EQ(l.Label2->text(), QString::number(c.total));
        if (c.wideStays) {
            EXPECT_GT(grid.columnWidth(2), designWidth + 100);
        } else {
            EXPECT_EQ(grid.columnWidth(2), designWidth) << "no width of the deleted surname";
        }
        grid.scrollToTop();
        QCoreApplication::processEvents();
        const QStringList cut = textsThatDoNotFit(l);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
        Forms::unload(l);
        Forms::flushDestroyed();
    }
}

// A column wider than the grid, in the middle or the last: the grid scrolls sideways far enough
// to show the end of it, and its text is laid out whole (not cut with "…").
TEST_F(SearchWindowsTest, ListScrollsSidewaysToTheEndOfAColumnWiderThanTheGrid)
{
    const qint64 id = add("Rossi", "Anna");
    const QString operatorName = QStringLiteral("Dott. ") + QString(150, u'W');
    const QString address = QStringLiteral("Via ") + QString(160, u'M');
    sql("UPDATE \"Pazienti\" SET \"Operatore\" = ?, \"IndirIZZO\" = ? WHERE \"ID\" = ?", {operatorName, address, id});
    frmElenco& l = Forms::show<frmElenco>();
    QTableView& grid = *l.MSFlexGrid1;
    QCoreApplication::processEvents();
    const auto columnOf = [&](const char* field) {
        for (int c = 1; c < l.rows->columnCount(); ++c)
            if (l.rows->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == QLatin1String(field))
                return c;
        return -1;
    };
    int row = -1;
    for (int r = 0; r < l.rows->rowCount(); ++r)
        if (l.rows->cellText(r, 1).toLongLong() == id)
            row = r;
    ASSERT_GE(row, 0);
    const struct {
        const char* field;
        QString text;
    } columns[] = {{"Operatore", operatorName}, {"IndirIZZO", address}};
    ASSERT_LT(columnOf("Operatore"), columnOf("IndirIZZO"));
    ASSERT_EQ(columnOf("IndirIZZO"), l.rows->columnCount() - 1) << "the address is the last column";
    for (const auto& col : columns) {
        SCOPED_TRACE(col.field);
        const int c = columnOf(col.field);
        ASSERT_GT(c, 0);
        ASSERT_EQ(l.rows->cellText(row, c), col.text);
        const int view = grid.viewport()->width();
        ASSERT_GT(grid.columnWidth(c), view) << "wider than the grid";
        // every place the scroll bar can take, until the column's end is in view
        QScrollBar& bar = *grid.horizontalScrollBar();
        bool endShown = false;
        for (int v = bar.minimum(); v <= bar.maximum() && !endShown; ++v) {
            bar.setValue(v);
            const int end = grid.columnViewportPosition(c) + grid.columnWidth(c);
            endShown = end <= view && end > 0;
        }
        EXPECT_TRUE(endShown) << "the end of the column can be scrolled into view";
        const QModelIndex cell = l.rows->index(row, c);
        const LaidOutLine line(col.text, grid.font());
        const Extent whole = line.extent(0, col.text.size());
        const QRect room = cellTextRoom(grid, cell);
        EXPECT_LE(whole.right - whole.left, room.width()) << "laid out whole, not cut with \"…\"";
        if (endShown) {
            EXPECT_LE(room.left() + whole.right, view) << "its last letter in view";
        }
    }
}

// The list shows its ID column whenever it opens, however it was left: scrolled sideways by the
// user, or on the sorted surname column grown wider than the grid (a double click on the row then
// finds an ID to open, never "Double click the ID cell...").
TEST_F(SearchWindowsTest, ListOpensAgainWithItsIdColumnInView)
{
    const qint64 id = add(QStringLiteral("Aaron"), QStringLiteral("Anna"));
    const QString operatorName = QStringLiteral("Dott. ") + QString(150, u'W');
    sql("UPDATE \"Pazienti\" SET \"Operatore\" = ? WHERE \"ID\" = ?", {operatorName, id});
    const qint64 wide = add(QStringLiteral("B") + QString(200, u'W'), QStringLiteral("Bea"));
    struct Case {
        const char* name;
        std::function<void(frmElenco&)> leave;  // how the user left the list
    };
    const Case cases[] = {
        {"scrolled to the far right", [](frmElenco& l) {
             QScrollBar& bar = *l.MSFlexGrid1->horizontalScrollBar();
             bar.setValue(bar.maximum());
         }},
        {"on a surname wider than the grid", [wide](frmElenco& l) {
             sql("UPDATE \"Pazienti\" SET \"cognome\" = ? WHERE \"ID\" = ?", {QStringLiteral("A") + QString(200, u'W'), wide});
             l.MSFlexGrid1->setCurrentIndex(l.rows->index(0, 2));
         }},
    };
    const auto idColumnInView = [](frmElenco& l) {
        QTableView& grid = *l.MSFlexGrid1;
        const int left = grid.columnViewportPosition(1);
        return left >= 0 && left + grid.columnWidth(1) <= grid.viewport()->width();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmElenco& l = Forms::show<frmElenco>();
        QCoreApplication::processEvents();
        EXPECT_TRUE(idColumnInView(l)) << "opened";
        ASSERT_GT(l.MSFlexGrid1->horizontalScrollBar()->maximum(), 0) << "wider than the grid";
        c.leave(l);
        QTest::mouseClick(l.cmdMenu, Qt::LeftButton);
        ASSERT_FALSE(l.isVisible());
        Forms::show<frmElenco>();
        QCoreApplication::processEvents();
        EXPECT_TRUE(idColumnInView(l)) << "opened again";
        // the ID shown on the first row opens its patient
        const QModelIndex cell = l.rows->index(0, 1);
        const QPoint at = l.MSFlexGrid1->visualRect(cell).center();
        ASSERT_TRUE(l.MSFlexGrid1->viewport()->rect().contains(at));
        ASSERT_EQ(l.MSFlexGrid1->indexAt(at), cell);
        const qint64 first = l.rows->cellText(0, 1).toLongLong();
        l.gridDoubleClick(cell.row(), cell.column());
        EXPECT_TRUE(dlg->messages().empty());
        EXPECT_EQ(CurrentPatient::id(), first);
        EXPECT_FALSE(l.isVisible());
    }
}

TEST_F(SearchWindowsTest, ListAndHeadingButtonsAndCloseBoxes)
{
    frmElenco& l = Forms::show<frmElenco>();
    QTest::mouseClick(l.cmdSearch, Qt::LeftButton);
    EXPECT_TRUE(Forms::get<frmCerca>().isVisible());
    EXPECT_FALSE(l.isVisible());
    Forms::show(l);
    l.close();  // hidden, not unloaded
    EXPECT_EQ(Forms::ifLoaded<frmElenco>(), &l);
    EXPECT_FALSE(l.isVisible());
    EXPECT_TRUE(Forms::get<frmInizio>().isVisible());

    // the letterhead's close box unloads it, keeps what was typed and shows the start menu
    frmInput& h = Forms::show<frmInput>();
    QTest::keyClicks(h.Text2, "Via Roma 1");
    Forms::hide(Forms::get<frmInizio>());
    h.close();
    Forms::flushDestroyed();
    EXPECT_EQ(Forms::ifLoaded<frmInput>(), nullptr);
    EXPECT_TRUE(Forms::get<frmInizio>().isVisible());
    EXPECT_EQ(scalar("SELECT \"Int2\" FROM \"Impost-Taratura\"").toString(), "Via Roma 1");
    // "&Exit" hides it and shows the start menu
    frmInput& again = Forms::show<frmInput>();
    EXPECT_EQ(again.Text2->text(), "Via Roma 1");
    again.mnuExit->trigger();
    EXPECT_FALSE(again.isVisible());
    EXPECT_TRUE(Forms::get<frmInizio>().isVisible());
}

TEST_F(SearchWindowsTest, ListLogoColoursAndPrint)
{
    frmElenco& l = Forms::show<frmElenco>();
    QTest::mouseDClick(l.Image1, Qt::LeftButton);
    EXPECT_EQ(l.gridBackground(), QColor(0x80, 0xFF, 0xFF));
    QTest::mouseClick(l.Image1, Qt::LeftButton);
    EXPECT_EQ(l.gridBackground(), QColor(Qt::white));

    dlg->cancelPrint();
    l.print();  // cancelled: nothing, no message
    EXPECT_TRUE(dlg->messages().empty());
    const QString pdf = QDir(QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"))).filePath("list.pdf");
    dlg->answerPrint(pdf);
    l.mnuPrint->trigger();
    QFile out(pdf);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_TRUE(out.read(5).startsWith("%PDF"));
    EXPECT_GT(out.size(), 1000);
}

TEST_F(SearchWindowsTest, FindLaysThePartnersDrawingAndLeavesTheRecordOnTheCurrentPatient)
{
    const qint64 current = add("Attuale", "Anna");
    const qint64 partner = add("Partner", "Paolo");
    const qint64 bare = add("Nudo", "Nino");
    QImage drawing(40, 30, QImage::Format_RGB32);
    drawing.fill(Qt::red);
    QByteArray png;
    {
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        drawing.save(&b, "PNG");
    }
    sql(QStringLiteral("UPDATE \"Pazienti\" SET \"Disegno1\" = ? WHERE \"ID\" = ?"), {png, partner});
    frmScheda& card = Forms::get<frmScheda>();
    card.Data1->setIndex("PrimaryKey");
    card.Data1->Seek("=", current);

    frmFind& f = Forms::show<frmFind>();
    EXPECT_EQ(f.windowTitle(), "Find");
    EXPECT_FALSE(f.windowFlags() & Qt::WindowCloseButtonHint);
    // activation runs "All"
    EXPECT_EQ(f.entries->count(), 4);
    EXPECT_EQ(f.ComboCerca->currentText(), "");

    // the patient's own entry
    dlg->answerMsgBox(MsgResult::OK);
    doubleClickEntry(f, 1);
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, "Le due immagini non possono essere coincidenti!");
    EXPECT_TRUE(Forms::get<ADO_Form>().Text2->text().isEmpty());

    // a partner without a drawing: the finder stays
    dlg->clear();
    dlg->answerMsgBox(MsgResult::OK);
    doubleClickEntry(f, 3);
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, " Non risulta archiviata un'immagine da utilizzarsi per sovrapposizione.");
    EXPECT_EQ(Forms::ifLoaded<frmFind>(), &f);
    EXPECT_EQ(Forms::get<ADO_Form>().Text2->text(), QString::number(bare));

    // the partner with a drawing
    doubleClickEntry(f, 2);
    ADO_Form& editor = Forms::get<ADO_Form>();
    EXPECT_EQ(editor.Text2->text(), QString::number(partner));
    ASSERT_TRUE(editor.DrawCanvas1->drawing().hasPicture());
    EXPECT_EQ(editor.DrawCanvas1->drawing().render().pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(Forms::ifLoaded<frmFind>(), nullptr);
    // what is edited in the clinical record next belongs to the current patient
    EXPECT_EQ(Forms::get<frmCartellaClinica>().Data1->value("ID").toLongLong(), current);
    EXPECT_EQ(CurrentPatient::id(), current);
}

TEST_F(SearchWindowsTest, FindAllAndNoMatchEmptyTheCombo)
{
    add("Rossi", "Maria");
    frmFind& f = Forms::show<frmFind>();
    type(f, "ros");
    EXPECT_EQ(f.entries->count(), 1);
    dlg->answerMsgBox(MsgResult::OK);
    type(f, "z");
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, "No match! ");
    EXPECT_EQ(f.ComboCerca->count(), 0);
    EXPECT_EQ(f.ComboCerca->currentText(), "");
    QTest::mouseClick(f.lblAll, Qt::LeftButton);
    EXPECT_EQ(f.entries->count(), 2);
    QTest::mouseClick(f.lblOK, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(SearchWindowsTest, SelezMakesThePartnerAndSaysWhenItsLandmarkSIsMissing)
{
    const qint64 traced = add("Tracciato", "Tina");
    const qint64 untraced = add("Vuoto", "Vito");
    sql(QStringLiteral("UPDATE \"Pazienti\" SET \"S\" = '40.5', \"SY\" = '30.1' WHERE \"ID\" = ?"), {traced});
    frmSelez& f = Forms::show<frmSelez>();
    EXPECT_EQ(f.windowTitle(), "Cerca tracciato");
    EXPECT_EQ(f.OptionCogno->text(), "Cognome");
    EXPECT_TRUE(f.lblCerca->isVisible());
    EXPECT_EQ(f.lblCerca->text(), "Cerca");

    f.ComboCerca->setEditText("vuo");
    QTest::mouseClick(f.lblCerca, Qt::LeftButton);
    dlg->answerMsgBox(MsgResult::OK);
    doubleClickEntry(f, 0);
    // it says that the partner has no tracing, not a bare error
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text,
              "Vito Vuoto has no tracing yet: place the landmarks of this patient before superimposing.");
    EXPECT_EQ(dlg->messages()[0].title, " Error!");
    frmSovrapp& s = Forms::get<frmSovrapp>();
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(s.Label2->text(), QStringLiteral("Vuoto,    Vito;     ID:      %1").arg(untraced));
    EXPECT_TRUE(s.TextID->text().isEmpty());
    EXPECT_FALSE(f.isVisible());

    Forms::show(f);
    EXPECT_EQ(f.entries->count(), 0);
    f.ComboCerca->lineEdit()->clear();
    type(f, "tra");
    doubleClickEntry(f, 0);
    EXPECT_EQ(s.TextID->text(), QString::number(traced));
    EXPECT_EQ(dlg->messages().size(), 1u);
}

// A database that cannot run the search (here: the patient table renamed under the program)
// gives each window's own message, empties the combo and puts the focus back into it.
TEST_F(SearchWindowsTest, OnlyAFailingQueryGivesTheErrorMessages)
{
    add("D'Amico", "Nicolò");
    frmCerca& f = Forms::show<frmCerca>();
    f.ComboCerca->setEditText("D'Am");
    QTest::mouseClick(f.cmdSearch, Qt::LeftButton);
    EXPECT_EQ(f.entries->count(), 1);
    EXPECT_TRUE(dlg->messages().empty());

    sql(QStringLiteral("ALTER TABLE \"Pazienti\" RENAME TO \"Pazienti2\""));
    sql(QStringLiteral("UPDATE \"Impost-Taratura\" SET \"Int1\" = 'x'"));  // a write: names read again
    dlg->answerMsgBox(MsgResult::OK);
    f.ComboCerca->setEditText("D'Am");
    QTest::mouseClick(f.cmdSearch, Qt::LeftButton);
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, "Error!");
    EXPECT_EQ(dlg->messages()[0].icon, MsgIcon::Critical);
    EXPECT_EQ(dlg->messages()[0].title, "Quendra");
    EXPECT_EQ(f.ComboCerca->currentText(), "");
    EXPECT_EQ(f.entries->count(), 0);

    dlg->clear();
    dlg->answerMsgBox(MsgResult::OK).answerMsgBox(MsgResult::OK);
    frmFind& find = Forms::show<frmFind>();  // runs "All"
    type(find, "abc");
    ASSERT_EQ(dlg->messages().size(), 2u);
    EXPECT_EQ(dlg->messages()[0].text, "No ' !");
    EXPECT_EQ(dlg->messages()[1].text, "No accent!");

    dlg->clear();
    dlg->answerMsgBox(MsgResult::OK);
    frmSelez& selez = Forms::show<frmSelez>();
    QTest::mouseClick(selez.lblCerca, Qt::LeftButton);
    ASSERT_EQ(dlg->messages().size(), 1u);
    EXPECT_EQ(dlg->messages()[0].text, "Error!");
}

TEST_F(SearchWindowsTest, LetterheadColourAndLinesReachTheReadersAndSurviveARestart)
{
    frmInput& h = Forms::show<frmInput>();
    EXPECT_EQ(h.windowTitle(), "Heading");
    EXPECT_TRUE(h.Text5->text().isEmpty());
    const QColor initial = h.Text1->palette().color(QPalette::Text);

    // cancelling the colour dialog changes nothing
    dlg->cancelColor();
    h.mnuFontColor->trigger();
    EXPECT_TRUE(h.Text5->text().isEmpty());
    EXPECT_EQ(h.Text1->palette().color(QPalette::Text), initial);
    EXPECT_TRUE(scalar("SELECT \"Colore\" FROM \"Impost-Taratura\"").toString().isEmpty());

    dlg->answerColor(QColor(255, 0, 0));
    h.mnuFontColor->trigger();
    EXPECT_EQ(h.Text5->text(), "255");
    for (QLineEdit* e : {h.Text1, h.Text2, h.Text3, h.Text4})
        EXPECT_EQ(e->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(scalar("SELECT \"Colore\" FROM \"Impost-Taratura\"").toString(), "255");

    QTest::keyClicks(h.Text1, "Studio Dr. Neri");
    QTest::keyClicks(h.Text4, "Tel. 06 1234");
    // the results hub shows a typed line at once
    frmFine& hub = Forms::get<frmFine>();
    EXPECT_EQ(hub.Label198[1]->text(), "Studio Dr. Neri");
    QTest::mouseClick(h.cmdClose, Qt::LeftButton);
    EXPECT_FALSE(h.isVisible());
    EXPECT_TRUE(Forms::get<frmInizio>().isVisible());
    EXPECT_EQ(scalar("SELECT \"Int1\" FROM \"Impost-Taratura\"").toString(), "Studio Dr. Neri");
    EXPECT_EQ(scalar("SELECT \"Int4\" FROM \"Impost-Taratura\"").toString(), "Tel. 06 1234");

    // a restart: every window gone, the database opened again
    unloadEverything();
    Database::closeForTests();
    ASSERT_TRUE(Database::open().isOpen());

    frmFine& hub2 = Forms::show<frmFine>();
    EXPECT_EQ(hub2.Label198[1]->text(), "Studio Dr. Neri");
    EXPECT_EQ(hub2.Label199[2]->text(), "Tel. 06 1234");
    EXPECT_EQ(hub2.Label55[0]->text(), "");
    for (QLabel* l : {hub2.Label198[1], hub2.Label55[0], hub2.Label199[1], hub2.Label199[2]})
        EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    frmTrace& trace = Forms::show<frmTrace>();
    EXPECT_EQ(trace.Label198[1]->text(), "Studio Dr. Neri");
    EXPECT_EQ(trace.Label199[2]->text(), "Tel. 06 1234");
    EXPECT_NE(trace.Label198[1]->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    frmTraceP& traceP = Forms::show<frmTraceP>();
    EXPECT_EQ(traceP.Label198[1]->text(), "Studio Dr. Neri");
    EXPECT_NE(traceP.Label198[1]->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    frmInput& again = Forms::show<frmInput>();
    EXPECT_EQ(again.Text1->text(), "Studio Dr. Neri");
    EXPECT_EQ(again.Text1->palette().color(QPalette::Text), QColor(255, 0, 0));
}

}  // namespace
