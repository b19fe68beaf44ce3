#pragma once
// The growth and treatment simulation ("V T O"): on the right the drawing handed over by the
// drawing editor, with the forecast drawn over it, zoomed into the shown picture PIC from the
// working picture PicLoad; on the left the growth-period slider and fifteen panel sliders, each
// with a locked value box holding what the construction reads. Every release of a slider runs the
// construction again (twice: the second run takes the first run's vertical growth).
#include <QAction>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <map>
#include <optional>

#include "patients/core/PatientModels.h"
#include "platform/Form.h"
#include "platform/HoverButton.h"
#include "platform/PictureBox.h"
#include "platform/TextLabel.h"

// A slider that reports the mouse as the panel needs it: a press, every movement over it
// (pressed or not) and the release, each after the slider has taken it.
class VtoSlider : public QSlider {
    Q_OBJECT
public:
    explicit VtoSlider(QWidget* parent = nullptr);
    // A step was refused: a click held on the groove repeats it no more.
    void refused();
    bool repeating() const { return repeatAction() != SliderNoAction; }

signals:
    void mouseDown();
    void mouseMoved();
    void mouseUp();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool m_refused = false;
};

class FrmVTO : public quendra::Form {
    Q_OBJECT
public:
    FrmVTO();

    // The drawing editor's "VTO": the drawing on the clipboard and in both pictures, the patient's
    // names on the panel, the window shown (its activation resets the growth period). The drawing
    // is the current patient's, or with `patient` 0 nobody's: then no patient is named, on the
    // panel, the printed page or the way to the image window, until another patient's turn.
    static void open(const QImage& drawing, qint64 patient);

    void onLoad() override;
    void onActivate() override;
    void onUnload(bool& cancel) override;

    // ---- pictures
    quendra::PictureBox* PIC = nullptr;       // shown: PicLoad at the zoom
    quendra::PictureBox* PicLoad = nullptr;   // hidden working picture, millimetres
    quendra::PictureBox* Picture1 = nullptr;  // hidden staging copy for the printed page
    // The drawing is one patient's: when another patient becomes current the pictures go and the
    // names follow, so no forecast of that patient is drawn on this one's drawing.
    quendra::patients::PatientBinding* patientBinding = nullptr;
    float ZoomX = 1;
    float ZoomY = 1;

    // ---- growth period
    VtoSlider* Slider1 = nullptr;
    quendra::TextLabel* Label6 = nullptr;

    // ---- panel (sliders 2..16 and their value boxes)
    VtoSlider* Slider2 = nullptr;
    VtoSlider* Slider3 = nullptr;
    VtoSlider* Slider4 = nullptr;
    VtoSlider* Slider5 = nullptr;
    VtoSlider* Slider6 = nullptr;
    VtoSlider* Slider7 = nullptr;
    VtoSlider* Slider8 = nullptr;
    VtoSlider* Slider9 = nullptr;
    VtoSlider* Slider10 = nullptr;
    VtoSlider* Slider11 = nullptr;
    VtoSlider* Slider12 = nullptr;
    VtoSlider* Slider13 = nullptr;
    VtoSlider* Slider14 = nullptr;
    VtoSlider* Slider15 = nullptr;
    VtoSlider* Slider16 = nullptr;
    QLineEdit* TextNX = nullptr;
    QLineEdit* TextBaX = nullptr;
    QLineEdit* TextDcX = nullptr;
    QLineEdit* TextXIX = nullptr;
    QLineEdit* TextPmX = nullptr;
    QLineEdit* TextEnX = nullptr;
    QLineEdit* TextAX = nullptr;
    QLineEdit* TextPocclAX = nullptr;
    QLineEdit* TextPocclPX = nullptr;
    QLineEdit* TextRuota = nullptr;
    QLineEdit* TextAngGon = nullptr;
    QLineEdit* TextRotmax = nullptr;
    QLineEdit* TextIncSup = nullptr;
    QLineEdit* TextIncInf = nullptr;
    QLineEdit* Textall = nullptr;
    QLineEdit* CrescitaPostRotate = nullptr;
    QRadioButton* OptRotMand = nullptr;
    QRadioButton* OptAngGon = nullptr;
    quendra::TextLabel* Label1 = nullptr;  // first name
    quendra::TextLabel* Label2 = nullptr;  // surname
    QPushButton* ZoomxP = nullptr;
    QPushButton* ZoomxM = nullptr;
    quendra::HoverButton* HoverButton1 = nullptr;  // "C A D"
    quendra::HoverButton* HoverButton3 = nullptr;  // "Morphing"

