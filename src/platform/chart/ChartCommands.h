#pragma once

// A chart's commands, each one QAction in a group, whoever owns it.

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;

// The chart's commands. Each is one QAction with its text, shortcut, icon and tooltip, and it
// belongs to a group; the context menu lists the groups in order, the window's shortcuts and the
// icon strip trigger the same actions. A new command is one more Add.
class ChartCommands : public QObject
{
    Q_OBJECT

public:
    // In the menu's order, each set off from the next.
    enum class Group
    {
        Output,   // copy, save, print
        View,     // the submenu «Вид»: what the chart shows
        Playback, // in «Вид» after the view's toggles: the animation's player
        Zoom,     // «Сбросить масштаб»
        Language, // the submenu «Язык»
    };

    struct Command
    {
        Group group;
        QString text;
        QKeySequence shortcut = {};
        // A window shortcut works wherever the focus is in the window; a field still keeps the
        // keys it edits with. One of the chart's own only while the chart has the focus.
        Qt::ShortcutContext context = Qt::WindowShortcut;
        // The resource of its icon on the strip; a command without one is in the menu only.
        QString icon = {};
        QString toolTip = {};
        // A toggle: `run` follows each change of its state, whoever makes it.
        bool checkable = false;
    };

    // The shortcuts work while `owner` is visible in the active window.
    explicit ChartCommands(QWidget &owner);

    // `run` is called inside the application's guard: on each trigger, or for a toggle on each
    // change of its state.
    QAction *Add(const Command &command, std::function<void()> run);

    // The menu of every command by group, made when first asked for and brought up to date with
    // commands added since.
    QMenu *Menu();
    // Null until Menu() is first called.
    QMenu *MenuIfMade() const { return menu_; }
    // The commands with an icon, in the strip's rows: the output's and the zoom's, then the
    // view's; each in the order added.
    QList<QList<QAction *>> IconRows();

private:
    struct Entry
    {
        Group group;
        QAction *action;
        QString icon;
    };

    void FillMenu();
    QList<QAction *> InGroup(Group group, bool withIconOnly) const;
    // Only when the menu or the strip first shows: reading the SVG icons at start-up would cost
    // the first frame the SVG plugin's loading.
    void LoadIcons();

    QWidget &owner_;
    QList<Entry> entries_;
    QMenu *menu_ = nullptr;
    bool menuStale_ = true;
};
