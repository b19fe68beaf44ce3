// A window's labels and the tool tips of typed lines show their text as its characters: a value
// written like a picture's markup is neither laid out nor followed to the file it names.
#include <QApplication>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <gtest/gtest.h>

#include "platform/TextLabel.h"
#include "platform/TwipsLayout.h"
#include "support/BlockingFiles.h"

using namespace quendra;

TEST(TextLabel, ALabelAndTheToolTipOfALineMadeSmallerShowMarkupAsItsCharacters)
{
    const test::NamedFiles files;
    ASSERT_TRUE(files.ready);
    for (const QString& named : {files.fifo, files.picture}) {
        SCOPED_TRACE(named.toStdString());
        test::OpenWatch opened(named);
        ASSERT_TRUE(opened.watching());
        // a letterhead line too long for its box, so that it is made smaller and is its tool tip
        const QString line = QStringLiteral("Studio <img src=\"%1\"> Via Garibaldi 128  Bologna").arg(named);
        test::FifoWatchdog watchdog(files.fifo);
        QWidget window;
        window.resize(400, 100);
        auto* label = new TextLabel(&window);
        label->setGeometry(0, 0, 60, 16);
        QFont design = label->font();
        design.setPointSizeF(12);
        showWholeLine(label, line, design);
        window.show();
        (void)window.grab();
        ASSERT_FALSE(label->toolTip().isEmpty());
        // the tool tip as Qt shows it when the pointer rests on the box
        QToolTip::showText(label->mapToGlobal(QPoint(2, 2)), label->toolTip(), label);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                (void)w->grab();
        QToolTip::hideText();
        watchdog.finished();
        EXPECT_FALSE(watchdog.blocked());
        EXPECT_FALSE(opened.touched());
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_EQ(label->text().toStdString(), line.toStdString());
        EXPECT_EQ(QTextDocumentFragment::fromHtml(label->toolTip()).toPlainText().toStdString(), line.toStdString());
    }
    EXPECT_EQ(plainToolTip(QString()), QString());  // no text, no tool tip
}
