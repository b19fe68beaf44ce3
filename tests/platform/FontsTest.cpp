// The Windows fonts the windows name come out as installed families of the same kind.
#include <QFont>
#include <QFontInfo>
#include <gtest/gtest.h>

#include "platform/Fonts.h"

TEST(Fonts, NamedFontsMapToFamiliesOfTheSameKind)
{
    quendra::installFontSubstitutes();
    const struct {
        const char* named;
        const char* family;
    } cases[] = {
        {"Comic Sans MS", "Comic Neue"},       {"MS Sans Serif", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"}, {"Verdana", "DejaVu Sans"},
        {"Arial", "Liberation Sans"},
    };
    for (const auto& c : cases) {
        const QFontInfo info(QFont(QString::fromLatin1(c.named), 10));
        EXPECT_EQ(info.family(), QString::fromLatin1(c.family)) << c.named;
    }
}
