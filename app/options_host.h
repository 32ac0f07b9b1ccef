#pragma once

#include "app/form1.h"
#include "app/main_input.h"
#include "app/movie.h"
#include "app/popup_menus.h"
#include "common/player_state.h"
#include "playlist/form3.h"
#include "system/form4.h"

#include <QPoint>
#include <QRect>
#include <QSize>

namespace qub {

// Where "位置を初期化" puts a window of `size`: centred on the screen, or, for a main window
// whose skin sticks to the bottom, centred across with its bottom on the work area's bottom.
QPoint reset_place(const QRect& screen, const QRect& work_area, const QSize& size,
                   bool stick_to_bottom);

// The player's windows as the options dialog sees them.
class MainOptionsHost : public Form4Host {
public:
    // `movie` is only kept here; it may be built after this host.
    MainOptionsHost(PlayerState& state, Form1& form1, Form3& form3, PopupMenus& menus,
                    MainInput& input, Movie& movie);

    void set_windows_enabled(bool on) override;
    bool always_on_top() const override;
    void apply_always_on_top(bool on) override;
    void reset_window_positions() override;

private:
    PlayerState& state_;
    Form1& form1_;
    Form3& form3_;
    PopupMenus& menus_;
    MainInput& input_;
    Movie& movie_;
};

} // namespace qub
