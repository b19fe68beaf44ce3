// A note's text made ready on another thread (its document built there) and taken by its box in
// one step shows and stores exactly as the same text set into the box, its pictures named by the
// same keys where the box holds them already, and the document the box takes lives on the
// window's thread, owned by the box.
#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QTextDocument>
#include <QThread>
#include <future>

#include <gtest/gtest.h>

#include "platform/RichTextBox.h"

namespace quendra::test {
namespace {

QString preparedNotePicture(QColor colour, int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

// The text made ready by the box's preparer on a thread of its own, then taken by the box.
QString takeMadeElsewhere(RichTextBox& box, const QByteArray& utf8)
{
    RichTextBox::Preparer prepare = box.preparer();
    auto made = std::async(std::launch::async, [&prepare, &utf8] { return prepare(utf8); }).get();
    QString loaded;
    box.setPreparedText(made, &loaded);
    return loaded;
}

TEST(PreparedNoteText, ShowsAndStoresAsTheTextSetInTheBox)
{
    const QString red = preparedNotePicture(Qt::red, 5, 4);
    const QString blue = preparedNotePicture(Qt::blue, 3, 6);
    struct Case {
        const char* name;
        QString text;
        int kept;         // pictures the box holds
        bool shortNames;  // laid out by their keys
    };
    const Case cases[] = {
        {"plain text", QStringLiteral("first line\nsecond line <b>not markup"), 0, false},
        {"rich text, no picture", QStringLiteral("<p>one <b>bold</b></p><p>two</p>"), 0, false},
        {"a picture", QStringLiteral("<p>x <img src=\"%1\"> y</p>").arg(red), 1, true},
        {"the same picture twice and another",
         QStringLiteral("<p><img src=\"%1\"> a <img src='%2'></p><p><img src=\"%1\"></p>").arg(red, blue), 2, true},
        {"a picture's text shown as words (pictures named in full then)",
         QStringLiteral("<p>&lt;img src=\"%1\"&gt; <img src=\"%2\"></p>").arg(red, blue), 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray utf8 = c.text.toUtf8();
        RichTextBox set;
        set.setStoredText(utf8);
        RichTextBox made;
        const QString loaded = takeMadeElsewhere(made, utf8);
        EXPECT_EQ(made.storedUtf8(), set.storedUtf8());
        EXPECT_EQ(made.toPlainText(), set.toPlainText());
        EXPECT_EQ(loaded, made.toHtml()) << "the HTML written there is the box's";
        EXPECT_EQ(made.pictures()->kept(), c.kept);
        EXPECT_EQ(made.toHtml().contains(QLatin1String("base64")), !c.shortNames && c.kept > 0);
        EXPECT_EQ(made.document()->thread(), QCoreApplication::instance()->thread());
        EXPECT_EQ(made.document()->parent(), &made);
        // typed into afterwards, it stores as a box does
        QTextCursor end(made.document());
        end.movePosition(QTextCursor::End);
        end.insertText(QStringLiteral(" typed"));
        QTextCursor endSet(set.document());
        endSet.movePosition(QTextCursor::End);
        endSet.insertText(QStringLiteral(" typed"));
        EXPECT_EQ(made.storedUtf8(), set.storedUtf8());
    }
}

// A text made ready for a box that holds its pictures already names them by the keys the box
// holds (each picture kept once), and the box gives back only what the new text does not name.
TEST(PreparedNoteText, TakesThePicturesTheBoxHoldsByTheirKeys)
{
    const QString red = preparedNotePicture(Qt::red, 5, 4);
    const QString blue = preparedNotePicture(Qt::blue, 3, 6);
    const QString green = preparedNotePicture(Qt::green, 2, 2);
    RichTextBox box;
    box.setStoredText(QStringLiteral("<p><img src=\"%1\"> and <img src=\"%2\"></p>").arg(red, blue).toUtf8());
    ASSERT_EQ(box.pictures()->kept(), 2);
    const QString before = box.toHtml();
    const QString next = QStringLiteral("<p><img src=\"%1\"> then <img src=\"%2\"></p>").arg(red, green);
    takeMadeElsewhere(box, next.toUtf8());
    EXPECT_EQ(box.pictures()->kept(), 2) << "red kept once, blue given back, green added";
    // red goes by the key it had
    const QString redKey = before.mid(before.indexOf(QLatin1String("quendra-note:")),
                                      before.indexOf(QLatin1Char('"'), before.indexOf(QLatin1String("quendra-note:"))) -
                                          before.indexOf(QLatin1String("quendra-note:")));
    EXPECT_TRUE(box.toHtml().contains(redKey + QLatin1Char('"'))) << redKey.toStdString();
    RichTextBox plain;
    plain.setStoredText(next.toUtf8());
    EXPECT_EQ(box.storedUtf8(), plain.storedUtf8());
}

}  // namespace
}  // namespace quendra::test
