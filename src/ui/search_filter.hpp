#pragma once

// Thread-safety: main thread.
//
// Search in a tab of rows: a field that filters the rows by title and by shortcut as the
// user types, hiding the boxes left without a row.

#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <vector>

namespace velora {

// Whether a row matches the query: every word of it is found, ignoring case, in the title
// or in one of the row's shortcut texts. Modifier names ("cmd", "command", "shift", "opt",
// "option", "alt", "ctrl", "control") also find their symbols, so "cmd e" finds "⌘E". An
// empty query matches every row.
[[nodiscard]] bool matchesSearch(const QString& query, const QString& title,
                                 const QStringList& shortcutTexts);

// The search field: Escape clears it (and, when already empty, leaves the field); Command-F
// anywhere in the window the field belongs to puts the focus in it.
class SearchField final : public QLineEdit {
    Q_OBJECT
  public:
    explicit SearchField(QWidget* parent = nullptr);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The rows of a tab, by box, and the filter over them. Shortcut texts are read from the
// row's recorders at each filtering, so a shortcut recorded a moment ago is found; so are
// the names of the Lightroom commands the row's shortcuts take over.
class RowFilter final {
  public:
    void addRow(QWidget* box, QWidget* row, const QString& title);
    // Shows the matching rows, and the boxes that keep at least one.
    void apply(const QString& query);

  private:
    struct Row {
        QWidget* box;
        QWidget* row;
        QString title;
    };
    std::vector<Row> rows_;
};

// A box holding a search field, with room above it for the tab switcher when it comes first.
[[nodiscard]] QWidget* makeSearchBox(SearchField* field, int extraTop);

}  // namespace velora
