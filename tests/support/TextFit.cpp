/*
 * Finds texts in a window that are drawn cut. Finder walks the window's visible child widgets and,
 * for each kind (label, button, edit, combo box, group box, item view), measures the shown text
 * with the widget's font metrics against the room the widget's style gives it. check compares that
 * need to the room and to the part its parents leave visible, and records one line per misfit
 * naming the widget and the reasons. Item view cells are measured apart, from the option the view
 * and its delegate would hand the style, through cellTextRoom.
 */
#include "support/TextFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>

namespace quendra::test {

namespace {

// Blanks at the end of a text show nothing: cutting them cuts nothing.
QString withoutTrailingBlanks(QString text)
{
    // Trailing space counted in the width could flag a text whose visible part fits.
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

// The text a control shows: a mnemonic '&' is not drawn ("&&" is one '&').
QString shownText(const QString& text, bool mnemonic)
{
    if (!mnemonic)
        return withoutTrailingBlanks(text);
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        // Each '&' is dropped and the character after it kept, so "&&Save" gives "&Save" and
        // "S&ave" gives "Save"; a lone '&' at the very end stays.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
            out += text[i];
            continue;
        }
        out += text[i];
    }
    return withoutTrailingBlanks(out);
}

QString nameOf(const QWidget& w)
{
    QString name = w.objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(w.metaObject()->className());
    // The window's class comes first, so one object name in two windows is told apart: a label
    // "ok" in a QDialog gives "QDialog.ok".
    return w.window()->metaObject()->className() + QStringLiteral(".") + name;
}

// The part of `w` (in its own coordinates) that its parents leave visible, up to its window.
QRect visiblePart(const QWidget& w)
{
    QRect r = w.rect();
    const QWidget* child = &w;
    QPoint offset(0, 0);
    // Each step adds the child's position to the offset and intersects with the parent's rectangle
    // moved back by it. A 100 px child at x = 50 in a 120 px parent keeps 0..69.
    while (!child->isWindow() && child->parentWidget()) {
        offset += child->pos();
        const QWidget* parent = child->parentWidget();
        r = r.intersected(parent->rect().translated(-offset));
        child = parent;
    }
    return r;
}

// What a view and its delegate hand the style to draw a cell (both fill it in protected
// functions, reached here through their member pointers).
struct ViewOption : QAbstractItemView {
    // Derived only to name the protected member; the call goes through that pointer on the real
    // view.
    static void init(const QAbstractItemView& v, QStyleOptionViewItem* option)
    {
        (v.*(&ViewOption::initViewItemOption))(option);
    }
};
struct DelegateOption : QStyledItemDelegate {
    static void init(const QStyledItemDelegate& d, QStyleOptionViewItem* option, const QModelIndex& i)
    {
        (d.*(&DelegateOption::initStyleOption))(option, i);
    }
};

QStyleOptionViewItem itemOption(const QAbstractItemView& v, const QModelIndex& i)
{
    QStyleOptionViewItem opt;
    ViewOption::init(v, &opt);
    opt.rect = v.visualRect(i);
    // Without a styled delegate only the display text is filled in; font and elide mode stay as
    // the view set them.
    if (auto* d = qobject_cast<const QStyledItemDelegate*>(v.itemDelegateForIndex(i))) {
        DelegateOption::init(*d, &opt, i);
    } else {
        opt.text = i.data(Qt::DisplayRole).toString();
        opt.features |= QStyleOptionViewItem::HasDisplay;
    }
    return opt;
}

// The widest line of a cell's text as the style lays it out (its own line breaks only).
qreal laidOutWidth(const QString& text, const QStyleOptionViewItem& opt)
{
    QTextLayout layout(text, opt.font);
    QTextOption to;
    // Breaks fall only at the text's own line breaks, and the huge line width keeps each line
    // whole so its natural width is measured.
    to.setWrapMode(QTextOption::ManualWrap);
    to.setTextDirection(opt.direction);
    layout.setTextOption(to);
    qreal widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(1e9);
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return widest;
}

struct Finder {
    QStringList& out;

    // `need` pixels of text wide and `needHeight` high, drawn in `room` (widget coordinates).
    void check(const QWidget& w, const QString& text, int need, int needHeight, const QRect& room,
               bool verticalClipCounts = true)
    {
        if (text.trimmed().isEmpty())
            return;
        QStringList why;
        if (need > room.width())
            why << QStringLiteral("%1 px wide in %2").arg(need).arg(room.width());
        // One pixel of height is forgiven.
        if (needHeight > room.height() + 1)
            why << QStringLiteral("%1 px high in %2").arg(needHeight).arg(room.height());
        // Cut by a parent: only the horizontal extent counts where a page scrolls.
        const QRect seen = visiblePart(w);
        // Only the width the text uses counts: a short text in a wide widget cut on its empty
        // right side is not flagged.
        const QRect drawn(room.left(), room.top(), std::min(room.width(), need), room.height());
        if (!seen.isEmpty() && (drawn.left() < seen.left() || drawn.right() > seen.right()))
            why << QStringLiteral("cut by its parent at %1..%2 of %3..%4")
                       .arg(seen.left())
                       .arg(seen.right())
                       .arg(drawn.left())
                       .arg(drawn.right());
        // Vertical cutting counts only when the visible height is below both the room and the text
        // height; group boxes turn it off.
        if (verticalClipCounts && !seen.isEmpty() && seen.height() > 0 &&
            (room.top() < seen.top() || room.bottom() > seen.bottom()) &&
            seen.height() < std::min(room.height(), needHeight))
            why << QStringLiteral("cut by its parent below %1 px").arg(seen.height());
        if (!why.isEmpty())
            out << QStringLiteral("%1 \"%2\": %3").arg(nameOf(w), text, why.join(QStringLiteral(", ")));
    }

