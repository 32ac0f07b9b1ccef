#pragma once

#include "app/adapters/main_skin_window.h"
#include "app/windows/loading_window.h"
#include "app/windows/main_window.h"
#include "skin/face_animator.h"
#include "skin/random_source.h"
#include "skin/skin_loader.h"
#include "skin/speech_writer.h"
#include "skin/touch_areas.h"
#include "tests/support/plain_speech_port.h"
#include "tests/support/stepping_time.h"

#include <QStringList>

namespace qub::test {

// The skin loader wired to real windows. The message box, the end of the program and the end
// of the shaping are recorded instead of acted on. Tests derive their fixture from it.
struct SkinLoaderRig : SkinWindowPort {
    PlayerState state;
    SteppingTime time;
    MainWindow main_window{state, time};
    LoadingWindow loading_window;
    QStringList messages; // "text|style|title"
    int ends = 0;
    int shown = 0;
    SkinTables tables;
    MainFaceView face_view{main_window};
    FaceAnimator face{time, face_view, system_random()};
    MainSpeechView speech_view{main_window};
    PlainSpeechPort speech_port;
    SpeechWriter speech{state.speech, state.skin, time, speech_view, speech_port};
    TouchAreas touch{system_random(), face, speech};
    MainSkinWindow window{state, main_window, loading_window, *this};
    SkinLoader loader{
        {state.skin, state.playback, state.program.places}, tables, face, touch, window};

    void show_message(const QString& text, int style, const QString& title) override {
        messages << QStringLiteral("%1|%2|%3").arg(text).arg(style).arg(title);
    }
    void end_program() override { ++ends; }
    int repeat_picture_index() const override { return 0; }
    void after_shown() override { ++shown; }
    void seek_bar_placed() override {}
    void refresh_movie_window() override {}
};

} // namespace qub::test
