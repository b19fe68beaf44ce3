#pragma once
// The 31 landmark help cards: small borderless windows beside the radiograph, each with a picture
// of the schematic tracing with its landmark marked and a line of text defining it. A card that
// loads unloads every other card, so one card at most is on screen.
#include <QTimer>

#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "platform/TextLabel.h"

class LandmarkCard : public quendra::Form {
    Q_OBJECT
public:
    // familyIndex: position in cardFamily() (slot order, LS sixth).
    explicit LandmarkCard(int familyIndex);

    quendra::ImageBox* Image1 = nullptr;
    quendra::TextLabel* Label2 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QFrame* Shape1 = nullptr;  // the square over N, on the first two cards only

    QString landmark() const;
    int familyIndex() const { return m_index; }

    void onLoad() override;
    void onUnload(bool& cancel) override;

private:
    int m_index;
};

#define QUENDRA_LANDMARK_CARD(Name, Index)                     \
    class Name : public LandmarkCard {                         \
    public:                                                    \
        Name() : LandmarkCard(Index) {}                        \
    };

QUENDRA_LANDMARK_CARD(frmN, 0)
QUENDRA_LANDMARK_CARD(frmEn, 1)
QUENDRA_LANDMARK_CARD(frmNm, 2)
QUENDRA_LANDMARK_CARD(frmSna, 3)
QUENDRA_LANDMARK_CARD(frmA, 4)
QUENDRA_LANDMARK_CARD(frmLs, 5)
QUENDRA_LANDMARK_CARD(frmLi, 6)
QUENDRA_LANDMARK_CARD(FrmB, 7)
QUENDRA_LANDMARK_CARD(frmPm, 8)
QUENDRA_LANDMARK_CARD(frmPg, 9)
QUENDRA_LANDMARK_CARD(frmGn, 10)
QUENDRA_LANDMARK_CARD(frmMe, 11)
QUENDRA_LANDMARK_CARD(frmD, 12)
QUENDRA_LANDMARK_CARD(frmGo, 13)
QUENDRA_LANDMARK_CARD(frmXi, 14)
QUENDRA_LANDMARK_CARD(frmBa, 15)
QUENDRA_LANDMARK_CARD(frmPc, 16)
QUENDRA_LANDMARK_CARD(frmDc, 17)
QUENDRA_LANDMARK_CARD(frmPo, 18)
QUENDRA_LANDMARK_CARD(frmS, 19)
QUENDRA_LANDMARK_CARD(frmPt, 20)
QUENDRA_LANDMARK_CARD(frmOr, 21)
QUENDRA_LANDMARK_CARD(frmSnp, 22)
QUENDRA_LANDMARK_CARD(frmPgc, 23)
QUENDRA_LANDMARK_CARD(frmAis, 24)
QUENDRA_LANDMARK_CARD(frmIs, 25)
QUENDRA_LANDMARK_CARD(frmIi, 26)
QUENDRA_LANDMARK_CARD(frmAii, 27)
QUENDRA_LANDMARK_CARD(frm6s, 28)
QUENDRA_LANDMARK_CARD(frmOclp, 29)
QUENDRA_LANDMARK_CARD(frmTmj, 30)

#undef QUENDRA_LANDMARK_CARD

namespace quendra::intake::cards {

// Shows the card of a landmark (by its abbreviation, or by its x slot in the landmark record),
// modeless and without taking the focus; a card already on screen is left alone (not loaded,
// raised or activated again). Unknown landmarks show nothing.
void show(const QString& landmark);
void showForSlot(int xSlot);

// Unloads the 31 cards one by one, in slot order.
void unloadAll();

// The cards loaded now (at most one outside the moment a card loads), in slot order.
QList<LandmarkCard*> loaded();

}  // namespace quendra::intake::cards
