#pragma once

// The layout names the fonts "宋体" and "黑体". Windows has them, by those names or by their
// English ones; elsewhere CJK faces that are installed (Noto) stand in for them, so that every
// caption renders as Chinese.
void installFontSubstitutes();
