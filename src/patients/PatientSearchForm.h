#pragma once
// What the three patient search windows (frmCerca, frmFind, frmSelez) share: the combo box with
// the texts searched so far, the surname / first-name options, the list of matches, the hidden
// search label, the typing rule and the search itself. Each window gives its texts, its
// failure message and what a double click on an entry does.
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>
#include <optional>

#include "patients/core/PatientSearch.h"
#include "patients/core/SearchResults.h"
#include "platform/DataControl.h"
#include "platform/Form.h"
#include "platform/TextLabel.h"
#include "platform/WidestText.h"

namespace quendra {

class PatientSearchForm : public Form {
    Q_OBJECT
public:
    QGroupBox* Frame1 = nullptr;        // a click on its bare surface empties the list
    QComboBox* ComboCerca = nullptr;    // the text to search for, and every text searched
    QRadioButton* OptionCogno = nullptr;
    QRadioButton* OptionNome = nullptr;
    QListView* List1 = nullptr;         // one entry per match; each carries its patient ID
    patients::SearchResults* entries = nullptr;  // what List1 shows
    DataControl* Data1 = nullptr;       // stands on the last search result
    QLineEdit* TextID = nullptr;        // hidden: the ID of the chosen entry
    TextLabel* lblCerca = nullptr;      // the search routine; hidden where a button runs it

    // The search: adds the text to the combo's list, empties the list, fills it with the
    // matches and says "No match!" when there is none. False when the database could not run it
    // (the window's failure message was shown, the combo emptied).
    bool search();

    // The selected row of List1; -1 when no entry is selected.
    int selectedRow() const;
    // Double click on List1: what the window does with the selected entry (or with none).
    void dblClickList() { pick(selectedRow()); }

protected:
    PatientSearchForm();
    patients::NameField field() const;

    // What each window says when the database cannot run the search.
    virtual QString failureText() const = 0;
    // Called after "No match!" was shown.
    virtual void afterNoMatch() {}
    // A double click on the list; `row` is the selected entry, -1 when none is selected.
    virtual void pick(int row) = 0;

    // The search on `text` in `field` (the chosen option when none is given); "No match!" only
    // when `tellNoMatch`; `failure` is the message for a search the database cannot run.
    bool searchText(const QString& text, bool tellNoMatch, const QString& failure,
                    std::optional<patients::NameField> field = std::nullopt);
    // Empties the combo: its drop-down list and its text.
    void clearCombo();
    void emptyList() { entries->clear(); }

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The row under the frame where each window puts its commands.
    QHBoxLayout* commandRow = nullptr;

private:
    void typed(const QString& text);
    // Makes every entry of the list as wide as the widest, wherever it stands, so the list
    // scrolls sideways to the end of it; and widens the window, where it is narrower and the
    // screen has room, so that the widest entry shows whole.
    void widenForEntries();

    WidestText m_widest;  // the widest entry of the list, found at each search
};

}  // namespace quendra
