#include "ui/qt_main_queue.hpp"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

namespace velora {

QtMainQueue::QtMainQueue() {
    Q_ASSERT(QCoreApplication::instance() != nullptr);
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
}

bool QtMainQueue::isMainThread() const {
    return QThread::currentThread() == context_.thread();
}

void QtMainQueue::post(std::function<void()> fn) {
    QMetaObject::invokeMethod(&context_, std::move(fn), Qt::QueuedConnection);
}

void QtMainQueue::runSync(std::function<void()> fn) {
    if (isMainThread()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(&context_, std::move(fn), Qt::BlockingQueuedConnection);
}

void QtMainQueue::postAfter(std::chrono::milliseconds delay, std::function<void()> fn) {
    // The timer must be started by the GUI thread to fire there.
    post([this, delay, fn = std::move(fn)]() mutable {
        QTimer::singleShot(delay, &context_, std::move(fn));
    });
}

}  // namespace velora
