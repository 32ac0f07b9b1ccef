// The movie window and full screen of the whole player on the test run's real X server: videos
// of one colour made here with GStreamer's encoders, the windows found by the player's PID, and
// what shows checked by pixels of a screenshot of the X server.
#include "app/application.h"
#include "app/settings/settings_file.h"
#include "app/windows/window_shape.h"
#include "common/file_io.h"
#include "tests/support/desktop_program.h"
#include "tests/support/event_loop.h"
#include "tests/support/print_qstring.h"
#include "tests/support/program_folder.h"
#include "tests/support/system_fixture.h"
#include "tests/support/wav_file.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <algorithm>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using qub::kMaskColour;
using qub::test::wait_for;

constexpr QRgb kDesk = qRgb(255, 255, 0);
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);
constexpr QRgb kGreen = qRgb(0, 255, 0);
constexpr QRgb kBlack = qRgb(0, 0, 0);

bool near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) < 48 && std::abs(qGreen(a) - qGreen(b)) < 48 &&
           std::abs(qBlue(a) - qBlue(b)) < 48;
}

std::string hex(QRgb c) {
    return QStringLiteral("#%1").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0')).toStdString();
}

// A motion-JPEG AVI of one colour.
QString make_video(const QString& folder, const QString& name, QSize size, QRgb colour,
                   int seconds) {
    const QString path = folder + u'/' + name;
    const int status = QProcess::execute(
        QStringLiteral("gst-launch-1.0"),
        {QStringLiteral("-q"), QStringLiteral("videotestsrc"),
         QStringLiteral("num-buffers=%1").arg(seconds * 5), QStringLiteral("pattern=solid-color"),
         QStringLiteral("foreground-color=%1").arg(0xFF000000u | colour), QStringLiteral("!"),
         QStringLiteral("video/x-raw,width=%1,height=%2,framerate=5/1")
             .arg(size.width())
             .arg(size.height()),
         QStringLiteral("!"), QStringLiteral("jpegenc"), QStringLiteral("!"),
         QStringLiteral("avimux"), QStringLiteral("!"), QStringLiteral("filesink"),
         QStringLiteral("location=") + path});
    return status == 0 ? path : QString();
}

// The player's mapped window with this caption, found by the player's PID; 0 when none.
QString shown_window(const QString& caption) {
    return qub::test::run_with_events(
               QStringLiteral("xdotool"),
               {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                QStringLiteral("--pid"), QString::number(QCoreApplication::applicationPid()),
                QStringLiteral("--name"), u'^' + QRegularExpression::escape(caption) + u'$'})
        .section(u'\n', 0, 0);
}

// Where the X server has the window, in screen pixels.
QRect x_geometry(const QString& window) {
    const QString shape =
        qub::test::run_with_events(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"),
                                                               QStringLiteral("--shell"), window});
    QRect r;
    for (const QString& line : shape.split(u'\n')) {
        const int value = line.section(u'=', 1).toInt();
        if (line.startsWith(u"X="))
            r.moveLeft(value);
        else if (line.startsWith(u"Y="))
            r.moveTop(value);
        else if (line.startsWith(u"WIDTH="))
            r.setWidth(value);
        else if (line.startsWith(u"HEIGHT="))
            r.setHeight(value);
    }
    return r;
}

const QString kMovieCaption = QStringLiteral("Q,U,B, mp MovieWindow");
const QString kFullCaption = QStringLiteral("Q,U,B, mp MovieFullScreen");

