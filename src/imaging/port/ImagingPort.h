#pragma once
// What other subsystems may ask of the imaging subsystem. Free functions with no widget types;
// the composition root connects them to the windows.
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace quendra::imaging {

// One row of the parameter dialog: a caption and an input of a kind with its default value
// (a text or number, a QColor, a list with its items and the current index, a check box).
struct ParameterRow {
    enum Kind { Text = 0, Colour = 1, List = 2, Check = 3, Option = 4 };
    QString caption;
    QVariant value;
    Kind kind = Text;
    QStringList items;  // List: the entries
};

// Shows the parameter dialog modally with these rows under `title`. The answer holds one value
// per row (the text, the QColor, the list's index, the check state); nothing when cancelled.
std::optional<QList<QVariant>> askParameters(const QString& title, const QList<ParameterRow>& rows);

// Puts this picture (or none) into the curve tool's picture box.
void setCurveToolPicture(const QImage& picture);

}  // namespace quendra::imaging
