// qubtool probe FILE...: what the media device answers for each file after a load without retry.
#include "common/player_state.h"
#include "playback/media_device.h"
#include "playback/media_ops.h"
#include "playback/player_ports.h"
#include "tools/qubtool/verbs.h"

#include <QTextStream>

int run_probe(const QStringList& files) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (files.isEmpty()) {
        err << "usage: qubtool probe FILE...\n";
        return 2;
    }
    qub::MediaDevice device;
    qub::PlayerState state;
    qub::NoLyrics lyrics;
    qub::MediaOps ops(device, state.playback, state.program, lyrics);
    bool all_loaded = true;
    for (const QString& file : files) {
        ops.media_close();
        const bool loaded = ops.media_load(file, false);
        all_loaded = all_loaded && loaded;
        // The reading rule gives 0 for a missing or failed value.
        const qub::SourceReading source = ops.media_source();
        out << file << '\n'
            << "length=" << state.playback.track_length << '\n'
            << "source=" << source.s1 << ' ' << source.s2 << ' ' << source.s3 << ' ' << source.s4
            << '\n';
        out.flush();
        if (!loaded)
            err << file << ": " << device.engine().failure() << '\n';
        err.flush();
    }
    ops.media_close();
    return all_loaded ? 0 : 1;
}
