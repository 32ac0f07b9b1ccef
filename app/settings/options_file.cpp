/*
 * Keeps options.ini. Reading sets only the three known names in OptionState. Writing puts the
 * three known lines first, then every other line of the existing file in its order. read_lines
 * serves both: it splits the UTF-8 text into name and value pairs, trimming the name but not the
 * value, so values of unknown lines are written back unchanged.
 */
#include "app/settings/options_file.h"

#include "common/file_io.h"
#include "common/text_util.h"
#include "system/process_priority.h"

#include <algorithm>
#include <array>
#include <utility>

namespace qub {

namespace {

constexpr QStringView kTimeServer = u"time_server";
constexpr QStringView kAudioDevice = u"audio_device";
constexpr QStringView kPriority = u"priority";

// The priority classes by the words the file keeps them as.
constexpr std::array<std::pair<QStringView, int>, 3> kPriorityWords = {{
    {u"high", kHighPriorityClass},
    {u"normal", kNormalPriorityClass},
    {u"low", kIdlePriorityClass},
}};

// A class value with no word, not one of the three, is written as "normal".
QString priority_word(int priority_class) {
    for (const auto& [word, value] : kPriorityWords) {
        if (value == priority_class)
            return word.toString();
    }
    return QStringLiteral("normal");
}

using Lines = QList<std::pair<QString, QString>>;

Lines read_lines(const QString& path) {
    Lines lines;
    const std::optional<QByteArray> bytes = read_file_bytes(path);
    if (!bytes)
        return lines;
    for (const QString& line : split_lines(QString::fromUtf8(*bytes))) {
        const qsizetype equals = line.indexOf(u'=');
        // Requiring equals > 0 also skips lines without '=' and lines starting with '=', whose
        // name would be empty.
        if (equals > 0)
            lines.append({line.left(equals).trimmed(), line.mid(equals + 1)});
    }
    return lines;
}

} // namespace

void read_options_file(const QString& path, OptionState& options) {
    for (const auto& [name, value] : read_lines(path)) {
        if (name == kTimeServer) {
            options.time_server = value.trimmed();
        } else if (name == kAudioDevice) {
            options.audio_device = value.trimmed();
        } else if (name == kPriority) {
            for (const auto& [word, priority_class] : kPriorityWords) {
                // The comparison is case-sensitive on the trimmed value. A word such as "High"
                // matches nothing and leaves the priority as it was.
                if (value.trimmed() == word)
                    options.priority_class = priority_class;
            }
        }
    }
}

bool write_options_file(const QString& path, const OptionState& options) {
    const Lines known = {{kTimeServer.toString(), options.time_server},
                         {kAudioDevice.toString(), options.audio_device},
                         {kPriority.toString(), priority_word(options.priority_class)}};
    // The known lines come first, so the written order can differ from the file that was read.
    Lines lines = known;
    for (const auto& line : read_lines(path)) {
        // Every existing line with a known name is dropped, duplicates included. Each known name
        // is therefore written once, with the current value.
        const bool ours = std::any_of(known.begin(), known.end(),
                                      [&line](const auto& k) { return k.first == line.first; });
        if (!ours)
            lines.append(line);
    }
    QString text;
    for (const auto& [name, value] : lines)
        text += name + u'=' + value + u"\r\n";
    return write_file_atomic(path, text.toUtf8());
}

} // namespace qub
