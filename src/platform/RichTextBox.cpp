#include "platform/RichTextBox.h"

#include <QTextDocument>

#include "imaging/core/PictureGuard.h"

namespace quendra {

QVariant RichTextBox::loadResource(int type, const QUrl& name)
{
    if (type == QTextDocument::ImageResource)
        return imaging::textPicture(name);
    return QString();  // a valid answer: nothing named by the text is read
}

}  // namespace quendra
