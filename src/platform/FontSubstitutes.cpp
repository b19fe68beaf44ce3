/*
 * Registers Qt font substitutions so each Windows family the program names resolves to an
 * installed family, tried in the listed order, with a DejaVu face of the same style last.
 */
#include "platform/FontSubstitutes.h"

#include <QFont>
#include <QStringList>

namespace quendra {

void installFontSubstitutes()
{
    // Debian packages: fonts-comic-neue, fonts-liberation, fonts-dejavu-core (scripts/deps.sh).
    QFont::insertSubstitutions(QStringLiteral("Comic Sans MS"),
                               {QStringLiteral("Comic Neue"), QStringLiteral("DejaVu Sans")});
    // The sans families share one list, Liberation Sans first.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                               {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    QFont::insertSubstitutions(QStringLiteral("Verdana"), {QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}

}  // namespace quendra
