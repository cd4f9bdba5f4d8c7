/*
 * Parses a small spreadsheet formula language (numbers, cell and area references with $ marks, + -
 * * /, comparisons, parentheses, IF and SUM) into a tree of Nodes, then either encodes the tree as
 * a BIFF8 token stream or computes its value. The Parser is recursive descent with one method per
 * precedence level, from comparison down to primary. emit walks the tree children-first, which
 * gives the postfix order the token stream needs, and eval reads cell values through a
 * caller-supplied callback. shiftRows works on the text alone, renumbering row references when
 * rows are inserted.
 */
#include "resources/xls/Formula.h"

#include "resources/xls/Bytes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace xls {

struct Formula::Node {
    enum class Kind { Number, Ref, Area, Unary, Binary, Paren, Function } kind = Kind::Number;
    double number = 0;
    CellRef a, b; // Ref: a; Area: a to b
    // The $ flags are kept for each end of an area, so either end can be absolute or relative on
    // its own; only emit reads them, eval ignores them.
    bool absRowA = false, absColA = false, absRowB = false, absColB = false;
    char op = 0;          // Binary: + - * / = # (<>) < > l (<=) g (>=); Unary: -
    std::string function; // SUM, IF
    std::vector<std::unique_ptr<Node>> args;
};

namespace {

using Node = Formula::Node;

std::unique_ptr<Node> node(Node::Kind kind) {
    auto n = std::make_unique<Node>();
    n->kind = kind;
    return n;
}

// Function numbers of the built-in function table (ptgFuncVar's tab field).
struct Function {
    const char* name;
    uint16_t index;
    size_t minArgs, maxArgs;
};
// Only these two names pass the parser; index is written as the function number, and the argument
// range is checked after parsing, so IF takes 2 or 3 arguments and SUM 1 to 30.
constexpr Function kFunctions[] = {{"IF", 1, 2, 3}, {"SUM", 4, 1, 30}};

class Parser {
public:
    explicit Parser(std::string_view s) : s_(s) {}

    // A leading '=' is optional. Whatever the grammar cannot consume, such as the second
    // comparison in "1<2<3", is left over and raises "unexpected text".
    std::unique_ptr<Node> parse() {
        if (!s_.empty() && s_[0] == '=')
            ++at_;
        auto n = comparison();
        skip();
        if (at_ != s_.size())
            fail("unexpected text");
        return n;
    }

private:
    [[noreturn]] void fail(const char* why) const {
        throw std::invalid_argument(std::string(why) + " in formula " + std::string(s_));
    }
    void skip() {
        while (at_ < s_.size() && s_[at_] == ' ')
            ++at_;
    }
    bool eat(std::string_view tok) {
        skip();
        if (s_.substr(at_, tok.size()) != tok)
            return false;
        at_ += tok.size();
        return true;
    }
    static std::unique_ptr<Node> binary(char op, std::unique_ptr<Node> l, std::unique_ptr<Node> r) {
        auto n = node(Node::Kind::Binary);
        n->op = op;
        n->args.push_back(std::move(l));
        n->args.push_back(std::move(r));
        return n;
    }

