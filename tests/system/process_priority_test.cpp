#include "system/priority_menu.h"
#include "system/process_priority.h"
#include "tests/support/system_fixture.h"

#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Runs body in a child process, so the test run keeps its own priority and rights; the child's
// exit status is body's answer (0 for right).
int in_child(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0)
        _exit(body());
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// The nice value as the system shows it (field 19 of /proc/self/stat).
int nice_from_proc() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 1000;
    const QByteArray text = stat.readAll();
    // Fields after the command name in parentheses, which may hold blanks.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 16 ? fields[16].toInt() : 1000;
}

// Gives up every right of the superuser: what an ordinary user may do is left.
bool become_ordinary_user() {
    const rlimit none{0, 0};
    return setrlimit(RLIMIT_NICE, &none) == 0 && setgid(65534) == 0 && setuid(65534) == 0;
}

TEST(ProcessPriority, BackToNormalOrReportsTheRefusal) {
    EXPECT_EQ(in_child([] {
                  if (setpriority(PRIO_PROCESS, 0, 5) != 0)
                      return 10;
                  const bool done = qub::set_normal_priority();
                  const int now = nice_from_proc();
                  return done == (now == 0) && (done || now == 5) ? 0 : 11;
              }),
              0);
}

// Sound and video run in threads of their own, which must follow the player's priority too.
TEST(ProcessPriority, EveryRunningThreadTakesTheClass) {
    EXPECT_EQ(in_child([] {
                  std::atomic<pid_t> worker{0};
                  std::atomic<bool> done{false};
                  std::thread thread([&] {
                      worker = gettid();
                      while (!done)
                          std::this_thread::yield();
                  });
                  while (worker == 0)
                      std::this_thread::yield();
                  const bool set = qub::set_priority_class(64);
                  errno = 0;
                  const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(worker.load()));
                  done = true;
                  thread.join();
                  return set && nice == 19 && nice_from_proc() == 19 ? 0 : 30;
              }),
              0);
}

// The system's rule for nice values: a process may always lower its priority; raising it
// needs CAP_SYS_NICE or an RLIMIT_NICE that reaches the new value.
TEST(ProcessPriority, TheRefusalFollowsTheSystemsRule) {
    const struct {
        int priority_class;
        qub::NiceRights rights;
        bool refused;
    } cases[] = {
        {64, {0, 20, false}, false},   // lowering: always
        {32, {0, 20, false}, false},   // staying
        {128, {0, 20, false}, true},   // raising without a right
        {32, {19, 20, false}, true},   // back from low without a right
        {32, {19, 0, false}, false},   // RLIMIT_NICE 20 allows nice 0
        {128, {0, 0, false}, true},    // ... but not -10
        {128, {0, -10, false}, false}, // RLIMIT_NICE 30
        {128, {19, 20, true}, false},  // CAP_SYS_NICE
    };
    for (const auto& c : cases) {
        const QString refusal = qub::priority_refusal(c.priority_class, c.rights);
        EXPECT_EQ(!refusal.isEmpty(), c.refused)
            << c.priority_class << " from nice " << c.rights.nice << " limit "
            << c.rights.lowest_allowed << " capable " << c.rights.capable;
    }
    EXPECT_EQ(
        qub::priority_refusal(128, {0, 20, false}),
        QStringLiteral("優先度を「高い」にするには、優先度を上げる権限が必要です（CAP_SYS_"
                       "NICE、または /etc/security/limits.conf などで nice -10 までの許可）。"));
}

// Whether the kernel lets a process with this one's rights go from nice 19 to `nice`, tried in a
// child of its own.
bool kernel_allows_from_low(int nice) {
    return in_child([nice] {
               return setpriority(PRIO_PROCESS, 0, 19) == 0 &&
                              setpriority(PRIO_PROCESS, 0, nice) == 0
                          ? 0
                          : 1;
           }) == 0;
}

// The menu over the real process, as the test runs and in a child that gave up the superuser's
// rights; the kernel's own answer is the judge of what may be offered. "低い" always lowers the
// process; "高い" is offered only when the kernel allows it, and otherwise says why; "通常" after
// "低い" works at once with the right to raise priority, and without it is taken for the next
// start, which the message says.
TEST(PriorityMenu, OffersWhatTheSystemAllowsAndSaysWhyOfTheRest) {
    for (const bool ordinary : {true, false}) {
        SCOPED_TRACE(ordinary ? "ordinary user" : "as the test runs");
        EXPECT_EQ(in_child([ordinary] {
                      QMenu menu;
                      auto* group = new QActionGroup(&menu);
                      for (const char* caption : {"高い", "通常", "低い"}) {
                          QAction* item = menu.addAction(QString::fromUtf8(caption));
                          item->setCheckable(true);
                          group->addAction(item);
                      }
                      QPushButton button(QStringLiteral("優先度：通常"));
                      qub::OptionState options;
                      qub::ProcessNice process;
                      qub::PriorityChoice choice(options, process);
                      qub::test::MessageRecorder messages;
                      qub::PriorityMenu priority(&menu, &button, choice, messages);
                      if (ordinary && !become_ordinary_user())
                          return 20;
                      const bool high_allowed = kernel_allows_from_low(-10);
                      const bool normal_allowed = kernel_allows_from_low(0);
                      if (ordinary && (high_allowed || normal_allowed))
                          return 21;
                      const QList<QAction*> items = menu.actions();
                      priority.show_choice();
                      if (items[0]->isEnabled() != high_allowed ||
                          items[0]->toolTip().contains("nice -10") == high_allowed ||
                          !items[1]->isChecked() || !items[2]->isEnabled())
                          return 22;

                      items[2]->trigger(); // "低い"
                      if (nice_from_proc() != 19 || button.text() != "優先度：低い" ||
                          !items[2]->isChecked() || options.priority_class != 64 ||
                          !messages.shown.empty() || !items[1]->isEnabled() ||
                          items[1]->toolTip().contains("次回の起動から「通常」") == normal_allowed)
                          return 23;

                      items[1]->trigger(); // "通常"
                      if (options.priority_class != 32 || button.text() != "優先度：通常" ||
                          !items[1]->isChecked())
                          return 24;
                      if (normal_allowed)
                          return nice_from_proc() == 0 && messages.shown.empty() ? 0 : 25;
                      const bool said = messages.shown.size() == 1 &&
                                        messages.shown[0].text.contains("次回の起動から「通常」") &&
                                        messages.shown[0].style == qub::kStyleInformation;
                      return nice_from_proc() == 19 && said ? 0 : 26;
                  }),
                  0);
    }
}

// The saved class is given to the process at start-up; one the system refuses falls back to
// normal, which is what the options then hold (and save).
TEST(PriorityChoice, TheSavedClassIsAppliedOrFallsBackToNormal) {
    EXPECT_EQ(in_child([] {
                  qub::OptionState options;
                  qub::ProcessNice process;
                  qub::PriorityChoice choice(options, process);
                  if (!become_ordinary_user())
                      return 30;
                  options.priority_class = 128;
                  choice.apply_saved();
                  if (options.priority_class != 32 || nice_from_proc() != 0)
                      return 31;
                  options.priority_class = 64;
                  choice.apply_saved();
                  return options.priority_class == 64 && nice_from_proc() == 19 ? 0 : 32;
              }),
              0);
}

} // namespace
