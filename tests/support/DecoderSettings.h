#pragma once
// The decoding process's program and limits as a test found them, put back when it ends; and a
// decoder that never answers.
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "imaging/core/DecoderProcess.h"

namespace quendra::test {

struct DecoderSettingsGuard {
    QString program = imaging::decoder::program();
    imaging::decoder::Limits limits = imaging::decoder::limits();
    ~DecoderSettingsGuard()
    {
        imaging::decoder::setProgram(program);
        imaging::decoder::setLimits(limits);
    }
    // From here on every picture goes to `program` (a fresh process: the idle ones are ended),
    // each decode held to a second of CPU time and its box put up after `progressAfterMs`.
    void decodeWith(const QString& program, int progressAfterMs) const
    {
        imaging::decoder::Limits l = limits;
        l.cpuSeconds = 1;
        l.progressAfterMs = progressAfterMs;
        imaging::decoder::setLimits(l);
        imaging::decoder::endIdle();
        imaging::decoder::setProgram(program);
    }
};

// A decoding program `name` in `dir` that is a shell script of `body` (a decoder that misbehaves
// as the test needs). Empty when it cannot be made.
inline QString decoderScript(const QTemporaryDir& dir, const QString& name, const QByteArray& body)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write("#!/bin/sh\n" + body + "\n") < 0)
        return {};
    f.close();
    return f.setPermissions(f.permissions() | QFileDevice::ExeOwner) ? path : QString();
}

// A decoding program in `dir` that only sleeps: it neither answers nor spends CPU time, long past
// any wall-clock end a test sets and short of a test hung for good. Empty when it cannot be made.
inline QString sleepingDecoder(const QTemporaryDir& dir)
{
    return decoderScript(dir, QStringLiteral("sleeping-decoder"), "exec sleep 20");
}

}  // namespace quendra::test