class MovieX11 : public ::testing::Test {
protected:
    void SetUp() override {
        // A plain desktop of one colour under everything the player shows.
        desk.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint);
        desk.setAutoFillBackground(true);
        QPalette palette = desk.palette();
        palette.setColor(QPalette::Window, QColor(kDesk));
        desk.setPalette(palette);
        desk.setGeometry(QGuiApplication::primaryScreen()->geometry());
        desk.show();
        qub::Settings settings = qub::default_settings({folder.path(), 19200, 15360});
        if (configure(settings)) {
            ASSERT_TRUE(qub::write_file_atomic(folder.file(QStringLiteral("config.ini")),
                                               qub::encode_settings(settings)));
        }
        // The tests share one process: the last test's movie window, found by this process's
        // number, must be gone from the screen before this test looks for its own.
        ASSERT_TRUE(wait_for([] { return shown_window(kMovieCaption).isEmpty(); }));
        player = std::make_unique<qub::Application>(folder.path(), qub::CommandLine{},
                                                    qub::real_player_services(), &chooser);
        ASSERT_TRUE(player->start());
        ASSERT_TRUE(wait_for([&] { return player->main_window().isVisible(); }));
        // The main window keeps to the corner, away from the movie window in the middle.
        player->main_window().move(0, 0);
    }

    // Changes the settings the player starts with; true when it changed any.
    virtual bool configure(qub::Settings&) { return false; }

    QString video(const QString& name, QSize size, QRgb colour, int seconds = 20) {
        const QString path = make_video(folder.path(), name, size, colour, seconds);
        EXPECT_FALSE(path.isEmpty()) << "gst-launch-1.0 could not make " << qPrintable(name);
        return path;
    }

    void play_list(const QStringList& entries) {
        player->playlist_window().store().set_lists(entries);
        player->mailbox().post(QStringLiteral("6"));
    }

    // Waits until the window with the caption is shown with this size; its place on the screen.
    QRect wait_for_window(const QString& caption, QSize size) {
        QRect place;
        wait_for(
            [&] {
                const QString id = shown_window(caption);
                place = id.isEmpty() ? QRect() : x_geometry(id);
                return place.size() == size;
            },
            20000);
        return place;
    }

    QImage screen() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

    // Waits until the screen shows the colour at the point; the screenshot then.
    // A screenshot once every point shows its colour (after 20 s, the last one taken). A window
    // is up before its picture is drawn all over it, so the points a check reads are waited
    // for together.
    using Colours = std::vector<std::pair<QPoint, QRgb>>;
    QImage wait_for_colours(const Colours& expected) {
        QImage shot;
        wait_for(
            [&] {
                shot = screen();
                return std::all_of(expected.begin(), expected.end(), [&](const auto& point) {
                    return near(shot.pixel(point.first), point.second);
                });
            },
            20000);
        return shot;
    }
    QImage wait_for_colour(QPoint at, QRgb colour) { return wait_for_colours({{at, colour}}); }

    void press_key_in(const QString& caption, const QString& key) {
        const QString id = shown_window(caption);
        ASSERT_FALSE(id.isEmpty()) << qPrintable(caption);
        qub::test::run_with_events(QStringLiteral("xdotool"),
                                   {QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
        qub::test::run_with_events(QStringLiteral("xdotool"), {QStringLiteral("key"), key});
    }

    void xdotool(const QStringList& args) {
        qub::test::run_with_events(QStringLiteral("xdotool"), args);
    }

    bool cursor_hidden() const {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        return cursor && cursor->shape() == Qt::BlankCursor;
    }

    QWidget desk;
    qub::test::ProgramFolder folder;
    qub::test::ChooserRecorder chooser; // the skin word's open dialog
    std::unique_ptr<qub::Application> player;
};

#define EXPECT_COLOUR(shot, at, colour)                                                            \
    EXPECT_TRUE(near((shot).pixel(at), colour))                                                    \
        << "at " << (at).x() << "," << (at).y() << ": " << hex((shot).pixel(at)) << ", not "       \
        << hex(colour)

TEST_F(MovieX11, AFramedWindowShowsThePictureWithTheDesktopThroughTheMaskColour) {
    play_list({video(QStringLiteral("red.avi"), {320, 240}, kRed)});
    const QRect place = wait_for_window(kMovieCaption, {384, 304});
    ASSERT_EQ(place.size(), QSize(384, 304));
    const QImage shot = wait_for_colour(place.topLeft() + QPoint(192, 152), kRed);
    // The picture fills (32, 32) to (351, 271) and no more.
    for (QPoint at : {QPoint(32, 32), QPoint(351, 271), QPoint(192, 152)})
        EXPECT_COLOUR(shot, place.topLeft() + at, kRed);

    // Every frame pixel shows as drawn, the mask colour shows the desktop.
    const QImage frame = player->movie_windows().movie_window().frame().toImage();
    ASSERT_EQ(frame.size(), QSize(384, 304));
    int kept = 0, cut = 0;
    for (int y = 0; y < 304; y += 3) {
        for (int x = 0; x < 384; x += 3) {
            if (QRect(32, 32, 320, 240).contains(x, y))
                continue;
            const QRgb on_screen = shot.pixel(place.topLeft() + QPoint(x, y));
            if (qAlpha(frame.pixel(x, y)) == 0) {
                ++cut;
                EXPECT_EQ(on_screen & 0xFFFFFF, kDesk & 0xFFFFFF) << x << "," << y;
            } else {
                ++kept;
                EXPECT_EQ(on_screen & 0xFFFFFF, frame.pixel(x, y) & 0xFFFFFF) << x << "," << y;
            }
        }
    }
    EXPECT_GT(cut, 10) << "the frame has mask-colour pixels to cut out";
    EXPECT_GT(kept, 1000);
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("mvwin.dat"))));

    // A small picture: the window is as wide as the ornament + 64, the picture centred.
    const int ornament = QImage(folder.file(QStringLiteral("skin/default/mov8.png"))).width();
    ASSERT_GT(ornament, 40);
    play_list({video(QStringLiteral("blue.avi"), {40, 30}, kBlue)});
    const QRect small = wait_for_window(kMovieCaption, {ornament + 64, 94});
    ASSERT_EQ(small.size(), QSize(ornament + 64, 94));
    const int left = (ornament + 64) / 2 - 20;
    const QImage small_shot = wait_for_colour(small.topLeft() + QPoint(left + 20, 47), kBlue);
    for (QPoint at : {QPoint(left, 32), QPoint(left + 39, 61)})
        EXPECT_COLOUR(small_shot, small.topLeft() + at, kBlue);
    EXPECT_FALSE(near(small_shot.pixel(small.topLeft() + QPoint(left - 2, 47)), kBlue));
    EXPECT_FALSE(near(small_shot.pixel(small.topLeft() + QPoint(left + 41, 47)), kBlue));
}

