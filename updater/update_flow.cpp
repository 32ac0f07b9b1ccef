/*
 * Runs one update as a chain of downloads on the event loop, each step started from the completion
 * callback of the one before. start fetches version.dat; version_fetched then fetches list.txt and
 * its signature. list_fetched checks the signature, version and free space, fetch_entry fetches
 * the listed files one at a time into the staging folder, and install moves them into place. The
 * steps share entries_, the staging folder and the status text. Every way out goes through end,
 * with abort reporting transfer or file errors and refuse reporting content that fails a check.
 */
#include "updater/update_flow.h"

#include "common/file_places.h"
#include "updater/text_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStorageInfo>
#include <QUrl>
#include <filesystem>

namespace upd {

namespace {
Q_LOGGING_CATEGORY(lcFlow, "upd.flow")

const QString kChecking = QStringLiteral("バージョンチェック中・・・");
const QByteArray kServerFolder = "/~pgn.com/soft/updata/";
// Bounds on the files that come before the signed list gives sizes.
constexpr qint64 kMaxVersionBytes = 1024;
constexpr qint64 kMaxListBytes = 1024 * 1024;
constexpr qint64 kMaxSignatureBytes = 1024;

// A complete reply with any status other than 200 also counts as not fetched here; listed files
// check the status themselves.
bool fetched(const HttpFetch::Result& result) {
    return result.complete && result.status == 200;
}

std::optional<QByteArray> read_bytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// Gives the raw digest bytes, not hex, or an empty array when the file cannot be opened or read.
QByteArray file_sha256(const QString& path) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result();
}

// Moves a file over another in one step, so the target is always either old or new.
bool replace_file(const QString& from, const QString& to) {
    std::error_code error;
    // The error_code overload reports failure through error instead of throwing.
    std::filesystem::rename(from.toStdString(), to.toStdString(), error);
    return !error;
}
} // namespace

// "/" and the listed sub-delimiters stay as they are, so "doc/read me.txt" goes as
// "doc/read%20me.txt" after the server folder.
QByteArray request_target(const QString& name) {
    return kServerFolder + QUrl::toPercentEncoding(name, QByteArrayLiteral("/!$&'()*+,;=:@"));
}

OutcomeMessage outcome_message(Outcome outcome) {
    switch (outcome) {
    case Outcome::NoServer:
        return {QStringLiteral("更新サーバが設定されていません。\r\n"
                               "update.ini の server= に更新サーバを書いてください。"),
                true, QStringLiteral("エラー")};
    case Outcome::UpToDate:
        return {QStringLiteral("バージョンアップの必要はありません。"), false,
                QStringLiteral("チェック完了")};
    case Outcome::Updated:
        return {QStringLiteral("アップデート完了"), false, QStringLiteral("アップデート")};
    case Outcome::PartlyUpdated:
        return {QStringLiteral("一部のファイルのアップデートに失敗しました。\r\n"
                               "ログで確認してください。"),
                false, QStringLiteral("アップデート")};
    case Outcome::NotGenuine:
        return {QStringLiteral("サーバから届いた更新が正規のものではなかったため、"
                               "アップデートを中止しました。\r\n"
                               "ファイルは何も変更していません。"),
                true, QStringLiteral("エラー")};
    case Outcome::NoSpace:
        return {QStringLiteral("ディスクの空き容量が足りないため、アップデートを中止しました。\r\n"
                               "ファイルは何も変更していません。"),
                true, QStringLiteral("エラー")};
    // Aborted breaks out to the message after the switch, which is shared with any value outside
    // the enumeration.
    case Outcome::Aborted:
        break;
    }
    return {QStringLiteral("サーバからファイルを取得できませんでした。"), true,
            QStringLiteral("エラー")};
}

UpdateFlow::UpdateFlow(QString program_folder, UpdateConfig config, FlowView& view)
    : folder_(std::move(program_folder)), config_(std::move(config)), view_(view) {}

