// qubshot: the two X helpers of the manual's screenshot script.
//   qubshot backdrop COLOUR          a plain desktop: a frameless window over the whole screen,
//                                    mapped before the player so that it stays below it
//   qubshot grab OUT.png X Y W H     saves that rectangle of the screen
#include <QApplication>
#include <QColor>
#include <QScreen>
#include <QTextStream>
#include <QWidget>

namespace {

int usage() {
    QTextStream(stderr) << "usage: qubshot backdrop COLOUR | qubshot grab OUT.png X Y W H\n";
    return 2;
}

int backdrop(const QString& colour) {
    const QColor fill(colour);
    if (!fill.isValid())
        return usage();
    QWidget desk(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint);
    desk.setAutoFillBackground(true);
    QPalette palette = desk.palette();
    palette.setColor(QPalette::Window, fill);
    desk.setPalette(palette);
    desk.setGeometry(QGuiApplication::primaryScreen()->geometry());
    desk.show();
    return QApplication::exec();
}

int grab(const QStringList& args) {
    bool ok = true;
    int v[4];
    for (int i = 0; i < 4 && ok; ++i)
        v[i] = args[i + 1].toInt(&ok);
    if (!ok)
        return usage();
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, v[0], v[1], v[2], v[3]);
    if (shot.isNull() || !shot.save(args[0], "PNG")) {
        QTextStream(stderr) << "qubshot: cannot grab the screen into " << args[0] << '\n';
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("backdrop"))
        return backdrop(args[1]);
    if (args.size() == 6 && args[0] == QLatin1String("grab"))
        return grab(args.mid(1));
    return usage();
}