    void label(const QLabel& l)
    {
        // Pictures and rich text are left unchecked.
        if (l.text().isEmpty() || l.pixmap().isNull() == false)
            return;
        if (l.textFormat() == Qt::RichText ||
            (l.textFormat() == Qt::AutoText && Qt::mightBeRichText(l.text())))
            return;
        const QFontMetrics fm = l.fontMetrics();
        // The contents less the margin on every side, and the indent on the left only when
        // positive.
        QRect room = l.contentsRect().adjusted(l.margin(), l.margin(), -l.margin(), -l.margin());
        if (l.indent() > 0)
            room.adjust(l.indent(), 0, 0, 0);
        const QString text = shownText(l.text(), l.buddy() != nullptr);
        if (l.wordWrap()) {
            // Bounding in the room's width with a tall height gives the wrapped height, and a
            // width above the room when one word alone is wider.
            const QRect need = fm.boundingRect(QRect(0, 0, room.width(), 100000),
                                               Qt::TextWordWrap | int(l.alignment()), text);
            check(l, text, need.width(), need.height(), room);
            return;
        }
        int wide = 0;
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (const QString& line : lines)
            wide = std::max(wide, fm.horizontalAdvance(line));
        // n lines need n line heights less one leading: height 17 and leading 2 over two lines
        // need 32 px.
        check(l, text, wide, fm.height() * int(lines.size()) - fm.leading(), room);
    }

    void button(const QAbstractButton& b)
    {
        if (b.text().isEmpty())
            return;
        const QFontMetrics fm = b.fontMetrics();
        const QString text = shownText(b.text(), true);
        int wide = fm.horizontalAdvance(text);
        QRect room;
        if (auto* push = qobject_cast<const QPushButton*>(&b)) {
            QStyleOptionButton opt;
            opt.initFrom(push);
            opt.text = b.text();
            opt.icon = b.icon();
            opt.iconSize = b.iconSize();
            opt.features = push->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
            // The style's contents rectangle for a push button; an icon adds its width plus a 4 px
            // gap to what the text needs.
            room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, push);
            if (!b.icon().isNull())
                wide += b.iconSize().width() + 4;
        } else if (qobject_cast<const QCheckBox*>(&b) || qobject_cast<const QRadioButton*>(&b)) {
            QStyleOptionButton opt;
            opt.initFrom(&b);
            opt.text = b.text();
            const bool check = qobject_cast<const QCheckBox*>(&b) != nullptr;
            room = b.style()->subElementRect(check ? QStyle::SE_CheckBoxContents
                                                   : QStyle::SE_RadioButtonContents,
                                             &opt, &b);
        } else if (auto* tool = qobject_cast<const QToolButton*>(&b)) {
            // A tool button showing only its icon shows no text.
            Qt::ToolButtonStyle look = tool->toolButtonStyle();
            if (look == Qt::ToolButtonFollowStyle)
                look = Qt::ToolButtonStyle(tool->style()->styleHint(QStyle::SH_ToolButtonStyle));
            if (look == Qt::ToolButtonIconOnly && !tool->icon().isNull())
                return;
            // Three pixels off each side; text beside the icon adds the icon width plus 4, text
            // under it loses the icon height from the top.
            room = b.contentsRect().adjusted(3, 0, -3, 0);
            if (look == Qt::ToolButtonTextBesideIcon)
                wide += b.iconSize().width() + 4;
            if (look == Qt::ToolButtonTextUnderIcon)
                room.setTop(room.top() + b.iconSize().height());
        } else {
            room = b.contentsRect();
        }
        check(b, text, wide, fm.height(), room);
    }

    void lineEdit(const QLineEdit& e)
    {
        // Other echo modes do not draw the text as written.
        if (e.text().isEmpty() || e.echoMode() != QLineEdit::Normal)
            return;
        const QFontMetrics fm = e.fontMetrics();
        // The edit's own inner margins: two pixels each side and its frame.
        const int frame = e.hasFrame() ? e.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
        const QMargins m = e.textMargins();
        // A frame of 1 and no text margins on a 100 x 24 edit leave 94 x 22.
        const QRect room = e.rect().adjusted(frame + 2 + m.left(), frame + m.top(),
                                             -(frame + 2 + m.right()), -(frame + m.bottom()));
        const QString text = withoutTrailingBlanks(e.text());
        check(e, text, fm.horizontalAdvance(text), fm.height(), room);
    }