    // Comparisons do not chain: at most one operator follows the left operand. Two-character
    // operators are tried before "=", "<" and ">", since eating "<" first would leave ">" or "="
    // behind and "<>" would fail.
    std::unique_ptr<Node> comparison() {
        auto l = additive();
        static constexpr std::pair<const char*, char> ops[] = {
            {"<>", '#'}, {"<=", 'l'}, {">=", 'g'}, {"=", '='}, {"<", '<'}, {">", '>'}};
        for (auto [tok, op] : ops)
            if (eat(tok))
                return binary(op, std::move(l), additive());
        return l;
    }
    std::unique_ptr<Node> additive() {
        auto l = term();
        for (;;) {
            if (eat("+"))
                l = binary('+', std::move(l), term());
            else if (eat("-"))
                l = binary('-', std::move(l), term());
            else
                return l;
        }
    }
    std::unique_ptr<Node> term() {
        auto l = unary();
        for (;;) {
            if (eat("*"))
                l = binary('*', std::move(l), unary());
            else if (eat("/"))
                l = binary('/', std::move(l), unary());
            else
                return l;
        }
    }
    // Unary minus sits below * and /, so "-2*3" parses as (-2)*3, and it nests, so "--1" becomes
    // two Unary nodes.
    std::unique_ptr<Node> unary() {
        if (eat("-")) {
            auto n = node(Node::Kind::Unary);
            n->op = '-';
            n->args.push_back(unary());
            return n;
        }
        return primary();
    }
    std::unique_ptr<Node> primary() {
        skip();
        if (eat("(")) {
            auto n = node(Node::Kind::Paren);
            n->args.push_back(comparison());
            if (!eat(")"))
                fail("missing )");
            return n;
        }
        if (at_ < s_.size() && (std::isdigit(uint8_t(s_[at_])) || s_[at_] == '.'))
            return numberLiteral();
        const size_t start = at_;
        while (at_ < s_.size() && std::isalpha(uint8_t(s_[at_])))
            ++at_;
        const std::string word(s_.substr(start, at_ - start));
        skip();
        // A word directly followed by '(' (spaces allowed) is a function call; otherwise the
        // position is rewound to start so reference() rereads the letters as a column. Lowercase
        // letters form a word here but match no function name, and cell() does not read them as a
        // column.
        if (!word.empty() && at_ < s_.size() && s_[at_] == '(')
            return function(word);
        at_ = start;
        return reference();
    }
    std::unique_ptr<Node> numberLiteral() {
        size_t used = 0;
        const double v = std::stod(std::string(s_.substr(at_)), &used);
        at_ += used;
        auto n = node(Node::Kind::Number);
        n->number = v;
        return n;
    }
    std::unique_ptr<Node> function(const std::string& name) {
        const Function* f = nullptr;
        for (const Function& k : kFunctions)
            if (name == k.name)
                f = &k;
        if (!f)
            fail("unknown function");
        // The '(' was already seen by primary, so this eat always succeeds; the do-while always
        // parses one argument before looking for a comma.
        eat("(");
        auto n = node(Node::Kind::Function);
        n->function = name;
        do
            n->args.push_back(comparison());
        while (eat(","));
        if (!eat(")"))
            fail("missing )");
        if (n->args.size() < f->minArgs || n->args.size() > f->maxArgs)
            fail("wrong argument count");
        return n;
    }
    // One cell address with optional $ parts.
    CellRef cell(bool& absCol, bool& absRow) {
        skip();
        absCol = eat("$");
        std::string a1;
        while (at_ < s_.size() && std::isupper(uint8_t(s_[at_])))
            a1 += s_[at_++];
        absRow = at_ < s_.size() && s_[at_] == '$';
        if (absRow)
            ++at_;
        while (at_ < s_.size() && std::isdigit(uint8_t(s_[at_])))
            a1 += s_[at_++];
        // A CellRef parse error is rethrown through fail, whose message names the whole formula;
        // fail never returns, so no return is needed after the catch.
        try {
            return CellRef::parse(a1);
        } catch (const std::invalid_argument&) {
            fail("bad reference");
        }
    }
    std::unique_ptr<Node> reference() {
        auto n = node(Node::Kind::Ref);
        n->a = cell(n->absColA, n->absRowA);
        if (at_ < s_.size() && s_[at_] == ':') {
            ++at_;
            n->kind = Node::Kind::Area;
            n->b = cell(n->absColB, n->absRowB);
        }
        return n;
    }

