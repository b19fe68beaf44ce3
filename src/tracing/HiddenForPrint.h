#pragma once
// Hides widgets a printed window leaves out for the time of the print and gives each back the
// visibility it had, on every way out of the command, so a failure never leaves them hidden.
#include <QWidget>
#include <initializer_list>
#include <utility>
#include <vector>

namespace quendra::tracing {

class HiddenForPrint {
public:
    explicit HiddenForPrint(std::initializer_list<QWidget*> widgets)
    {
        for (QWidget* w : widgets) {
            m_kept.push_back({w, w->isHidden()});
            w->hide();
        }
    }
    ~HiddenForPrint()
    {
        for (const auto& [widget, wasHidden] : m_kept)
            widget->setHidden(wasHidden);
    }
    HiddenForPrint(const HiddenForPrint&) = delete;
    HiddenForPrint& operator=(const HiddenForPrint&) = delete;

private:
    std::vector<std::pair<QWidget*, bool>> m_kept;
};

}  // namespace quendra::tracing
