#pragma once
// Method files: one text file per personal method, in the folder "methods" of the program's data
// folder, named after the method (no extension). One line per measure of the method, in list
// order: the measure's entry (description, ten blanks, ID) in double quotes, ended by carriage
// return and line feed, in the single-byte code page Windows-1252. A double quote inside an entry
// is written unchanged.
//
// A file is read line by line and rewritten whole: the new text goes to a temporary file that
// replaces the old one only when it was written completely, so a failed write leaves the old
// file as it was.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace quendra::personal {

// Why a method name cannot be used.
enum class MethodNameProblem {
    None,
    Empty,          // nothing but blanks
    PathSeparator,  // a slash or a backslash (the name is a file name)
    DotName,        // "." or ".."
    ControlChar,    // a control character (line breaks, NUL)
    TooLong,        // longer than a file name can be
    Taken,          // another method has the name, without regard to case
};

// The longest name a method file can have, in the bytes of the file system's encoding: a file
// name's 255 less the 7 of the temporary name the file is first written under.
inline constexpr int kMaxMethodNameBytes = 248;

// The largest method file that is read: far more lines than any method has measures.
inline constexpr qint64 kMaxMethodFileBytes = 1024 * 1024;

// Checks a method name (blanks around it ignored, as the name is used trimmed) against the
// names of the other methods.
MethodNameProblem checkMethodName(const QString& name, const QStringList& otherNames);

// The same check against the names of every method in the table Autori but the one of `ownId`
// (0 for a method not stored yet). A table that cannot be read gives no value.
std::optional<MethodNameProblem> checkMethodNameInTable(const QString& name, qint64 ownId,
                                                        QString* error = nullptr);

// The ID of the method of that name (blanks around it ignored, without regard to case, as names
// are checked). The name never becomes part of a statement, so an apostrophe or any other
// character is just a character. 0 when there is none; no value when the table cannot be read.
std::optional<qint64> findMethod(const QString& name, QString* error = nullptr);

// The names of every method, as stored. No value when the table cannot be read.
std::optional<QStringList> methodNames(QString* error = nullptr);

// The text a user is shown for a problem (empty for None).
QString methodNameProblemText(MethodNameProblem problem);

// The folder of the method files (made when missing).
QString methodsFolder();
// The file of a method: the folder, the trimmed name.
QString methodFilePath(const QString& name);

// The file's bytes for a list of entries, and the entries of a file's bytes. Reading takes each
// line (CR LF or LF) without its enclosing quotes; a quote inside the entry stays. Blank lines
// give nothing.
QByteArray encodeMethodFile(const QStringList& entries);
QStringList decodeMethodFile(const QByteArray& bytes);

// Windows-1252, the single-byte code page of the files. A character the code page has no place
// for is written as '?'.
QByteArray toCodePage(const QString& text);
QString fromCodePage(const QByteArray& bytes);

struct MethodFileResult {
    bool ok = false;
    QString error;  // why the file could not be read or written
};

// Reads a method's entries. A method without a file has no entries (ok, empty list). The name is
// checked as when a file is written, and only a regular file of the methods folder, not a link,
// of at most kMaxMethodFileBytes, is read: anything else gives no value and the reason.
std::optional<QStringList> readMethodFile(const QString& name, QString* error = nullptr);

// Rewrites a method's file whole from its entries. On failure the old file stays as it was.
// Leftover temporary files of earlier writes go first (removeLeftoverMethodFiles).
MethodFileResult writeMethodFile(const QString& name, const QStringList& entries);

// Neither reading nor writing follows a methods folder that is itself a link: the reason
// (MethodsFolderLink and the folder) when it is one, empty otherwise.
QString methodsFolderProblem();

// Removes what a write stopped half-way (the program killed) leaves in the methods folder: regular
// files named "<name>.XXXXXX" (six letters or digits), the form of a write's temporary file,
// unless a stored method has that very name. Run under the single-instance lock (at start and
// before each write), when no write of another instance can be under way. Returns the number
// removed; nothing is removed when the method names cannot be read.
int removeLeftoverMethodFiles();

}  // namespace quendra::personal
