#pragma once
// Unit factors shared by the formulas, the reports and the dialogs.

// Metres of sea water per dbar of pressure.
inline constexpr double MetresPerDbar = 1.019716;
