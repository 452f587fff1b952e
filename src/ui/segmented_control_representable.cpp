#include "ui/segmented_control_representable.hpp"

#include <QVBoxLayout>

#include "ui/segmented_control.hpp"

namespace velora {

SegmentedControlRepresentable::SegmentedControlRepresentable(Binding<int> selectedSegmentIndex,
                                                             QStringList titles, QWidget* parent)
    : QWidget(parent),
      selectedSegmentIndex_(std::move(selectedSegmentIndex)),
      titles_(std::move(titles)) {
    setObjectName("tabSwitcher");
    makeView();
    watch_ = selectedSegmentIndex_.watch([this] { updateView(); });
}

void SegmentedControlRepresentable::makeView() {
    control_ = SegmentedControl::fromTemplate();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(control_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateView();
    control_->addTarget(&coordinator_, [this](BackgroundControl* sender) {
        coordinator_.valueChanged(static_cast<SegmentedControl*>(sender));
    });
}

void SegmentedControlRepresentable::updateView() {
    const int index = selectedSegmentIndex_.get();
    control_->setSelectedSegment(index);
    control_->setTitles(titles_);
    control_->updateSegments();
    control_->updateSelectionColors();
    control_->update();
    control_->updateGeometry();
}

void SegmentedControlRepresentable::setTitles(QStringList titles) {
    titles_ = std::move(titles);
    updateView();
}

void SegmentedControlRepresentable::Coordinator::valueChanged(SegmentedControl* control) {
    const auto selected = control->selectedSegment();
    // "Not found" cannot be an index of the binding; it never comes from a segment's press.
    if (selected == SegmentedControl::notFound) return;
    parent_->selectedSegmentIndex_.set(static_cast<int>(selected));
}

}  // namespace velora
