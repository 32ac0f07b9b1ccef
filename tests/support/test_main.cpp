#include <QApplication>
#include <gtest/gtest.h>

// Every test binary gets a QApplication (offscreen or the test run's X server, as CTest sets
// QT_QPA_PLATFORM), so logic tests and widget tests share one entry point.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
