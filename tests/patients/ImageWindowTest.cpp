// The start menu and the card opening the image window (once the image window is part of the
// program).
#if __has_include("intake/frmMain.h")
#include <QBuffer>

#include "WindowFixture.h"
#include "intake/frmMain.h"
#include "patients/frmInizio.h"
#include "patients/frmScheda.h"

using namespace quendra;
using namespace quendra::test;

class ImageWindowTest : public WindowTest {};

TEST_F(ImageWindowTest, StartMenuOpensItFreeAndStaysShown)
{
    auto& menu = Forms::show<frmInizio>();
    // Presses and then releases the first picture button at the same point, so the pair counts as
    // one click on the start menu.
    press(menu.picButton[0], QPoint(10, 10));
    release(menu.picButton[0], QPoint(10, 10));
    // ifLoaded gives null when the image window was never loaded, and the ASSERT stops the test
    // before it is used.
    auto* w = Forms::ifLoaded<frmMain>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    // Unlike the card in the next test, the start menu stays shown behind the image window.
    EXPECT_TRUE(menu.isVisible());
    for (QPushButton* b : {w->Command17, w->Command29tara, w->Command21, w->Command26})
        EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(w->Label1->isVisible());
}

TEST_F(ImageWindowTest, ImageWithAStoredRadiographShowsIt)
{
    QImage xray(60, 40, QImage::Format_RGB32);
    xray.fill(Qt::darkGray);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    xray.save(&buf, "PNG");
    QSqlQuery q = sql("INSERT INTO \"Pazienti\" (\"cognome\", \"Nome\", \"Maschile\", \"Data di nascita\", \"Data RX\", "
                      "\"TeleRX\") VALUES ('Raggi', 'Ugo', 1, '2001-05-01', '2012-06-01', ?)",
                      {png});
    const qint64 id = q.lastInsertId().toLongLong();
    auto& card = Forms::show<frmScheda>();
    card.Data1->setIndex("PrimaryKey");
    // Seeking the new row's key makes this patient the card's current record before the image
    // button is clicked.
    card.Data1->Seek("=", id);
    card.cmdImage->click();
    EXPECT_TRUE(dlg->messages().empty());
    auto& w = Forms::get<frmMain>();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(card.isVisible());
    EXPECT_EQ(w.picture().size(), QSize(60, 40));
    // With the stored picture loaded, these buttons are enabled, unlike in the start-menu case.
    for (QPushButton* b : {w.Command29tara, w.Command26})
        EXPECT_TRUE(b->isEnabled());
    // for a patient the picture can go to the drawing editor
    EXPECT_TRUE(w.Command14->isEnabled());
}
#endif
