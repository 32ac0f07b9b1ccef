#include "system/priority_menu.h"
#include "system/process_priority.h"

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

// The menu as the options dialog pops it up: "低い" lowers the process for real; "高い" without
// the right is refused by the system and the choice before stays, with the reason on the item.
TEST(PriorityMenu, LowLowersTheProcessAndARefusedHighKeepsThePreviousChoice) {
    EXPECT_EQ(in_child([] {
                  QMenu menu;
                  auto* group = new QActionGroup(&menu);
                  for (const char* caption : {"高い", "通常", "低い"}) {
                      QAction* item = menu.addAction(QString::fromUtf8(caption));
                      item->setCheckable(true);
                      group->addAction(item);
                  }
                  menu.actions()[1]->setChecked(true);
                  QPushButton button(QStringLiteral("優先度：通常"));
                  qub::PriorityMenu priority(&menu, &button, &qub::set_priority_class);
                  if (!become_ordinary_user())
                      return 20;

                  menu.actions()[2]->trigger(); // "低い"
                  if (nice_from_proc() != 19 || button.text() != QStringLiteral("優先度：低い") ||
                      !menu.actions()[2]->isChecked() || priority.chosen() != 2)
                      return 21;

                  menu.actions()[0]->trigger(); // "高い"
                  if (nice_from_proc() != 19 || button.text() != QStringLiteral("優先度：低い") ||
                      !menu.actions()[2]->isChecked() || menu.actions()[0]->isChecked() ||
                      priority.chosen() != 2)
                      return 22;
                  if (!menu.actions()[0]->toolTip().contains(QStringLiteral("拒否")))
                      return 23;
                  return 0;
              }),
              0);
}

} // namespace
