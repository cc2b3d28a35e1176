#pragma once

#include <QAbstractTableModel>
#include <functional>

#include "editor/editorsession.h"

// The timing editor's table: a view of the session's lines, never a copy of them. Edits typed
// into a cell go to the session through edited; the window then says which rows changed.
class EditorTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { Number, Start, End, Duration, Text, Translation, Problems, ColumnCount };
    // row, column, what was typed. False when the text is no time (the cell keeps its value).
    using Edited = std::function<bool(int row, int column, const QString& text)>;

    EditorTableModel(const Editor::EditorSession& session, Edited edited, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Rows first … first + count - 1 changed, with their neighbours (whose overlaps may have).
    void rowsChanged(int first, int count);
    // Lines were inserted or removed: everything is read again.
    void reload();

  private:
    const Editor::EditorSession& m_session;
    Edited m_edited;
};