UpdateFlow::~UpdateFlow() = default;

void UpdateFlow::set_timeouts(int connect_ms, int idle_ms) {
    connect_ms_ = connect_ms;
    idle_ms_ = idle_ms;
}

QString UpdateFlow::program_path(const QString& name) const {
    return folder_ + path_separator(folder_) + name;
}

// The updater runs only for a copy whose program folder the user may write (main.cpp), so the
// version file is the portable copy's.
QString UpdateFlow::version_file() const {
    return qub::FilePlaces(folder_).user_file(QStringLiteral("version.txt"));
}

QString UpdateFlow::staged(const QString& name) const {
    return staging_->filePath(name);
}

void UpdateFlow::start() {
    // A second start while a run is going does nothing; otherwise all state kept from the previous
    // run is reset here.
    if (running_)
        return;
    running_ = true;
    failure_ = false;
    local_version_ = 0;
    signed_version_.clear();
    entries_.clear();
    // With no usable server the run ends before touching the network or creating a staging folder.
    if (config_.host.isEmpty() || !config_.server_valid) {
        end(Outcome::NoServer);
        return;
    }
    status_ = kChecking;
    view_.set_status(status_);
    // A missing version.txt leaves the local version at 0, so any positive server version leads on
    // to the list.
    if (const auto local = read_bytes(version_file()))
        local_version_ = leading_number(decode_text(*local));
    // The XXXXXX becomes random characters. QTemporaryDir removes the folder and its contents when
    // destroyed, which end relies on.
    staging_ = std::make_unique<QTemporaryDir>(program_path(QStringLiteral(".update-XXXXXX")));
    if (!staging_->isValid()) {
        abort(QStringLiteral("no staging folder: ") + staging_->errorString());
        return;
    }
    fetch(QStringLiteral("version.dat"), staged(QStringLiteral("version.dat")), kMaxVersionBytes,
          [this](const HttpFetch::Result& result) { version_fetched(result); });
}

void UpdateFlow::fetch(const QString& name, const QString& file, qint64 max_bytes, Then then) {
    // Each download is parented to the flow and deleted later from its own finished handler.
    auto* download =
        new HttpFetch(config_.host, config_.port, request_target(name), file, max_bytes, this);
    download->set_timeouts(connect_ms_, idle_ms_);
    connect(download, &HttpFetch::received, this, [this, name](qint64 total) {
        // During the check phase status_ holds kChecking, so byte counts do not replace it;
        // list_fetched clears status_ before the listed files start.
        if (status_ == kChecking)
            return;
        status_ = u"ファイル\"" + name + u"\"をダウンロード/" + QString::number(total) + u"Byte";
        view_.set_status(status_);
    });
    connect(download, &HttpFetch::finished, this,
            [download, name, then = std::move(then)](const HttpFetch::Result& result) {
                // deleteLater, because the download is still emitting finished when this runs.
                download->deleteLater();
                if (!result.complete)
                    qCWarning(lcFlow) << name << result.error;
                then(result);
            });
    download->start();
}

void UpdateFlow::version_fetched(const HttpFetch::Result& result) {
    if (!fetched(result)) {
        abort(QStringLiteral("version.dat not fetched"));
        return;
    }
    // An unreadable version.dat reads as 0, which is never newer than the local version. With
    // local 1.05 and server "1.10", 1.05 < 1.1 and the update goes on.
    const double server_version = leading_number(
        decode_text(read_bytes(staged(QStringLiteral("version.dat"))).value_or(QByteArray())));
    if (local_version_ >= server_version) {
        end(Outcome::UpToDate);
        return;
    }
    // The log is cleared only once an update looks needed, so an up-to-date check leaves the
    // previous log.
    view_.clear_log();
    fetch(QStringLiteral("list.txt"), staged(QStringLiteral("list.txt")), kMaxListBytes,
          [this](const HttpFetch::Result& list) {
              if (!fetched(list)) {
                  abort(QStringLiteral("list.txt not fetched"));
                  return;
              }
              // The signature is fetched only after the list arrived, and any failure of either
              // aborts the run.
              fetch(QStringLiteral("list.txt.sig"), staged(QStringLiteral("list.txt.sig")),
                    kMaxSignatureBytes, [this](const HttpFetch::Result& signature) {
                        if (!fetched(signature)) {
                            abort(QStringLiteral("list.txt.sig not fetched"));
                            return;
                        }
                        list_fetched();
                    });
          });
}