    std::string_view s_;
    size_t at_ = 0;
};

// The column field of a BIFF8 reference: column (bits 0-13), fColRel (14), fRwRel (15).
uint16_t columnField(int col, bool absCol, bool absRow) {
    // A set bit means relative, so absolute parts leave it clear: "$B3" is column 1 with fColRel
    // clear and fRwRel set, giving 0x8001.
    return uint16_t(col | (absCol ? 0 : 0x4000) | (absRow ? 0 : 0x8000));
}

uint8_t operatorToken(char op) {
    switch (op) {
    case '+':
        return 0x03; // ptgAdd
    case '-':
        return 0x04; // ptgSub
    case '*':
        return 0x05; // ptgMul
    case '/':
        return 0x06; // ptgDiv
    case '<':
        return 0x09; // ptgLt
    case 'l':
        return 0x0A; // ptgLe
    case '=':
        return 0x0B; // ptgEq
    case 'g':
        return 0x0C; // ptgGe
    case '>':
        return 0x0D; // ptgGt
    // '#', the <> operator, is the only op the parser produces that is not listed above.
    default:
        return 0x0E; // ptgNe
    }
}

// Operands take the value class (ptgRefV, ptgAreaV), except the arguments of
// SUM, which take the reference class (ptgRef, ptgArea) as the function expects.
void emit(const Node& n, Bytes& out, bool referenceClass = false) {
    // Arguments are emitted before the node itself, so "1+A1" becomes ptgInt 1, ptgRefV A1,
    // ptgAdd. Only SUM's direct arguments get the reference class; their own children, as in
    // SUM(A1+B1), go back to the value class.
    const bool sum = n.kind == Node::Kind::Function && n.function == "SUM";
    for (const auto& arg : n.args)
        emit(*arg, out, sum);
    const uint8_t classBits = referenceClass ? 0x20 : 0x40;
    switch (n.kind) {
    case Node::Kind::Number:
        // Whole numbers from 0 to 65535 fit the two-byte ptgInt; anything else, such as 2.5 or
        // 70000, goes in the eight-byte ptgNum.
        if (n.number >= 0 && n.number <= 65535 && n.number == std::floor(n.number))
            out.u8(0x1E).u16(uint16_t(n.number)); // ptgInt
        else
            out.u8(0x1F).f64(n.number); // ptgNum
        break;
    case Node::Kind::Ref: // ptgRef 0x04 | class: rw 2, column field 2
        out.u8(0x04 | classBits).u16(uint16_t(n.a.row));
        out.u16(columnField(n.a.col, n.absColA, n.absRowA));
        break;
    case Node::Kind::Area: // ptgArea 0x05 | class: rwFirst 2, rwLast 2, colFirst 2, colLast 2
        out.u8(0x05 | classBits).u16(uint16_t(n.a.row)).u16(uint16_t(n.b.row));
        out.u16(columnField(n.a.col, n.absColA, n.absRowA));
        out.u16(columnField(n.b.col, n.absColB, n.absRowB));
        break;
    case Node::Kind::Unary:
        out.u8(0x13); // ptgUminus
        break;
    case Node::Kind::Binary:
        out.u8(operatorToken(n.op));
        break;
    case Node::Kind::Paren:
        out.u8(0x15); // ptgParen
        break;
    case Node::Kind::Function: // ptgFuncVarV: cparams 1, tab 2
        for (const Function& f : kFunctions)
            if (n.function == f.name)
                out.u8(0x42).u8(uint8_t(n.args.size())).u16(f.index);
        break;
    }
}

using Value = Formula::Value;

Value eval(const Node& n, const Formula::CellValue& cell) {
    auto arg = [&](size_t i) { return eval(*n.args[i], cell); };
    switch (n.kind) {
    case Node::Kind::Number:
        return {n.number};
    case Node::Kind::Ref:
        return cell(n.a);
    // A bare area evaluates to the sum of its cells, row by row; an area whose first end lies
    // below or right of its second gives 0, as the loops do not run. An error cell flags the sum,
    // but the numbers are still added.
    case Node::Kind::Area: {
        Value sum;
        for (int r = n.a.row; r <= n.b.row; ++r)
            for (int c = n.a.col; c <= n.b.col; ++c) {
                const Value v = cell(CellRef{r, c});
                sum.number += v.number;
                sum.error = sum.error || v.error;
            }
        return sum;
    }
    case Node::Kind::Unary: {
        Value v = arg(0);
        v.number = -v.number;
        return v;
    }
    case Node::Kind::Paren:
        return arg(0);
    case Node::Kind::Binary: {
        const Value l = arg(0), r = arg(1);
        if (l.error || r.error)
            return {0, true};
        switch (n.op) {
        case '+':
            return {l.number + r.number};
        case '-':
            return {l.number - r.number};
        case '*':
            return {l.number * r.number};
        case '/':
            // Dividing by zero yields an error value rather than infinity; the comparisons below
            // give 1 or 0.
            return r.number == 0 ? Value{0, true} : Value{l.number / r.number};
        case '=':
            return {double(l.number == r.number)};
        case '#':
            return {double(l.number != r.number)};
        case '<':
            return {double(l.number < r.number)};
        case '>':
            return {double(l.number > r.number)};
        case 'l':
            return {double(l.number <= r.number)};
        default:
            return {double(l.number >= r.number)};
        }
    }
    case Node::Kind::Function:
        // An error in the test is returned as it is; only the chosen branch is evaluated, so an
        // error in the other branch is ignored. Without a third argument a false test gives 0.
        if (n.function == "IF") {
            const Value test = arg(0);
            if (test.error)
                return test;
            if (test.number != 0)
                return arg(1);
            return n.args.size() > 2 ? arg(2) : Value{0};
        } else {
            Value sum;
            for (size_t i = 0; i < n.args.size(); ++i) {
                const Value v = arg(i);
                sum.number += v.number;
                sum.error = sum.error || v.error;
            }
            return sum;
        }
    }
    return {};
}

} // namespace

