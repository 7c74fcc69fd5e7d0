/*
 * Shows groups of panes as one flat list in which headings and pane rows are told apart by
 * kindRole. setGroups() rebuilds the model and hands over to showCurrent() to mark a row; both
 * block the selection model's signals, so chosen() is emitted only for changes of the current row
 * made outside them, such as by mouse or keyboard. moveCursor() and selectionCommand() keep
 * headings from becoming current or selected.
 */
#include "settings/settings_sidebar.h"

#include <QSignalBlocker>
#include <QStandardItemModel>

#include "settings/settings_sidebar_delegate.h"
#include "settings/settings_texts.h"

namespace quillet {

SettingsSidebar::SettingsSidebar(QWidget* parent) : QListView(parent), model_(new QStandardItemModel(this))
{
    setModel(model_);
    setItemDelegate(new SettingsSidebarDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(false);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setAccessibleName(QStringLiteral("Sidebar"));
    // setModel() gives the view a new selection model, so this connection must come after it;
    // another setModel() call later would leave it tied to the old one.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
        if (index.isValid() && index.data(kindRole).toInt() == row)
            emit chosen(SettingsPane(index.data(paneRole).toInt()));
    });
}

void SettingsSidebar::setGroups(const std::vector<SettingsGroup>& groups, std::optional<SettingsPane> current)
{
    // Filtering the current row away makes Qt move or clear the current
    // index; none of that is the user's choice.
    const QSignalBlocker quiet(selectionModel());
    model_->clear();
    for (const SettingsGroup& group : groups) {
        // A group with an empty title gets its rows but no heading.
        if (!group.title.empty()) {
            auto* item = new QStandardItem(SettingsTexts::group(group));
            item->setData(heading, kindRole);
            item->setFlags(Qt::NoItemFlags);
            item->setAccessibleText(item->text());
            model_->appendRow(item);
        }
        for (const SettingsPane pane : group.panes) {
            auto* item = new QStandardItem(SettingsTexts::pane(pane));
            item->setData(row, kindRole);
            item->setData(int(pane), paneRole);
            item->setData(int(group.tint), tintRole);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            model_->appendRow(item);
        }
    }
    showCurrent(current);
}

void SettingsSidebar::showCurrent(std::optional<SettingsPane> pane)
{
    // When called from setGroups() the signals are blocked already; QSignalBlocker restores the
    // earlier state, so they stay blocked until that call ends too.
    const QSignalBlocker quiet(selectionModel());
    const QModelIndex index = pane ? indexOf(*pane) : QModelIndex();
    if (index.isValid()) {
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    } else {
        // clearSelection() leaves the current index in place. It has to be reset as well, or
        // choosing that same row next would be no change and chosen() would not be emitted.
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    // The view itself hears of selection changes through the signals blocked above, so it has to
    // be told to repaint.
    viewport()->update();
}

QModelIndex SettingsSidebar::indexOf(SettingsPane pane) const
{
    for (int r = 0; r < model_->rowCount(); ++r) {
        const QModelIndex index = model_->index(r, 0);
        // A heading has no paneRole, which would read as 0; testing the kind first keeps it from
        // passing for the pane with that value.
        if (index.data(kindRole).toInt() == row && index.data(paneRole).toInt() == int(pane))
            return index;
    }
    return {};
}

std::vector<SettingsPane> SettingsSidebar::listedPanes() const
{
    std::vector<SettingsPane> out;
    for (int r = 0; r < model_->rowCount(); ++r) {
        const QModelIndex index = model_->index(r, 0);
        if (index.data(kindRole).toInt() == row)
            out.push_back(SettingsPane(index.data(paneRole).toInt()));
    }
    return out;
}

QModelIndex SettingsSidebar::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex to = QListView::moveCursor(action, modifiers);
    if (!to.isValid() || to.data(kindRole).toInt() != heading)
        return to;
    // Step on past a heading, back the other way at either end, else stay.
    const bool up = action == MoveUp || action == MovePrevious || action == MovePageUp || action == MoveEnd;
    for (const int step : {up ? -1 : 1, up ? 1 : -1})
        for (int r = to.row() + step; r >= 0 && r < model_->rowCount(); r += step)
            if (model_->index(r, 0).data(kindRole).toInt() == row)
                return model_->index(r, 0);
    return currentIndex();
}

QItemSelectionModel::SelectionFlags SettingsSidebar::selectionCommand(const QModelIndex& index, const QEvent*) const
{
    // A heading or the empty area leaves the selection as it is. For a row the event is ignored,
    // so modifier keys make no difference.
    if (!index.isValid() || index.data(kindRole).toInt() != row)
        return QItemSelectionModel::NoUpdate;
    return QItemSelectionModel::ClearAndSelect;
}

} // namespace quillet
