// The tab switcher: background control, segments, the control and its binding.
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "ui/background_control.hpp"
#include "ui/segmented_button.hpp"
#include "ui/segmented_control.hpp"
#include "ui/segmented_control_representable.hpp"

namespace velora {
namespace {

const QStringList tabTitles{"Sliders", "Shortcuts", "Presets"};

// Which segments are drawn in the selection colour.
std::vector<bool> highlighted(const SegmentedControl& control) {
    std::vector<bool> result;
    for (qsizetype i = 0; i < control.segmentCount(); ++i)
        result.push_back(control.segment(i)->backgroundColor() ==
                         std::optional(control.selectedColor()));
    return result;
}

}  // namespace

class SegmentedControlTest final : public QObject {
    Q_OBJECT

  private slots:
    void backgroundControlHasNoLayerUntilStyled() {
        BackgroundControl control;
        QVERIFY(!control.backgroundColor().has_value());
        QCOMPARE(control.cornerRadius(), 0.0);
        control.setCornerRadius(6);
        QVERIFY(control.isLayerBacked());
        QCOMPARE(control.cornerRadius(), 6.0);
        QVERIFY(!control.backgroundColor().has_value());  // a layer without a colour
        control.setBackgroundColor(QColor(Qt::red));
        QCOMPARE(control.backgroundColor(), std::optional(QColor(Qt::red)));
    }

    void actionGoesToALiveTargetOnly() {
        SegmentedButton button;
        int sent = 0;
        auto* target = new QObject;
        button.addTarget(target, [&](BackgroundControl* sender) {
            QCOMPARE(sender, &button);
            ++sent;
        });
        button.performClick();
        QCOMPARE(sent, 1);
        delete target;
        button.performClick();
        QCOMPARE(sent, 1);

        QObject other;
        button.addTarget(&other, [&](BackgroundControl*) { ++sent; });
        button.resetTargetAction();
        button.performClick();
        QCOMPARE(sent, 1);
    }

    void buttonShowsItsTitleAndFollowsIt() {
        SegmentedButton button;
        QCOMPARE(button.titleLabel()->text(), QString());
        button.setTitle("Presets");
        QCOMPARE(button.titleLabel()->text(), QString("Presets"));
        button.setTitle(std::nullopt);
        QCOMPARE(button.titleLabel()->text(), QString());
    }

    void widthModeSwitchesBetweenInsetsAndFixedWidth() {
        SegmentedButton button;
        button.setLeadingInset(12);
        button.setTrailingInset(8);
        button.setTopInset(3);
        button.setBottomInset(2);
        button.setFixedWidth(90);
        QCOMPARE(button.layout()->contentsMargins(), QMargins(12, 3, 8, 2));
        QCOMPARE(button.maximumWidth(), QWIDGETSIZE_MAX);

        button.setWidthDetermination(SegmentedButton::fixed);
        QCOMPARE(button.layout()->contentsMargins(), QMargins(0, 3, 0, 2));
        QCOMPARE(button.minimumWidth(), 90);
        QCOMPARE(button.maximumWidth(), 90);
        button.setFixedWidth(70);  // a later change applies at once
        QCOMPARE(button.maximumWidth(), 70);

        button.setWidthDetermination(SegmentedButton::followsTitle);
        QCOMPARE(button.layout()->contentsMargins(), QMargins(12, 3, 8, 2));
        QCOMPARE(button.maximumWidth(), QWIDGETSIZE_MAX);
    }

    void firstUpdateMakesOneSegmentPerTitleAndHighlightsTheBoundOne() {
        auto selection = Binding<int>::state(1);
        SegmentedControlRepresentable view(selection, tabTitles);
        auto& control = *view.control();
        QCOMPARE(control.segmentCount(), qsizetype{3});
        for (qsizetype i = 0; i < 3; ++i)
            QCOMPARE(control.segment(i)->title(), std::optional(tabTitles[i]));
        QCOMPARE(highlighted(control), (std::vector<bool>{false, true, false}));
        QCOMPARE(control.segment(0)->backgroundColor(), control.backgroundColor());
    }

    void selectionOutsideTheSegmentsHighlightsNothing_data() {
        QTest::addColumn<int>("stored");
        QTest::newRow("past the end") << 3;
        QTest::newRow("negative") << -1;
    }
    void selectionOutsideTheSegmentsHighlightsNothing() {
        QFETCH(int, stored);
        auto selection = Binding<int>::state(stored);
        SegmentedControlRepresentable view(selection, tabTitles);
        QCOMPARE(highlighted(*view.control()), (std::vector<bool>{false, false, false}));

        // Choosing a segment repairs the selection.
        QTest::mouseClick(view.control()->segment(2), Qt::LeftButton);
        QCOMPARE(selection.get(), 2);
        QCOMPARE(highlighted(*view.control()), (std::vector<bool>{false, false, true}));
    }

    void outOfRangeIndexLeavesPreviousColours() {
        auto selection = Binding<int>::state(0);
        SegmentedControlRepresentable view(selection, tabTitles);
        selection.set(7);
        QCOMPARE(highlighted(*view.control()), (std::vector<bool>{true, false, false}));
    }

    void pressWritesTheBindingWhichRecolours() {
        auto selection = Binding<int>::state(0);
        std::vector<int> written;
        Binding<int> recorded(
            [&] { return selection.get(); },
            [&](const int& value) {
                written.push_back(value);
                selection.set(value);
            },
            [&](std::function<void()> changed) { return selection.watch(std::move(changed)); });
        SegmentedControlRepresentable view(recorded, tabTitles);
        QTest::mouseClick(view.control()->segment(1), Qt::LeftButton);
        QCOMPARE(highlighted(*view.control()), (std::vector<bool>{false, true, false}));
        // Pressing the selected segment again sends the same index again.
        QTest::mouseClick(view.control()->segment(1), Qt::LeftButton);
        QCOMPARE(written, (std::vector<int>{1, 1}));
    }

    void pressWithoutAnOwnerLeavesTheColours() {
        auto* control = SegmentedControl::fromTemplate();
        control->setTitles(tabTitles);
        control->setSelectedSegment(0);
        control->updateSegments();
        control->updateSelectionColors();
        control->segment(2)->performClick();
        QCOMPARE(control->selectedSegment(), qsizetype{2});
        QCOMPARE(highlighted(*control), (std::vector<bool>{true, false, false}));
        delete control;
    }

    void retitlingKeepsTheExistingSegments() {
        auto selection = Binding<int>::state(0);
        SegmentedControlRepresentable view(selection, tabTitles);
        std::vector<SegmentedButton*> before;
        for (qsizetype i = 0; i < 3; ++i) before.push_back(view.control()->segment(i));
        view.setTitles({"Sliders", "Keys", "Presets"});
        QCOMPARE(view.control()->segmentCount(), qsizetype{3});
        for (qsizetype i = 0; i < 3; ++i) QCOMPARE(view.control()->segment(i), before[i]);
        QCOMPARE(before[1]->titleLabel()->text(), QString("Keys"));
        QCOMPARE(before[0]->titleLabel()->text(), QString("Sliders"));
    }
};

}  // namespace velora

QTEST_MAIN(velora::SegmentedControlTest)
#include "segmented_control_test.moc"
