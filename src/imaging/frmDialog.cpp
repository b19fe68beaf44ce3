/*
 * Builds a parameter dialog row by row at run time. Each control array starts with a hidden design
 * control at element 0. The first row reuses those controls, and later rows get new widgets of the
 * same size, each placed 190 twips below the previous label while the body and window grow to fit.
 * Inputs report user edits through ControlChanged, which stays quiet while a row is being built.
 * OK and Cancel only hide the window, and Cancelled records which of them ended it.
 */
#include "imaging/frmDialog.h"

#include <QCloseEvent>
#include <QVBoxLayout>

#include "common/Units.h"
#include "platform/Dialogs.h"
#include "platform/DialogKeys.h"
#include "patients/port/PatientsPort.h"
#include "platform/TextLabel.h"

frmDialogColorButton::frmDialogColorButton(QWidget* parent) : QPushButton(parent)
{
    // The default black is applied through the style sheet here, so the button shows a colour
    // before any setBackColor call.
    setBackColor(back_);
}

void frmDialogColorButton::setBackColor(const QColor& c)
{
    back_ = c;
    // QColor::name gives the #rrggbb form, so any alpha kept in back_ is not shown.
    setStyleSheet(QStringLiteral("background-color: %1;").arg(c.name()));
}

frmDialog::frmDialog()
{
    setWindowTitle(QStringLiteral("Form1"));
    setWindowIcon(quendra::patients::cardIcon());
    auto* central = new QWidget(this);
    setCentralWidget(central);
    body_ = new QWidget(central);
    picBottom = new QWidget(central);
    cmdOK = new QPushButton(QStringLiteral("OK"), picBottom);
    cmdOK->setGeometry(quendra::twipsToPx(540), quendra::twipsToPx(240), quendra::twipsToPx(1335), quendra::twipsToPx(375));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), picBottom);
    cmdCancel->setGeometry(quendra::twipsToPx(3240), quendra::twipsToPx(240), quendra::twipsToPx(1335), quendra::twipsToPx(375));
    setDialogButtons(*this, cmdOK, cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, [this] { hide(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        Cancelled = true;
        hide();
    });

    // element 0 of every array exists from the start, invisible
    auto* l = lblLabel.add(0, new quendra::TextLabel(QStringLiteral("Label1"), body_));
    l->move(quendra::twipsToPx(120), quendra::twipsToPx(360));
    l->hide();
    auto* t = txtText.add(0, new QLineEdit(body_));
    t->setGeometry(quendra::twipsToPx(2100), quendra::twipsToPx(300), quendra::twipsToPx(3075), quendra::twipsToPx(315));
    auto* c = cmdColor.add(0, new frmDialogColorButton(body_));
    c->setGeometry(quendra::twipsToPx(2100), quendra::twipsToPx(300), quendra::twipsToPx(855), quendra::twipsToPx(315));
    auto* cb = cmbCombo.add(0, new QComboBox(body_));
    cb->setGeometry(quendra::twipsToPx(2100), quendra::twipsToPx(360), quendra::twipsToPx(3015), quendra::twipsToPx(315));
    auto* ck = chkCheck.add(0, new QCheckBox(body_));
    ck->setGeometry(quendra::twipsToPx(2100), quendra::twipsToPx(360), quendra::twipsToPx(2955), quendra::twipsToPx(255));
    auto* op = optOption.add(0, new QRadioButton(body_));
    op->setGeometry(quendra::twipsToPx(2100), quendra::twipsToPx(360), quendra::twipsToPx(3075), quendra::twipsToPx(255));
    for (QWidget* w : {static_cast<QWidget*>(t), static_cast<QWidget*>(c), static_cast<QWidget*>(cb),
                       static_cast<QWidget*>(ck), static_cast<QWidget*>(op)})
        w->hide();
    // The starting height is one empty 360-twip body above the 735-twip button strip; AddControl
    // grows both.
    setFixedWidth(quendra::twipsToPx(5415));
    body_->setGeometry(0, 0, quendra::twipsToPx(5415), quendra::twipsToPx(360));
    picBottom->setGeometry(0, quendra::twipsToPx(360), quendra::twipsToPx(5415), quendra::twipsToPx(735));
    setFixedHeight(quendra::twipsToPx(360) + quendra::twipsToPx(735));
}

