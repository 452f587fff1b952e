#include "ui/tab_area.hpp"

#include <QVBoxLayout>

#include "ui/segmented_control_representable.hpp"

namespace velora {

TabArea::TabArea(Binding<int> selection, QStringList titles, TabFactory makeTab, int spaceAbove,
                 QWidget* parent)
    : QWidget(parent),
      selection_(std::move(selection)),
      titles_(std::move(titles)),
      makeTab_(std::move(makeTab)),
      contentTop_(spaceAbove + paddingAbove) {
    setObjectName("tabArea");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, contentTop_, 0, 0);
    layout->setSpacing(0);
    switcher_ = new SegmentedControlRepresentable(selection_, titles_, this);
    watch_ = selection_.watch([this] { showSelectedTab(); });
    showSelectedTab();
}

void TabArea::showSelectedTab() {
    const int index = selection_.get();
    if (index == shownIndex_ && current_) return;  // the same tab chosen again: keep it
    shownIndex_ = index;
    if (current_) {
        layout()->removeWidget(current_);
        current_->hide();
        current_->deleteLater();
    }
    current_ = nullptr;
    if (index >= 0 && index < titles_.size()) {
        current_ = makeTab_(index);
        current_->setParent(this);
        static_cast<QVBoxLayout*>(layout())->addWidget(current_);
        current_->show();
    }
    switcher_->raise();
    placeSwitcher();
}

void TabArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeSwitcher();
}

void TabArea::placeSwitcher() {
    const QSize size = switcher_->sizeHint();
    // Without a tab (a stored selection outside the tabs) the area still holds the whole
    // switcher, which would otherwise be cut through its titles.
    setMinimumHeight(contentTop_ - switcherRise + size.height());
    switcher_->setGeometry((width() - size.width()) / 2, contentTop_ - switcherRise, size.width(),
                           size.height());
}

}  // namespace velora
