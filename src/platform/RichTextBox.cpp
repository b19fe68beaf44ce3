#include "platform/RichTextBox.h"

#include <QTextDocument>

#include "imaging/core/PictureGuard.h"

namespace quendra {

RichTextBox::RichTextBox(QWidget* parent)
    : QTextEdit(parent), m_budget(std::make_shared<imaging::PictureBudget>())
{
    connect(document(), &QTextDocument::contentsChanged, this, [this] { giveBackWhenReplaced(); });
}

RichTextBox::~RichTextBox()
{
    m_budget->giveBack(m_charged);
}

void RichTextBox::sharePictureBudget(std::shared_ptr<imaging::PictureBudget> budget)
{
    if (!budget)
        return;
    m_budget->giveBack(m_charged);
    m_charged = 0;
    m_budget = std::move(budget);
}

void RichTextBox::giveBackWhenReplaced()
{
    if (m_shown.isNull() && m_charged > 0) {
        m_budget->giveBack(m_charged);
        m_charged = 0;
    }
}

QVariant RichTextBox::loadResource(int type, const QUrl& name)
{
    if (type != QTextDocument::ImageResource)
        return QString();  // a valid answer: nothing named by the text is read
    giveBackWhenReplaced();
    m_shown = document()->rootFrame();
    const qint64 before = m_budget->taken();
    const QImage picture = imaging::textPicture(name, m_budget.get());
    m_charged += m_budget->taken() - before;
    return picture;
}

}  // namespace quendra
