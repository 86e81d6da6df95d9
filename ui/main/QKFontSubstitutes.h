#pragma once
// The program's forms name Windows fonts ("Arial", "MS Sans Serif", "Small
// Fonts"). Where those are not installed they are drawn with a font of about
// the same widths, so numbers fit the fields they were laid out for.

void InstallFontSubstitutes();
