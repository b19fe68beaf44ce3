/*
 * Declares one Link for each function of the image-window port, each typed with that function's
 * exact signature, so the forwarding calls and the root's wiring must agree on parameters and
 * result.
 */
#pragma once
// The links behind ImageWindowPort.h. Only the composition root fills them; everybody else calls the
// port's functions.
#include "common/Link.h"
#include "intake/port/ImageWindowPort.h"

namespace quendra::imagewindow::links {
extern Link<void()> emptyPicture;
extern Link<void()> showFree;
// The strings are first name, surname and ID, in that order, then the labels flag.
extern Link<void(const QString&, const QString&, const QString&, bool)> showForPatient;
extern Link<void(const QString&, const QString&, const QString&, const QString&)> showInPlaceOfUnread;
extern Link<bool()> mayTakePicture;
extern Link<bool()> showWithClipboardPicture;
extern Link<bool(const QString&)> showStoredPictureFor;
// The result is the port's ClipboardImport value, handed back unchanged.
extern Link<ClipboardImport()> importClipboardPicture;
extern Link<void(const QString&, const QString&, const QString&)> setForTracing;
extern Link<void()> show;
extern Link<bool()> isShown;
extern Link<bool()> worksForPatient;
extern Link<PictureOwner()> picturesPatient;
extern Link<void(const QString&, const QString&)> setPatientNames;
extern Link<QImage()> picture;
extern Link<void()> hide;
extern Link<int()> openFilterIndex;
extern Link<void(int)> keepOpenFilterIndex;
}  // namespace quendra::imagewindow::links
