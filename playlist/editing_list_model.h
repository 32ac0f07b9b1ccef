#pragma once

#include <QAbstractListModel>
#include <QStringList>

namespace qub {

// The rows of the editing list: one full path each. Batches are inserted and removed
// with one notification each, so a view stays quick with 100,000 rows.
class EditingListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const QStringList& entries() const { return entries_; }
    int count() const { return int(entries_.size()); }
    QString entry(int row) const { return entries_.value(row); }

    void append(const QStringList& entries);
    void replace_all(const QStringList& entries);
    void clear() { replace_all({}); }
    // Removes the rows, given in ascending order without repeats.
    void remove_rows(const QList<int>& rows);

private:
    QStringList entries_;
};

} // namespace qub
