#pragma once

namespace qub {

// Maps the Windows font names that skins and windows ask for ("ＭＳ Ｐゴシック", "ＭＳ ゴシック",
// "System" …) to installed Japanese fonts, so every Japanese text renders.
void install_font_substitutions();

} // namespace qub
