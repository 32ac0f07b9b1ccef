#pragma once

#include <QObject>

namespace qub {

class AssociationsDialog;
class Dialogs;
class Karaoke;
class LyricsWindow;
class MainInput;
class MainWindow;
class MessageBox;
class MovieWindows;
class OptionChanges;
class OptionsDialog;
class PlayerActions;
class PlayerCore;
class PlaylistWindow;
class TrackInfoWindow;
class ZipDialog;
struct PlayerState;
struct PopupMenus;

// Joins the windows to the player core once both are built: the main window's touch areas,
// seek bar and drops, the menu items the windows own, the windows that follow the
// always-on-top option, and the command words of the windows ("16", "GHQ", "8", "9", "4",
// "256"). The posting menu items are enabled last, now that every word has its action.
class WindowWiring final : public QObject {
    Q_OBJECT
public:
    struct Parts {
        PlayerState& state;
        PlayerCore& core;
        PlayerActions& player;
        Dialogs& dialogs;
        OptionChanges& option_changes;
        MainWindow& main_window;
        PopupMenus& menus;
        MainInput& input;
        MessageBox& message_box;
        PlaylistWindow& playlist_window;
        TrackInfoWindow& track_info_window;
        LyricsWindow& lyrics_window;
        Karaoke& karaoke;
        MovieWindows& movie;
        OptionsDialog& options;
        AssociationsDialog& associations;
        ZipDialog& zip;
    };
    explicit WindowWiring(const Parts& parts);

private:
    void wire_main_window(const Parts& parts);
    void wire_menus(const Parts& parts);
    void wire_topmost_windows(const Parts& parts);
    void register_commands(const Parts& parts);
};

} // namespace qub
