#pragma once
// The analysis chosen for the current patient on the methodology dialog: one of the five
// built-in analyses, the personal methods, or none. The dialog's boxes show it (at most one
// ticked); other windows read it or clear it here.
#include <QObject>
#include <optional>

namespace quendra::intake {

enum class Analysis { Comparative, Downs, McNamara, Ricketts, Steiner, Personal };

class AnalysisChoice : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    std::optional<Analysis> chosen() const { return m_chosen; }
    bool isChosen(Analysis a) const { return m_chosen == a; }
    bool builtInChosen() const { return m_chosen && *m_chosen != Analysis::Personal; }

    // The last writer wins.
    void choose(std::optional<Analysis> analysis);
    // No built-in analysis chosen; a choice of the personal methods stays.
    void clearBuiltIn();
    void reset() { choose(std::nullopt); }

signals:
    void changed();

private:
    std::optional<Analysis> m_chosen;
};

AnalysisChoice& analysisChoice();

}  // namespace quendra::intake
