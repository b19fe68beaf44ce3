#include "platform/UnsavedQuestionBox.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/PlatformTexts.h"
#include "platform/TextLabel.h"

namespace quendra {

namespace {

// A button text shown as written: an ampersand in a patient's name makes no mnemonic.
QString literal(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

UnsavedQuestionBox::UnsavedQuestionBox(const UnsavedQuestion& question, const QString& title,
                                       const QStringList& buttons, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    setModal(true);
    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* icon = new TextLabel(this);
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(side, side));
    icon->setAlignment(Qt::AlignTop);
    top->addWidget(icon);
    text = new TextLabel(question.text, this);
    text->setWordWrap(true);
    text->setMinimumWidth(360);
    top->addWidget(text, 1);
    column->addLayout(top);
    const bool canStore = !buttons.value(0).isEmpty();
    auto* hint = new TextLabel(canStore ? platform::texts::UnsavedKeysHint : platform::texts::UnsavedKeysHintNoStore, this);
    column->addWidget(hint);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    storeButton = new QPushButton(literal(buttons.value(0)), this);
    discardButton = new QPushButton(literal(buttons.value(1)), this);
    stayButton = new QPushButton(literal(buttons.value(2)), this);
    for (QPushButton* b : {storeButton, discardButton, stayButton}) {
        b->setShortcut(QKeySequence());
        row->addWidget(b);
    }
    // no key reaches a button (a blank typed for another window would press the one with the
    // focus): the keys go to the box, where Enter presses the default, stay
    for (QPushButton* b : {storeButton, discardButton, stayButton}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
    }
    stayButton->setDefault(true);
    // work that belongs to nobody cannot be stored: no store button, and Alt+S answers nothing
    storeButton->setVisible(canStore);
    storeButton->setEnabled(canStore);
    column->addLayout(row);
    connect(storeButton, &QPushButton::clicked, this, [this] {
        m_answer = UnsavedAnswer::Store;
        accept();
    });
    connect(discardButton, &QPushButton::clicked, this, [this] {
        m_answer = UnsavedAnswer::Discard;
        accept();
    });
    connect(stayButton, &QPushButton::clicked, this, [this] {
        m_answer = UnsavedAnswer::Stay;
        reject();
    });
    setFocusPolicy(Qt::StrongFocus);
}

void UnsavedQuestionBox::keyPressEvent(QKeyEvent* event)
{
    // Enter (the default button) and Escape stay; every other key is dropped here, so a letter
    // or a blank typed for another window answers nothing. The keyboard's way to store or discard
    // takes a modifier, which no typing for another window presses by chance: Alt+S, Alt+D.
    if (event->modifiers() == Qt::AltModifier && (event->key() == Qt::Key_S || event->key() == Qt::Key_D)) {
        QPushButton* b = event->key() == Qt::Key_S ? storeButton : discardButton;
        if (b->isEnabled())
            b->click();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        m_answer = UnsavedAnswer::Stay;
        QDialog::keyPressEvent(event);
        return;
    default: event->accept(); return;
    }
}

}  // namespace quendra
