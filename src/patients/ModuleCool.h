#pragma once
// Picture buttons drawn raised, sunken or flat with four border lines. Works on any form that has
// the arrays picButton, linTop, linLeft, linBottom and linRight (found by these names), each
// element having the button's index.
#include <QApplication>
#include <QPalette>
#include <QString>
#include <QWidget>

namespace quendra::ModuleCool {

// Shows or hides the four border lines of button i.
template <class F>
void ShowButtonBorder(bool visible, int i, F& form)
{
    form.linTop[i]->setVisible(visible);
    form.linLeft[i]->setVisible(visible);
    form.linBottom[i]->setVisible(visible);
    form.linRight[i]->setVisible(visible);
}

namespace detail {
inline void paintLine(QWidget* line, const QColor& c)
{
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, c);
    line->setPalette(pal);
    line->setAutoFillBackground(true);
}
}  // namespace detail

// state: "up" (raised), "down" (sunken), "flat" (no border), or "state": hover tracking with the
// pointer position x, y in button i and the held mouse buttons -- inside the button it is raised
// unless a button is held, outside it is flat. Any other text does nothing.
template <class F>
void SetButtonState(const QString& state, int i, F& form, double x = 0, double y = 0,
                    Qt::MouseButtons held = Qt::NoButton)
{
    const QPalette sys = QApplication::palette();
    const QColor highlight = sys.color(QPalette::Light);
    const QColor shadow = sys.color(QPalette::Dark);
    if (state == QLatin1String("up") || state == QLatin1String("down")) {
        const bool up = state == QLatin1String("up");
        detail::paintLine(form.linTop[i], up ? highlight : shadow);
        detail::paintLine(form.linLeft[i], up ? highlight : shadow);
        detail::paintLine(form.linBottom[i], up ? shadow : highlight);
        detail::paintLine(form.linRight[i], up ? shadow : highlight);
        ShowButtonBorder(true, i, form);
    } else if (state == QLatin1String("flat")) {
        ShowButtonBorder(false, i, form);
    } else if (state == QLatin1String("state")) {
        QWidget* box = form.picButton[i];
        if (x >= 0 && x <= box->width() && y >= 0 && y <= box->height()) {
            form.captureButton(i);
            if (held == Qt::NoButton)
                SetButtonState(QStringLiteral("up"), i, form);
        } else {
            form.releaseButton(i);
            SetButtonState(QStringLiteral("flat"), i, form);
        }
    }
}

}  // namespace quendra::ModuleCool
