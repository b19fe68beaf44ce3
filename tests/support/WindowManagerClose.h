#pragma once
// The window system's close box (or Alt+F4) on a window: a close event that comes from outside
// the program, as the platform plugin hands it to Qt. QWidget::close() and QWindow::close() are
// the program's own closes and are told apart from it.
//
//   test::closeFromWindowManager(window);
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

// Qt's door for the platform plugins, whose header is not installed here: the one entry the tests
// knock on, declared as Qt declares it.
class QWindowSystemInterface {
public:
    struct SynchronousDelivery {};
    template <typename Delivery>
    static bool handleCloseEvent(QWindow* window);
};

namespace quendra::test {

inline void closeFromWindowManager(QWidget& w)
{
    ASSERT_NE(w.windowHandle(), nullptr) << "a window never shown has no close box";
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(w.windowHandle());
}

}  // namespace quendra::test
