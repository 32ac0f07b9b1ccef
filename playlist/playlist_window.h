#pragma once

#include "common/player_state.h"
#include "playlist/playlist_dialogs.h"
#include "playlist/playlist_file.h"
#include "playlist/playlist_store.h"

#include <QWidget>
#include <array>
#include <memory>
#include <optional>

class QListView;
class QMimeData;
class QPushButton;

namespace qub {

class Dispatcher;

// What the playlist window needs of the rest of the player.
class PlaylistWindowPort {
public:
    virtual ~PlaylistWindowPort() = default;
    virtual void post(const QString& word) = 0;          // to the command mailbox
    virtual void set_playlist_item_enabled(bool on) = 0; // menu item "プレイリスト(&P)"
    virtual void set_main_enabled(bool on) = 0;          // the main window's input
    virtual void show_main() = 0;
    virtual bool extension_filter_on() const = 0; // only files of known extensions are listed
    virtual double twips_per_pixel(const QWidget& window) const = 0; // of the window's screen
};

// The playlist window's place as the settings file keeps it, in twips.
struct PlaylistWindowPlace {
    int left = 0;
    int top = 0;
    int width = 0;
    bool operator==(const PlaylistWindowPlace&) const = default;
};

// The playlist window ("プレイリスト"): a thin view over the player's playlist store.
// Created hidden when the program starts and kept until it ends; "閉じる" and the close box
// only hide it and drop the edits that were not applied (close() from the program just hides
// it, keeping the lists). Its buttons post command words through the port:
// "適用" posts "6", a double-click on a row posts "ms" + the applied index to play.
class PlaylistWindow final : public QWidget {
    Q_OBJECT
public:
    PlaylistWindow(PlaylistStore& store, const PlaybackState& playback, PlaylistWindowPort& port,
                   std::unique_ptr<PlaylistDialogs> dialogs = standard_playlist_dialogs(),
                   QWidget* parent = nullptr);
    ~PlaylistWindow() override;

    PlaylistStore& store() { return store_; }
    const PlaylistStore& store() const { return store_; }

    // The command word "GHQ": disables the menu item, shows the window with the focus on the
    // list and the current track's row selected, above other windows when `topmost`.
    void show_playlist(bool topmost);
    // Puts the window above all others or not; a visible window stays visible.
    void set_topmost(bool topmost);
    // Selects the row of the `current index` (scrolled into view from the end) when the window
    // is visible and that editing entry is the applied entry there.
    void highlight_current_row();

    // Places the window from the settings (twips; left and top of its client area, outer width).
    void place(int left, int top, int width);
    // The place to save: the position cells while minimised or maximised, else the live window.
    PlaylistWindowPlace saved_place() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Button handlers.
    void add_files();    // "追加"
    void add_folder();   // "フォルダを追加"
    void remove_rows();  // "削除"
    void clear_all();    // "全削除"
    void apply();        // "適用"
    void load_list();    // "リスト読み込み"
    void append_list();  // "リスト追加"
    void save_list();    // "リスト保存"
    void close_window(); // "閉じる" and the close box
    // The editing list's mouse-down (after the press changed the selection) and double-click.
    void list_mouse_down(Qt::MouseButton button);
    void list_double_click();
    void take_drop(const QMimeData& mime);

    void take_list(ListReadMode mode, const QString& title);
    void show_buttons();
    void select_row(int row);
    double twips_per_pixel() const;
    PlaylistWindowPlace place_of(const QRect& client) const;

    const PlaybackState& playback_;
    PlaylistWindowPort& port_;
    std::unique_ptr<PlaylistDialogs> dialogs_;
    PlaylistStore& store_;
    Qt::MouseButton last_list_button_ = Qt::NoButton;
    // The normal place while the window is minimised or maximised, for the settings file.
    std::optional<PlaylistWindowPlace> normal_place_;

    QListView* list_;                     // the editing list
    std::array<QPushButton*, 9> buttons_; // in the order of the layout
};

// "GHQ": the playlist window shows, above other windows while they are kept on top.
void register_playlist_window_command(Dispatcher& dispatcher, PlaylistWindow& window,
                                      const OptionState& options);

} // namespace qub
