#include "playback/log.h"

Q_LOGGING_CATEGORY(lcPlayback, "qub.playback")
