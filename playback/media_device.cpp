/*
 * Parses command strings and drives a MediaEngine with them. send splits a command into words and
 * sends "open" to open and every other verb to command. command first checks that the second word
 * names the open alias, then acts on the verb. alias_ is the only state shared by open, command
 * and close: it is set after a successful open and cleared by close. send clears the text of every
 * failed reply and cuts every reply to the length limit.
 */
#include "playback/media_device.h"

#include "common/numbers.h"
#include "playback/gst_engine.h"
#include "playback/video_surface.h"

#include <QStringList>
#include <array>

namespace qub {

namespace {

constexpr qsizetype kReplyLength = 255;

// Words separated by blanks; a word in double quotation marks may hold blanks.
QStringList split_words(QStringView command) {
    QStringList words;
    qsizetype i = 0;
    while (i < command.size()) {
        if (command[i] == u' ') {
            ++i;
            continue;
        }
        // A quoted word ends at the next quotation mark, or at the end of the command if none
        // follows. So `"a b" c` gives "a b" and "c", and `""` gives an empty word.
        if (command[i] == u'"') {
            const qsizetype end = command.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? command.size() : end;
            words.append(command.sliced(i + 1, stop - i - 1).toString());
            // stop + 1 skips the closing mark. For an unclosed quote it goes past size(), which
            // ends the loop.
            i = stop + 1;
            continue;
        }
        // An unquoted word ends only at a blank, so a quotation mark inside it stays part of it.
        qsizetype end = command.indexOf(u' ', i);
        if (end < 0)
            end = command.size();
        words.append(command.sliced(i, end - i).toString());
        i = end;
    }
    return words;
}

bool same_word(const QString& word, const char* expected) {
    return word.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

// The words after the verb and alias, compared without regard to case.
bool rest_is(const QStringList& rest, std::initializer_list<const char*> expected) {
    // The count has to match exactly, so extra trailing words make a command fail.
    if (rest.size() != qsizetype(expected.size()))
        return false;
    qsizetype i = 0;
    for (const char* word : expected) {
        if (!same_word(rest[i++], word))
            return false;
    }
    return true;
}

// A plain failure defaults to Refused. This is what the engine's own refusals of play, halt, seek,
// show_on and set_destination turn into.
DeviceReply result(bool ok, DeviceError failure = DeviceError::Refused) {
    return {ok ? DeviceError::None : failure, {}};
}

DeviceReply number_reply(qint64 value) {
    return {DeviceError::None, QString::number(value)};
}

} // namespace

MediaDevice::MediaDevice(std::unique_ptr<MediaEngine> engine) : engine_(std::move(engine)) {}

MediaDevice::MediaDevice() : MediaDevice(std::make_unique<GstEngine>()) {}

void MediaDevice::register_surface(quintptr handle, VideoSurface* surface) {
    surfaces_[handle] = surface;
}

DeviceReply MediaDevice::send(QStringView command) {
    const QStringList words = split_words(command);
    DeviceReply reply;
    if (words.isEmpty())
        reply.error = DeviceError::UnknownCommand;
    else if (same_word(words[0], "open"))
        reply = open(words);
    else
        reply = this->command(words);
    if (reply.error != DeviceError::None)
        reply.text.clear();
    reply.text.truncate(kReplyLength);
    return reply;
}

DeviceReply MediaDevice::open(const QStringList& words) {
    if (words.size() < 2)
        return result(false, DeviceError::BadArgument);
    QString type;
    QString alias;
    // Options come in name/value pairs after the path. An odd count or an unknown name is a
    // BadArgument, and a name given twice keeps its last value.
    for (qsizetype i = 2; i < words.size(); i += 2) {
        if (i + 1 >= words.size())
            return result(false, DeviceError::BadArgument);
        if (same_word(words[i], "type"))
            type = words[i + 1];
        else if (same_word(words[i], "alias"))
            alias = words[i + 1];
        else
            return result(false, DeviceError::BadArgument);
    }
    if (alias.isEmpty() || !same_word(type, "mpegvideo"))
        return result(false, DeviceError::BadArgument);
    // A second open is refused before the engine is touched, even with a different alias.
    if (!alias_.isEmpty())
        return result(false, DeviceError::AliasInUse);
    // The alias is stored only after the engine opens, so a failed open leaves the device with
    // nothing open.
    if (!engine_->open(words[1]))
        return result(false, DeviceError::OpenFailed);
    alias_ = alias;
    return result(true);
}

DeviceReply MediaDevice::command(const QStringList& words) {
    if (words.size() < 2)
        return result(false, DeviceError::BadArgument);
    if (alias_.isEmpty() || words[1].compare(alias_, Qt::CaseInsensitive) != 0)
        return result(false, DeviceError::UnknownAlias);
    const QString& verb = words[0];
    const QStringList rest = words.mid(2);
    MediaEngine& engine = *engine_;

    // "set" only checks its words and changes nothing: milliseconds are the only time format.
    if (same_word(verb, "set"))
        return result(rest_is(rest, {"time", "format", "milliseconds"}) ||
                          rest_is(rest, {"time", "format", "ms"}),
                      DeviceError::BadArgument);
    if (same_word(verb, "status")) {
        if (rest_is(rest, {"length"}))
            return number_reply(engine.length_ms());
        if (rest_is(rest, {"position"}))
            return number_reply(engine.position_ms());
        // "false" while the open item's sound output has gone away.
        if (rest_is(rest, {"ready"}))
            return {DeviceError::None,
                    engine.output_lost() ? QStringLiteral("false") : QStringLiteral("true")};
        return result(false, DeviceError::BadArgument);
    }
    if (same_word(verb, "where")) {
        if (!rest_is(rest, {"source"}))
            return result(false, DeviceError::BadArgument);
        const QSize picture = engine.picture_size();
        return {DeviceError::None, u"0 0 " + QString::number(picture.width()) + u' ' +
                                       QString::number(picture.height())};
    }
    // The simple verbs take no words after the alias, so "play A from 0" is a BadArgument.
    if (!rest.isEmpty() && (same_word(verb, "play") || same_word(verb, "pause") ||
                            same_word(verb, "stop") || same_word(verb, "close")))
        return result(false, DeviceError::BadArgument);
    if (same_word(verb, "play"))
        return result(engine.play());
    if (same_word(verb, "pause") || same_word(verb, "stop"))
        return result(engine.halt());
    if (same_word(verb, "close")) {
        engine.close();
        alias_.clear();
        return result(true);
    }
    if (same_word(verb, "seek")) {
        if (rest_is(rest, {"to", "start"}))
            return result(engine.seek(0));
        bool ok = false;
        // "seek A to start" is matched first. Any other target must parse as a number, and the
        // engine itself refuses targets outside the item.
        const qint64 target =
            rest.size() == 2 && same_word(rest[0], "to") ? rest[1].toLongLong(&ok) : 0;
        if (!ok)
            return result(false, DeviceError::BadArgument);
        return result(engine.seek(target));
    }
    if (same_word(verb, "window")) {
        bool ok = false;
        // The handle is read as a decimal number. An unregistered handle, or a surface whose
        // QPointer has gone null, counts as a BadArgument.
        const quintptr handle =
            rest.size() == 2 && same_word(rest[0], "handle") ? rest[1].toULongLong(&ok) : 0;
        const auto found = ok ? surfaces_.find(handle) : surfaces_.end();
        if (found == surfaces_.end() || !found->second)
            return result(false, DeviceError::BadArgument);
        return result(engine.show_on(found->second));
    }
    if (same_word(verb, "put")) {
        if (rest.size() != 6 || !same_word(rest[0], "destination") || !same_word(rest[1], "at"))
            return result(false, DeviceError::BadArgument);
        std::array<int, 4> v{};
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            // Coordinates are parsed as doubles, so fractional values are accepted and then passed
            // through nearest_int.
            const double value = rest[2 + i].toDouble(&ok);
            if (!ok)
                return result(false, DeviceError::BadArgument);
            v[i] = int(nearest_int(value));
        }
        return result(engine.set_destination(QRect(v[0], v[1], v[2], v[3])));
    }
    // Reached for an unknown verb, and for "open" only if it came through command rather than
    // send.
    return result(false, DeviceError::UnknownCommand);
}

} // namespace qub
