/*
 * Defines the image-window links, each named "imagewindow." followed by its port function's name,
 * and the port functions, which pass their arguments to the matching link and return its result
 * unchanged. Any behaviour, including what an unloaded window answers, comes from whatever the
 * composition root connected. Adding a port function needs three matching edits: the declaration
 * in the links header, the definition here, and the forwarder below.
 */
#include "intake/port/ImageWindowLinks.h"

namespace quendra::imagewindow {

namespace links {
// The name string repeats the function name so each link can be told apart by its name.
Link<void()> emptyPicture{"imagewindow.emptyPicture"};
Link<void()> showFree{"imagewindow.showFree"};
Link<void(const QString&, const QString&, const QString&, bool)> showForPatient{"imagewindow.showForPatient"};
Link<void(const QString&, const QString&, const QString&, const QString&)> showInPlaceOfUnread{
    "imagewindow.showInPlaceOfUnread"};
Link<bool()> mayTakePicture{"imagewindow.mayTakePicture"};
Link<bool()> showWithClipboardPicture{"imagewindow.showWithClipboardPicture"};
Link<bool(const QString&)> showStoredPictureFor{"imagewindow.showStoredPictureFor"};
Link<ClipboardImport()> importClipboardPicture{"imagewindow.importClipboardPicture"};
Link<void(const QString&, const QString&, const QString&)> setForTracing{"imagewindow.setForTracing"};
Link<void()> show{"imagewindow.show"};
Link<bool()> isShown{"imagewindow.isShown"};
Link<bool()> worksForPatient{"imagewindow.worksForPatient"};
Link<PictureOwner()> picturesPatient{"imagewindow.picturesPatient"};
Link<void(const QString&, const QString&)> setPatientNames{"imagewindow.setPatientNames"};
Link<QImage()> picture{"imagewindow.picture"};
Link<void()> hide{"imagewindow.hide"};
Link<int()> openFilterIndex{"imagewindow.openFilterIndex"};
Link<void(int)> keepOpenFilterIndex{"imagewindow.keepOpenFilterIndex"};
}  // namespace links

// Returning the result of a void call is allowed in C++ and changes nothing; some forwarders here
// write it that way, some do not.
void emptyPicture()
{
    return links::emptyPicture();
}

void showFree()
{
    return links::showFree();
}

// Arguments go on in the declared order; swapping firstName and surname in either the port or the
// link signature would still compile, since all are QString.
void showForPatient(const QString& firstName, const QString& surname, const QString& id, bool labels)
{
    return links::showForPatient(firstName, surname, id, labels);
}

void showInPlaceOfUnread(const QString& firstName, const QString& surname, const QString& id, const QString& cause)
{
    return links::showInPlaceOfUnread(firstName, surname, id, cause);
}

bool mayTakePicture()
{
    return links::mayTakePicture();
}

bool showWithClipboardPicture()
{
    return links::showWithClipboardPicture();
}

bool showStoredPictureFor(const QString& id)
{
    return links::showStoredPictureFor(id);
}

// The enum is passed through without being checked, so NoPicture and ClipboardBusy reach the
// caller as the linked function reported them.
ClipboardImport importClipboardPicture()
{
    return links::importClipboardPicture();
}

void setForTracing(const QString& firstName, const QString& surname, const QString& id)
{
    links::setForTracing(firstName, surname, id);
}

void show()
{
    return links::show();
}

bool isShown()
{
    return links::isShown();
}

QImage picture()
{
    return links::picture();
}

void hide()
{
    links::hide();
}

// The index is passed through as the link gives it; the port promises a 1-based value, so any
// conversion to a 0-based filter position is left to the caller.
int openFilterIndex()
{
    return links::openFilterIndex();
}

void keepOpenFilterIndex(int index)
{
    links::keepOpenFilterIndex(index);
}

bool worksForPatient()
{
    return links::worksForPatient();
}

// The struct is returned by value; an id of 0 from the link is what callers take for nobody's
// picture.
PictureOwner picturesPatient()
{
    return links::picturesPatient();
}

void setPatientNames(const QString& firstName, const QString& surname)
{
    links::setPatientNames(firstName, surname);
}

}  // namespace quendra::imagewindow
