#pragma once
// The curve tool: the user clicks control points over the image window's picture, sees the
// natural cubic spline through them, drags points with the right button, fixes finished curves
// into the picture and hands the result back to the image window. A translucent template window
// (FormEtereo) can lie over the picture as a tracing guide.
#include <QImage>
#include <QString>
#include <vector>

#include "imaging/core/CubicSpline.h"
#include "platform/Form.h"
#include "platform/PictureBox.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QAction;

class frmSplines : public quendra::Form {
    Q_OBJECT
public:
    frmSplines();

    void onUnload(bool& cancel) override;

    // The drawing square (the picture worked on) and the white board behind it, which receives
    // every finished curve.
    quendra::PictureBox* picQuadro = nullptr;
    quendra::PictureBox* PictBianco = nullptr;

    QPushButton* CommandMain = nullptr;  // "OK"
    QPushButton* Command10 = nullptr;    // "End Curve"
    QPushButton* Command9 = nullptr;     // "Show Curve"
    QPushButton* Command7 = nullptr;     // "Edit Curve"
    QPushButton* Command2 = nullptr;     // "Delete Last Curve"
    QPushButton* Command5 = nullptr;     // "Delete"
    QPushButton* Command19 = nullptr;    // "Delete Background"
    QCheckBox* CheckTemplate = nullptr;  // "Templates"
    QPushButton* CmdColore = nullptr;    // the curve colour
    QLineEdit* Text1 = nullptr;          // line thickness, "1".."9"
    QAction* mnuExit = nullptr;
    QAction* mnuZoomShow = nullptr;
    QAction* mnuZoomRemove = nullptr;

    // The template window's angle in whole degrees, as text; "1" when this window is created.
    QString Text2 = QStringLiteral("1");

    // ---- the curve
    int NPI = 3;
    int NPC = 1000;
    std::vector<quendra::imaging::SplinePoint> Pi;
    std::vector<quendra::imaging::SplinePoint> Pc;
    int PuntoSelezionato = 0;
    bool InSpostamento = false;
    double ScostamentoX = 0.0;
    double ScostamentoY = 0.0;
    QColor curveColour{255, 0, 0};
    // x of each control point as the point table writes it ("#0.000"); the placement rule reads it
    std::vector<QString> tableX;
    bool polygonShown = false;     // the polygon lines
    bool handlesShown = true;      // the point handles
    QColor polygonColour{Qt::red};  // red until the polygon is first shown for editing
    QString pointerX, pointerY;    // the last pointer position over the square, "#0.###"

    // ---- routines
    // Sets the target's user scale for the bounds; false (after the message) on bad bounds.
    bool Quadro(quendra::PictureBox& target, double xmin, double xmax, double ymin, double ymax,
                const QString& labelFormat, const QString& xName, int handlePixels, double& offX,
                double& offY);
    static double ArrotondaSu(double v);
    void NuovaCurva();
    void AggiornaPunti();
    void PosizionaMarcatori();
    void MuoviPunto(double x, double y);
    int PuntoVicino(double x, double y) const;
    void DisegnaCurva(quendra::PictureBox& target);
    // The square's repaint: clears the on-screen drawing, draws the curve, the polygon and the
    // handles.
    void repaintSquare();

    // ---- commands
    void OK_Click();
    void EndCurve_Click();
    void ShowCurve_Click();
    void EditCurve_Click();
    void DeleteLastCurve_Click();
    void Delete_Click();
    void DeleteBackground_Click();
    void Templates_Click();
    void Colour_Click();
    void Thickness_Change();
    void Exit_Click();

    // ---- mouse on the square (user units)
    void squareMouseDown(Qt::MouseButton button, double x, double y);
    void squareMouseMove(Qt::MouseButtons buttons, double x, double y);
    void squareMouseUp();
    void squareClick();

    // The thickness in pixels (the text, "2" when it does not read).
    int thickness() const;

protected:
    void changeEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void closeTemplate();
    void setPointTableRow(int k);
    void showColourFace();
    bool m_created = false;
};
