// The settings sidebar: group headings (never selectable) and pane rows.
// The arrow keys step over headings, and a click with Ctrl keeps the row
// chosen instead of clearing it: the window always shows some pane.
#pragma once

#include <QListView>

#include <optional>
#include <vector>

#include "core/settings_group.h"

class QStandardItemModel;

namespace quillet {

class SettingsSidebar : public QListView {
    Q_OBJECT

public:
    enum Role { kindRole = Qt::UserRole + 1, paneRole, tintRole };
    enum Kind { heading, row };

    explicit SettingsSidebar(QWidget* parent = nullptr);

    // Lists the groups, choosing the row of `current` when it is listed;
    // tells nothing while it does.
    void setGroups(const std::vector<SettingsGroup>& groups, std::optional<SettingsPane> current);
    // Chooses the row of the pane without telling, or clears the choice when
    // the pane is not listed.
    void showCurrent(std::optional<SettingsPane> pane);
    // The row of a pane; invalid when it is not listed.
    QModelIndex indexOf(SettingsPane pane) const;
    std::vector<SettingsPane> listedPanes() const;

signals:
    // The user chose a pane.
    void chosen(quillet::SettingsPane pane);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override;

private:
    QStandardItemModel* model_ = nullptr;
};

} // namespace quillet
