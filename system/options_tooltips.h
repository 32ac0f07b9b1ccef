#pragma once

#include <QString>
#include <array>

class QWidget;

namespace qub {

// A balloon tooltip of the options dialog: the control's object name, a title shown with the
// information mark, and the text.
struct OptionsTooltip {
    const char16_t* control;
    const char16_t* title;
    const char16_t* text;
};

inline constexpr std::array<OptionsTooltip, 10> kOptionsTooltips = {{
    {u"keep_aspect", u"縦横比を保つ", u"動画の全画面再生時のアスペクト比を維持します。"},
    {u"reset_places", u"位置を初期化",
     u"フォームの位置を初期状態に戻します。\r\n画面外に出てしまった場合に押してください。"},
    {u"text_at_once", u"文章を一瞬で表示する",
     u"文章表示が原因で再生が\r\nもたつく場合は設定してください。"},
    {u"smoothing", u"スムージング", u"カラオケの表示を滑らかにします。"},
    {u"karaoke_off", u"カラオケ無効",
     u"カラオケ表示により動作が\r\n重くなる場合は設定してください。"},
    {u"karaoke_speed", u"カラオケ速度微調整",
     u"カラオケのスムージングが\r\n遅れたり早すぎたりする場合に変更してください。"},
    {u"main_shaping_off", u"メインフォームの透過機能無効",
     u"メインフォームの透過機能を無効にします。\r\n動作が重い場合に設定してください。"},
    {u"movie_shaping_off", u"ムービーフォームの透過機能無効",
     u"ムービーフォームの透過機能を無効にします。\r\n動作が重い場合に設定してください。"},
    {u"volume", u"音量バー", u"音量を調整します。"},
    {u"device", u"オーディオデバイス", u"音量設定する対象のデバイスを選択します。"},
}};

// The tooltip's rich text: the information mark and the title in bold, then the text with its
// line breaks and no others.
QString balloon_text(const QString& title, const QString& text);

// Gives each control of the table under dialog its tooltip; a control that is missing is
// skipped and the others still get theirs.
void add_options_tooltips(QWidget* dialog);

} // namespace qub
