#include "playlist/editing_list_model.h"

namespace qub {

namespace {
// Beyond this many separate runs of rows a removal resets the model instead of announcing each
// run, which would move the tail of the list once per run.
constexpr qsizetype kMaxRemovedRuns = 32;
} // namespace

int EditingListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant EditingListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= count())
        return {};
    return entries_.at(index.row());
}

void EditingListModel::append(const QStringList& entries) {
    if (entries.isEmpty())
        return;
    beginInsertRows({}, count(), count() + int(entries.size()) - 1);
    entries_.append(entries);
    endInsertRows();
}

void EditingListModel::replace_all(const QStringList& entries) {
    beginResetModel();
    entries_ = entries;
    endResetModel();
}

void EditingListModel::remove_rows(const QList<int>& rows) {
    // Runs of consecutive rows as {first, last}, in ascending order.
    QList<std::pair<int, int>> runs;
    for (int row : rows) {
        if (!runs.isEmpty() && runs.last().second + 1 == row)
            runs.last().second = row;
        else
            runs.append({row, row});
    }
    if (runs.size() <= kMaxRemovedRuns) {
        for (auto run = runs.crbegin(); run != runs.crend(); ++run) {
            beginRemoveRows({}, run->first, run->second);
            entries_.remove(run->first, run->second - run->first + 1);
            endRemoveRows();
        }
        return;
    }
    beginResetModel();
    QStringList kept;
    kept.reserve(entries_.size() - rows.size());
    auto next = rows.cbegin();
    for (int row = 0; row < count(); ++row) {
        if (next != rows.cend() && *next == row)
            ++next;
        else
            kept.append(entries_.at(row));
    }
    entries_ = std::move(kept);
    endResetModel();
}

} // namespace qub