TEST_F(MovieX11, FullScreenKeepsTheAspectOrFillsAndEscapeLeavesIt) {
    const QSize screen_size = QGuiApplication::primaryScreen()->geometry().size();
    ASSERT_EQ(screen_size, QSize(1280, 1024));
    const QString sound = folder.file(QStringLiteral("sound.wav"));
    ASSERT_TRUE(qub::test::write_silent_wav(sound, 20000));
    play_list({video(QStringLiteral("portrait.avi"), {90, 160}, kRed, 60),
               video(QStringLiteral("landscape.avi"), {160, 90}, kGreen, 60), sound});
    ASSERT_TRUE(wait_for_window(kMovieCaption, {154, 224}).isValid());

    // Escape in the movie window: full screen, the portrait picture 1024 high and 576 wide,
    // centred across (x 352 to 927); the cursor is hidden.
    press_key_in(kMovieCaption, QStringLiteral("Escape"));
    ASSERT_EQ(wait_for_window(kFullCaption, screen_size), QRect(QPoint(), screen_size));
    const Colours portrait = {{{640, 512}, kRed},
                              {{354, 2}, kRed},
                              {{925, 1021}, kRed},
                              {{349, 512}, kBlack},
                              {{930, 512}, kBlack}};
    QImage shot = wait_for_colours(portrait);
    for (const auto& [at, colour] : portrait)
        EXPECT_COLOUR(shot, at, colour);
    EXPECT_TRUE(shown_window(kMovieCaption).isEmpty());
    EXPECT_TRUE(cursor_hidden());

    // The next video comes back in full screen: landscape, 1280 wide and 720 high from y 152.
    player->mailbox().post(QStringLiteral("MCI_NEXT"));
    const Colours landscape = {{{640, 154}, kGreen},
                               {{2, 154}, kGreen},
                               {{1277, 869}, kGreen},
                               {{640, 149}, kBlack},
                               {{640, 874}, kBlack}};
    shot = wait_for_colours(landscape);
    for (const auto& [at, colour] : landscape)
        EXPECT_COLOUR(shot, at, colour);
    EXPECT_FALSE(shown_window(kFullCaption).isEmpty());

    // Without the aspect option the picture fills the screen.
    player->state().options.keep_aspect = false;
    player->mailbox().post(QStringLiteral("8"));
    const Colours filled = {{{640, 2}, kGreen}, {{1, 1}, kGreen}, {{1278, 1022}, kGreen}};
    shot = wait_for_colours(filled);
    for (const auto& [at, colour] : filled)
        EXPECT_COLOUR(shot, at, colour);

    // A click shows the cursor, another hides it.
    qub::test::run_with_events(QStringLiteral("xdotool"),
                               {QStringLiteral("mousemove"), QStringLiteral("600"),
                                QStringLiteral("500"), QStringLiteral("click"),
                                QStringLiteral("1")});
    EXPECT_TRUE(wait_for([&] { return !cursor_hidden(); }));
    qub::test::run_with_events(QStringLiteral("xdotool"),
                               {QStringLiteral("click"), QStringLiteral("1")});
    EXPECT_TRUE(wait_for([&] { return cursor_hidden(); }));

    // Escape: back to the movie window, framed for the landscape video, and the cursor shows.
    press_key_in(kFullCaption, QStringLiteral("Escape"));
    const QRect place = wait_for_window(kMovieCaption, {224, 154});
    ASSERT_TRUE(place.isValid());
    EXPECT_TRUE(wait_for([&] { return shown_window(kFullCaption).isEmpty(); }));
    EXPECT_FALSE(cursor_hidden());
    shot = wait_for_colour(place.topLeft() + QPoint(112, 77), kGreen);
    EXPECT_COLOUR(shot, place.topLeft() + QPoint(32, 32), kGreen);
    EXPECT_COLOUR(shot, place.topLeft() + QPoint(191, 121), kGreen);

    // Full screen again, then a track without a picture: both windows go, the cursor shows.
    player->mailbox().post(QStringLiteral("8"));
    ASSERT_TRUE(wait_for_window(kFullCaption, screen_size).isValid());
    EXPECT_TRUE(cursor_hidden());
    player->mailbox().post(QStringLiteral("MCI_NEXT"));
    EXPECT_TRUE(wait_for([&] {
        return shown_window(kFullCaption).isEmpty() && shown_window(kMovieCaption).isEmpty();
    }));
    EXPECT_FALSE(cursor_hidden());
    EXPECT_FALSE(player->cells().full_screen_flag);
    EXPECT_FALSE(player->cells().movie_window_flag);
}

