/*
 * Keeps each personal method's entry list as a file in a methods folder under the data folder,
 * named after the method. Names are checked against file-name rules and against the other names in
 * table Autori, ignoring case and surrounding blanks. Reading opens the file without following a
 * link or blocking, accepts only a regular file, and enforces a size limit. Writing first removes
 * leftover temporary-looking files, then saves through a QSaveFile so the old file stays whole
 * until the new one is committed. Entries are stored as quoted CRLF lines, one byte per character,
 * through the code-page table.
 */
#include "personal/core/MethodFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "personal/PersonalTexts.h"
#include "platform/DataFolder.h"
#include "platform/Database.h"

namespace quendra::personal {

namespace {

// Windows-1252 at 0x80 .. 0x9F; the five places the code page leaves free keep the C1 control of
// the same number, so every byte reads back to the byte it was.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Characters below 0x80 and from 0xA0 to 0xFF keep their own value. A character found in the table
// becomes 0x80 plus its index. Anything else becomes '?', so text outside the code page does not
// read back as it was.
char toByte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == c)
            return char(0x80 + i);
    return '?';
}

}  // namespace

QByteArray toCodePage(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    // One byte per UTF-16 unit, so a character outside the basic plane becomes two '?' bytes.
    for (QChar c : text)
        out.append(toByte(c.unicode()));
    return out;
}

QString fromCodePage(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        // Every byte maps to exactly one character, so the output has as many characters as the
        // input has bytes.
        out.append(u >= 0x80 && u < 0xA0 ? QChar(kHighControls[u - 0x80]) : QChar(u));
    }
    return out;
}

// The checks run in a fixed order, and the first problem found is the one reported: "a/b" is a
// path-separator problem even if another method has that name. The length limit counts encoded
// bytes, so a character that encodes to several bytes uses up more of it.
MethodNameProblem checkMethodName(const QString& name, const QStringList& otherNames)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return MethodNameProblem::Empty;
    if (n.contains(QLatin1Char('/')) || n.contains(QLatin1Char('\\')))
        return MethodNameProblem::PathSeparator;
    if (n == QLatin1String(".") || n == QLatin1String(".."))
        return MethodNameProblem::DotName;
    for (QChar c : n)
        if (c.category() == QChar::Other_Control)
            return MethodNameProblem::ControlChar;
    if (QFile::encodeName(n).size() > kMaxMethodNameBytes)
        return MethodNameProblem::TooLong;
    for (const QString& other : otherNames)
        if (other.trimmed().compare(n, Qt::CaseInsensitive) == 0)
            return MethodNameProblem::Taken;
    return MethodNameProblem::None;
}

std::optional<MethodNameProblem> checkMethodNameInTable(const QString& name, qint64 ownId, QString* error)
{
    QSqlQuery q(Database::open());
    // Leaves out the method's own row, so saving a method under its own name, or with only a
    // change of case, is not reported as taken.
    q.prepare(QStringLiteral("SELECT \"Nome\" FROM \"Autori\" WHERE \"ID\" <> ?"));
    q.addBindValue(ownId);
    if (!q.exec()) {
        if (error)
            *error = Database::describeError(q.lastError());
        return std::nullopt;
    }
    QStringList others;
    while (q.next())
        others << q.value(0).toString();
    return checkMethodName(name, others);
}

// Gives the ID of the first name in ID order that matches, ignoring case and surrounding blanks.
// It gives 0 when none matches and no value when the query fails.
std::optional<qint64> findMethod(const QString& name, QString* error)
{
    QSqlQuery q(Database::open());
    q.prepare(QStringLiteral("SELECT \"ID\", \"Nome\" FROM \"Autori\" ORDER BY \"ID\""));
    if (!q.exec()) {
        if (error)
            *error = Database::describeError(q.lastError());
        return std::nullopt;
    }
    const QString wanted = name.trimmed();
    while (q.next())
        if (q.value(1).toString().trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return q.value(0).toLongLong();
    return 0;
}

std::optional<QStringList> methodNames(QString* error)
{
    QSqlQuery q(Database::open());
    if (!q.exec(QStringLiteral("SELECT \"Nome\" FROM \"Autori\" ORDER BY \"ID\""))) {
        if (error)
            *error = q.lastError().isValid() ? Database::describeError(q.lastError()) : Database::lastOpenError();
        return std::nullopt;
    }
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

QString methodNameProblemText(MethodNameProblem problem)
{
    switch (problem) {
    case MethodNameProblem::None: return QString();
    case MethodNameProblem::Empty: return texts::MethodNameEmpty;
    case MethodNameProblem::PathSeparator:
    case MethodNameProblem::DotName:
    case MethodNameProblem::ControlChar: return texts::MethodNameNotAFileName;
    case MethodNameProblem::TooLong: return texts::MethodNameTooLong;
    case MethodNameProblem::Taken: return texts::MethodNameTaken;
    }
    return QString();
}

QString methodsFolder()
{
    const QString folder = dataFolder() + QStringLiteral("/methods");
    // Creates the folder and any missing parents on every call, before its path is used.
    QDir().mkpath(folder);
    return folder;
}

QString methodFilePath(const QString& name)
{
    // The name is trimmed, so " A" and "A" name the same file. Both readers and writers check the
    // name first.
    return methodsFolder() + QLatin1Char('/') + name.trimmed();
}

QString methodsFolderProblem()
{
    const QString folder = methodsFolder();
    struct stat st {};
    // lstat looks at the folder entry itself, so a link in the folder's place is reported instead
    // of followed. Any other lstat failure gives no problem text.
    if (::lstat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISLNK(st.st_mode))
        return texts::MethodsFolderLink + QLatin1Char('\n') + folder;
    return QString();
}

// Removes regular files whose names look like a temporary save (any name, a dot, then six letters
// or digits, such as "abc.x1Y2z3") unless a method has exactly that name. It does nothing when the
// folder is a link or the names cannot be read, and returns how many files it removed.
int removeLeftoverMethodFiles()
{
    if (!methodsFolderProblem().isEmpty())
        return 0;
    const auto names = methodNames();
    if (!names)
        return 0;
    static const QRegularExpression temporary(QStringLiteral("^.+\\.[A-Za-z0-9]{6}$"));
    const QString folder = methodsFolder();
    int removed = 0;
    for (const QString& entry : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!temporary.match(entry).hasMatch())
            continue;
        bool isMethod = false;
        for (const QString& n : *names)
            isMethod = isMethod || n.trimmed().compare(entry, Qt::CaseInsensitive) == 0;
        if (isMethod)
            continue;
        // only a regular file: a link is removed as a link by unlink, but is not one of ours
        const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + entry);
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (::unlink(path.constData()) == 0)
            ++removed;
    }
    return removed;
}

