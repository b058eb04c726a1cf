#pragma once

#include <QString>

// Draws one of the 110 codes: "10" to "99" with chance 1/100 each, and "0" to "9" and "00" to
// "09" with chance 1/200 each.
QString RandomCode();
