#pragma once
// The Channels menu of the image window as data (its items, the prompts and how their answers
// are read), and the folder of alpha-mask pictures whose files the "Add Alpha Mask" submenu lists.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace quendra::imaging::channels {

// The menu's commands ("Add Alpha Mask" and its items go through addAlphaMask of the port).
enum Command : int {
    AddAlphaByColour,
    SetConstantAlpha,
    InvertAlpha,
    FlattenOntoColour,
    AntialiasAlpha,
    ClearAlpha,
    AdjustRgb,
    ShiftRgb,
    SwapRedGreen,
    SwapRedBlue,
    SwapBlueGreen,
    AdjustHsl,
};

namespace texts {
inline const QString alpha = QStringLiteral("Alpha");
inline const QString addAlphaMask = QStringLiteral("Add Alpha Mask");
inline const QString fromFile = QStringLiteral("From File");
inline const QString addAlphaByColour = QStringLiteral("Add Alpha by Color...");
inline const QString setConstantAlpha = QStringLiteral("Set Constant Alpha...");
inline const QString invertAlpha = QStringLiteral("Invert Alpha");
inline const QString flattenOntoColour = QStringLiteral("Flatten onto Color...");
inline const QString antialiasAlpha = QStringLiteral("Antialias (Blur Alpha)");
inline const QString clear = QStringLiteral("Clear");
inline const QString rgb = QStringLiteral("RGB");
inline const QString adjust = QStringLiteral("Adjust...");
inline const QString shift = QStringLiteral("Shift...");
inline const QString swap = QStringLiteral("Swap");
inline const QString swapRedGreen = QStringLiteral("Red && Green");
inline const QString swapRedBlue = QStringLiteral("Red && Blue");
inline const QString swapBlueGreen = QStringLiteral("Blue && Green");
inline const QString hsl = QStringLiteral("HSL");

inline const QString sizeMaskToFit = QStringLiteral("Size Mask to Fit?");
inline const QString tolerancePrompt = QStringLiteral("Enter Colormatch tolerance (0..100)");
inline const QString alphaPrompt = QStringLiteral("What Alpha? [0..255]");
inline const QString antialiasPrompt = QStringLiteral("Enter Antialias Level:");
inline const QString invertUndo = QStringLiteral("Invert Alpha");
// The merge-type prompt, every line ending with a line break.
QString mergePrompt();
inline const QString mergeDefault = QStringLiteral("2");
inline const QString toleranceDefault = QStringLiteral("5");
inline const QString alphaDefault = QStringLiteral("127");
inline const QString antialiasDefault = QStringLiteral("1");
// A mask that cannot be read.
inline const QString maskUnreadable = QStringLiteral("The alpha mask cannot be read:");
}  // namespace texts

// How the prompts' answers are read. Nothing means "ask again, with this answer as the default".
// The merge type: the answer's leading number (a text without one reads 0) within 0..8, rounded.
std::optional<int> mergeTypeAnswer(const QString& answer);
// A whole number within low..high: only a plain number counts ("12abc" and "abc" are asked
// again); halves go to the even neighbour.
std::optional<int> boundedWholeAnswer(const QString& answer, int low, int high);
// The antialias level: a plain number of 0 or more.
std::optional<double> antialiasAnswer(const QString& answer);

// The sources of the new red, green, blue and alpha of a swap command (0 red, 1 green, 2 blue,
// 3 alpha).
std::array<int, 4> swapSources(Command swap);
// The table of Invert Alpha: entry i is 255 - i.
std::array<unsigned char, 256> invertTable();

// The AlphaMasks folder beside the program, or, when there is none, the one in the data folder.
QString alphaMaskFolder();
// The picture files of a folder that can be read, by name (no sub-folders, no hidden files).
QStringList alphaMaskFiles(const QString& folder);
// A file name as a menu caption: an ampersand is doubled so it shows as itself.
QString menuCaption(const QString& fileName);

}  // namespace quendra::imaging::channels
