// The card's two pictures take every kind the image window's open dialog offers: a picture the
// program writes itself, in each kind it writes, is stored as the file's own bytes and shown.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "WindowFixture.h"
#include "imaging/core/ImageCodecs.h"
#include "patients/frmScheda.h"

using namespace quendra;
using namespace quendra::test;

class CardPictureKindsTest : public WindowTest {};

// Each kind the program writes (JPG, PNG, TIF, PCX, TGA, BMP, WMF, EMF, PSD, WBMP), of a grey
// picture (16 x 8: black on the left, white on the right), loaded by "Photo" and by the second
// picture's load: the field holds the file's bytes, no message is shown, and its viewer shows the
// picture, black on the left and white on the right.
TEST_F(CardPictureKindsTest, EachKindTheProgramWritesIsStoredAndShown)
{
    QSqlQuery q = sql("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\", \"Maschile\", \"Data di nascita\", "
                      "\"Data RX\") VALUES ('Foti', 'Ada', 1, '2001-05-01', '2012-06-01')");
    const qint64 id = q.lastInsertId().toLongLong();
    auto* card = &Forms::show<frmScheda>();
    card->Data1->setIndex("PrimaryKey");
    card->Data1->Seek("=", id);

    QImage picture(16, 8, QImage::Format_Grayscale8);
    picture.fill(255);
    for (int y = 0; y < 8; ++y)
        memset(picture.scanLine(y), 0, 8);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int kinds = 0;
    for (int code = format_codes::Jpg; code <= format_codes::Ico; ++code) {
        if (!codecs::canWrite(code))
            continue;
        ++kinds;
        for (const int which : {1, 2}) {
            const QString ext = codecs::extensionFor(code);
            SCOPED_TRACE(ext.toStdString() + (which == 1 ? " as the photo" : " as the second picture"));
            const QString path = dir.filePath(QStringLiteral("picture%1.%2").arg(which).arg(ext));
            ImagingError err;
            ASSERT_TRUE(codecs::writeFile(picture, ImageType::Grey8, path, code, {}, &err))
                << err.description.toStdString();
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();

            const size_t messagesBefore = dlg->messages().size();
            dlg->answerOpenFile(path);
            card->LoadPicture(which);
            EXPECT_EQ(dlg->messages().size(), messagesBefore) << messageTexts().join(u'|').toStdString();
            EXPECT_EQ(stored(id, which == 1 ? "imm1" : "Foto3").toByteArray(), bytes);
            TextLabel* viewer = which == 1 ? card->ImagingCtrl1 : card->ImagingCtrl2;
            QTRY_VERIFY_WITH_TIMEOUT(!viewer->pixmap().isNull(), 10'000);
            const QImage shown = viewer->pixmap().toImage();
            ASSERT_FALSE(shown.isNull());
            // the picture scaled into the viewer: twice as wide as high
            EXPECT_NEAR(shown.width(), 2 * shown.height(), 2);
            EXPECT_LE(qGray(shown.pixel(shown.width() / 8, shown.height() / 2)), 40);
            EXPECT_GE(qGray(shown.pixel(shown.width() * 7 / 8, shown.height() / 2)), 215);
        }
    }
    EXPECT_EQ(kinds, 10);
}
