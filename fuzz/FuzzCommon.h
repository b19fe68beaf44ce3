#pragma once
// Set-up shared by the fuzz targets: a core application (so Qt finds its image plugins) and a
// lowered picture cap. With the cap at 128 MiB, fuzz.sh runs with -malloc_limit_mb=512: any
// allocation above it is a size that escaped the check against the cap, and fails the run.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "imaging/core/ImageTypes.h"

namespace quendra::fuzz {

inline constexpr qint64 kFuzzCap = qint64(128) * 1024 * 1024;

inline void initialise(int* argc, char*** argv)
{
    static QCoreApplication* app = nullptr;
    if (!app)
        app = new QCoreApplication(*argc, *argv);
    imaging::setMaxPictureBytes(kFuzzCap);
}

// The same for targets that draw texts: fonts need a GUI application, on the offscreen platform,
// which needs no display.
inline void initialiseGui(int* argc, char*** argv, qint64 cap = kFuzzCap)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* app = nullptr;
    if (!app)
        app = new QGuiApplication(*argc, *argv);
    imaging::setMaxPictureBytes(cap);
}

inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

}  // namespace quendra::fuzz

#define QUENDRA_FUZZ_INIT                                                      \
    extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)               \
    {                                                                          \
        quendra::fuzz::initialise(argc, argv);                                 \
        return 0;                                                              \
    }