    void combo(const QComboBox& c)
    {
        if (c.currentText().isEmpty())
            return;
        QStyleOptionComboBox opt;
        opt.initFrom(&c);
        opt.editable = c.isEditable();
        // The edit field rectangle, arrow excluded, is where the current text is drawn.
        const QRect room = c.style()->subControlRect(QStyle::CC_ComboBox, &opt,
                                                     QStyle::SC_ComboBoxEditField, &c);
        const QFontMetrics fm = c.fontMetrics();
        const QString text = withoutTrailingBlanks(c.currentText());
        check(c, text, fm.horizontalAdvance(text), fm.height(), room);
    }

    void group(const QGroupBox& g)
    {
        if (g.title().isEmpty())
            return;
        const QFontMetrics fm = g.fontMetrics();
        const QString text = shownText(g.title(), true);
        // 12 px is added to the title's width, and the room is the whole box.
        check(g, text, fm.horizontalAdvance(text) + 12, fm.height(), g.rect(), false);
    }

    // The cells of a table or list that stand in its visible part, each judged as the style
    // draws it: the option the view and its delegate give it, the text rectangle the style
    // gives that option, less the margin of the focus frame each side, and the text laid out as
    // the style lays it out (its fractional width, not a rounded one). The style cuts a line
    // wider than that room, and so does the view's edge.
    void items(const QAbstractItemView& v)
    {
        const QAbstractItemModel* model = v.model();
        if (!model)
            return;
        const QRect viewport = v.viewport()->rect();
        // Every cell under the root is visited; those outside the viewport are skipped.
        for (int row = 0; row < model->rowCount(v.rootIndex()); ++row) {
            for (int col = 0; col < model->columnCount(v.rootIndex()); ++col) {
                const QModelIndex i = model->index(row, col, v.rootIndex());
                const QRect r = v.visualRect(i);
                if (!r.intersects(viewport))
                    continue;
                const QStyleOptionViewItem opt = itemOption(v, i);
                const QString text = withoutTrailingBlanks(opt.text);
                if (text.isEmpty())
                    continue;
                // The same margin cellTextRoom subtracts; it also keeps the right edge that far
                // inside the viewport.
                const int margin = v.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &v) + 1;
                QRect room = cellTextRoom(v, i);
                // a list's entry is as wide as its text: what passes the view's edge is cut
                room.setRight(std::min(room.right(), viewport.right() - margin));
                const qreal wide = laidOutWidth(text, opt);
                // The fractional width is compared with the whole-pixel room: 80.4 in 80 is
                // reported, with the elided text the style would show.
                if (wide > room.width())
                    out << QStringLiteral("%1 cell (%2,%3) \"%4\": %5 px wide in %6, shown \"%7\"")
                               .arg(nameOf(v))
                               .arg(row)
                               .arg(col)
                               .arg(text)
                               .arg(wide)
                               .arg(room.width())
                               .arg(QFontMetrics(opt.font).elidedText(text, opt.textElideMode,
                                                                      std::max(0, room.width())));
            }
        }
    }

    void walk(const QWidget& root)
    {
        for (const QWidget* w : root.findChildren<QWidget*>()) {
            // findChildren reaches every depth, so no recursion is needed; hidden widgets and
            // separate windows are skipped.
            if (!w->isVisibleTo(&root) || w->isWindow())
                continue;
            if (auto* l = qobject_cast<const QLabel*>(w))
                label(*l);
            else if (auto* b = qobject_cast<const QAbstractButton*>(w))
                button(*b);
            else if (auto* e = qobject_cast<const QLineEdit*>(w)) {
                // A combo box's own edit is judged with the combo box.
                if (!qobject_cast<const QComboBox*>(e->parentWidget()))
                    lineEdit(*e);
            } else if (auto* c = qobject_cast<const QComboBox*>(w))
                combo(*c);
            else if (auto* g = qobject_cast<const QGroupBox*>(w))
                group(*g);
            else if (auto* v = qobject_cast<const QAbstractItemView*>(w)) {
                // Header sections are not checked.
                if (!qobject_cast<const QHeaderView*>(v))
                    items(*v);
            }
        }
    }
};

}  // namespace

QStringList textsThatDoNotFit(QWidget& window)
{
    QStringList out;
    Finder{out}.walk(window);
    return out;
}

QStringList textsThatDoNotFitInVisibleWindows()
{
    QStringList out;
    // Windows not visible now are skipped.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            out << textsThatDoNotFit(*w);
    return out;
}

QRect cellTextRoom(const QAbstractItemView& v, const QModelIndex& i)
{
    const QStyleOptionViewItem opt = itemOption(v, i);
    const int margin = v.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &v) + 1;
    // The rectangle items() starts from, before it is clipped at the viewport's edge.
    return v.style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, &v).adjusted(margin, 0, -margin, 0);
}

}  // namespace quendra::test
