// The Qt adapters of the main queue and the alerts.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <memory>
#include <thread>

#include "ui/qt_alerts.hpp"
#include "ui/qt_main_queue.hpp"

namespace velora {

class AdaptersTest final : public QObject {
    Q_OBJECT

  private slots:
    void postedWorkRunsLaterOnTheGuiThreadInOrder() {
        QtMainQueue queue;
        std::vector<int> ran;
        queue.post([&] { ran.push_back(1); });
        queue.post([&] {
            ran.push_back(2);
            queue.post([&] { ran.push_back(3); });
        });
        QVERIFY(ran.empty());
        QTRY_COMPARE(ran.size(), std::size_t{3});
        QCOMPARE(ran, (std::vector<int>{1, 2, 3}));
    }

    void postFromAnotherThreadRunsOnTheGuiThread() {
        QtMainQueue queue;
        std::atomic<bool> onGui{false};
        std::atomic<bool> ran{false};
        std::thread worker([&] {
            queue.post([&] {
                onGui = QThread::currentThread() == qApp->thread();
                ran = true;
            });
        });
        worker.join();
        QTRY_VERIFY(ran.load());
        QVERIFY(onGui.load());
    }

    void runSyncOnTheGuiThreadRunsInline() {
        QtMainQueue queue;
        bool ran = false;
        queue.runSync([&] { ran = true; });
        QVERIFY(ran);
    }

    void runSyncFromAnotherThreadWaitsForTheGuiThread() {
        QtMainQueue queue;
        std::atomic<bool> answered{false};
        int seenByWorker = 0;
        bool ranOnGui = false;
        std::thread worker([&] {
            int value = 0;
            queue.runSync([&] {
                ranOnGui = QThread::currentThread() == qApp->thread();
                value = 42;
            });
            seenByWorker = value;  // written by the GUI thread before runSync returned
            answered = true;
        });
        QTRY_VERIFY(answered.load());
        worker.join();
        QCOMPARE(seenByWorker, 42);
        QVERIFY(ranOnGui);
    }

    void postAfterRunsOnlyOnceTheEventLoopTurns() {
        QtMainQueue queue;
        bool ran = false;
        queue.postAfter(std::chrono::milliseconds(10), [&] { ran = true; });
        QVERIFY(!ran);
        QTRY_VERIFY(ran);
    }

    void workHandedToAClosedQueueIsDropped() {
        QtMainQueue queue;
        queue.close();
        std::atomic<int> ran{0};
        queue.post([&] { ++ran; });
        queue.postAfter(std::chrono::milliseconds(0), [&] { ++ran; });
        std::thread worker([&] {
            queue.post([&] { ++ran; });
            queue.runSync([&] { ++ran; });  // returns: nothing will run it
        });
        worker.join();
        QTest::qWait(20);
        QCOMPARE(ran.load(), 0);
    }

    // The tap thread may be waiting for the GUI thread when the application goes: the wait
    // ends without the work.
    void aRunSyncWaitingWhenTheQueueClosesReturnsWithoutRunning() {
        QtMainQueue queue;
        std::atomic<bool> ran{false};
        std::atomic<bool> returned{false};
        std::thread worker([&] {
            queue.runSync([&] { ran = true; });
            returned = true;
        });
        // Usually the work is posted by now; if not, it meets a closed queue: the same end.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        queue.close();
        worker.join();
        QVERIFY(returned.load());
        QCoreApplication::processEvents();
        QVERIFY(!ran.load());
    }

    void workStillPostedWhenTheQueueGoesNeverRuns() {
        auto queue = std::make_unique<QtMainQueue>();
        bool ran = false;
        queue->post([&] { ran = true; });
        queue.reset();
        QCoreApplication::processEvents();
        QVERIFY(!ran);
    }

    void alertAnswersTheIndexOfTheChosenButton() {
        QtAlerts alerts;
        QString seenText, seenInformative;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            seenText = box->text();
            seenInformative = box->informativeText();
            for (auto* button : box->buttons())
                if (button->text() == "Cancel") button->click();
        });
        const auto answer =
            alerts.runModal({AlertStyle::critical, "Message", "More about it", {"Quit", "Cancel"}});
        QCOMPARE(answer, std::size_t{1});
        QCOMPARE(seenText, QString("Message"));
        QCOMPARE(seenInformative, QString("More about it"));
    }

    void alertWithoutButtonsOffersOkAndAnswersZero() {
        QtAlerts alerts;
        int buttonCount = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            buttonCount = static_cast<int>(box->buttons().size());
            box->buttons().front()->click();
        });
        QCOMPARE(alerts.runModal({AlertStyle::warning, "Only text", "", {}}), std::size_t{0});
        QCOMPARE(buttonCount, 1);
    }
};

}  // namespace velora

QTEST_MAIN(velora::AdaptersTest)
#include "adapters_test.moc"
