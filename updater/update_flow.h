#pragma once

#include "updater/http_fetch.h"
#include "updater/update_config.h"
#include "updater/update_list.h"

#include <QObject>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace upd {

// What the flow shows while it runs; the window and the unattended mode each give one.
class FlowView {
public:
    virtual ~FlowView() = default;
    virtual void set_status(const QString& text) = 0;
    virtual void clear_log() = 0;
    virtual void append_log(const QString& line) = 0; // one line, without its line end
};

enum class Outcome {
    NoServer,      // update.ini names no usable server: nothing was asked of anyone
    UpToDate,      // the server's version is not newer
    Updated,       // every listed file installed; version.txt holds the signed version
    PartlyUpdated, // some listed files could not be fetched; the version stays as it was
    Aborted,       // a transfer or file error: nothing unverified installed
    NotGenuine,    // the list is not signed by update.ini's key, offers no newer version, or a
                   // file differs from its listed size or hash: nothing changed
    NoSpace,       // the listed files need more than the program folder's free space
};

// The request path of a file on the server: "/~pgn.com/soft/updata/" and the name. Characters
// that cannot stand in a request line (blanks, line ends, "%", "?", "#", non-ASCII) travel
// percent-encoded; plain names go as they are.
QByteArray request_target(const QString& name);

// The message that closes a run: its text (CR LF between lines), warning or information icon,
// and title.
struct OutcomeMessage {
    QString text;
    bool warning = false;
    QString title;
};
OutcomeMessage outcome_message(Outcome outcome);

// The start button's flow. It asks the server for version.dat and, when that is newer than
// version.txt, for list.txt and its signature, then for every listed file. version.dat only
// says whether to look further: the version that counts is the one in the signed list, which
// must be newer than version.txt, and it is what version.txt becomes. Every download lands in a
// staging folder inside the program folder and may be no longer than its listed size; installed
// files are replaced (by rename) only after the list's signature and every fetched file's hash
// were checked. Runs on the event loop and never blocks it; finished is emitted once per start.
class UpdateFlow : public QObject {
    Q_OBJECT
public:
    UpdateFlow(QString program_folder, UpdateConfig config, FlowView& view);
    ~UpdateFlow() override;

    void start();
    bool running() const { return running_; }

    // Connection and silence limits of each download (10 s and 30 s unless set).
    void set_timeouts(int connect_ms, int idle_ms);

Q_SIGNALS:
    void finished(upd::Outcome outcome);

private:
    enum class EntryState { Waiting, Ready, NotFetched, Refused, Malformed };
    static EntryState first_state(const QString& program_folder, const ListEntry& listed);
    struct Entry {
        ListEntry listed;
        EntryState state = EntryState::Waiting;
    };
    using Then = std::function<void(const HttpFetch::Result&)>;

    QString program_path(const QString& name) const;
    QString version_file() const;
    QString staged(const QString& name) const;
    void fetch(const QString& name, const QString& file, qint64 max_bytes, Then then);
    void version_fetched(const HttpFetch::Result& result);
    void list_fetched();
    bool room_for_entries() const;
    void fetch_entry(qsizetype index);
    void install();
    bool write_version_file();
    void abort(const QString& why);
    void refuse(const QString& why);
    void end(Outcome outcome);

    QString folder_;
    UpdateConfig config_;
    FlowView& view_;
    int connect_ms_ = 10000;
    int idle_ms_ = 30000;
    bool running_ = false;
    bool failure_ = false;
    double local_version_ = 0;
    QString signed_version_;
    QString status_;
    std::unique_ptr<QTemporaryDir> staging_;
    QList<Entry> entries_;
};

} // namespace upd
