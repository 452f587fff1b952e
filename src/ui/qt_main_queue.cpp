#include "ui/qt_main_queue.hpp"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <future>
#include <memory>

namespace velora {

QtMainQueue::QtMainQueue() {
    Q_ASSERT(QCoreApplication::instance() != nullptr);
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
}

QtMainQueue::~QtMainQueue() {
    close();
}

void QtMainQueue::close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    // Work posted and not yet run goes too; a runSync waiting for it returns.
    QCoreApplication::removePostedEvents(&context_);
}

bool QtMainQueue::isMainThread() const {
    return QThread::currentThread() == context_.thread();
}

bool QtMainQueue::postQueued(std::function<void()> fn) {
    // Held while posting: the context cannot go while an event is handed to it.
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    QMetaObject::invokeMethod(&context_, std::move(fn), Qt::QueuedConnection);
    return true;
}

void QtMainQueue::post(std::function<void()> fn) {
    (void)postQueued(std::move(fn));
}

void QtMainQueue::runSync(std::function<void()> fn) {
    if (isMainThread()) {
        fn();
        return;
    }
    // Not a blocking connection: the wait happens outside the lock, and an event dropped
    // with the context drops its promise, which ends the wait.
    auto done = std::make_shared<std::promise<void>>();
    auto finished = done->get_future();
    const bool posted = postQueued([fn = std::move(fn), done = std::move(done)] {
        fn();
        done->set_value();
    });
    if (posted) finished.wait();
}

void QtMainQueue::postAfter(std::chrono::milliseconds delay, std::function<void()> fn) {
    // The timer must be started by the GUI thread to fire there.
    post([this, delay, fn = std::move(fn)]() mutable {
        QTimer::singleShot(delay, &context_, std::move(fn));
    });
}

}  // namespace velora
