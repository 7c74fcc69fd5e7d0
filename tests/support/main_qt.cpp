#include <QApplication>

#include <cstdlib>

#include <gtest/gtest.h>

#include "tests/support/test_environment.h"

int main(int argc, char** argv)
{
    quillet::testing::setUpThrowawayHome();
    // Widgets render offscreen unless a test binary is run on a display on purpose.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication::setOrganizationName("Quillet");
    QApplication::setApplicationName("Quillet");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
