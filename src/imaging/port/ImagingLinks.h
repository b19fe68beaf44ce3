/*
 * Declares one Link per function of the imaging port, each with exactly that function's signature;
 * ImagingPort.cpp defines them under names of the form "imaging." plus the function name. Because
 * every port function only calls its link, a change of signature must be made in three places at
 * once: the port declaration, this declaration and the definition.
 */
#pragma once
// The links behind ImagingPort.h. Only the composition root fills them; everybody else calls the
// port's functions.
#include "common/Link.h"
#include "imaging/port/ImagingPort.h"

namespace quendra::imaging::links {
// Links that return std::optional pass an empty optional straight back to the port's caller, as
// askParameters and askFloodFill do.
extern Link<std::optional<QList<QVariant>>(const QString&, const QList<ParameterRow>&)> askParameters;
extern Link<void(ImagingDocument&, int, const ErrorSink&)> effectsCommand;
extern Link<void(ImagingDocument&, int)> cropCommand;
extern Link<void(ImagingDocument&, int, int, bool, const ErrorSink&)> effectsPreset;
extern Link<void(ImagingDocument&, int)> transformsCommand;
extern Link<void(const QImage&)> setCurveToolPicture;
extern Link<void(ImagingDocument&, int, const ErrorSink&)> filtersCommand;
extern Link<void(ImagingDocument&, int, int, const ErrorSink&)> filterPreset;
extern Link<bool(ImagingDocument&)> sharpenPicture;
extern Link<void(ImagingDocument&, const ErrorSink&)> brightContrast;
extern Link<bool(ImagingDocument&, int)> edgeProfile;
extern Link<bool(ImagingDocument&)> oilPainting;
extern Link<void(const QImage&)> openCurveTool;
extern Link<std::optional<FloodFillChoice>()> askFloodFill;
extern Link<void(ImagingDocument&)> chooseDrawColour;
extern Link<void(ImagingDocument&)> selectTextureFile;
extern Link<void(ImagingDocument&, int)> exampleTexture;
extern Link<void(ImagingDocument&, int)> gradientTexture;
extern Link<void(const TextDialogHost&)> openTextDialog;
extern Link<void(ImagingDocument&, bool, const ErrorSink&)> slideShow;
extern Link<void(ImagingDocument&, int, const ErrorSink&)> stepByStepDemo;
extern Link<void(ImagingDocument&, DemoCommand, const DemoHost&, const ErrorSink&)> runDemo;
extern Link<void(bool, const ImagingDocument&)> showHistogram;
extern Link<void()> stopAnimations;
extern Link<QImage(DemoPicture)> demoPicture;
}  // namespace quendra::imaging::links
