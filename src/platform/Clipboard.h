#pragma once
// Pictures (and a line of text) on the system clipboard. A clipboard another program holds (or that does not take
// the picture) is reported as ClipboardStatus::Busy; callers show platform::texts::ClipboardBusy
// ("Clipboard temporarily engaged in another operation! ") as every window did.
#include <QImage>
#include <functional>

namespace quendra {

enum class ClipboardStatus { Ok, Busy };

class Clipboard {
public:
    static ClipboardStatus setImage(const QImage& image);
    static ClipboardStatus setText(const QString& text);
    // The picture this program put on the clipboard into `out` (null when there is none). A
    // picture another program put there is never decoded here: its file bytes go to *fileBytes
    // (when asked for), for the imaging core's picture gate (imaging::clipboardPicture). Of the
    // forms the other program offers, in its order, the first whose bytes `readable` takes is
    // handed over (without `readable`, the first that holds any bytes).
    static ClipboardStatus image(QImage& out, QByteArray* fileBytes = nullptr,
                                 const std::function<bool(const QByteArray&)>& readable = {});
    // The picture this program put on the clipboard, or a null image (none, another program's, or busy).
    static QImage image();
    static bool hasImage();
    static void clear();

    // Test hook: makes every call answer Busy until switched off.
    static void simulateBusy(bool busy);
};

}  // namespace quendra
