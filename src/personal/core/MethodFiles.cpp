#include "personal/core/MethodFiles.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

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
        out.append(u >= 0x80 && u < 0xA0 ? QChar(kHighControls[u - 0x80]) : QChar(u));
    }
    return out;
}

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
    for (const QString& other : otherNames)
        if (other.trimmed().compare(n, Qt::CaseInsensitive) == 0)
            return MethodNameProblem::Taken;
    return MethodNameProblem::None;
}

std::optional<MethodNameProblem> checkMethodNameInTable(const QString& name, qint64 ownId, QString* error)
{
    QSqlQuery q(Database::open());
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
    case MethodNameProblem::Taken: return texts::MethodNameTaken;
    }
    return QString();
}

QString methodsFolder()
{
    const QString folder = dataFolder() + QStringLiteral("/methods");
    QDir().mkpath(folder);
    return folder;
}

QString methodFilePath(const QString& name)
{
    return methodsFolder() + QLatin1Char('/') + name.trimmed();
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
    QFile file(methodFilePath(name));
    if (!file.exists())
        return QStringList();
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    QStringList entries;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        entries << decodeMethodFile(line);
    }
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return entries;
}

MethodFileResult writeMethodFile(const QString& name, const QStringList& entries)
{
    MethodFileResult result;
    if (checkMethodName(name, {}) != MethodNameProblem::None) {
        result.error = methodNameProblemText(checkMethodName(name, {}));
        return result;
    }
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
    if (file.write(bytes) != bytes.size()) {
        result.error = file.errorString();
        file.cancelWriting();
        return result;
    }
    if (!file.commit()) {
        result.error = file.errorString();
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace quendra::personal