// A skin of its own: the default skin with a movie frame of solid blue pieces and an ornament
// 300 pixels wide.
QString make_blue_frame_skin(const QString& program_folder) {
    const QString skin = program_folder + QStringLiteral("/skin/blueframe");
    QDir().mkpath(skin);
    const QDir source(program_folder + QStringLiteral("/skin/default"));
    for (const QString& name : source.entryList(QDir::Files))
        QFile::copy(source.filePath(name), skin + u'/' + name);
    const QSize sizes[] = {{32, 32}, {32, 32}, {32, 32}, {32, 32}, {4, 32},
                           {4, 32},  {32, 4},  {32, 4},  {300, 30}};
    QByteArray names;
    for (int i = 0; i < 9; ++i) {
        QImage piece(sizes[i], QImage::Format_RGB32);
        piece.fill(kBlue);
        piece.save(skin + QStringLiteral("/b%1.png").arg(i));
        names += (i ? "," : "") + QByteArray("b") + QByteArray::number(i) + ".png";
    }
    QFile file(skin + QStringLiteral("/default.qsf"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray text = file.readAll();
    file.close();
    const qsizetype from = text.indexOf("#mov=");
    const qsizetype to = text.indexOf("\r\n", from);
    if (from < 0 || to < 0)
        return {};
    text.replace(from + 5, to - from - 5, names);
    QFile out(skin + QStringLiteral("/blue.qsf"));
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
        return {};
    return out.fileName();
}

TEST_F(MovieX11, ASkinChangeDuringAVideoRedrawsTheFrame) {
    const QString skin = make_blue_frame_skin(folder.path());
    ASSERT_FALSE(skin.isEmpty());
    play_list({video(QStringLiteral("red.avi"), {160, 120}, kRed)});
    ASSERT_TRUE(wait_for_window(kMovieCaption, {224, 184}).isValid());
    chooser.answer = skin;
    player->mailbox().post(QStringLiteral("1"));
    // Widened for the new ornament, the picture centred again.
    const QRect place = wait_for_window(kMovieCaption, {364, 184});
    ASSERT_EQ(place.size(), QSize(364, 184));
    const QImage shot = wait_for_colour(place.topLeft() + QPoint(182, 92), kRed);
    for (QPoint at : {QPoint(102, 32), QPoint(261, 151)})
        EXPECT_COLOUR(shot, place.topLeft() + at, kRed);
    for (QPoint at :
         {QPoint(0, 0), QPoint(5, 90), QPoint(182, 10), QPoint(363, 183), QPoint(100, 170)})
        EXPECT_COLOUR(shot, place.topLeft() + at, kBlue);
    EXPECT_EQ(player->state().playback.play_state, qub::PlayState::Playing);
}

TEST_F(MovieX11, APlaylistOfVideosShowsEachInAWindowOfItsSize) {
    struct Entry {
        QSize picture;
        QRgb colour;
    };
    const Entry entries[] = {{{320, 240}, kRed}, {{160, 120}, kBlue}, {{200, 100}, kGreen}};
    QStringList paths;
    for (const Entry& e : entries)
        paths << video(QStringLiteral("v%1.avi").arg(paths.size()), e.picture, e.colour);
    play_list(paths);
    // Each video plays until it has been looked at: the next comes by the "next" word, so a
    // slow machine cannot let a video end before its window was seen.
    for (int index = 0; index < 3; ++index) {
        const Entry& e = entries[index];
        SCOPED_TRACE(index);
        if (index > 0)
            player->mailbox().post(QStringLiteral("MCI_NEXT"));
        const QSize window = e.picture + QSize(64, 64);
        const QRect place = wait_for_window(kMovieCaption, window);
        ASSERT_EQ(place.size(), window)
            << "playing entry " << player->state().playback.current_index;
        const QImage shot = wait_for_colour(place.topLeft() + QPoint(32, 32), e.colour);
        EXPECT_COLOUR(shot, place.topLeft() + QPoint(32, 32), e.colour);
        EXPECT_COLOUR(shot,
                      place.topLeft() + QPoint(31 + e.picture.width(), 31 + e.picture.height()),
                      e.colour);
    }
}

// A point of the picture that the window shows (not cut out) and whose colour is far from
// `avoid`; (-1, -1) when there is none.
QPoint shown_pixel(const QImage& picture, const QRect& within, QRgb avoid) {
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (qAlpha(picture.pixel(x, y)) == 255 && !near(picture.pixel(x, y), avoid) &&
                !near(picture.pixel(x, y), kMaskColour))
                return {x, y};
    return {-1, -1};
}

TEST_F(MovieX11, TheFrameDragsTheWindowItsMenuMinimisesItAndResetBringsItToTheCorner) {
    play_list({video(QStringLiteral("red.avi"), {320, 240}, kRed)});
    const QRect place = wait_for_window(kMovieCaption, {384, 304});
    ASSERT_EQ(place.size(), QSize(384, 304));
    const QPoint grip = shown_pixel(player->movie_windows().movie_window().frame().toImage(),
                                    QRect(40, 0, 300, 30), kDesk);
    ASSERT_GE(grip.x(), 0);
    const auto drag = [&](QPoint from, QPoint by) {
        const QPoint to = from + by;
        xdotool({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                 QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"),
                 QString::number(to.x()), QString::number(to.y()), QStringLiteral("mouseup"),
                 QStringLiteral("1")});
    };
    const auto x_place = [&] { return x_geometry(shown_window(kMovieCaption)).topLeft(); };

    // The picture does not drag the window; the frame does, by the pointer's displacement.
    drag(place.topLeft() + QPoint(192, 152), {-70, -60});
    drag(place.topLeft() + grip, {50, 40});
    const QPoint moved = place.topLeft() + QPoint(50, 40);
    EXPECT_TRUE(wait_for([&] { return x_place() == moved; }))
        << x_place().x() << "," << x_place().y();

    // A right press on the picture opens the window's menu; its "最小化(&M)" minimises it.
    xdotool({QStringLiteral("mousemove"), QString::number(moved.x() + 192),
             QString::number(moved.y() + 152), QStringLiteral("click"), QStringLiteral("3")});
    QMenu* menu = nullptr;
    ASSERT_TRUE(wait_for([&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu != nullptr;
    }));
    QStringList items;
    for (QAction* action : menu->actions())
        items << action->text();
    EXPECT_EQ(items,
              (QStringList{QStringLiteral("フルスクリーン(&F)"), QStringLiteral("最小化(&M)")}));
    xdotool({QStringLiteral("key"), QStringLiteral("m")});
    qub::MovieWindow& movie_window = player->movie_windows().movie_window();
    EXPECT_TRUE(wait_for([&] { return (movie_window.windowState() & Qt::WindowMinimized) != 0; }));

    // "位置を初期化" leaves the minimised window where it is and puts a normal one at 0, 0.
    player->menus().options->trigger();
    QPushButton* reset =
        player->options_dialog().findChild<QPushButton*>(QStringLiteral("reset_places"));
    ASSERT_NE(reset, nullptr);
    reset->click();
    EXPECT_EQ(movie_window.pos(), moved);
    movie_window.setWindowState(Qt::WindowNoState);
    movie_window.show();
    reset->click();
    EXPECT_EQ(movie_window.pos(), QPoint(0, 0));
    EXPECT_TRUE(wait_for([&] { return x_place() == QPoint(0, 0); }));
    player->options_dialog().findChild<QPushButton*>(QStringLiteral("ok"))->click();
}

TEST_F(MovieX11, EnterInFullScreenBringsTheMainWindowAboveThePlayingVideo) {
    play_list({video(QStringLiteral("green.avi"), {160, 90}, kGreen, 60)});
    ASSERT_TRUE(wait_for_window(kMovieCaption, {224, 154}).isValid());
    player->state().options.keep_aspect = false; // the picture fills the screen
    player->mailbox().post(QStringLiteral("8"));
    const QSize screen_size = QGuiApplication::primaryScreen()->geometry().size();
    ASSERT_TRUE(wait_for_window(kFullCaption, screen_size).isValid());
    ASSERT_TRUE(wait_for([&] { return cursor_hidden(); }));

    // A point of the main window that is neither cut out nor green: covered by the video now.
    const QImage main =
        player->main_window().grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QRegion shape = player->main_window().mask();
    QPoint at(-1, -1);
    for (const QRect& part : shape.isEmpty() ? QRegion(main.rect()) : shape) {
        at = shown_pixel(main, part & main.rect(), kGreen);
        if (at.x() >= 0 && !near(main.pixel(at), kBlack))
            break;
        at = {-1, -1};
    }
    ASSERT_GE(at.x(), 0);
    const QPoint on_screen = player->main_window().mapToGlobal(at);
    EXPECT_COLOUR(wait_for_colour(on_screen, kGreen), on_screen, kGreen);

    press_key_in(kFullCaption, QStringLiteral("Return"));
    const QImage shot = wait_for_colour(on_screen, main.pixel(at));
    EXPECT_COLOUR(shot, on_screen, main.pixel(at));
    EXPECT_COLOUR(shot, QPoint(1200, 950), kGreen); // the video plays on around it
    EXPECT_FALSE(cursor_hidden());
    EXPECT_TRUE(player->cells().full_screen_flag);
    EXPECT_EQ(player->state().playback.play_state, qub::PlayState::Playing);
}

// "ムービーフォームの透過機能無効" as read at start: the frame shows whole, mask colour included.
class MovieX11Unshaped : public MovieX11 {
protected:
    bool configure(qub::Settings& settings) override {
        settings.value(qub::kMovieShapingOffLine) = 1;
        return true;
    }
};

TEST_F(MovieX11Unshaped, TheFrameIsNotCutAlongTheMaskColour) {
    play_list({video(QStringLiteral("red.avi"), {320, 240}, kRed)});
    const QRect place = wait_for_window(kMovieCaption, {384, 304});
    ASSERT_EQ(place.size(), QSize(384, 304));
    const QImage shot = wait_for_colour(place.topLeft() + QPoint(192, 152), kRed);
    const QImage frame = player->movie_windows().movie_window().frame().toImage();
    int mask_coloured = 0;
    for (int y = 0; y < 304; y += 3) {
        for (int x = 0; x < 384; x += 3) {
            if (QRect(32, 32, 320, 240).contains(x, y))
                continue;
            mask_coloured += (frame.pixel(x, y) | 0xFF000000) == kMaskColour;
            EXPECT_EQ(shot.pixel(place.topLeft() + QPoint(x, y)) & 0xFFFFFF,
                      frame.pixel(x, y) & 0xFFFFFF)
                << x << "," << y;
        }
    }
    EXPECT_GT(mask_coloured, 10) << "the frame has mask-colour pixels that now show";
}

} // namespace
