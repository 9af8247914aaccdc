// The chart's commands as actions: the menu by groups, the shortcuts, the icon strip's rows.
#include "platform/chart/ChartCommands.h"

#include "platform/TApplication.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QWidget>

#include <map>
#include <utility>

// Keeps one list of commands, each a QAction with its group and icon path, and serves both the
// context menu and the icon strip from it. Add appends to the list and marks the menu stale; Menu
// rebuilds a stale menu on its next call, while IconRows gathers its rows afresh each time. Both
// load icons first and, within a group, follow the order of adding.
ChartCommands::ChartCommands(QWidget &owner) : QObject(&owner), owner_(owner) {}

QAction *ChartCommands::Add(const Command &command, std::function<void()> run)
{
    auto *action = new QAction(command.text, &owner_);
    action->setShortcut(command.shortcut);
    action->setShortcutContext(command.context);
    if (!command.toolTip.isEmpty()) {
        // The strip's buttons show it; the menu shows the shortcut beside the text.
        action->setToolTip(
            command.shortcut.isEmpty()
                ? command.toolTip
                : QStringLiteral("%1 (%2)").arg(
                      command.toolTip, command.shortcut.toString(QKeySequence::NativeText)));
    }
    action->setCheckable(command.checkable);
    // With `this` as the context, the connection ends with this object even if the action outlives
    // it.
    connect(action, command.checkable ? &QAction::toggled : &QAction::triggered, this,
            [run = std::move(run)] { Application->Guard([&] { run(); }); });
    // Shortcuts only work for actions that belong to a widget.
    owner_.addAction(action);
    entries_.append({command.group, action, command.icon});
    menuStale_ = true;
    return action;
}

void ChartCommands::LoadIcons()
{
    for (Entry &entry : entries_) {
        // An action that already has an icon is skipped, so repeated calls read only those of
        // commands added since.
        if (!entry.icon.isEmpty() && entry.action->icon().isNull())
            entry.action->setIcon(QIcon(entry.icon));
    }
}

QMenu *ChartCommands::Menu()
{
    LoadIcons();
    if (!menu_)
        menu_ = new QMenu(&owner_);
    // Refilled in place, so a pointer returned earlier stays good.
    if (menuStale_)
        FillMenu();
    return menu_;
}

void ChartCommands::FillMenu()
{
    menuStale_ = false;
    // The submenu goes with the menu's clear; the commands belong to the owner and stay.
    for (QMenu *submenu : menu_->findChildren<QMenu *>(Qt::FindDirectChildrenOnly))
        delete submenu;
    menu_->clear();
    // The groups of a submenu share it, in the order of the groups.
    std::map<QString, QMenu *> submenus;
    // This list sets the menu's order; a group left out of it would not appear there.
    for (const Group group :
         {Group::Output, Group::View, Group::Playback, Group::Zoom, Group::Language}) {
        const QList<QAction *> actions = InGroup(group, false);
        if (actions.isEmpty())
            continue;
        // View and Playback share a title and so a submenu; Output and Zoom get an empty one and
        // go straight into the menu.
        const QString title = group == Group::View || group == Group::Playback ? tr("Вид")
                              : group == Group::Language                       ? tr("Язык")
                                                                               : QString();
        QMenu *into = menu_;
        if (!title.isEmpty()) {
            // A reference into the map: a new title starts as null, and the assignment below
            // stores the submenu for the next group with that title.
            QMenu *&submenu = submenus[title];
            if (!submenu) {
                if (!menu_->isEmpty())
                    menu_->addSeparator();
                submenu = menu_->addMenu(title);
            }
            into = submenu;
        }
        // Playback after View gets a separator inside their submenu; a submenu just made is empty
        // and gets none.
        if (!into->isEmpty())
            into->addSeparator();
        into->addActions(actions);
    }
}

QList<QAction *> ChartCommands::InGroup(Group group, bool withIconOnly) const
{
    QList<QAction *> actions;
    for (const Entry &entry : entries_) {
        if (entry.group == group && (!withIconOnly || !entry.icon.isEmpty()))
            actions.append(entry.action);
    }
    return actions;
}

QList<QList<QAction *>> ChartCommands::IconRows()
{
    LoadIcons();
    QList<QList<QAction *>> rows;
    // Language is in neither pair, so its commands stay off the strip even with an icon.
    for (const auto &groups :
         {std::pair(Group::Output, Group::Zoom), std::pair(Group::View, Group::Playback)}) {
        const QList<QAction *> row = InGroup(groups.first, true) + InGroup(groups.second, true);
        if (!row.isEmpty())
            rows.append(row);
    }
    return rows;
}
