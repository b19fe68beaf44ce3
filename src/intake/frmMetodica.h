#pragma once
// The methodology dialog: the choice of the analysis for the current patient (at most one box
// ticked, whoever ticks it) and "Show tracing", which sets the working calibration factor and the
// age, then opens the digitising form (or the results hub when every landmark is placed), or
// starts the personal analyses.
#include <QCheckBox>
#include <QFrame>

#include "platform/Form.h"
#include "platform/HoverButton.h"

class frmMetodica : public quendra::Form {
    Q_OBJECT
public:
    frmMetodica();

    QFrame* Frame1 = nullptr;
    QCheckBox* CheckZavro = nullptr;     // "Comparative analyses"
    QCheckBox* CheckDowns = nullptr;
    QCheckBox* CheckMcNamara = nullptr;
    QCheckBox* CheckRicketts = nullptr;
    QCheckBox* CheckStainer = nullptr;   // Steiner
    QCheckBox* Check1 = nullptr;         // "More Analysis": the personal methods
    quendra::HoverButton* cmdLocaliza = nullptr;     // "Show tracing"
    quendra::HoverButton* CommandAnnulla = nullptr;  // "Cancel"

    // The five built-in boxes, top to bottom.
    QList<QCheckBox*> builtInBoxes() const;
    QList<QCheckBox*> allBoxes() const;

    void cmdLocaliza_Click();
    void CommandAnnulla_Click();
    void RichiediPuntiBase();
    void LeggiPuntiZavro();
    void COORDINA();

    void onLoad() override;
    void onActivate() override;
    void onDeactivate() override;
    void onUnload(bool& cancel) override;

private:
    void onBoxToggled(QCheckBox* box, bool ticked);
    void publishChoice();
    void showChoice();
    bool m_showingChoice = false;
};
