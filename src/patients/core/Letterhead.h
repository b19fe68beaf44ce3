#pragma once
// The practice's letterhead: four lines of text and their colour, kept in the settings record
// (table `Impost-Taratura`, fields `Int1` to `Int4` and `Colore`). The letterhead form edits it;
// the results hub (with the colour) and the tracing forms (without it) show it by observing the
// model, so none of them needs the others' windows.
//
// The model reads the record on first use. Every change is signalled at once; save() writes the
// four lines and the colour back (and nothing else of the record, so the calibration stored in
// the same record is never overwritten). reset() forgets what was read: the next use reads the
// record again. A database closed by the tests resets it too.
#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace quendra::patients {

class Letterhead : public QObject {
    Q_OBJECT
public:
    static constexpr int kLines = 4;

    // The program's one letterhead.
    static Letterhead& instance();

    // Line 1 to 4; empty for any other number.
    QString line(int number);
    QStringList lines();
    // The colour number (&H00BBGGRR, as stored); no value while no colour was ever chosen.
    std::optional<quint32> colourNumber();
    // The text colour of the lines: the chosen colour, or `fallback` while none was chosen.
    QColor textColour(const QColor& fallback);

    void setLine(int number, const QString& text);
    void setColourNumber(quint32 vbColour);

    // Writes the four lines and the colour into the settings record. False when the database
    // refused it (nothing was changed in the model).
    bool save();
    // Why the last save() failed, in words for the user (empty after a save that succeeded).
    QString lastError() const { return m_lastError; }
    // Forgets the lines and colour read so far; the next use reads the record again.
    void reset();

signals:
    void changed();

private:
    Letterhead();
    void ensureLoaded();

    bool m_loaded = false;
    QString m_lastError;
    std::array<QString, kLines> m_lines;
    std::optional<quint32> m_colour;
};

}  // namespace quendra::patients