template <class T>
T* frmDialog::rowControl(quendra::ControlArray<T>& array, int i, T* design)
{
    // Row 0 uses the design control as it is, keeping its design position; only later rows get a
    // new widget.
    if (i == 0)
        return design;
    T* w = nullptr;
    if constexpr (std::is_same_v<T, frmDialogColorButton>)
        w = new frmDialogColorButton(body_);
    else
        w = new T(body_);
    // The new widget has only the design size. AddControl positions it and calls show, because a
    // child added after the window is shown stays hidden until shown.
    w->resize(design->size());
    array.add(i, w);
    return w;
}

void frmDialog::AddControl(const QString& Caption, const QVariant& Default, int controlType)
{
    // While adding_ is set, the handlers below stay quiet, so filling in defaults does not raise
    // ControlChanged.
    adding_ = true;
    const int i = rows_;
    quendra::TextLabel* label = nullptr;
    if (i == 0) {
        label = lblLabel[0];
    } else {
        quendra::TextLabel* prev = lblLabel[i - 1];
        label = lblLabel.add(i, new quendra::TextLabel(body_));
        // The label keeps the left edge of the row above. The gap is measured from that label's
        // bottom, so a tall label pushes later rows down.
        label->move(prev->x(), prev->y() + prev->height() + quendra::twipsToPx(190));
    }
    QWidget* input = nullptr;
    switch (controlType) {
    case Text: {
        QLineEdit* e = rowControl(txtText, i, txtText[0]);
        e->setText(Default.toString());
        connect(e, &QLineEdit::textChanged, this, [this, e, i] {
            if (!adding_)
                emit ControlChanged(e, i);
        });
        input = e;
        break;
    }
    case Colour: {
        frmDialogColorButton* b = rowControl(cmdColor, i, cmdColor[0]);
        // A value that converts to a valid QColor is taken as it is. Otherwise it is read as a
        // QRgb number with alpha ignored, so 0xFF0000 gives red.
        b->setBackColor(Default.value<QColor>().isValid() ? Default.value<QColor>() : QColor::fromRgb(Default.toUInt()));
        connect(b, &QPushButton::clicked, this, [this, b, i] {
            const auto r = quendra::Dialogs::color(b->BackColor());
            if (!r.accepted)
                return;  // cancelling the colour dialog keeps the colour
            b->setBackColor(r.color);
            emit ControlChanged(b, i);
        });
        input = b;
        break;
    }
    case List: {
        // Default is not used for a list row, and no items are added here.
        QComboBox* cb = rowControl(cmbCombo, i, cmbCombo[0]);
        connect(cb, qOverload<int>(&QComboBox::activated), this, [this, cb, i] {
            if (!adding_)
                emit ControlChanged(cb, i);
        });
        input = cb;
        break;
    }
    case Check: {
        QCheckBox* ck = rowControl(chkCheck, i, chkCheck[0]);
        ck->setText(Caption);
        ck->setChecked(Default.toBool());
        connect(ck, &QCheckBox::clicked, this, [this, ck, i] {
            if (!adding_)
                emit ControlChanged(ck, i);
        });
        input = ck;
        break;
    }
    // Any unknown controlType also builds an option row. Option rows send no ControlChanged. All
    // radio buttons share body_ as parent, so Qt's auto-exclusivity unchecks the others when one
    // is chosen.
    case Option:
    default: {
        QRadioButton* op = rowControl(optOption, i, optOption[0]);
        op->setText(Caption);
        op->setChecked(Default.toBool());
        input = op;
        break;
    }
    }
    if (controlType == Check || controlType == Option) {
        label->setText(QString());
        label->hide();  // it still spaces the rows
    } else {
        label->setText(Caption);
        label->show();
    }
    label->adjustSize();
    // Without a floor of 13 pixels, an empty hidden label could shrink and crowd the next row,
    // whose place is taken from this label's bottom.
    if (label->height() < 13)
        label->resize(label->width(), 13);
    // row 0 keeps the design places (text and colour 60 twips above their label); later rows
    // stand level with their label
    if (i > 0)
        input->move(quendra::twipsToPx(2100), label->y());
    input->show();
    // The body ends 190 twips below this label, the same gap the next row would leave; the button
    // strip and the fixed height follow it.
    const int bodyHeight = label->y() + label->height() + quendra::twipsToPx(190);
    body_->resize(quendra::twipsToPx(5415), bodyHeight);
    picBottom->move(0, bodyHeight);
    setFixedHeight(bodyHeight + quendra::twipsToPx(735));
    ++rows_;
    adding_ = false;
}

void frmDialog::closeEvent(QCloseEvent* event)
{
    // the close box cancels and hides; the caller unloads the dialog
    Cancelled = true;
    // Ignoring the event keeps Qt from closing the window, so the caller can still read the
    // controls after the hide.
    event->ignore();
    hide();
}
