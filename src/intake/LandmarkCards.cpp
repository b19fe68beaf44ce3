#include "intake/LandmarkCards.h"

#include "common/Units.h"

#include <QFont>

#include "common/RecordPunti.h"
#include "intake/IntakeTexts.h"
#include "intake/core/CardPicture.h"
#include "intake/core/Landmarks.h"
#include "platform/Forms.h"
#include "platform/TextLabel.h"

using namespace quendra;

namespace {


// One entry per card, in slot order: how to load, find and unload it through the registry.
struct CardOps {
    LandmarkCard& (*get)();
    LandmarkCard* (*ifLoaded)();
    void (*unload)();
};

template <class T>
CardOps opsFor()
{
    return {[]() -> LandmarkCard& { return Forms::get<T>(); },
            []() -> LandmarkCard* { return Forms::ifLoaded<T>(); }, [] { Forms::unload<T>(); }};
}

bool comesToTheFront(const QString& landmark)
{
    return landmark == QLatin1String("EN") || landmark == QLatin1String("S");
}

const std::array<CardOps, 31>& cardOps()
{
    static const std::array<CardOps, 31> table = {
        opsFor<frmN>(),   opsFor<frmEn>(),  opsFor<frmNm>(),  opsFor<frmSna>(), opsFor<frmA>(),
        opsFor<frmLs>(),  opsFor<frmLi>(),  opsFor<FrmB>(),   opsFor<frmPm>(),  opsFor<frmPg>(),
        opsFor<frmGn>(),  opsFor<frmMe>(),  opsFor<frmD>(),   opsFor<frmGo>(),  opsFor<frmXi>(),
        opsFor<frmBa>(),  opsFor<frmPc>(),  opsFor<frmDc>(),  opsFor<frmPo>(),  opsFor<frmS>(),
        opsFor<frmPt>(),  opsFor<frmOr>(),  opsFor<frmSnp>(), opsFor<frmPgc>(), opsFor<frmAis>(),
        opsFor<frmIs>(),  opsFor<frmIi>(),  opsFor<frmAii>(), opsFor<frm6s>(),  opsFor<frmOclp>(),
        opsFor<frmTmj>(),
    };
    return table;
}

int indexOf(const QString& landmark)
{
    const auto& family = quendra::intake::cardFamily();
    for (int i = 0; i < int(family.size()); ++i)
        if (landmark == QLatin1String(family[size_t(i)].landmark))
            return i;
    return -1;
}

}  // namespace

LandmarkCard::LandmarkCard(int familyIndex) : m_index(familyIndex)
{
    const QString lm = landmark();
    const bool isLs = lm == QLatin1String("LS");
    setObjectName(QString::fromLatin1(intake::cardFamily()[size_t(familyIndex)].form));
    setWindowTitle(intake::texts::programName);
    // Borderless and without a task-bar entry; the LS card keeps an ordinary border.
    if (!isLs)
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    // A card never takes the focus from the digitising form, where the user is clicking.
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    setFocusPolicy(Qt::NoFocus);
    // Cards come and go at every click: an unloaded card is kept and loaded again.
    setReusable(true);

    auto* body = new QWidget(this);
    body->setAutoFillBackground(true);
    QPalette pal = body->palette();
    pal.setColor(QPalette::Window, Qt::white);
    body->setPalette(pal);
    setCentralWidget(body);
    setFixedSize(twipsToPx(3840), twipsToPx(4530));

    Image1 = new ImageBox(body);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setStretch(true);
    Image1->setGeometry(twipsToPx(120), twipsToPx(120), twipsToPx(3660), twipsToPx(3255));
    Image1->setPicture(intake::drawCardPicture(lm));

    Label2 = new TextLabel(body);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont f = Label2->font();
    f.setPointSizeF(9);
    f.setBold(true);
    Label2->setFont(f);
    Label2->setGeometry(twipsToPx(120), twipsToPx(3450), twipsToPx(3660), twipsToPx(4500 - 3450));
    Label2->setText(intake::texts::helpText(lm));

    if (lm == QLatin1String("N") || lm == QLatin1String("EN")) {
        Shape1 = new QFrame(body);
        Shape1->setObjectName(QStringLiteral("Shape1"));
        Shape1->setFrameShape(QFrame::Box);
        Shape1->setLineWidth(2);
        Shape1->setStyleSheet(QStringLiteral("QFrame { border: 2px solid black; background: transparent; }"));
        if (lm == QLatin1String("N"))
            Shape1->setGeometry(twipsToPx(2520), twipsToPx(360), twipsToPx(615), twipsToPx(375));
        else
            Shape1->setGeometry(twipsToPx(2412), twipsToPx(315), twipsToPx(615), twipsToPx(375));
        Shape1->raise();
    }

    Timer1 = new QTimer(this);
    Timer1->setInterval(400);
    Timer2 = new QTimer(this);
    Timer2->setInterval(200);
    // Only the first card blinks: its square hides every 400 ms and shows again every 200 ms.
    // Started together, the two timers would fire at the same moments (every 400 ms both), and
    // the square would be shown again before it was ever seen hidden; so each hiding starts
    // the 200 ms of the showing afresh, and the square is hidden for 200 ms of every 400.
    if (lm == QLatin1String("N")) {
        connect(Timer1, &QTimer::timeout, this, [this] {
            Shape1->setVisible(false);
            Timer2->start();
        });
        connect(Timer2, &QTimer::timeout, this, [this] { Shape1->setVisible(true); });
    }
}

QString LandmarkCard::landmark() const
{
    return QString::fromLatin1(intake::cardFamily()[size_t(m_index)].landmark);
}

void LandmarkCard::onLoad()
{
    Timer1->start();
    Timer2->start();
    if (Shape1)
        Shape1->setVisible(true);
    if (m_index == indexOf(QStringLiteral("LS")))
        return;
    // Over the upper part of the digitising form's right-hand panel.
    move(twipsToPx(8000), twipsToPx(800));
    const auto& table = cardOps();
    for (int i = 0; i < int(table.size()); ++i)
        if (i != m_index)
            table[size_t(i)].unload();
}

void LandmarkCard::onUnload(bool&)
{
    Timer1->stop();
    Timer2->stop();
}

namespace quendra::intake::cards {

void show(const QString& landmark)
{
    const int i = indexOf(landmark);
    if (i < 0)
        return;
    const CardOps& o = cardOps()[size_t(i)];
    // The rule runs on every mouse move: a card already on screen is left as it is, neither
    // raised nor activated.
    if (LandmarkCard* c = o.ifLoaded(); c && c->isVisible())
        return;
    LandmarkCard& card = o.get();
    // Shown without activation: the focus stays on the digitising form. Only two cards are
    // brought to the front of the program's windows when they load.
    card.show();
    if (comesToTheFront(landmark))
        card.raise();
}

void showForSlot(int xSlot)
{
    const QString name = RecordPunti::landmarkName(xSlot);
    if (!name.isEmpty())
        show(name);
}

void unloadAll()
{
    for (const CardOps& o : cardOps())
        o.unload();
}

QList<LandmarkCard*> loaded()
{
    QList<LandmarkCard*> out;
    for (const CardOps& o : cardOps())
        if (LandmarkCard* c = o.ifLoaded())
            out.push_back(c);
    return out;
}

}  // namespace quendra::intake::cards
