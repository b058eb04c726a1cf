#pragma once

// The layout names the fonts "宋体" and "黑体"; where they are not installed, CJK faces that are
// stand in for them, so that every caption renders as Chinese.
void installFontSubstitutes();
