#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QTableView>
#include <QVector>

class StringGridModel;

// A table of text cells addressed by (column, row), both from 0. Row 0 holds
// the headings; while the grid has one fixed row it is drawn as the header and
// does not scroll. A fixed column is drawn like a header and cannot be
// selected. A column width of -1 hides the column.
class StringGrid : public QTableView {
    Q_OBJECT
public:
    enum Option {
        GridLines = 0x01,
        RangeSelect = 0x02,
        ColSizing = 0x04,
        RowSizing = 0x08,
        TabMovesCell = 0x10,
    };
    Q_DECLARE_FLAGS(Options, Option)

    explicit StringGrid(QWidget* parent = nullptr);

    int colCount() const;
    int rowCount() const;
    void setColCount(int count);
    void setRowCount(int count);

    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);

    int fixedRows() const { return fixedRows_; }
    void setFixedRows(int rows);
    int fixedCols() const { return fixedCols_; }
    void setFixedCols(int cols);

    int colWidth(int col) const;
    void setColWidth(int col, int width);
    int rowHeight(int row) const;
    void setRowHeight(int row, int height);

    // Width in pixels of a text as the grid draws it.
    int textWidth(const QString& text) const;

    Options options() const { return options_; }
    void setOptions(Options options);

    // Makes (col, row) the current cell, as a click or an arrow key would.
    void selectCellAt(int col, int row);

    // Keeps the first `count` columns (the name column of a summary grid and
    // the hidden key before it) in view while the grid scrolls sideways:
    // a second view over the same cells, laid over the grid's left edge,
    // while they take at most half the grid's width.
    void setFrozenCols(int count);
    int frozenCols() const { return frozenCols_; }
    // A cell of the frozen columns is always in view; another is scrolled to,
    // clear of them.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;

signals:
    // Sent when the current cell moves to (col, row), by mouse or keyboard.
    void selectCell(int col, int row);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColumnWidth(int col);
    void applyRowHeight(int row);
    void onCurrentChanged(const QModelIndex& current);
    void syncFrozen();
    int frozenWidth() const;
    bool frozenInView() const;

    StringGridModel* model_;
    QVector<int> colWidths_;
    QVector<int> rowHeights_;
    int fixedRows_ = 1;
    int fixedCols_ = 1;
    Options options_;
    QTableView* frozen_ = nullptr;
    int frozenCols_ = 0;
    mutable QHash<QString, int>* textWidths_ = nullptr; // measured in the current font
};

Q_DECLARE_OPERATORS_FOR_FLAGS(StringGrid::Options)

// Whether a cell's text is an amount ("940287.21", "568 120.85р.", "18",
// " - "), which the grid draws right-aligned; other texts stay left-aligned.
bool isAmountText(const QString& text);
