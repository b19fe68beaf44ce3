#pragma once
// The dialog service: every message box, input box and common dialog of the program goes
// through it, so tests can script the answers and read back every message (ScriptedDialogs.h).
//
//   if (Dialogs::msgBox("Will you remove?", MsgButtons::YesNo, MsgIcon::None, "Attenzione!")
//       != MsgResult::Yes) return;
//   auto f = Dialogs::openFile({.filter = "Bitmap|*.BMP|JPG|*.JPG|Tutti i file|*.*"});
//   if (!f.accepted) return;                     // cancel is a result, never an error
//
// A message box without a title gets the program's title, "Quendra". Texts are passed on
// exactly as given (leading, trailing and double blanks included).
// Dialogs::install() replaces the service (tests install a ScriptedDialogs); without one the
// real Qt dialogs are used (on the offscreen platform, where nobody could answer, every dialog
// is answered with its cancel and logged instead).
// Pop-up menus are not dialogs: open them with QMenu::popup(), never exec(), so nothing waits.
#include <QColor>
#include <QFont>
#include <QString>
#include <QByteArray>
#include <QStringList>
#include <memory>
#include <vector>

class QPrinter;
class QWidget;

namespace quendra::imaging {
enum class PictureGate;
}

namespace quendra {

enum class ClipboardStatus;
enum class MsgButtons { OK, OKCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgResult { OK, Cancel, Yes, No };

// The question about work the user made for one patient in one window and has not stored, asked
// before the window follows another patient or the program ends. Its three answers are buttons
// named for what they do; no typed key answers it but Enter and Escape, which both stay (a key
// typed for another window must never store or discard anything unseen).
enum class UnsavedAnswer { Store, Discard, Stay };
struct UnsavedQuestion {
    QString window;   // the window that holds the work, by its caption ("Draw")
    QString patient;  // whose work it is, as patients::patientNamed gives him ("Aldo Alfieri (1)")
    QString text;     // what is not stored and what storing it does, naming the patient
    bool endingProgram = false;  // asked because the program ends: staying means not ending it
    // The work belongs to no patient (`patient` empty): it cannot be stored for anyone, so the
    // question offers no store, only to discard it or keep it.
    bool forNobody = false;
    // The store cannot take the work (the text says why): the question names the patient and
    // offers no store, only to discard it or keep it (stay with him).
    bool storable = true;
};

struct InputBoxResult {
    QString text;            // empty when cancelled, as the original input box returned
    bool cancelled = false;  // tells a cancel from an accepted empty text
};

// One entry of a file-type filter written as "Description|pattern[;pattern]|...".
struct FileFilterEntry {
    QString description;
    QStringList patterns;  // e.g. {"*.BMP"}; matched without regard to case
};

// Splits "Bitmap|*.BMP|JPG|*.JPG|Tutti i file|*.*" into its entries. A trailing description
// without patterns gets "*.*".
std::vector<FileFilterEntry> parseFileFilter(const QString& filter);
// True when fileName (only its name part is looked at) matches one of the patterns of the
// filterIndex-th entry (1-based, as FilterIndex counts), without regard to case. An empty filter
// or an index out of range matches everything.
bool fileFilterMatches(const QString& fileName, const QString& filter, int filterIndex);
// The same filter as Qt name filters ("Bitmap (*.BMP *.bmp)").
QStringList toQtNameFilters(const QString& filter);

struct FileDialogOptions {
    QString title{};
    QString filter{};     // "Description|*.ext|..." ; empty: all files
    int filterIndex = 1;  // 1-based entry chosen at start
    QString initDir{};
    QString fileName{};   // proposed name
};

struct FileDialogResult {
    bool accepted = false;
    QString fileName;     // full path; empty when cancelled
    int filterIndex = 1;  // entry the user had chosen
};

struct ColorDialogResult {
    bool accepted = false;
    QColor color;
};

struct FontDialogResult {
    bool accepted = false;
    QFont font;
};

// What the print dialog offers besides the printer: the pages there are and whether the user
// may print only the selection.
struct PrintDialogOptions {
    int minPage = 1;
    int maxPage = 1;
    bool selection = false;
};

enum class DialogKind { MessageBox, InputBox, OpenFile, SaveFile, Color, Font, Print, PageSetup, Modal };
const char* dialogKindName(DialogKind kind);

class DialogService {
public:
    virtual ~DialogService();
    // title is never empty here: the facade puts in the program's title.
    virtual MsgResult msgBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                             const QString& title) = 0;
    virtual InputBoxResult inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) = 0;
    virtual FileDialogResult openFile(const FileDialogOptions& options) = 0;
    virtual FileDialogResult saveFile(const FileDialogOptions& options) = 0;
    virtual ColorDialogResult color(const QColor& initial) = 0;
    virtual FontDialogResult font(const QFont& initial) = 0;
    // The print dialog on `printer`; true when the user chose to print (printer set up).
    virtual bool print(QPrinter& printer) = 0;
    // The same with a page range and a selection choice; the chosen range is left on the printer
    // (printRange, fromPage, toPage). By default the plain print dialog.
    virtual bool print(QPrinter& printer, const PrintDialogOptions& options);
    // Page setup for `printer`; true when accepted.
    virtual bool pageSetup(QPrinter& printer) = 0;
    // Waits until the (already shown, modal) window is hidden or destroyed.
    virtual void runModal(QWidget& window) = 0;
    // The unsaved-work question; `title`, `buttons` (store, discard, stay) and the text are
    // composed by the facade.
    virtual UnsavedAnswer askUnsaved(const UnsavedQuestion& question, const QString& title,
                                     const QStringList& buttons) = 0;
};

