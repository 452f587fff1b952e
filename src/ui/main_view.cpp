#include "ui/main_view.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include "ui/box_frame.hpp"
#include "ui/look.hpp"
#include "ui/switch_button.hpp"

namespace velora {
namespace {

// The toolkit's usual padding around the window's stacks.
constexpr int defaultPadding = 16;

}  // namespace

QStringList MainView::tabTitles() {
    return {tr("Sliders"), tr("Shortcuts"), tr("Presets")};
}

MainView::MainView(Binding<bool> isEnabled, Binding<int> selection, TabArea::TabFactory makeTab,
                   QWidget* parent)
    : QWidget(parent), isEnabled_(std::move(isEnabled)) {
    setObjectName("mainView");
    setFixedWidth(contentWidth);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, look::grey(look::windowGrey));
    setPalette(background);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, defaultPadding, 0, defaultPadding);
    outer->setSpacing(stackSpacing);

    scrollArea_ = new QScrollArea;
    scrollArea_->setObjectName("scrollArea");
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always there, so its width is kept when a search shortens the content and nothing
    // moves sideways; with nothing to scroll it shows no handle.
    scrollArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scrollArea_->setWidgetResizable(true);
    // A click on the background must not take the focus at once: the boxes end editing
    // themselves, after the click.
    scrollArea_->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(scrollArea_);

    auto* content = new QWidget;
    content->setObjectName("scrollContent");
    content->setAutoFillBackground(true);
    content->setPalette(background);
    auto* stack = stack_ = new QVBoxLayout(content);
    stack->setContentsMargins(defaultPadding, 0, defaultPadding, 0);
    // The tab area keeps the stack's spacing itself, so the switcher can rise into it.
    stack->setSpacing(0);
    stack->addWidget(makeActivateBox());
    tabArea_ = new TabArea(std::move(selection), tabTitles(), std::move(makeTab), stackSpacing);
    stack->addWidget(tabArea_);
    stack->addStretch(1);
    scrollArea_->setWidget(content);

    // Whatever moves the tab area (the status box growing) changes the minimum height.
    tabArea_->installEventFilter(this);
}

int MainView::topPartHeight() const {
    const auto* switcher = tabArea_->findChild<QWidget*>("tabSwitcher");
    const QWidget* lowest = switcher != nullptr ? switcher : static_cast<QWidget*>(tabArea_);
    const int bottom = lowest->mapTo(scrollArea_->widget(), QPoint(0, lowest->height())).y();
    // The outer stack's padding above and below, and a little room under the switcher.
    return defaultPadding + bottom + 10 + defaultPadding;
}

void MainView::keepTopPartShown() {
    const int height = topPartHeight();
    if (height != minimumHeight()) setMinimumHeight(height);
}

bool MainView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tabArea_ && (event->type() == QEvent::Move || event->type() == QEvent::Show))
        keepTopPartShown();
    return QWidget::eventFilter(watched, event);
}

void MainView::setTapListening(bool listening) {
    note_->setVisible(!listening);
    keepTopPartShown();
}

void MainView::setStatusView(QWidget* status) {
    stack_->insertWidget(0, status);
    stack_->insertSpacing(1, stackSpacing);
    keepTopPartShown();
}

QWidget* MainView::makeActivateBox() {
    auto* box = new BoxFrame(0);
    box->setObjectName("activateBox");
    auto* row = new QHBoxLayout;
    row->setSpacing(3);
    auto* title = new QLabel(tr("Activate"));
    title->setFont(look::headlineFont());
    auto* hint = new QLabel(tr("(Shift + Esc)"));
    row->addWidget(title, 0, Qt::AlignVCenter);
    row->addWidget(hint, 0, Qt::AlignVCenter);
    row->addStretch(1);
    switch_ = new SwitchButton;
    switch_->setObjectName("activateSwitch");
    switch_->setChecked(isEnabled_.get());
    row->addWidget(switch_, 0, Qt::AlignVCenter);
    box->stack()->addLayout(row);
    note_ = new QLabel(
        tr("Nothing listens to the keyboard until Velora is given access: see the status "
           "above."));
    note_->setObjectName("activateNote");
    note_->setFont(look::systemFont(12));
    note_->setWordWrap(true);
    note_->hide();
    box->stack()->addWidget(note_);

    // Both ways: the switch sets the engine's flag, and the flag (Shift+Escape) moves the
    // switch.
    connect(switch_, &QAbstractButton::toggled, this, [this](bool on) {
        if (isEnabled_.get() != on) isEnabled_.set(on);
    });
    watch_ = isEnabled_.watch([this] {
        const bool on = isEnabled_.get();
        if (switch_->isChecked() != on) switch_->setChecked(on);
    });
    return box;
}

}  // namespace velora
