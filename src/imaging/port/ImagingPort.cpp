/*
 * Defines every link declared in ImagingLinks.h, each under the name "imaging." followed by its
 * function's name, and gives each port function a body that calls its link. The arguments go
 * through unchanged and the result comes back unchanged. Callers of the port therefore depend on
 * no dialog or command code; what runs is whatever the composition root put into the link.
 */
#include "imaging/port/ImagingLinks.h"

namespace quendra::imaging {

namespace links {
// Each name here is spelled to match its variable and its port function one for one; keeping them
// matched is what lets a name be traced to the function.
Link<std::optional<QList<QVariant>>(const QString&, const QList<ParameterRow>&)> askParameters{
    "imaging.askParameters"};
Link<void(ImagingDocument&, int, const ErrorSink&)> effectsCommand{"imaging.effectsCommand"};
Link<void(ImagingDocument&, int)> cropCommand{"imaging.cropCommand"};
Link<void(ImagingDocument&, int, int, bool, const ErrorSink&)> effectsPreset{"imaging.effectsPreset"};
Link<void(ImagingDocument&, int)> transformsCommand{"imaging.transformsCommand"};
Link<void(const QImage&)> setCurveToolPicture{"imaging.setCurveToolPicture"};
Link<void(ImagingDocument&, int, const ErrorSink&)> filtersCommand{"imaging.filtersCommand"};
Link<void(ImagingDocument&, int, int, const ErrorSink&)> filterPreset{"imaging.filterPreset"};
Link<bool(ImagingDocument&)> sharpenPicture{"imaging.sharpenPicture"};
Link<void(ImagingDocument&, const ErrorSink&)> brightContrast{"imaging.brightContrast"};
Link<bool(ImagingDocument&, int)> edgeProfile{"imaging.edgeProfile"};
Link<bool(ImagingDocument&)> oilPainting{"imaging.oilPainting"};
Link<void(const QImage&)> openCurveTool{"imaging.openCurveTool"};
Link<std::optional<FloodFillChoice>()> askFloodFill{"imaging.askFloodFill"};
Link<void(ImagingDocument&)> chooseDrawColour{"imaging.chooseDrawColour"};
Link<void(ImagingDocument&)> selectTextureFile{"imaging.selectTextureFile"};
Link<void(ImagingDocument&, int)> exampleTexture{"imaging.exampleTexture"};
Link<void(ImagingDocument&, int)> gradientTexture{"imaging.gradientTexture"};
Link<void(const TextDialogHost&)> openTextDialog{"imaging.openTextDialog"};
Link<void(ImagingDocument&, bool, const ErrorSink&)> slideShow{"imaging.slideShow"};
Link<void(ImagingDocument&, int, const ErrorSink&)> stepByStepDemo{"imaging.stepByStepDemo"};
Link<void(ImagingDocument&, DemoCommand, const DemoHost&, const ErrorSink&)> runDemo{"imaging.runDemo"};
Link<void(bool, const ImagingDocument&)> showHistogram{"imaging.showHistogram"};
Link<void()> stopAnimations{"imaging.stopAnimations"};
Link<QImage(DemoPicture)> demoPicture{"imaging.demoPicture"};
}  // namespace links

// Pure forwarders from here on: no argument is checked or altered, so documents, pictures and
// ErrorSinks reach the filled function just as the caller passed them.
void setCurveToolPicture(const QImage& picture)
{
    links::setCurveToolPicture(picture);
}

void openCurveTool(const QImage& picture)
{
    links::openCurveTool(picture);
}

// The optional from the link is returned as is, so an empty answer reaches the caller unchanged.
std::optional<QList<QVariant>> askParameters(const QString& title, const QList<ParameterRow>& rows)
{
    return links::askParameters(title, rows);
}

void effectsCommand(ImagingDocument& doc, int item, const ErrorSink& raise)
{
    links::effectsCommand(doc, item, raise);
}

void cropCommand(ImagingDocument& doc, int item)
{
    links::cropCommand(doc, item);
}

void filtersCommand(ImagingDocument& doc, int item, const ErrorSink& raise)
{
    links::filtersCommand(doc, item, raise);
}

void filterPreset(ImagingDocument& doc, int item, int preset, const ErrorSink& raise)
{
    links::filterPreset(doc, item, preset, raise);
}

// These return the link's bool directly; the port adds no result of its own.
bool sharpenPicture(ImagingDocument& doc) { return links::sharpenPicture(doc); }
void brightContrast(ImagingDocument& doc, const ErrorSink& raise) { links::brightContrast(doc, raise); }
bool edgeProfile(ImagingDocument& doc, int strength) { return links::edgeProfile(doc, strength); }
bool oilPainting(ImagingDocument& doc) { return links::oilPainting(doc); }

void effectsPreset(ImagingDocument& doc, int submenu, int item, bool ditherPalette, const ErrorSink& raise)
{
    links::effectsPreset(doc, submenu, item, ditherPalette, raise);
}

// DemoHost and ErrorSink are passed by reference straight through to the link.
void runDemo(ImagingDocument& doc, DemoCommand command, const DemoHost& host, const ErrorSink& raise)
{
    links::runDemo(doc, command, host, raise);
}
void showHistogram(bool visible, const ImagingDocument& doc) { links::showHistogram(visible, doc); }
void stopAnimations() { links::stopAnimations(); }
QImage demoPicture(DemoPicture which) { return links::demoPicture(which); }

void transformsCommand(ImagingDocument& doc, int item)
{
    links::transformsCommand(doc, item);
}

// Takes no document; the link alone decides what the answer holds.
std::optional<FloodFillChoice> askFloodFill()
{
    return links::askFloodFill();
}

void chooseDrawColour(ImagingDocument& doc)
{
    links::chooseDrawColour(doc);
}

void selectTextureFile(ImagingDocument& doc)
{
    links::selectTextureFile(doc);
}

void exampleTexture(ImagingDocument& doc, int k)
{
    links::exampleTexture(doc, k);
}

void gradientTexture(ImagingDocument& doc, int direction)
{
    links::gradientTexture(doc, direction);
}

// The host goes to the link by const reference, unchanged.
void openTextDialog(const TextDialogHost& host)
{
    links::openTextDialog(host);
}

void slideShow(ImagingDocument& doc, bool fading, const ErrorSink& raise)
{
    links::slideShow(doc, fading, raise);
}

// Like the other forwarders, `which` goes to the link unchanged.
void stepByStepDemo(ImagingDocument& doc, int which, const ErrorSink& raise)
{
    links::stepByStepDemo(doc, which, raise);
}

}  // namespace quendra::imaging