// The text is parsed at construction, so a malformed formula throws here rather than when tokens()
// or evaluate() is called later.
Formula::Formula(std::string_view text) : root_(Parser(text).parse()) {}
Formula::~Formula() = default;
Formula::Formula(Formula&&) noexcept = default;

std::vector<uint8_t> Formula::tokens() const {
    Bytes out;
    emit(*root_, out);
    return out.release();
}

Formula::Value Formula::evaluate(const CellValue& cell) const {
    return eval(*root_, cell);
}

// fromRow is zero-based: shiftRows("=SUM(E15:E15)", 14, 1) reads E15 as row 14, which is at or
// after fromRow, and returns "=SUM(E16:E16)". $ marks do not exempt a reference from the shift.
std::string shiftRows(std::string_view formula, int fromRow, int count) {
    constexpr int LastRow = 65535;
    auto upper = [&](size_t i) { return i < formula.size() && std::isupper(uint8_t(formula[i])); };
    auto digit = [&](size_t i) { return i < formula.size() && std::isdigit(uint8_t(formula[i])); };
    std::string out;
    size_t i = 0;
    while (i < formula.size()) {
        if (digit(i) || formula[i] == '.') {
            // A number literal, read as the parser reads it, so that an
            // exponent such as 1E5 is not taken for a reference.
            const std::string rest(formula.substr(i));
            char* end = nullptr;
            std::strtod(rest.c_str(), &end);
            const size_t length = std::max<size_t>(1, size_t(end - rest.c_str()));
            out.append(formula.substr(i, length));
            i += length;
            continue;
        }
        if (formula[i] != '$' && !upper(i)) {
            out += formula[i++];
            continue;
        }
        // A cell address ($A$1, A$1, $A1, A1) or a function name.
        size_t j = i + (formula[i] == '$');
        const size_t letters = j;
        while (upper(j))
            ++j;
        const bool column = j > letters;
        if (j < formula.size() && formula[j] == '$')
            ++j;
        const size_t digits = j;
        while (digit(j))
            ++j;
        // Without column letters (a bare '$') or without row digits (a function name such as SUM),
        // the text is copied unchanged.
        if (!column || j == digits) {
            out.append(formula.substr(i, j - i));
            i = j;
            continue;
        }
        int row = std::stoi(std::string(formula.substr(digits, j - digits))) - 1;
        if (row >= fromRow) {
            row += count;
            // Row index 65535 is the last one, row 65536 in A1 terms; a shift past it throws
            // instead of wrapping.
            if (row > LastRow)
                throw std::out_of_range("rows inserted push a reference past the last row in " +
                                        std::string(formula));
        }
        // Everything up to the digits, including the column letters and any $ marks, is copied as
        // it was; only the row number is rewritten.
        out.append(formula.substr(i, digits - i));
        out += std::to_string(row + 1);
        i = j;
    }
    return out;
}

} // namespace xls
