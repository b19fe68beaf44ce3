/*
 * Fills the imaging port's links with this subsystem's commands and window handlers, so the rest
 * of the program reaches them only through those links. Most links get a plain function. A few get
 * small lambdas that pair two calls or pass a picture to the curve tool window. runDialog backs
 * the parameter prompt: it builds one control per row, shows the dialog modally and reads the
 * values back in row order.
 */
#include "imaging/ImagingWiring.h"

#include "imaging/ChannelsCommands.h"
#include "imaging/DrawCommands.h"
#include "imaging/AnimatedOverlays.h"
#include "imaging/DemoCommands.h"
#include "imaging/EffectsCommands.h"
#include "imaging/FiltersCommands.h"
#include "imaging/SlideShowCommand.h"
#include "imaging/StepDemos.h"
#include "imaging/EffectsPresets.h"
#include "imaging/frmDialog.h"
#include "imaging/frmSplines.h"
#include "imaging/port/ImagingLinks.h"
#include "platform/Forms.h"

namespace quendra::imaging {

namespace {

// Gives one value per row, in the same order as `rows`, or nothing when the dialog was cancelled.
// Each control is reached by its row's position, so the index used to fill the dialog and the
// index used to read it back must match.
std::optional<QList<QVariant>> runDialog(const QString& title, const QList<ParameterRow>& rows)
{
    auto* dlg = new frmDialog();
    dlg->setWindowTitle(title);
    for (int i = 0; i < rows.size(); ++i) {
        const ParameterRow& r = rows[i];
        // A list row starts with no value: its items are added afterwards, and its `value` is the
        // index of the entry to select. For example, a value of 2 selects the third item.
        dlg->AddControl(r.caption, r.kind == ParameterRow::List ? QVariant() : r.value, r.kind);
        if (r.kind == ParameterRow::List) {
            dlg->cmbCombo[i]->addItems(r.items);
            dlg->cmbCombo[i]->setCurrentIndex(r.value.toInt());
        }
    }
    Forms::showModal(*dlg);
    std::optional<QList<QVariant>> answer;
    // The form is unloaded whether or not the dialog was cancelled. Its values must therefore be
    // read before unloading.
    if (!dlg->Cancelled) {
        QList<QVariant> values;
        for (int i = 0; i < rows.size(); ++i) {
            switch (rows[i].kind) {
            case ParameterRow::Text:
                values << dlg->txtText[i]->text();
                break;
            case ParameterRow::Colour:
                values << dlg->cmdColor[i]->BackColor();
                break;
            case ParameterRow::List:
                // A list row answers with the selected index, not its text.
                values << dlg->cmbCombo[i]->currentIndex();
                break;
            case ParameterRow::Check:
                values << dlg->chkCheck[i]->isChecked();
                break;
            case ParameterRow::Option:
                values << dlg->optOption[i]->isChecked();
                break;
            }
        }
        answer = values;
    }
    Forms::unload(*dlg);
    return answer;
}

}  // namespace

void wirePort()
{
    links::askParameters = &runDialog;
    links::effectsCommand = &runEffectsCommand;
    links::cropCommand = &runCropCommand;
    links::filtersCommand = &runFiltersCommand;
    links::filterPreset = &runFilterPreset;
    links::sharpenPicture = &runSharpenButton;
    links::brightContrast = &runBrightContrast;
    links::edgeProfile = &runEdgeProfile;
    links::oilPainting = &runOilPainting;
    links::effectsPreset = &runEffectsPreset;
    links::transformsCommand = &runTransformsCommand;
    links::askFloodFill = &runAskFloodFill;
    links::chooseDrawColour = &runChooseDrawColour;
    links::selectTextureFile = &runSelectTextureFile;
    links::exampleTexture = &runExampleTexture;
    links::gradientTexture = &runGradientTexture;
    links::openTextDialog = &runOpenTextDialog;
    links::slideShow = &runSlideShow;
    links::stepByStepDemo = &runStepDemo;
    wireChannelsPort();
    links::runDemo = &runDemoCommand;
    links::showHistogram = &runShowHistogram;
    // Stopping animations also closes the random icons, in that order.
    links::stopAnimations = [] {
        runStopAnimations();
        closeRandomIcons();
    };
    links::demoPicture = &loadDemoPicture;
    // Only updates the curve tool's picture; Forms::get is used, so the window is not shown.
    links::setCurveToolPicture = [](const QImage& picture) {
        Forms::get<frmSplines>().picQuadro->setPicture(picture);
    };
    // Unlike setCurveToolPicture, this shows the curve tool window before giving it the picture.
    links::openCurveTool = [](const QImage& picture) {
        auto& tool = Forms::show<frmSplines>();
        tool.picQuadro->setPicture(picture);
    };
}

}  // namespace quendra::imaging
