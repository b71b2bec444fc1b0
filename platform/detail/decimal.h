// The reader of decimal numbers for a standard library without a floating-point
// std::from_chars (the browser build's): the same grammar and results, through strtod.
#pragma once

#include <charconv>

// What std::from_chars(first, last, value) gives for a double, computed with strtod.
std::from_chars_result DecimalToDoubleWithStrtod(const char* first, const char* last,
                                                 double& value);
