// Method files: their bytes, their names, and a write that fails.
#include <QDir>
#include <QFile>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include "personal/MethodFileStore.h"
#include "personal/PersonalTexts.h"
#include "personal/core/MethodFiles.h"
#include "personal/core/PersonalData.h"
#include "platform/DataFolder.h"
#include "platform/DbFixture.h"
#include "support/DialogScript.h"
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
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QStringList longer;
    for (int i = 1; i <= 20; ++i)
        longer << methodEntry(QStringLiteral("Measure %1").arg(i), i);
    const MethodFileResult r = writeMethodFile(QStringLiteral("Kept"), longer);
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(fileBytes(QStringLiteral("Kept")), before);
    EXPECT_EQ(*readMethodFile(QStringLiteral("Kept")), old);
    // no half-written file is left beside it
    EXPECT_EQ(QDir(methodsFolder()).entryList(QDir::NoDotAndDotDot | QDir::Files),
              QStringList{QStringLiteral("Kept")});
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


TEST_F(MethodsTableTest, AWriteThatFailsIsToldAndChangesNothing)
{
    auto& dlg = scriptDialogs();
    ASSERT_TRUE(storeMethodFile(QStringLiteral("Told"), {methodEntry(QStringLiteral("A"), 1)}));
    const QByteArray before = [] {
        QFile f(methodFilePath(QStringLiteral("Told")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 20;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    dlg.answerMsgBox(MsgResult::OK);
    const bool stored = storeMethodFile(QStringLiteral("Told"), {methodEntry(QStringLiteral("A"), 1),
                                                                 methodEntry(QStringLiteral("B"), 2)});
    setrlimit(RLIMIT_FSIZE, &saved);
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
