// Method files: their bytes, their names, and a write that fails.
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include "personal/MethodFileStore.h"
#include "personal/PersonalTexts.h"
#include "personal/core/MethodFiles.h"
#include "personal/core/MethodRun.h"
#include "personal/core/PointStore.h"
#include "personal/core/PersonalData.h"
#include "platform/DataFolder.h"
#include "platform/DbFixture.h"
#include "startup/ProgramSetup.h"
#include "support/DialogScript.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnv.h"

namespace quendra::test {
namespace {

using namespace quendra::personal;

class MethodFilesTest : public ::testing::Test {
protected:
    void SetUp() override { useFreshDataFolder(); }

    static QByteArray fileBytes(const QString& name)
    {
        QFile f(methodFilePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(MethodFilesTest, FilesRoundTripByteForByte)
{
    const struct {
        const char* what;
        QString method;
        QStringList entries;
        QByteArray bytes;
    } cases[] = {
        {"two measures", QStringLiteral("Steiner mine"),
         {methodEntry(QStringLiteral("SNA"), 5), methodEntry(QStringLiteral("SNB"), 12)},
         QByteArray("\"SNA          5\"\r\n\"SNB          12\"\r\n")},
        {"a name with an apostrophe, an entry with a quote inside", QStringLiteral("O'Brien's"),
         {methodEntry(QStringLiteral("Angle \"A\" to B"), 7)},
         QByteArray("\"Angle \"A\" to B          7\"\r\n")},
        {"letters of the code page", QStringLiteral("Café"),
         {methodEntry(QStringLiteral("Überbiss €"), 123456)},
         QByteArray("\"\xDC" "berbiss \x80          123456\"\r\n")},
        {"no measure", QStringLiteral("Empty"), {}, QByteArray()},
    };
    for (const auto& c : cases) {
        const MethodFileResult written = writeMethodFile(c.method, c.entries);
        ASSERT_TRUE(written.ok) << c.what << ": " << written.error.toStdString();
        EXPECT_EQ(fileBytes(c.method), c.bytes) << c.what;
        const auto read = readMethodFile(c.method);
        ASSERT_TRUE(read.has_value()) << c.what;
        EXPECT_EQ(*read, c.entries) << c.what;
        // every entry still ends with its measure's whole ID
        for (int i = 0; i < c.entries.size(); ++i)
            EXPECT_EQ(measureIdFromEntry(read->at(i)), measureIdFromEntry(c.entries.at(i))) << c.what;
    }
    EXPECT_TRUE(QFile::exists(dataFolder() + QStringLiteral("/methods/O'Brien's")));
}

TEST_F(MethodFilesTest, ReadingIsLineByLine)
{
    QDir().mkpath(methodsFolder());
    QFile f(methodFilePath(QStringLiteral("Hand")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // LF alone, a blank line, a last line without an end
    f.write("\"A          1\"\n\n\"B          2\"\r\n\"C          3\"");
    f.close();
    EXPECT_EQ(*readMethodFile(QStringLiteral("Hand")),
              (QStringList{QStringLiteral("A          1"), QStringLiteral("B          2"),
                           QStringLiteral("C          3")}));
    // a method without a file has no measures
    EXPECT_TRUE(readMethodFile(QStringLiteral("Nobody"))->isEmpty());
}

TEST_F(MethodFilesTest, RewritingReplacesTheWholeFile)
{
    ASSERT_TRUE(writeMethodFile(QStringLiteral("M"), {methodEntry(QStringLiteral("A"), 1),
                                                      methodEntry(QStringLiteral("B"), 2)}).ok);
    ASSERT_TRUE(writeMethodFile(QStringLiteral("M"), {methodEntry(QStringLiteral("B"), 2)}).ok);
    EXPECT_EQ(fileBytes(QStringLiteral("M")), QByteArray("\"B          2\"\r\n"));
    // the name is used trimmed
    EXPECT_EQ(methodFilePath(QStringLiteral(" M ")), methodFilePath(QStringLiteral("M")));
}

TEST_F(MethodFilesTest, InvalidNamesAreRefused)
{
    const QStringList others = {QStringLiteral("Anna"), QStringLiteral("Ricketts mine")};
    using P = MethodNameProblem;
    const struct {
        QString name;
        P problem;
    } cases[] = {
        {QString(), P::Empty},
        {QStringLiteral("   "), P::Empty},
        {QStringLiteral("a/b"), P::PathSeparator},
        {QStringLiteral("..\\up"), P::PathSeparator},
        {QStringLiteral("."), P::DotName},
        {QStringLiteral(".."), P::DotName},
        {QStringLiteral(" .. "), P::DotName},
        {QStringLiteral("two\nlines"), P::ControlChar},
        {QStringLiteral("ANNA"), P::Taken},
        {QStringLiteral("ricketts MINE "), P::Taken},
        {QStringLiteral("Anna 2"), P::None},
        {QStringLiteral("O'Brien"), P::None},
        {QStringLiteral("..."), P::None},
        {QStringLiteral(".hidden"), P::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(checkMethodName(c.name, others), c.problem) << c.name.toStdString();
        EXPECT_EQ(methodNameProblemText(c.problem).isEmpty(), c.problem == P::None);
    }
    // a name that is no file name is never written
    for (const QString& bad : {QStringLiteral(".."), QStringLiteral("a/b"), QString()}) {
        const MethodFileResult r = writeMethodFile(bad, {methodEntry(QStringLiteral("A"), 1)});
        EXPECT_FALSE(r.ok) << bad.toStdString();
        EXPECT_FALSE(r.error.isEmpty());
    }
    EXPECT_TRUE(QDir(methodsFolder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    EXPECT_FALSE(QFile::exists(dataFolder() + QStringLiteral("/a/b")));
}

TEST_F(MethodFilesTest, AFailedWriteLeavesTheOldFileWhole)
{
    const QStringList old = {methodEntry(QStringLiteral("A"), 1)};
    ASSERT_TRUE(writeMethodFile(QStringLiteral("Kept"), old).ok);
    const QByteArray before = fileBytes(QStringLiteral("Kept"));

    // The disk takes no more than 64 bytes per file: the new list does not fit.
    QStringList longer;
    for (int i = 1; i <= 20; ++i)
        longer << methodEntry(QStringLiteral("Measure %1").arg(i), i);
    const MethodFileResult r = [&] {
        const FileSizeLimit limit(64);
        EXPECT_TRUE(limit.ok());
        return writeMethodFile(QStringLiteral("Kept"), longer);
    }();

    EXPECT_FALSE(r.ok);
    // the reason the disk gave, not "Unknown error" (a full disk says "No space left on device")
    EXPECT_EQ(r.error, QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_EQ(fileBytes(QStringLiteral("Kept")), before);
    EXPECT_EQ(*readMethodFile(QStringLiteral("Kept")), old);
    // no half-written file is left beside it
    EXPECT_EQ(QDir(methodsFolder()).entryList(QDir::NoDotAndDotDot | QDir::Files),
              QStringList{QStringLiteral("Kept")});
}

// A name is checked where a file is read as where it is written, and only a regular file of the
// methods folder is read, within the size limit: never a file elsewhere, a link, a pipe.
TEST_F(MethodFilesTest, OnlyARegularFileOfTheFolderIsRead)
{
    QFile outside(dataFolder() + QStringLiteral("/secret"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("\"root line\"\r\n");
    outside.close();
    const QString folder = methodsFolder();
    ASSERT_EQ(::symlink(QFile::encodeName(outside.fileName()).constData(),
                        QFile::encodeName(folder + QStringLiteral("/Linked")).constData()), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("/Pipe")).constData(), 0600), 0);
    QFile big(folder + QStringLiteral("/Big"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(kMaxMethodFileBytes, 'x'));
    big.write("\r\n");
    big.close();
    QFile limit(folder + QStringLiteral("/Limit"));
    ASSERT_TRUE(limit.open(QIODevice::WriteOnly));
    limit.write('"' + QByteArray(kMaxMethodFileBytes - 4, 'x') + "\"\r\n");
    limit.close();

    const struct {
        QString name;
        QString error;  // the first line of the reason
    } refused[] = {
        {QStringLiteral("../secret"), texts::MethodNameNotAFileName},
        {QStringLiteral("Linked"), texts::MethodFileNotRegular},
        {QStringLiteral("Pipe"), texts::MethodFileNotRegular},  // and no waiting for a writer
        {QStringLiteral("Big"), texts::MethodFileTooLarge},
        {QString(300, QLatin1Char('a')), texts::MethodNameTooLong},
    };
    for (const auto& c : refused) {
        QString error;
        EXPECT_FALSE(readMethodFile(c.name, &error).has_value()) << c.name.toStdString();
        EXPECT_EQ(error.section(QLatin1Char('\n'), 0, 0), c.error) << c.name.toStdString();
    }
    // a file of exactly the limit is read
    const auto atLimit = readMethodFile(QStringLiteral("Limit"));
    ASSERT_TRUE(atLimit.has_value());
    EXPECT_EQ(atLimit->size(), 1);
}

// A methods folder that is itself a link is not followed, for reading, writing or tidying.
TEST_F(MethodFilesTest, AMethodsFolderThatIsALinkIsNotFollowed)
{
    const QString elsewhere = dataFolder() + QStringLiteral("/elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    QFile planted(elsewhere + QStringLiteral("/Mine"));
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.write("\"planted          1\"\r\n");
    planted.close();
    QFile leftoverLike(elsewhere + QStringLiteral("/Mine.abc123"));
    ASSERT_TRUE(leftoverLike.open(QIODevice::WriteOnly));
    leftoverLike.close();
    const QString folder = dataFolder() + QStringLiteral("/methods");
    QDir(folder).removeRecursively();
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(), QFile::encodeName(folder).constData()), 0);

    QString error;
    EXPECT_FALSE(readMethodFile(QStringLiteral("Mine"), &error).has_value());
    EXPECT_EQ(error, texts::MethodsFolderLink + QLatin1Char('\n') + folder);
    const MethodFileResult w = writeMethodFile(QStringLiteral("New"), {methodEntry(QStringLiteral("A"), 1)});
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(w.error, texts::MethodsFolderLink + QLatin1Char('\n') + folder);
    EXPECT_EQ(removeLeftoverMethodFiles(), 0);
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              (QStringList{QStringLiteral("Mine"), QStringLiteral("Mine.abc123")}));
}

// A method name is a file name: longer than one can be (in the bytes it takes on disk), it is
// refused before anything is stored.
TEST_F(MethodFilesTest, ANameLongerThanAFileNameIsRefused)
{
    using P = MethodNameProblem;
    EXPECT_EQ(checkMethodName(QString(kMaxMethodNameBytes, QLatin1Char('a')), {}), P::None);
    EXPECT_EQ(checkMethodName(QString(kMaxMethodNameBytes + 1, QLatin1Char('a')), {}), P::TooLong);
    // two bytes each on disk
    EXPECT_EQ(checkMethodName(QString(kMaxMethodNameBytes / 2, QChar(0x00E9)), {}), P::None);
    EXPECT_EQ(checkMethodName(QString(kMaxMethodNameBytes / 2 + 1, QChar(0x00E9)), {}), P::TooLong);
    // the longest name is written and read back
    const QString longest(kMaxMethodNameBytes, QLatin1Char('m'));
    ASSERT_TRUE(writeMethodFile(longest, {methodEntry(QStringLiteral("A"), 1)}).ok);
    EXPECT_EQ(*readMethodFile(longest), QStringList{methodEntry(QStringLiteral("A"), 1)});
    EXPECT_FALSE(writeMethodFile(longest + QLatin1Char('m'), {}).ok);
}

TEST_F(MethodFilesTest, TheCodePageKeepsEveryByte)
{
    QByteArray all;
    for (int b = 0x20; b < 0x100; ++b)
        all.append(char(b));
    EXPECT_EQ(toCodePage(fromCodePage(all)), all);
    EXPECT_EQ(fromCodePage(QByteArray("\x80\x92\xE9")), QStringLiteral("\u20AC\u2019\u00E9"));
    // what the code page cannot hold is written as a question mark
    EXPECT_EQ(toCodePage(QStringLiteral("\u4E2D")), QByteArray("?"));
}


class MethodsTableTest : public DbTest {};

TEST_F(MethodsTableTest, NamesAreFoundAndCheckedWhateverTheyHold)
{
    const QString tricky = QStringLiteral("O'Brien'); DELETE FROM \"Autori\"; --");
    const qint64 anna = sql(QStringLiteral("INSERT INTO \"Autori\" (\"Nome\") VALUES ('Anna')")).lastInsertId().toLongLong();
    const qint64 obrien = sql(QStringLiteral("INSERT INTO \"Autori\" (\"Nome\") VALUES (?)"), {tricky})
                              .lastInsertId()
                              .toLongLong();
    EXPECT_EQ(findMethod(tricky), obrien);
    EXPECT_EQ(findMethod(QStringLiteral(" anna ")), anna);
    EXPECT_EQ(findMethod(QStringLiteral("O'Brien")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"Autori\"")).toInt(), 2);

    // a method may keep its own name; another may not take it in any case
    EXPECT_EQ(checkMethodNameInTable(QStringLiteral("Anna"), anna), MethodNameProblem::None);
    EXPECT_EQ(checkMethodNameInTable(QStringLiteral("ANNA"), obrien), MethodNameProblem::Taken);
    EXPECT_EQ(checkMethodNameInTable(QStringLiteral("ANNA"), 0), MethodNameProblem::Taken);
    EXPECT_EQ(checkMethodNameInTable(tricky.toUpper(), 0), MethodNameProblem::Taken);
    EXPECT_EQ(checkMethodNameInTable(QStringLiteral("Bruno"), 0), MethodNameProblem::None);
}


// A write killed half-way leaves its temporary file "<name>.XXXXXX" beside the methods; the next
// write, or the next start, removes it, and nothing else.
TEST_F(MethodsTableTest, LeftoverTemporaryFilesGoAtTheNextWriteOrStart)
{
    // a method whose very name has the temporary form is a method, not a leftover
    sql(QStringLiteral("INSERT INTO \"Autori\" (\"Nome\") VALUES ('Steiner.Modern')"));
    ASSERT_TRUE(writeMethodFile(QStringLiteral("Steiner.Modern"), {methodEntry(QStringLiteral("A"), 1)}).ok);
    const QString folder = methodsFolder();
    QFile outside(dataFolder() + QStringLiteral("/outside"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    auto plant = [&](const QString& name) {
        QFile f(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\"half");
    };
    const QStringList leftovers = {QStringLiteral("Mine.aB3xYz"), QStringLiteral("Other.Q1w2E3"),
                                   QStringLiteral("Steiner.Modern.zz99AA")};
    const QStringList kept = {QStringLiteral("Mine.ab"), QStringLiteral("Mine.abc_12"), QStringLiteral("Mine.abcdefg"),
                              QStringLiteral("Steiner.Modern")};
    for (const bool atStart : {false, true}) {
        SCOPED_TRACE(atStart ? "at start" : "at the next write");
        for (const QString& n : leftovers + kept.mid(0, 3))
            plant(n);
        QFile::remove(folder + QStringLiteral("/Link.abcdef"));
        ASSERT_EQ(::symlink(QFile::encodeName(outside.fileName()).constData(),
                            QFile::encodeName(folder + QStringLiteral("/Link.abcdef")).constData()), 0);
        if (atStart)
            tidyAfterStart();
        else
            ASSERT_TRUE(writeMethodFile(QStringLiteral("Mine"), {methodEntry(QStringLiteral("B"), 2)}).ok);
        QStringList expected = kept + QStringList{QStringLiteral("Link.abcdef"), QStringLiteral("Mine")};
        expected.sort();
        QStringList present = QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System);
        present.sort();
        EXPECT_EQ(present, expected);
        EXPECT_TRUE(QFile::exists(outside.fileName()));
    }
}

// A database that could not be opened (here: a file that cannot grow while it is made) is told by
// its reason wherever a statement meets it, not by the statement's own follow-on failure
// ("Parameter count mismatch", "database not open").
TEST(MethodsWithoutADatabase, EveryReadTellsWhyTheDatabaseWasNotOpened)
{
    Database::closeForTests();
    useFreshDataFolder();
    QString opened;
    QStringList told;
    {
        const FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.ok());
        ASSERT_FALSE(Database::open().isOpen());
        opened = Database::lastOpenError();
        QString error;
        EXPECT_FALSE(methodNames(&error).has_value());
        told << error;
        EXPECT_FALSE(findMethod(QStringLiteral("Mine"), &error).has_value());
        told << error;
        EXPECT_FALSE(readMeasure(3, &error).has_value());
        told << error;
        EXPECT_FALSE(checkMethodNameInTable(QStringLiteral("Mine"), 0, &error).has_value());
        told << error;
        PointStore store;
        EXPECT_FALSE(store.put(7000003, QStringLiteral("1"), QStringLiteral("2")));
        told << store.lastError();
    }
    Database::closeForTests();
    ASSERT_FALSE(opened.isEmpty());
    for (const QString& t : told)
        EXPECT_EQ(t.toStdString(), opened.toStdString());
}

TEST_F(MethodsTableTest, AWriteThatFailsIsToldAndChangesNothing)
{
    auto& dlg = scriptDialogs();
    ASSERT_TRUE(storeMethodFile(QStringLiteral("Told"), {methodEntry(QStringLiteral("A"), 1)}));
    const QByteArray before = [] {
        QFile f(methodFilePath(QStringLiteral("Told")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    dlg.answerMsgBox(MsgResult::OK);
    const bool stored = [&] {
        const FileSizeLimit limit(20);
        EXPECT_TRUE(limit.ok());
        return storeMethodFile(QStringLiteral("Told"), {methodEntry(QStringLiteral("A"), 1),
                                                        methodEntry(QStringLiteral("B"), 2)});
    }();
    EXPECT_FALSE(stored);
    ASSERT_EQ(dlg.messages().size(), 1u);
    EXPECT_TRUE(dlg.messages().at(0).text.startsWith(QStringLiteral("The method file could not be written:")));
    EXPECT_EQ(dlg.messages().at(0).icon, MsgIcon::Critical);
    QFile f(methodFilePath(QStringLiteral("Told")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

}  // namespace
}  // namespace quendra::test

