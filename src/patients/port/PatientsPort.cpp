#include "patients/port/PatientsPort.h"

#include "patients/port/PatientsLinks.h"

namespace quendra::patients {

namespace links {
Link<void()> loadCard{"patients.loadCard"};
Link<DataControl*()> cardCursor{"patients.cardCursor"};
Link<void()> showCard{"patients.showCard"};
Link<void()> hideCard{"patients.hideCard"};
Link<void()> showStartMenu{"patients.showStartMenu"};
Link<void()> chooseWorkingCalibration{"patients.chooseWorkingCalibration"};
Link<void()> showMagnifier{"patients.showMagnifier"};
Link<void()> unloadMagnifier{"patients.unloadMagnifier"};
Link<void()> parkAndEmptyPictureHolders{"patients.parkAndEmptyPictureHolders"};
Link<void()> showTracingSearch{"patients.showTracingSearch"};
}  // namespace links

void loadCard() { links::loadCard(); }
DataControl& cardCursor() { return *links::cardCursor(); }
void showCard() { links::showCard(); }
void hideCard() { links::hideCard(); }
void showStartMenu() { links::showStartMenu(); }
void chooseWorkingCalibration() { links::chooseWorkingCalibration(); }
void showMagnifier() { links::showMagnifier(); }
void unloadMagnifier() { links::unloadMagnifier(); }
void parkAndEmptyPictureHolders() { links::parkAndEmptyPictureHolders(); }
void showTracingSearch() { links::showTracingSearch(); }

}  // namespace quendra::patients
