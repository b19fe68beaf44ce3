/*
 * Installs the font substitutes, then makes the default dialog font the application font, so it
 * resolves through them.
 */
#include "platform/Fonts.h"

#include <QFont>
#include <QApplication>
#include <QStringList>

namespace quendra {

QFont defaultDialogFont()
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(8.25);
    return f;
}

void installProgramFonts()
{
    installFontSubstitutes();
    QApplication::setFont(defaultDialogFont());
}

}  // namespace quendra
