#include "playback/log.h"

// Its debugging lines (GStreamer's details, the runs and their ends) show only when asked for:
// QT_LOGGING_RULES="qub.playback.debug=true".
Q_LOGGING_CATEGORY(lcPlayback, "qub.playback", QtInfoMsg)
