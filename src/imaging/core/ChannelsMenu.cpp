/*
 * Builds the Channels menu's merge prompt and reads the answers to its prompts. The merge type
 * takes any leading number, while the whole-number and antialias answers must first pass a
 * plain-number check. It also gives each swap's channel order, the invert table, and the readable
 * picture files of the alpha-mask folder with their menu captions.
 */
#include "imaging/core/ChannelsMenu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

#include "imaging/core/CommandValues.h"
#include "imaging/core/ImageCodecs.h"
#include "imaging/core/PictureHeader.h"
#include "platform/DataFolder.h"

namespace quendra::imaging::channels {

QString texts::mergePrompt()
{
    const char* lines[] = {"Please select one of the following merge types.",
                           "",
                           "0 = Replace Existing Alpha",
                           "1 = Use the most opaque per pixel",
                           "2 = Use the most transparent per pixel",
                           "3 = Add to the existing alpha",
                           "4 = Subtract from the existing alpha",
                           "5 = Logical AND with the existing alpha",
                           "6 = Logical OR with the existing alpha",
                           "7 = Logical XOR with the existing alpha",
                           "8 = Use only the existing alpha"};
    QString text;
    // Every line, the blank one and the last included, gets its own line break.
    for (const char* l : lines)
        text += QString::fromLatin1(l) + QLatin1Char('\n');
    return text;
}

namespace {

bool isPlainNumber(const QString& answer)
{
    // Optional spaces and sign, then digits with an optional fraction or a fraction alone: " +12.5
    // " and ".5" pass, while "12abc", "1e3" and an empty answer do not.
    static const QRegularExpression plain(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)\\s*$"));
    return plain.match(answer).hasMatch();
}

}  // namespace

std::optional<int> mergeTypeAnswer(const QString& answer)
{
    const double v = command::leadingNumber(answer);
    // The negated range test also turns away NaN; "3.4" passes and is rounded to 3.
    if (!(v >= 0 && v <= 8))
        return std::nullopt;
    return command::nearestWhole(v);
}

std::optional<int> boundedWholeAnswer(const QString& answer, int low, int high)
{
    // The plain check must come first, since the leading number alone would read "12abc" as 12.
    if (!isPlainNumber(answer))
        return std::nullopt;
    const double v = command::leadingNumber(answer);
    if (!(v >= low && v <= high))
        return std::nullopt;
    return command::nearestWhole(v);
}

std::optional<double> antialiasAnswer(const QString& answer)
{
    if (!isPlainNumber(answer))
        return std::nullopt;
    const double v = command::leadingNumber(answer);
    if (!(v >= 0))
        return std::nullopt;
    return v;
}

std::array<int, 4> swapSources(Command swap)
{
    // Entry i names the old channel that feeds new channel i: for SwapRedBlue, new red takes 2
    // (blue) and new blue takes 0; any other command keeps the identity order.
    switch (swap) {
    case SwapRedGreen: return {1, 0, 2, 3};
    case SwapRedBlue: return {2, 1, 0, 3};
    case SwapBlueGreen: return {0, 2, 1, 3};
    default: return {0, 1, 2, 3};
    }
}

std::array<unsigned char, 256> invertTable()
{
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[size_t(i)] = static_cast<unsigned char>(255 - i);
    return t;
}

QString alphaMaskFolder()
{
    return installedResource(QStringLiteral("AlphaMasks"));
}

namespace {

}  // namespace

QStringList alphaMaskFiles(const QString& folder)
{
    QStringList kept;
    const QDir dir(folder);
    // A missing folder gives an empty list, not a failure.
    if (!dir.exists())
        return kept;
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& f : files)
        if (looksLikePicture(f.absoluteFilePath()))
            kept << f.fileName();
    return kept;
}

QString menuCaption(const QString& fileName)
{
    QString caption = fileName;
    // Qt reads a single ampersand as a shortcut marker, so "Frame & Window.png" becomes "Frame &&
    // Window.png".
    caption.replace(QLatin1Char('&'), QLatin1String("&&"));
    return caption;
}

}  // namespace quendra::imaging::channels