// The real dialogs (QMessageBox, QInputDialog, QFileDialog, QColorDialog, QFontDialog,
// QPrintDialog, QPageSetupDialog), parented to the active window.
class QtDialogs : public DialogService {
public:
    MsgResult msgBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                     const QString& title) override;
    InputBoxResult inputBox(const QString& prompt, const QString& title,
                            const QString& defaultText) override;
    FileDialogResult openFile(const FileDialogOptions& options) override;
    FileDialogResult saveFile(const FileDialogOptions& options) override;
    ColorDialogResult color(const QColor& initial) override;
    FontDialogResult font(const QFont& initial) override;
    bool print(QPrinter& printer) override;
    bool print(QPrinter& printer, const PrintDialogOptions& options) override;
    bool pageSetup(QPrinter& printer) override;
    void runModal(QWidget& window) override;
    // An UnsavedQuestionBox (platform/UnsavedQuestionBox.h).
    UnsavedAnswer askUnsaved(const UnsavedQuestion& question, const QString& title,
                             const QStringList& buttons) override;
};

// Static facade over the installed service.
class Dialogs {
public:
    // Installs a service (ownership taken); returns the previous one. nullptr restores the real
    // dialogs.
    static std::unique_ptr<DialogService> install(std::unique_ptr<DialogService> service);
    static DialogService& service();

    static MsgResult msgBox(const QString& text, MsgButtons buttons = MsgButtons::OK,
                            MsgIcon icon = MsgIcon::None, const QString& title = {});
    static InputBoxResult inputBox(const QString& prompt, const QString& title = {},
                                   const QString& defaultText = {});
    static FileDialogResult openFile(const FileDialogOptions& options = {});
    static FileDialogResult saveFile(const FileDialogOptions& options = {});
    static ColorDialogResult color(const QColor& initial = Qt::black);
    static FontDialogResult font(const QFont& initial = QFont());
    static bool print(QPrinter& printer);
    static bool print(QPrinter& printer, const PrintDialogOptions& options);
    static bool pageSetup(QPrinter& printer);
    static void runModal(QWidget& window);
    // Asks what becomes of a window's unsaved work: store it for its patient, discard it, or
    // stay (keep it on that patient; at the program's end: do not end). The title names the
    // window and the patient; every holder of unsaved work asks through this one question.
    static UnsavedAnswer askUnsaved(const UnsavedQuestion& question);
    // The question's title and its three buttons (store, discard, stay) as shown.
    static QString unsavedTitle(const UnsavedQuestion& question);
    static QStringList unsavedButtons(const UnsavedQuestion& question);
};

// Tells why a picture the user chose was refused (`why`: its decode's reason): its size, its time,
// its kind or a decoder that cannot be started in words and under a title of their own; a damaged
// one, or no picture, in the window's own `damaged` words; nothing for one the user stopped.
void tellRefusedPicture(imaging::PictureGate why, const QString& damaged);
// A stored picture that could not be read, told by its cause as the picture boxes tell it (a
// damaged one, and one whose decode the user stopped, in the words a window shows in its place).
void tellUnreadStoredPicture(imaging::PictureGate why);

// Tells why a paste found no picture on the clipboard (`status`, `offered` and `why` as
// imaging::clipboardPicture gave them): busy; nothing readable on offer; or the reason a readable
// picture was refused (damaged, too large, too complex, took too long, no decoder), as every road
// tells it.
void tellNoClipboardPicture(ClipboardStatus status, const QByteArray& offered, imaging::PictureGate why,
                            MsgIcon icon = MsgIcon::None);

}  // namespace quendra
