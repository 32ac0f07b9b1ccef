#include "tests/support/hang_report.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every test binary gets a QApplication (offscreen or the test run's X server, as CTest sets
// QT_QPA_PLATFORM), so logic tests and widget tests share one entry point.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const qub::test::HangReport hang_report;
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
