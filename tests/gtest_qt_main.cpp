/*
 * Runs the binary's Google Tests inside a Qt application that supports widgets.
 */
#include <QApplication>
#include <gtest/gtest.h>

#include "testRunHome.h"

int main(int argc, char** argv)
{
    // Created before the application and destroyed after it.
    const quorixtest::RunHome home;
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
