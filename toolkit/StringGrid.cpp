#include "toolkit/StringGrid.h"

#include <QEvent>
#include <QHeaderView>
#include <QPalette>
#include <QScrollBar>

#include <map>

namespace {

// What the regular expressions of the toolkit call white space: ASCII only.
bool isSpace(QChar c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Skips the digits from `at` on; false when there are none.
bool skipDigits(QStringView text, qsizetype& at) {
    const qsizetype first = at;
    while (at < text.size() && isDigit(text[at]))
        ++at;
    return at > first;
}

} // namespace

// A number with a point, its thousands perhaps set apart by a no-break space,
// perhaps followed by "р." or "%"; or " - ", a rate that does not apply.
// Decided once per text set, by hand rather than with a regular expression:
// a grid is filled with hundreds of them.
bool isAmountText(const QString& text) {
    QStringView rest(text);
    while (!rest.isEmpty() && isSpace(rest.front()))
        rest = rest.sliced(1);
    while (!rest.isEmpty() && isSpace(rest.back()))
        rest.chop(1);
    if (rest == u"-")
        return true;
    qsizetype at = 0;
    if (at < rest.size() && rest[at] == u'-')
        ++at;
    if (!skipDigits(rest, at))
        return false;
    while (at < rest.size() && rest[at] == QChar(0x00A0)) {
        const qsizetype group = ++at;
        if (!skipDigits(rest, at) || at - group != 3)
            return false;
    }
    if (at < rest.size() && rest[at] == u'.' && !skipDigits(rest, ++at))
        return false;
    const QStringView suffix = rest.sliced(at);
    return suffix.isEmpty() || suffix == u"р." || suffix == u"%";
}

// Cells kept column by column; the view sees rows from `fixedRows` on, and
// the fixed row as its horizontal header.
class StringGridModel : public QAbstractTableModel {
public:
    explicit StringGridModel(QObject* parent) : QAbstractTableModel(parent) {}

    int cols = 5;
    int rows = 5;
    int fixedRows = 1;
    int fixedCols = 1;
    // A cell's text, and whether it is drawn right-aligned as an amount.
    struct Cell {
        QString text;
        bool amount = false;
    };
    QVector<QVector<Cell>> cells = QVector<QVector<Cell>>(5, QVector<Cell>(5));

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : rows - fixedRows;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : cols;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole)
            return cells[index.column()][index.row() + fixedRows].text;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignVCenter |
                       (cells[index.column()][index.row() + fixedRows].amount ? Qt::AlignRight
                                                                              : Qt::AlignLeft));
        if (role == Qt::BackgroundRole && index.column() < fixedCols)
            return QPalette().button();
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (index.column() < fixedCols)
            return Qt::ItemIsEnabled;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal || fixedRows == 0)
            return {};
        return cells.value(section).value(0).text;
    }

    void resize(int newCols, int newRows) {
        beginResetModel();
        cols = newCols;
        rows = newRows;
        cells.resize(cols);
        for (auto& column : cells)
            column.resize(rows);
        endResetModel();
    }
    void setFixedRows(int count) {
        beginResetModel();
        fixedRows = count;
        endResetModel();
    }
    void set(int col, int row, const QString& text) {
        cells[col][row] = {text, isAmountText(text)};
        if (row < fixedRows)
            emit headerDataChanged(Qt::Horizontal, col, col);
        else
            emit dataChanged(index(row - fixedRows, col), index(row - fixedRows, col));
    }
};

StringGrid::StringGrid(QWidget* parent)
    : QTableView(parent), model_(new StringGridModel(this)), colWidths_(5, 64), rowHeights_(5, 24) {
    setModel(model_);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    setWordWrap(false);
    // Columns are fitted to their texts plus 5 pixels, less than the item
    // margins: clip the last pixels rather than elide the text, and draw the
    // headings from the left like the cells.
    setTextElideMode(Qt::ElideNone);
    horizontalHeader()->setTextElideMode(Qt::ElideNone);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setEditTriggers(NoEditTriggers);
    setOptions(GridLines);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            &StringGrid::onCurrentChanged);
    for (int c = 0; c < 5; ++c)
        applyColumnWidth(c);
}

int StringGrid::colCount() const {
    return model_->cols;
}
int StringGrid::rowCount() const {
    return model_->rows;
}

