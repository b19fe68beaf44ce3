#pragma once
// What the small programs that draw the resources beside the program after every build share:
// one argument (where to write), the offscreen platform to draw on, and a message on the error
// stream with a failing exit code when something cannot be written.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace quendra::generator {

// The main of such a program: `write` writes the files under the argument and returns what went
// wrong (empty when all was written).
inline int run(int argc, char** argv, const char* argumentName, const std::function<QString(const QString&)>& write)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s %s\n", argv[0], argumentName);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString problem = write(QString::fromLocal8Bit(argv[1]));
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return 1;
    }
    return 0;
}

inline QString cannotWrite(const QString& path) { return QStringLiteral("cannot write ") + path; }

// Writes each picture under its file name into `folder` (made when missing); what went wrong.
inline QString writePictures(const QString& folder, const std::vector<std::pair<QString, QImage>>& pictures,
                             const char* format)
{
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot make ") + folder;
    for (const auto& [name, picture] : pictures) {
        const QString path = QDir(folder).filePath(name);
        if (!picture.save(path, format))
            return cannotWrite(path);
    }
    return QString();
}

}  // namespace quendra::generator