UpdateFlow::EntryState UpdateFlow::first_state(const QString& program_folder,
                                               const ListEntry& listed) {
    // A malformed entry is reported as such even when its name would also point outside the
    // folder.
    if (!listed.well_formed())
        return EntryState::Malformed;
    if (install_path(program_folder, listed.name).isEmpty())
        return EntryState::Refused;
    return EntryState::Waiting;
}

void UpdateFlow::list_fetched() {
    const QByteArray bytes = read_bytes(staged(QStringLiteral("list.txt"))).value_or(QByteArray());
    const QByteArray signature =
        read_bytes(staged(QStringLiteral("list.txt.sig"))).value_or(QByteArray());
    // A missing key ends as Aborted rather than NotGenuine: nothing from the server was judged.
    if (config_.public_key.isEmpty()) {
        abort(QStringLiteral("update.ini holds no usable public_key"));
        return;
    }
    // The signature covers the raw bytes of list.txt, before any decoding.
    if (!signature_valid(bytes, signature, config_.public_key)) {
        refuse(QStringLiteral("list.txt is not signed by the key of update.ini"));
        return;
    }
    const UpdateList list = parse_update_list(decode_text(bytes));
    if (list.version.isEmpty()) {
        refuse(QStringLiteral("list.txt names no version"));
        return;
    }
    // An older release, genuinely signed, is refused however new version.dat claims it is.
    if (leading_number(list.version) <= local_version_) {
        refuse(u"list.txt is of version " + list.version + u", not newer than the installed " +
               QString::number(local_version_));
        return;
    }
    signed_version_ = list.version;
    // Malformed and refused entries stay in entries_ so install can log them.
    for (const ListEntry& listed : list.entries)
        entries_.append({listed, first_state(folder_, listed)});
    if (!room_for_entries()) {
        end(Outcome::NoSpace);
        return;
    }
    status_.clear();
    view_.set_status(status_);
    fetch_entry(0);
}

// Every file to fetch lies in the staging folder at once before the first is installed.
bool UpdateFlow::room_for_entries() const {
    // Only Waiting entries count, at their listed sizes. With 100 bytes free and sizes 60 and 50,
    // the second check is 50 > 40 and fails. Comparing against available - needed avoids adding up
    // past the limit.
    const qint64 available = QStorageInfo(folder_).bytesAvailable();
    qint64 needed = 0;
    for (const Entry& entry : entries_) {
        if (entry.state != EntryState::Waiting)
            continue;
        if (entry.listed.size > available - needed) {
            qCWarning(lcFlow) << "the listed files need more than the" << available
                              << "bytes free in the program folder";
            return false;
        }
        needed += entry.listed.size;
    }
    return true;
}

