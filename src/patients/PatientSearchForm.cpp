#include "patients/PatientSearchForm.h"

#include <QEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

#include "common/CodedItems.h"
#include "patients/PatientTexts.h"
#include "platform/Dialogs.h"
#include "platform/TextLabel.h"

namespace quendra {

namespace {
// The list takes every entry's size from one of them (uniform sizes keep thousands of matches
// quick to lay out): that size is as wide as the widest entry, wherever it stands, so every
// entry is laid out whole and the list scrolls sideways to the end of the widest.
class WholeEntries : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void setWidest(int width) { m_widest = width; }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setWidth(std::max(size.width(), m_widest));
        return size;
    }

private:
    int m_widest = 0;
};
}  // namespace

PatientSearchForm::PatientSearchForm()
{
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    Frame1 = new QGroupBox(central);
    auto* inFrame = new QVBoxLayout(Frame1);
    ComboCerca = new QComboBox(Frame1);
    ComboCerca->setEditable(true);
    // the search adds every text itself, duplicates and empty texts included
    ComboCerca->setInsertPolicy(QComboBox::NoInsert);
    ComboCerca->setDuplicatesEnabled(true);
    ComboCerca->setCompleter(nullptr);  // what is typed is searched as typed
    inFrame->addWidget(ComboCerca);
    auto* options = new QHBoxLayout;
    OptionCogno = new QRadioButton(Frame1);
    OptionNome = new QRadioButton(Frame1);
    OptionCogno->setChecked(true);
    options->addWidget(OptionCogno);
    options->addWidget(OptionNome);
    options->addStretch(1);
    inFrame->addLayout(options);
    List1 = new QListView(Frame1);
    entries = new patients::SearchResults(this);
    List1->setModel(entries);
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List1->setUniformItemSizes(true);
    List1->setItemDelegate(new WholeEntries(List1));
    inFrame->addWidget(List1, 1);
    column->addWidget(Frame1, 1);
    commandRow = new QHBoxLayout;
    lblCerca = new TextLabel(central);
    lblCerca->setCursor(Qt::PointingHandCursor);
    commandRow->addWidget(lblCerca);
    column->addLayout(commandRow);
    TextID = new QLineEdit(central);
    TextID->hide();
    setCentralWidget(central);

    Data1 = new DataControl(this);
    Data1->setRecordSource(QStringLiteral("Pazienti"));

    Frame1->installEventFilter(this);
    lblCerca->installEventFilter(this);
    List1->viewport()->installEventFilter(this);
    connect(ComboCerca->lineEdit(), &QLineEdit::textEdited, this, &PatientSearchForm::typed);
    resize(520, 420);
}

patients::NameField PatientSearchForm::field() const
{
    return OptionNome->isChecked() ? patients::NameField::FirstName : patients::NameField::Surname;
}

bool PatientSearchForm::search()
{
    return searchText(ComboCerca->currentText(), true, failureText());
}

bool PatientSearchForm::searchText(const QString& text, bool tellNoMatch, const QString& failure,
                                   std::optional<patients::NameField> inField)
{
    ComboCerca->addItem(text);
    emptyList();
    const patients::NameField f = inField.value_or(field());
    const patients::SearchQuery query = patients::searchQuery(f, text);
    Data1->setQuery(query.sql, query.params, QStringLiteral("Pazienti"));
    patients::SearchOutcome outcome = patients::searchPatients(f, text);
    if (!outcome.ok) {
        // only a query the database cannot run comes here: typed text never breaks the statement
        Dialogs::msgBox(failure, MsgButtons::OK, MsgIcon::Critical);
        ComboCerca->setEditText(QString());
        ComboCerca->setFocus();
        return false;
    }
    const bool none = outcome.hits.empty();
    entries->setHits(std::move(outcome.hits));
    widenForEntries();
    if (none && tellNoMatch) {
        Dialogs::msgBox(f == patients::NameField::Surname ? patients::texts::NoMatchSurname : patients::texts::NoMatchName,
                        MsgButtons::OK, MsgIcon::Exclamation, patients::texts::NoMatchTitle);
        afterNoMatch();
    }
    return true;
}

void PatientSearchForm::widenForEntries()
{
    if (entries->count() == 0)
        return;
    if (QLayout* layout = centralWidget()->layout())
        layout->activate();
    // an entry's text is laid out between the margins of the focus frame, each side
    const int margin = List1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, List1) + 1;
    m_widest.reset(List1->font());
    for (int row = 0; row < entries->count(); ++row) {
        const patients::SearchHit& hit = entries->hitAt(row);
        const QString number = QString::number(hit.id);
        const IsolatedField surname(hit.surname);
        const IsolatedField firstName(hit.firstName);
        m_widest.add(searchEntryParts(surname, firstName, number));
    }
    // the list lays the new entries out after this, every one as wide as the widest
    const int entry = m_widest.width() + 2 * margin;
    static_cast<WholeEntries*>(List1->itemDelegate())->setWidest(entry);
    const int need = entry + List1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, List1);
    const int room = List1->viewport()->width();
    if (need <= room)
        return;
    int wider = width() + need - room;
    // never wider than the screen's room: a longer entry scrolls in the list, and the commands
    // below it stay on the screen
    const QScreen* on = screen();
    const QRect available = on ? on->availableGeometry() : QRect();
    const int frame = frameGeometry().width() - width();
    if (available.isValid())
        wider = std::min(wider, available.width() - frame);
    if (wider <= width())
        return;
    // the window grows both ways, so it stays where its centre was (within the screen)
    QPoint at = pos();
    at.rx() -= (wider - width()) / 2;
    if (available.isValid()) {
        const int rightmost = std::max(available.left(), available.right() + 1 - wider - frame);
        at.setX(std::clamp(at.x(), available.left(), rightmost));
    }
    // a fixed dialog stays fixed, only wider: resize() alone keeps it at its fixed width
    if (minimumWidth() == maximumWidth())
        setFixedWidth(wider);
    else
        resize(wider, height());
    move(at);
}

void PatientSearchForm::typed(const QString& text)
{
    List1->setVisible(true);
    if (text.size() < 3)
        return;
    search();
    // selecting the first entry of an empty list does nothing
    if (entries->count() > 0)
        List1->setCurrentIndex(entries->index(0));
}

void PatientSearchForm::clearCombo()
{
    ComboCerca->clear();
    ComboCerca->setEditText(QString());
}

int PatientSearchForm::selectedRow() const
{
    const QModelIndexList sel = List1->selectionModel()->selectedIndexes();
    return sel.isEmpty() ? -1 : sel.first().row();
}

bool PatientSearchForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Frame1 && event->type() == QEvent::MouseButtonRelease) {
        emptyList();
    } else if (watched == lblCerca && event->type() == QEvent::MouseButtonRelease) {
        search();
    } else if (watched == List1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        dblClickList();
        return true;
    }
    return Form::eventFilter(watched, event);
}

}  // namespace quendra