QByteArray encodeMethodFile(const QStringList& entries)
{
    QByteArray out;
    for (const QString& e : entries)
        out += '"' + toCodePage(e) + "\"\r\n";
    return out;
}

QStringList decodeMethodFile(const QByteArray& bytes)
{
    QStringList entries;
    // Accepts LF and CRLF line ends. Trimming happens before the quotes are removed, so blanks
    // inside the quotes stay: "  abc " keeps its three blanks. A line of two quotes gives an empty
    // entry, while a blank line gives none.
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        // The first and the last quote enclose the entry; a quote between them belongs to it.
        if (line.startsWith('"'))
            line.remove(0, 1);
        if (line.endsWith('"'))
            line.chop(1);
        entries << fromCodePage(line);
    }
    return entries;
}

std::optional<QStringList> readMethodFile(const QString& name, QString* error)
{
    auto fail = [&](const QString& why) -> std::optional<QStringList> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // The same name check as for saving, so a read never builds a path from a name with a
    // separator or a dot name.
    if (const MethodNameProblem problem = checkMethodName(name, {}); problem != MethodNameProblem::None)
        return fail(methodNameProblemText(problem));
    if (const QString problem = methodsFolderProblem(); !problem.isEmpty())
        return fail(problem);
    const QString path = methodFilePath(name);
    // Never follows a link out of the folder, and never waits on a pipe or a device: opened
    // without following a link and without blocking, then only a regular file is read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int why = errno;
        // A method with no file yet reads as an empty list, not as an error.
        if (why == ENOENT)
            return QStringList();
        // O_NOFOLLOW on a link fails with ELOOP, which is reported as a file that is not regular.
        if (why == ELOOP)
            return fail(texts::MethodFileNotRegular + QLatin1Char('\n') + path);
        return fail(QString::fromLocal8Bit(std::strerror(why)) + QLatin1Char('\n') + path);
    }
    QFile file;
    // The QFile owns the descriptor from here on and closes it on every return below; only a
    // failed open needs the explicit close.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(file.errorString() + QLatin1Char('\n') + path);
    }
    struct stat st {};
    // fstat checks the file actually opened, not the path again, so the entry cannot be swapped
    // between the check and the read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return fail(texts::MethodFileNotRegular + QLatin1Char('\n') + path);
    if (st.st_size > kMaxMethodFileBytes)
        return fail(texts::MethodFileTooLarge + QLatin1Char('\n') + path);
    // read within the limit, even if the file grew since
    const QByteArray bytes = file.read(kMaxMethodFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString() + QLatin1Char('\n') + path);
    if (bytes.size() > kMaxMethodFileBytes)
        return fail(texts::MethodFileTooLarge + QLatin1Char('\n') + path);
    return decodeMethodFile(bytes);
}

MethodFileResult writeMethodFile(const QString& name, const QStringList& entries)
{
    MethodFileResult result;
    if (checkMethodName(name, {}) != MethodNameProblem::None) {
        // Returns the problem text, leaving ok false, and nothing is written.
        result.error = methodNameProblemText(checkMethodName(name, {}));
        return result;
    }
    if (const QString problem = methodsFolderProblem(); !problem.isEmpty()) {
        result.error = problem;
        return result;
    }
    // The count of removed files is not used; a failed removal does not stop the save.
    removeLeftoverMethodFiles();
    QSaveFile file(methodFilePath(name));
    // Never write over the old file in place: it stays whole until the new one is complete.
    file.setDirectWriteFallback(false);
    // Unbuffered, so a write the disk takes only in part is seen here (a buffered flush can
    // pass a short write over in silence).
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        result.error = file.errorString();
        return result;
    }
    const QByteArray bytes = encodeMethodFile(entries);
    // A disk that takes only part of a write gives a short count and no reason; writing the rest
    // again brings the reason ("No space left on device").
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            break;
        written += n;
    }
    if (written != bytes.size()) {
        // A short write with no error reported falls back to the MethodFileShort text.
        // cancelWriting drops the temporary file and leaves the old one as it was.
        result.error = file.error() != QFileDevice::NoError ? file.errorString() : texts::MethodFileShort;
        file.cancelWriting();
        return result;
    }
    // The new content replaces the old file only at commit; if commit fails, the old file stays as
    // it was.
    if (!file.commit()) {
        result.error = file.errorString();
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace quendra::personal
