#include <QGuiApplication>
#include <gtest/gtest.h>

// For tests of code that must not need widgets: the event loop, timers and
// colours without linking the widget library.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
