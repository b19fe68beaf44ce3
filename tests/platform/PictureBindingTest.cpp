#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/DataControl.h"
#include "platform/PictureBox.h"
#include "DbFixture.h"

using namespace quendra;

namespace {
class PictureBindingTest : public test::DbTest {};
}  // namespace

TEST_F(PictureBindingTest, RadiographBoxStoresTheFileBytesAndDrawingIsNotAnEdit)
{
    const qint64 id = addPatients(1).front();
    QTemporaryDir dir;
    const QString jpg = dir.filePath(QStringLiteral("rx.jpg"));
    QImage rx(60, 40, QImage::Format_RGB32);
    rx.fill(Qt::gray);
    ASSERT_TRUE(rx.save(jpg, "JPG"));
    QFile f(jpg);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray fileBytes = f.readAll();

    DataControl dc;
    dc.setRecordSource(QStringLiteral("Pazienti"));
    PictureBox box;
    box.resize(520, 520);
    box.setScaleMode(ScaleMode::Millimetres);
    dc.bind(QStringLiteral("TeleRX"), &box);
    dc.Seek(QStringLiteral("="), id);
    EXPECT_FALSE(box.hasPicture());

    ASSERT_EQ(box.loadPicture(jpg), PictureLoad::Ok);
    ASSERT_TRUE(dc.Update());
    EXPECT_EQ(stored(id, QStringLiteral("TeleRX")).toByteArray(), fileBytes);

    // Another window's view of the same record shows the same picture.
    DataControl other;
    other.setRecordSource(QStringLiteral("Pazienti"));
    ImageBox view;
    other.bind(QStringLiteral("TeleRX"), &view);
    other.Seek(QStringLiteral("="), id);
    EXPECT_EQ(view.picture().size(), QSize(60, 40));

    // Landmark dots drawn over the radiograph are not the picture: nothing to write.
    dc.Seek(QStringLiteral("="), id);
    box.pset(10, 10);
    box.line(5, 5, 20, 20);
    sql(QStringLiteral("UPDATE \"Pazienti\" SET \"TeleRX\" = ? WHERE \"ID\" = ?"),
        {QByteArray("changed elsewhere"), id});
    ASSERT_TRUE(dc.Update());
    EXPECT_EQ(stored(id, QStringLiteral("TeleRX")).toByteArray(), QByteArray("changed elsewhere"));
}