// As in the grids the windows were designed with, a count that leaves no
// scrolling column or row takes the fixed ones down with it.
void StringGrid::setColCount(int count) {
    count = qMax(count, 1);
    if (count <= fixedCols_)
        setFixedCols(count - 1);
    model_->resize(count, model_->rows);
    colWidths_.resize(count, 64);
    for (int c = 0; c < count; ++c)
        applyColumnWidth(c);
}

void StringGrid::setRowCount(int count) {
    count = qMax(count, 1);
    if (count <= fixedRows_)
        setFixedRows(count - 1);
    model_->resize(model_->cols, count);
    rowHeights_.resize(count, 24);
    for (int r = 0; r < count; ++r)
        applyRowHeight(r);
}

QString StringGrid::cell(int col, int row) const {
    if (col < 0 || row < 0 || col >= model_->cols || row >= model_->rows)
        return {};
    return model_->cells[col][row].text;
}

void StringGrid::setCell(int col, int row, const QString& text) {
    if (col < 0 || row < 0 || col >= model_->cols || row >= model_->rows)
        return;
    model_->set(col, row, text);
}

void StringGrid::setFixedRows(int rows) {
    rows = qBound(0, rows, qMin(1, model_->rows - 1));
    if (rows == fixedRows_)
        return;
    fixedRows_ = rows;
    model_->setFixedRows(rows);
    horizontalHeader()->setVisible(rows == 1);
    for (int r = 0; r < model_->rows; ++r)
        applyRowHeight(r);
    syncFrozen();
}

void StringGrid::setFixedCols(int cols) {
    fixedCols_ = model_->fixedCols = qBound(0, cols, model_->cols - 1);
    viewport()->update();
}

int StringGrid::colWidth(int col) const {
    return colWidths_.value(col, 0);
}

void StringGrid::setColWidth(int col, int width) {
    if (col < 0 || col >= colWidths_.size())
        return;
    colWidths_[col] = width;
    applyColumnWidth(col);
}

int StringGrid::rowHeight(int row) const {
    return rowHeights_.value(row, 0);
}

void StringGrid::setRowHeight(int row, int height) {
    if (row < 0 || row >= rowHeights_.size())
        return;
    rowHeights_[row] = height;
    applyRowHeight(row);
}

namespace {

// The widths of the texts measured in one font, kept for every grid in it.
QHash<QString, int>& textWidthsIn(const QFont& font) {
    static std::map<QString, QHash<QString, int>> byFont; // its elements stay where they are
    return byFont[font.key()];
}

} // namespace

// Fitting measures every cell, and many cells repeat a text ("0.00", " - ",
// "ИТОГО") within a grid, across the grids of a window and each time a
// window is composed again: each text is laid out once per font.
int StringGrid::textWidth(const QString& text) const {
    if (text.isEmpty())
        return 0;
    if (!textWidths_)
        textWidths_ = &textWidthsIn(font());
    if (const auto known = textWidths_->constFind(text); known != textWidths_->cend())
        return *known;
    // Texts from a database are many and varied: the cache stays bounded.
    if (textWidths_->size() >= 20000)
        textWidths_->clear();
    const int width = fontMetrics().horizontalAdvance(text);
    textWidths_->insert(text, width);
    return width;
}

void StringGrid::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        textWidths_ = nullptr;
    QTableView::changeEvent(event);
}

