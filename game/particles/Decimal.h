// SPDX-License-Identifier: GPL-3.0-or-later
// Reading real numbers from the text of effect definitions.
#pragma once

// The value of the decimal number at the start of text: blanks skipped, an
// optional sign, digits with '.' as the decimal point (at least one digit),
// then an optional exponent ('e' or 'E', an optional sign, digits). Reading
// stops at the first character that cannot continue such a number; text that
// does not begin with one gives 0. Only this decimal form counts: "0x10"
// reads as 0, and "inf" and "nan" as 0.
double DecimalValue(const char* text);
