#pragma once

#include <QString>

// The text forms of figures, rounded as on paper: a double stands for its
// value to 15 significant digits (2.675, not 2.67499999999999982...; 1856.5 x
// 35.65 is 66184.225, not 66184.2249999...), and that decimal is rounded half
// away from zero. A figure that is not a finite number (an overflow) is one
// that cannot be computed: every form shows it as notComputable().

namespace format {

// "940287.21": a point and two decimals.
QString plain(double amount);

// "568 120.85р.": two decimals, a no-break space (U+00A0) between groups of
// thousands, "р." right after the digits.
QString money(double amount);

// A rate that does not apply.
QString notApplicable();

// A figure that cannot be computed: "—", never 0.00.
QString notComputable();

// Up to 15 significant digits without trailing zeros: headcounts, quantities,
// norms, rates ("4.11681772406848", "1000", "0.002", "18").
QString number(double value);

// `places` decimals, rounded half away from zero ("4.117" for a headcount).
QString fixed(double value, int places);

} // namespace format