    // ---- menus
    QAction* mnurep = nullptr;
    QAction* mnuesci = nullptr;
    QMenu* mnuprint = nullptr;
    QAction* mnuimm = nullptr;
    QAction* mnufrm = nullptr;
    QAction* mnumodifica = nullptr;

    // ---- the panel's behaviour
    void Slider1_MouseDown();
    void Slider1_MouseMove();
    void Slider1_MouseUp();
    // The thumb of a panel slider moved (mouse or keyboard).
    void panelSlider_Scroll(VtoSlider* slider);
    // A move of a panel slider by the mouse or the keyboard, before it takes effect: the sliders
    // that need a growth period stay where they stand without one, and say so.
    void refuseMove(VtoSlider* slider);
    // The mouse was released over a panel slider.
    void panelSlider_MouseUp(VtoSlider* slider);
    void OptAngGon_Click();
    void OptRotMand_MouseMove();
    void ZoomxP_Click();
    void ZoomxM_Click();
    // PIC made again from PicLoad at the zoom.
    void RedrawPic();
    // The working tracing refreshed from the current patient's landmark record.
    void Command5_Click();
    // One run of the construction, with the mandibular rotation or the gonial angle.
    void Command1_Click();
    void Command6_Click();
    // Two runs with the rotation, each shown (nothing without a growth period).
    void HoverButton2_Click();
    // Two runs with the gonial angle, each shown.
    void gonialRecompute();
    // The panel's sliders brought in line with the value boxes.
    void Command4_Click();
    // One degree of mandibular rotation where the cranial base angle asks for it.
    void automaticRotation();

    // ---- the ways out
    void mnuimm_Click();
    void mnufrm_Click();
    // "&Edit": the picture to the image window through the clipboard; a busy clipboard is told,
    // never an empty image window shown.
    void mnumodifica_Click();
    void HoverButton1_Click();
    void HoverButton3_Click();
    void mnurep_Click();
    void mnuesci_Click();

    // The value box of a panel slider.
    QLineEdit* boxOf(const VtoSlider* slider) const;
    // A number as the value boxes hold it (general form, the locale the form writes in), and back.
    QString boxText(double v) const;
    std::optional<double> boxNumber(const QLineEdit* box) const;
    // The cranial base angle the automatic rotation goes by: the comparative report's row when it
    // is this patient's, else measured on the patient's landmarks; none when neither is known.
    std::optional<double> cranialBaseAngle() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The message that refuses a move of the slider now; none when it may move.
    const QString* refusal(const VtoSlider* slider) const;
    std::optional<double> cranialBaseAngleFromLandmarks() const;
    // Takes a picture into PicLoad, which takes the picture's size.
    void loadWorkingPicture(const QImage& picture);
    // One run of the construction on the working tracing with the panel's values, drawn on
    // PicLoad; false (told once) when it cannot be computed.
    bool runConstruction(bool gonial);
    // Sets a slider from code: no Scroll, the box is left alone.
    static void setQuietly(QSlider* slider, int value);
    void showPatientNames();

    QImage m_received;  // the drawing handed over at opening
    bool m_nobodys = false;  // the drawing handed over is nobody's: no patient is named for it
    QLocale m_locale;
    bool m_oneMessage = false;   // within one release of the growth slider
    bool m_failureTold = false;
    QFont m_namesFont;
    std::map<const VtoSlider*, QLineEdit*> m_boxes;
};