void UpdateFlow::fetch_entry(qsizetype index) {
    // Skips entries already decided; reaching the end of the list starts the install.
    while (index < entries_.size() && entries_[index].state != EntryState::Waiting)
        ++index;
    if (index == entries_.size()) {
        install();
        return;
    }
    const ListEntry& listed = entries_[index].listed;
    // Staged files are named by list index, so listed names with slashes or equal names cannot
    // collide in the staging folder.
    const QString file = staged(QString::number(index));
    // The listed size is the download's byte limit, so a longer body reports too_long.
    fetch(listed.name, file, listed.size, [this, index, file](const HttpFetch::Result& result) {
        // entries_ is not resized while files are fetched, so index still names the same entry.
        Entry& entry = entries_[index];
        // A too-long reply is also incomplete, so it is checked first and refused rather than
        // aborted.
        if (result.too_long) {
            refuse(entry.listed.name + u" is longer than its listed size");
            return;
        }
        if (!result.complete) {
            abort(entry.listed.name + u" broke off");
            return;
        }
        // A status other than 200 only marks the entry and moves on; a 200 reply shorter than
        // listed fails the hash check.
        if (result.status != 200) {
            entry.state = EntryState::NotFetched;
        } else if (file_sha256(file) != entry.listed.sha256) {
            refuse(entry.listed.name + u" does not match its hash");
            return;
        } else {
            entry.state = EntryState::Ready;
        }
        fetch_entry(index + 1);
    });
}

void UpdateFlow::install() {
    // Entries are installed in list order. An abort partway leaves the files already renamed in
    // place.
    for (qsizetype index = 0; index < entries_.size(); ++index) {
        const Entry& entry = entries_[index];
        const QString& name = entry.listed.name;
        switch (entry.state) {
        case EntryState::Ready: {
            // Checked again: the folder may have changed while the files were on their way.
            const QString target = install_path(folder_, name);
            const QString file = staged(QString::number(index));
            // mkpath creates the subfolders a nested name needs.
            if (target.isEmpty() || !QDir().mkpath(QFileInfo(target).absolutePath())) {
                abort(name + u" has no place in the program folder");
                return;
            }
            // A replaced file keeps its permissions, so a program stays runnable.
            if (QFileInfo::exists(target))
                QFile::setPermissions(file, QFile::permissions(target));
            if (!replace_file(file, target)) {
                abort(name + u" cannot be installed");
                return;
            }
            view_.append_log(name + u"を正常にアップグレード...");
            break;
        }
        case EntryState::NotFetched:
            failure_ = true;
            view_.append_log(name + u"をサーバから取得できませんでした。");
            break;
        case EntryState::Refused:
            failure_ = true;
            view_.append_log(name + u"はプログラムフォルダの外を指すため取得しませんでした。");
            break;
        case EntryState::Malformed:
            failure_ = true;
            view_.append_log(name +
                             u"はサイズかハッシュ値が正しく書かれていないため取得しませんでした。");
            break;
        case EntryState::Waiting: // every entry has been decided before the install
            break;
        }
    }
    // version.txt is left alone, so a later run still compares against the old version and tries
    // again.
    if (failure_) {
        end(Outcome::PartlyUpdated);
        return;
    }
    if (!write_version_file()) {
        abort(QStringLiteral("version.txt cannot be written"));
        return;
    }
    end(Outcome::Updated);
}

// version.txt takes the signed version, which is newer than the one it held.
bool UpdateFlow::write_version_file() {
    // The version is written in the staging folder first and renamed over version.txt, so
    // version.txt holds either the old text or the whole new one.
    const QString file = staged(QStringLiteral("version.txt"));
    QFile version(file);
    const QByteArray text = signed_version_.toLatin1() + "\r\n";
    if (!version.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        version.write(text) != text.size() || !version.flush())
        return false;
    version.close();
    return replace_file(file, version_file());
}

void UpdateFlow::abort(const QString& why) {
    qCWarning(lcFlow) << "update aborted:" << why;
    end(Outcome::Aborted);
}

void UpdateFlow::refuse(const QString& why) {
    qCWarning(lcFlow) << "update refused as not genuine:" << why;
    end(Outcome::NotGenuine);
}

void UpdateFlow::end(Outcome outcome) {
    // running_ is cleared and the staging folder deleted before finished is emitted, so a slot may
    // call start again.
    running_ = false;
    staging_.reset();
    Q_EMIT finished(outcome);
}

} // namespace upd
