/*
 * Shows the session's lines as a table, one row for each line. Cells are read from m_session
 * whenever the view asks, so after an edit the view has to be told through rowsChanged() or, when
 * lines were inserted or removed, reload(). Edits typed into a cell are not made here but passed
 * to the m_edited callback.
 */
#include "editor/ui/editortablemodel.h"

#include <QColor>

using Editor::Line;

EditorTableModel::EditorTableModel(const Editor::EditorSession& session, Edited edited, QObject* parent)
    : QAbstractTableModel(parent), m_session(session), m_edited(std::move(edited)) {}

// The table is flat: a valid parent is a cell, and cells have no children.
int EditorTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_session.lineCount();
}

int EditorTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

namespace {

// A word-timed line shows where its syllables fall: 夜|风|吹|过.
QString shownText(const Line& l) {
    if (l.syllables.isEmpty()) return l.text;
    QStringList pieces;
    for (const Editor::Syllable& s : l.syllables)
        pieces << s.text;
    return pieces.join(u'|');
}

}  // namespace

QVariant EditorTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_session.lineCount()) return {};
    const Line& l = m_session.lines()[index.row()];
    const unsigned problems = m_session.problems(index.row());
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            switch (index.column()) {
                case Number:
                    return index.row() + 1;
                case Start:
                    return Editor::timeText(Editor::startMs(l));
                case End:
                    return Editor::timeText(Editor::endMs(l));
                case Duration:
                    return QString::number(Editor::durationMs(l) / 1000.0, 'f', 3);
                case Text:
                    // Editing gets the plain text, so the bars shown between syllables do not end
                    // up in the line.
                    return role == Qt::EditRole ? l.text : shownText(l);
                case Translation:
                    return l.translation;
                case Problems:
                    return Editor::problemText(problems);
            }
            return {};
        case Qt::BackgroundRole:
            // Only the timing columns and the problem column are coloured; the text cells stay
            // plain.
            if (problems != Editor::NoProblem && (index.column() == Start || index.column() == End ||
                                                  index.column() == Duration || index.column() == Problems))
                return QColor(255, 214, 214);
            return {};
        case Qt::ToolTipRole:
            // Lists each syllable with its start; a negative start means it has no time yet and
            // shows as dashes.
            if (index.column() == Text && !l.syllables.isEmpty()) {
                QStringList tips;
                for (const Editor::Syllable& s : l.syllables)
                    tips << QStringLiteral("%1  %2").arg(
                        s.startMs >= 0 ? Editor::timeText(s.startMs) : QStringLiteral("--"), s.text);
                return tips.join(u'\n');
            }
            return problems != Editor::NoProblem ? Editor::problemText(problems) : QVariant();
        case Qt::TextAlignmentRole:
            return index.column() <= Duration ? QVariant(Qt::AlignCenter) : QVariant();
    }
    return {};
}

QVariant EditorTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // Indexed by section, so the titles must stay in the order of the column enum.
    static const char* const kTitles[] = {"序号", "开始", "结束", "时长", "文字", "翻译", "问题"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(kTitles[section]) : QVariant();
}

// Number, duration and problems are worked out from the line, so they stay read-only.
Qt::ItemFlags EditorTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == Start || index.column() == End || index.column() == Text ||
        index.column() == Translation)
        f |= Qt::ItemIsEditable;
    return f;
}

// The callback's answer tells the view whether the edit was taken; no dataChanged is emitted here.
bool EditorTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !m_edited) return false;
    return m_edited(index.row(), index.column(), value.toString());
}

void EditorTableModel::rowsChanged(int first, int count) {
    if (m_session.lineCount() == 0) return;
    // One row more on each side is repainted, since problems are worked out from the whole list
    // and a neighbour's may change too. With 10 lines, first 4 and count 1 repaint rows 3 to 5; a
    // count of 0 or less is treated as 1.
    const int from = std::max(0, first - 1);
    const int to = std::min(m_session.lineCount() - 1, first + std::max(count, 1));
    if (from > to) return;
    Q_EMIT dataChanged(index(from, 0), index(to, ColumnCount - 1));
}

// A full reset, because dataChanged cannot tell a view that the number of rows is different.
void EditorTableModel::reload() {
    beginResetModel();
    endResetModel();
}