void StringGrid::setOptions(Options options) {
    options_ = options;
    setShowGrid(options.testFlag(GridLines));
    setSelectionMode(options.testFlag(RangeSelect) ? ContiguousSelection : SingleSelection);
    horizontalHeader()->setSectionResizeMode(options.testFlag(ColSizing) ? QHeaderView::Interactive
                                                                         : QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(options.testFlag(RowSizing) ? QHeaderView::Interactive
                                                                       : QHeaderView::Fixed);
    setTabKeyNavigation(options.testFlag(TabMovesCell));
}

void StringGrid::selectCellAt(int col, int row) {
    if (row < fixedRows_ || col < fixedCols_ || row >= model_->rows || col >= model_->cols)
        return;
    setCurrentIndex(model_->index(row - fixedRows_, col));
}

void StringGrid::applyColumnWidth(int col) {
    const int width = colWidths_[col];
    if (width < 0) {
        hideColumn(col);
        syncFrozen();
        return;
    }
    showColumn(col);
    setColumnWidth(col, width);
    syncFrozen();
}

void StringGrid::applyRowHeight(int row) {
    const int height = rowHeights_[row];
    if (row < fixedRows_) {
        horizontalHeader()->setFixedHeight(height);
        syncFrozen();
        return;
    }
    verticalHeader()->resizeSection(row - fixedRows_, height);
    if (frozen_)
        frozen_->verticalHeader()->resizeSection(row - fixedRows_, height);
}

void StringGrid::onCurrentChanged(const QModelIndex& current) {
    if (current.isValid())
        emit selectCell(current.column(), current.row() + fixedRows_);
}

void StringGrid::setFrozenCols(int count) {
    frozenCols_ = qMax(count, 0);
    if (frozenCols_ > 0 && !frozen_) {
        frozen_ = new QTableView(this);
        frozen_->setObjectName(objectName() + QStringLiteral("Frozen"));
        frozen_->setModel(model_);
        frozen_->setSelectionModel(selectionModel());
        frozen_->setFocusPolicy(Qt::NoFocus);
        frozen_->setEditTriggers(NoEditTriggers);
        frozen_->setWordWrap(false);
        frozen_->setTextElideMode(Qt::ElideNone);
        frozen_->verticalHeader()->hide();
        frozen_->verticalHeader()->setMinimumSectionSize(0);
        frozen_->horizontalHeader()->setMinimumSectionSize(0);
        frozen_->horizontalHeader()->setHighlightSections(false);
        frozen_->horizontalHeader()->setSectionsClickable(false);
        frozen_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        frozen_->horizontalHeader()->setTextElideMode(Qt::ElideNone);
        frozen_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozen_->setFrameShape(QFrame::NoFrame);
        viewport()->stackUnder(frozen_);
        connect(verticalScrollBar(), &QScrollBar::valueChanged, frozen_->verticalScrollBar(),
                &QScrollBar::setValue);
        connect(frozen_->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
                &QScrollBar::setValue);
        // The frozen columns lie over the scrolling ones, which therefore
        // scroll by the pixel so that none is left hidden beneath them.
        setHorizontalScrollMode(ScrollPerPixel);
        frozen_->show();
    }
    syncFrozen();
}

bool StringGrid::frozenInView() const {
    return frozen_ && !frozen_->isHidden();
}

int StringGrid::frozenWidth() const {
    int width = 0;
    for (int c = 0; c < qMin(frozenCols_, colCount()); ++c)
        if (!isColumnHidden(c))
            width += columnWidth(c);
    return width;
}

// The frozen view shows the grid's first columns exactly as the grid does.
void StringGrid::syncFrozen() {
    if (!frozen_)
        return;
    // Columns wider than half the grid would leave too little room to scroll
    // through the others: they then scroll with them.
    frozen_->setVisible(frozenCols_ > 0 && frozenWidth() <= viewport()->width() / 2);
    frozen_->setShowGrid(showGrid());
    frozen_->setSelectionMode(selectionMode());
    frozen_->setVerticalScrollMode(verticalScrollMode());
    frozen_->horizontalHeader()->setVisible(horizontalHeader()->isVisible());
    frozen_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    for (int c = 0; c < colCount(); ++c) {
        frozen_->setColumnHidden(c, c >= frozenCols_ || isColumnHidden(c));
        if (c < frozenCols_)
            frozen_->setColumnWidth(c, columnWidth(c));
    }
    for (int r = 0; r < model_->rowCount(); ++r)
        frozen_->setRowHeight(r, QTableView::rowHeight(r));
    const int header = horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0;
    frozen_->setGeometry(frameWidth(), frameWidth(), frozenWidth(), viewport()->height() + header);
    frozen_->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void StringGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    syncFrozen();
}

void StringGrid::updateGeometries() {
    QTableView::updateGeometries();
    syncFrozen();
}

// However a cell comes into view (arrow keys, Tab, a program choosing it),
// it ends clear of the frozen columns laid over the grid's left edge.
void StringGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (frozenInView() && index.column() < frozenCols_)
        return;
    QTableView::scrollTo(index, hint);
    if (frozenInView() && visualRect(index).left() < frozenWidth())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + visualRect(index).left() -
                                        frozenWidth());
}
